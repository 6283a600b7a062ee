#pragma once
// The per-pixel steps every cubist style applies to a tile's piece of the photo: where the piece
// is read from (shifted and turned about the tile), its contrast and tone, and its darkened rim.
#include "PlaneTiles.h"
#include "TesserinPlane.h"

namespace tesserin
{
    // What one tile's pixels share.
    struct TileLook
    {
        float sinA = 0.0f, cosA = 1.0f, cx = 0.0f, cy = 0.0f, centreX = 0.0f, centreY = 0.0f, radius = 1.0f;
        float dx = 0.0f, dy = 0.0f, variation = 0.0f, edgeAmount = 0.0f, tintAmount = 0.0f, brightnessBase = 0.0f;
        bool shifted = false;
        PackedColor tone = 0;
    };

    TileLook tileLookOf(const PlaneTile& tile, const TesserinPlaneSettings& look, int width, int height);

    // The input's pixel under (x, y): shifted and turned when the tile's shifted box stays inside
    // the picture, else the pixel there; bilinear or the truncated position.
    PackedColor tileSourcePixel(const TileLook& t, const SxImageRgbaBytes& input, int x, int y, bool bilinear) noexcept;

    // Brightness and contrast by the tile's variation, then its tone.
    PackedColor tintTilePixel(PackedColor pixel, const TileLook& t) noexcept;
    // The same, then the rim darkening.
    PackedColor toneTilePixel(PackedColor pixel, const TileLook& t, int x, int y) noexcept;

    // The pixel's alpha scaled by the outline's value.
    PackedColor withOutlineAlpha(PackedColor pixel, int outline) noexcept;
}
