#pragma once
#include "FlatTiles.h"

// "Blokkan 3D": the photo rebuilt from a flat mosaic of shaded 3-D shapes (cubes, square blocks,
// triangles, diamonds), each with its own shifted and turned piece of the photo, tone, rim,
// contrast correction and drop shadow. Keys, controls, tools and paper are the plane's.
class Blokkan : public FlatCubistStyle
{
public:
    static constexpr int shapeCount = 4;

    Blokkan();
    ~Blokkan() override;

    Layer* createInstance() const override { return new Blokkan(); }
    juce::String getDisplayName() const override { return "Blokkan 3D"; }

protected:
    std::vector<tesserin::PlaneTile> makeTiles(int width, int height, const TesserinPlaneSettings& look) const override;
    tesserin::FlatShape shapeOf(int tileStyle) const override;
};
