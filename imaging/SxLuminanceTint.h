#pragma once
#include "SxImageTypes.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Luminance tint: dark pixels take the colour darkened towards black, light pixels the colour
// lightened towards white, mid grey the colour itself; then mixed into the pixel by an amount.

// R, G, B inside the rectangle (the whole image when null), clipped to the image; alpha kept.
void tintColorByLuminance(SxImageRgbaBytes& image, PackedColor colour, float amount, const SxRectF* rectangle = nullptr);
// The same rule on one pixel; all four bytes are mixed towards the tint (which has the pixel's alpha).
void tintPixelByLuminance(PackedColor& pixel, PackedColor colour, float amount) noexcept;
// Through the 8-bit tables: the colour's alpha is the amount; the pixel's alpha becomes 255.
void tintPixelByTables(PackedColor& pixel, PackedColor colour) noexcept;
// As tintPixelByTables with the amount int(colour alpha · scale); nothing happens when the
// colour's alpha is 0; the pixel's alpha is kept.
void tintPixelByTablesScaled(PackedColor& pixel, PackedColor colour, float scale) noexcept;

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
