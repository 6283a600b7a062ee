#pragma once
#include "FlatCubistStyle.h"

class SxLabelSlider;

namespace tesserin
{
    constexpr int packedShapeCount = 6;
    // The grey shape of a tileStyle (one outside the six shows the first).
    const char* packedShapeName(int tileStyle) noexcept;
    // Shapes of different sizes packed at seeded spots without overlapping, the largest first.
    std::vector<PlaneTile> packShapes(int width, int height, const LayoutParameters& look);
    // A click hits a shape near enough to its centre, within its box.
    bool isShapeHitBy(const PlaneTile& tile, const PathPoint& click) noexcept;
}

// "Tessrin Shapes": circles, suns, flowers and other shapes packed on the paper, each with its
// own shifted, turned and tinted piece of the photo over a soft drop shadow.
class TessrinShapes : public FlatCubistStyle
{
public:
    // The plane's constructor could only reach its own randomize.
    TessrinShapes() : FlatCubistStyle(tesserin::packedShapeCount) { randomize(); }

    Layer* createInstance() const override { return new TessrinShapes(); }
    juce::String getDisplayName() const override { return "Tessrin Shapes"; }
    void createControls() override;
    void renderEffect(RenderRequest& renderRequest) override;

protected:
    std::vector<tesserin::PlaneTile> makeTiles(int width, int height, const TesserinPlaneSettings& look) const override;
    tesserin::FlatShape shapeOf(int tileStyle) const override;

private:
    // A full-size render draws the shapes of the last layout on the work image, stretched.
    std::vector<tesserin::PlaneTile> tilesForResult(const FlatFrame& frame);
    void drawShapes(const FlatFrame& frame, const std::vector<tesserin::PlaneTile>& laidOut,
                    const std::vector<bool>& shown, const SxImageAlphaByte& shape) const;

    SxLabelSlider* imageShiftRow = nullptr; // owned by the page
};
