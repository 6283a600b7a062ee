#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include "SxImageTypes.h"
#include "foundation/SxPixelRuns.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Luminance tint: dark pixels take the colour darkened towards black, light pixels the colour
// lightened towards white, mid grey the colour itself; then mixed into the pixel by an amount.

// R, G, B inside the rectangle (the whole image when null), clipped to the image; alpha kept.
void tintColorByLuminance(SxImageRgbaBytes& image, PackedColor colour, float amount, const SxRectF* rectangle = nullptr);
// tintColorByLuminance of a whole picture as a step on runs of its pixels, through the same
// tables: the same bytes, for a pass that has the pixels in the cache anyway.
SxPixelRunStep luminanceTintStep(PackedColor colour, float amount);
// The same rule on one pixel; all four bytes are mixed towards the tint (which has the pixel's alpha).
void tintPixelByLuminance(PackedColor& pixel, PackedColor colour, float amount) noexcept;
// Through the 8-bit tables: the colour's alpha is the amount; the pixel's alpha becomes 255.
void tintPixelByTables(PackedColor& pixel, PackedColor colour) noexcept;

// As tintPixelByTables with the amount int(colour alpha · scale), prepared for one colour and
// scale: nothing happens when the colour's alpha is 0, and the pixel's alpha is kept. A
// channel's result depends on the channel itself and the pixel's channel sum only, so two small
// tables made once per pass give each pixel in two reads a channel, the same bytes.
class SxTableTint
{
public:
    SxTableTint(PackedColor colour, float scale) noexcept;

    // The R, G, B bytes (offsets 1 … 3) of an A, R, G, B pixel; alpha kept.
    void apply(uint8_t* pixel) const noexcept
    {
        if (! tints)
            return;
        const int sum = pixel[1] + pixel[2] + pixel[3];
        for (int c = 0; c < 3; ++c)
            pixel[c + 1] = (uint8_t) (kept[pixel[c + 1]] + added[(size_t) (sum * 3 + c)]); // wraps as the tables' sum does
    }

private:
    bool tints = false;
    std::array<uint8_t, 256> kept {};       // the pixel's channel, faded by the amount
    std::array<uint8_t, 766 * 3> added {};  // the tint of each channel at that sum, scaled by the amount
};

// The tables are built once for the process, safely from any thread; these only force it early.
void buildTintTables();
void buildMixTables();

// Per colour channel p = p · (1 − a / 255) + q · a / 255 through the tables, a the over pixel's alpha.
void mixPixelOverTables(PackedColor& pixel, PackedColor over) noexcept;
// The same with a = scale · (over alpha) / 256, rounded down.
void mixPixelOverTablesScaled(PackedColor& pixel, PackedColor over, int scale) noexcept;

// Each byte becomes int(v · (1 − amount)).
void fadeAlpha(SxImageAlphaByte& mask, float amount);
// Linear variant: the tint runs from the colour at black to white at white.
void tintColorLinear(SxImageRgbaBytes& image, PackedColor colour, float amount);
// A two-colour gradient map over the grey level; alpha kept.
void gradientTwoColors(SxImageRgbaBytes& image, PackedColor first, PackedColor second);
// A soft-light overlay of A into B, mixed into A by the strength, then tinted by luminance.
void softOverlayTint(SxImageRgbaBytes& a, SxImageRgbaBytes& b, PackedColor colour, float strength, float tintAmount);
