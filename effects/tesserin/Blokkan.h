#pragma once
#include "TesserinPlane.h"

// "Blokkan 3D": the photo rebuilt from a flat mosaic of shaded 3-D shapes (cubes, square blocks,
// triangles, diamonds), each with its own shifted and turned piece of the photo, tone, rim,
// contrast correction and drop shadow. Keys, controls, tools and paper are the plane's.
class Blokkan : public Tesserin_Plane
{
public:
    static constexpr int shapeCount = 4;

    Blokkan();
    ~Blokkan() override;

    Layer* createInstance() const override { return new Blokkan(); }
    void resetToDefaults() override;
    void randomize() override;
    juce::String getDisplayName() const override { return "Blokkan 3D"; }
    void createControls() override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;

protected:
    std::vector<tesserin::PlaneTile> makeTiles(int width, int height, const TesserinPlaneSettings& look) const override;
    void drawTileField(SxImageRgbaBytes& image, const SxImageRgbaBytes& input,
                       const std::vector<tesserin::PlaneTile>& tiles, const Snapshot& snapshot, float scale,
                       bool fullSize) override;
};
