#pragma once
// What the flat cubist styles ("Blokkan 3D", "Tesslapping") share: rows of tiles laid straight
// onto the picture (no perspective, tiles at the border kept and clipped), their shadows drawn
// on the result, and every tile toned, levelled on its own box and composited in list order.
#include "PlaneTiles.h"
#include "TesserinPlane.h"

class SxLabelTwoSliders;

namespace tesserin
{
    // Rows of one tile size: row n starts at y = firstY + its steps (each step truncated to a
    // whole pixel), odd rows at x = oddRowStart, even ones at 0, while height + rowReach > y and,
    // along a row, width + columnReach > x.
    struct RowGrid
    {
        double firstY = 0.0, rowStep = 1.0, rowReach = 0.0;
        double oddRowStart = 0.0, columnStep = 1.0, columnReach = 0.0;
        PathPoint tileSize { 0.0f, 0.0f, 0.0f };
    };

    // The tiles of the grid, the layout counter advancing by 1 after every tile besides the steps
    // addTile takes. Steps below a few pixels are widened (tiny pictures, thumbnails).
    std::vector<PlaneTile> layoutRowGrid(int width, int height, const RowGrid& grid, const LayoutParameters& look);

    // The grey images a flat style draws its tiles with: the outline, and for the 3-D shapes the
    // grey of their lit and shaded faces (overlaid on the tile), null for none.
    struct FlatShape
    {
        const SxImageAlphaByte* outline = nullptr;
        const SxImageAlphaByte* shade = nullptr;
    };

    // The stored shape style inside [0, count): a value outside, or none at all, is shape 0.
    int shapeIndex(int tileStyle, int count) noexcept;
    int storedShapeIndex(const SxPropertySet& set, int count);

    // The flat tile field over the paper already in the image, then the image's alpha
    // multiplied by the input's, so a transparent pixel of the photo stays transparent.
    void drawFlatTiles(SxImageRgbaBytes& image, const SxImageRgbaBytes& input, const std::vector<PlaneTile>& tiles,
                       const std::vector<UserClick>& clicks, const FlatShape& shape, const TesserinPlaneSettings& look,
                       float scale, bool bilinear);

    // The "Shape Size" row's second slider, captioned anew.
    void setSpacingCaption(juce::Component& page, const juce::String& caption, const juce::String& tooltip);
}

// A flat cubist style as a layer: a reset that ends in a second randomize, a random shape of its
// own count, a "Shape Style" row of that many segments, a stored shape read within that range
// (the plane's keys hold two), and the flat render with the shape's images.
class FlatCubistStyle : public Tesserin_Plane
{
public:
    explicit FlatCubistStyle(int shapeCount) : shapes(shapeCount) {}

    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;

protected:
    // After the plane's reset, before the second randomize: what the style sets again.
    virtual void restoreAfterReset() {}
    // The images of the shape of tileStyle (within range).
    virtual tesserin::FlatShape shapeOf(int tileStyle) const = 0;
    void drawTileField(SxImageRgbaBytes& image, const SxImageRgbaBytes& input,
                       const std::vector<tesserin::PlaneTile>& tiles, const Snapshot& snapshot, float scale,
                       bool fullSize) override;

private:
    const int shapes;
};
