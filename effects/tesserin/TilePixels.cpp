/*
 * Works out the colour of one tile pixel. tileLookOf gathers what a tile's pixels share; a caller
 * then reads the photo with tileSourcePixel, colours it with tintTilePixel or toneTilePixel, and
 * fits it to the shape with withOutlineAlpha.
 */
#include "TilePixels.h"

#include <algorithm>
#include <cmath>
#include "colour/SxToneAdjust.h"
#include "foundation/SxImageRgbaBytes.h"
#include "imaging/SxLuminanceTint.h"

namespace tesserin
{
    namespace
    {
        uint8_t clampByte(float v) noexcept { return v >= 255.0f ? 255 : (v > 0.0f ? (uint8_t) v : 0); }

        // Towards the rim the tile darkens and grows opaque: a smooth step from half the radius out.
        PackedColor darkenEdge(PackedColor pixel, float distance, float edgeAmount) noexcept
        {
            // Written as a negation so that a NaN distance also leaves the pixel alone.
            if (! (distance > 0.5f))
                return pixel;
            const float z = std::min(2.0f * (distance - 0.5f), 1.0f);
            // At distance 0.75, z is 0.5 and the smooth step 0.5, so an edgeAmount of 1 gives e =
            // 0.25: red 200 drops to 150 and alpha 100 rises to 138.
            const float e = (3.0f - 2.0f * z) * z * z * 0.5f * edgeAmount;
            return packed::make(clampByte((float) packed::alpha(pixel) * (1.0f - e) + 255.0f * e),
                                clampByte((float) packed::red(pixel) * (1.0f - e)),
                                clampByte((float) packed::green(pixel) * (1.0f - e)),
                                clampByte((float) packed::blue(pixel) * (1.0f - e)));
        }
    }

    TileLook tileLookOf(const PlaneTile& tile, const TesserinPlaneSettings& look, int width, int height)
    {
        const SeededDraw R { look.seed };
        TileLook t;
        const SxRectF b = tile.placement.getBoundingBox();
        t.centreX = (b.left + b.right) * 0.5f;
        t.centreY = (b.top + b.bottom) * 0.5f;
        t.radius = std::hypot(tile.placement.corners[0].x - t.centreX, tile.placement.corners[0].y - t.centreY);
        t.sinA = std::sin(tile.imageAngle);
        t.cosA = std::cos(tile.imageAngle);
        t.cx = tile.placement.center.x;
        t.cy = tile.placement.center.y;
        t.dx = tile.imageOffset.x;
        t.dy = tile.imageOffset.y;
        // Tests the box after the shift: with dx = 30 in a 1000 px width, b.right must stay below
        // 970. A tile that fails is neither shifted nor turned.
        t.shifted = b.left >= -t.dx && b.right < (float) width - t.dx && b.top >= -t.dy && b.bottom < (float) height - t.dy;
        t.variation = tile.variation * look.imageVariation;
        t.brightnessBase = -0.2f * look.imageVariation;
        // rA drives both the rim and the tint, so a tile with a strong rim also gets a strong
        // tint. The 64-bit product keeps large seeds from overflowing.
        const float rA = R(10 * (int64_t) tile.tileSeed), rC = R(11 * (int64_t) tile.tileSeed);
        t.edgeAmount = (0.75f * rA + 0.25f) * look.gradientStrength;
        t.tintAmount = rA * look.sepiaStrength;
        // Splits the draw into five equal steps, so 0.5 picks tone 2; the clamp keeps a draw of 1
        // at tone 4.
        t.tone = look.toneOf(std::clamp((int) (5.0f * rC), 0, 4));
        return t;
    }

    PackedColor tileSourcePixel(const TileLook& t, const SxImageRgbaBytes& input, int x, int y, bool bilinear) noexcept
    {
        float sx = (float) x, sy = (float) y;
        if (t.shifted)
        {
            // The offset is added before the turn, so it is rotated about the tile's centre along
            // with the pixel.
            const float px = sx + t.dx - t.cx, py = sy + t.dy - t.cy;
            sx = t.cx + px * t.cosA + py * t.sinA;
            sy = t.cy + py * t.cosA - px * t.sinA;
        }
        return bilinear ? input.getInterpolatedPixel(sx, sy, 1) : input.getPixel((int) sx, (int) sy);
    }

    PackedColor tintTilePixel(PackedColor pixel, const TileLook& t) noexcept
    {
        if (t.variation > 0.0f)
            adjustPixelBrightnessContrast(pixel, 0.4f * t.variation + t.brightnessBase, 0.5f * t.variation);
        if (t.tintAmount > 0.0f)
            tintPixelByLuminance(pixel, t.tone, t.tintAmount);
        return pixel;
    }

    PackedColor toneTilePixel(PackedColor pixel, const TileLook& t, int x, int y) noexcept
    {
        pixel = tintTilePixel(pixel, t);
        if (t.radius > 0.0f)
            pixel = darkenEdge(pixel, std::hypot((float) x - t.centreX, (float) y - t.centreY) / t.radius, t.edgeAmount);
        return pixel;
    }

    PackedColor withOutlineAlpha(PackedColor pixel, int outline) noexcept
    {
        const int q = packed::alpha(pixel) * outline;
        // Divides by 255 with rounding, using shifts: 255 * 255 gives 255 and 128 * 128 gives 64.
        // Alpha is the low byte, so the mask below leaves the colour untouched.
        const auto alpha = (uint8_t) ((q + ((q + 128) >> 8) + 128) >> 8);
        return (pixel & ~(PackedColor) 0xff) | alpha;
    }
}
