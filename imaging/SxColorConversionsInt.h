#pragma once
#include <cstdint>
#include <vector>
#include "SxImageTypes.h"

// Integer colour conversions on three or four ints in place; hue in degrees.

// (r, g, b) becomes (hue 0 … 359, saturation 0 … 255, value 0 … 255).
void rgbToHsvInt(int& r, int& g, int& b) noexcept;
// (h, s, v) becomes (r, g, b); hue 360 counts as 0.
void hsvToRgbInt(int& h, int& s, int& v) noexcept;
// (r, g, b) becomes (hue 0 … 360, saturation 0 … 255, lightness 0 … 255).
void rgbToHslInt(int& r, int& g, int& b) noexcept;
// (h, s, l) becomes (r, g, b).
void hslToRgbInt(int& h, int& s, int& l) noexcept;
// (max + min) / 2, rounded half away from zero.
int rgbToLightnessInt(int r, int g, int b) noexcept;
// (c, m, y) with black k becomes (r, g, b).
void cmykToRgbInt(int& c, int& m, int& y, int k) noexcept;
// (r, g, b) becomes (c, m, y); k comes in as the percentage of grey to pull out into black
// (0 pulls none) and goes out as the black amount.
void rgbToCmykInt(int& r, int& g, int& b, int& k) noexcept;

// Snaps the colour to the nearest point of the polyline through the palette's colours
// (R, G, B); the colour becomes that point with alpha 255. Returns the index i of the segment
// from entry i − 1 to entry i (the earlier one on a tie); fewer than two entries change nothing
// and give 0.
int nearestPointOnColorRamp(const std::vector<PackedColor>& palette, PackedColor& colour) noexcept;
