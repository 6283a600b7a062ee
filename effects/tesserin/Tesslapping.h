#pragma once
#include "FlatTiles.h"

// "Tesslapping": round, rounded-square or hexagonal tiles in a honeycomb that grow into each
// other by the "Shape Overlap", each its own shifted, turned, toned and levelled piece of the
// photo over a soft shadow. Keys, tools and paper are the plane's; gutterSize is the overlap.
class Tesslapping : public FlatCubistStyle
{
public:
    static constexpr int shapeCount = 3;

    Tesslapping();
    ~Tesslapping() override;

    Layer* createInstance() const override { return new Tesslapping(); }
    juce::String getDisplayName() const override { return "Tesslapping"; }
    void createControls() override;

protected:
    void resetOwnSettings() override;
    std::vector<tesserin::PlaneTile> makeTiles(int width, int height, const TesserinPlaneSettings& look) const override;
    tesserin::FlatShape shapeOf(int tileStyle) const override;
};
