#pragma once
// What the flat row styles ("Blokkan 3D", "Tesslapping") share: rows of tiles laid straight onto
// the picture (tiles at the border kept and clipped), their shadows drawn on the result, and
// every tile toned, levelled on its own box and composited in list order.
#include "FlatCubistStyle.h"
#include "PlaneTiles.h"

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

    // The flat tile field over the paper already in the image, then the image's alpha
    // multiplied by the input's, so a transparent pixel of the photo stays transparent.
    void drawFlatTiles(SxImageRgbaBytes& image, const SxImageRgbaBytes& input, const std::vector<PlaneTile>& tiles,
                       const std::vector<UserClick>& clicks, const FlatShape& shape, const TesserinPlaneSettings& look,
                       float scale, bool bilinear);

    // The "Shape Size" row's second slider, captioned anew.
    void setSpacingCaption(juce::Component& page, const juce::String& caption, const juce::String& tooltip);
}
