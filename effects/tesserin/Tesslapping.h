#pragma once
#include "TesserinPlane.h"

// "Tesslapping": round, rounded-square or hexagonal tiles in a honeycomb that grow into each
// other by the "Shape Overlap", each its own shifted, turned, toned and levelled piece of the
// photo over a soft shadow. Keys, tools and paper are the plane's; gutterSize is the overlap.
class Tesslapping : public Tesserin_Plane
{
public:
    static constexpr int shapeCount = 3;

    Tesslapping();
    ~Tesslapping() override;

    Layer* createInstance() const override { return new Tesslapping(); }
    void resetToDefaults() override;
    void randomize() override;
    juce::String getDisplayName() const override { return "Tesslapping"; }
    void createControls() override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;

protected:
    std::vector<tesserin::PlaneTile> makeTiles(int width, int height, const TesserinPlaneSettings& look) const override;
    void drawTileField(SxImageRgbaBytes& image, const SxImageRgbaBytes& input,
                       const std::vector<tesserin::PlaneTile>& tiles, const Snapshot& snapshot, float scale,
                       bool fullSize) override;
};
