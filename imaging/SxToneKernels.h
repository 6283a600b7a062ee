#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include "SxImageTypes.h"
#include "SxPathPoint.h"

class SxImageRgbaBytes;

// Random per-channel tone curves: each channel's curve is lifted or lowered by a seeded offset
// (times its strength) that peaks in the middle tones and vanishes at 0 and 255. The offsets
// depend only on the seed, never on other users of the shared generator.
void randomChannelCurves(int seed, float red, float green, float blue, std::array<uint8_t, 256>& redTable,
                         std::array<uint8_t, 256>& greenTable, std::array<uint8_t, 256>& blueTable);
// The same curves on one pixel (alpha kept) and on every pixel of the source into the destination.
void randomCurvesPixel(PackedColor& pixel, int seed, float red, float green, float blue) noexcept;
void randomCurvesColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, int seed, float red, float green,
                       float blue) noexcept;

// Each pixel (all four bytes) becomes the entry of a four-segment ramp through the five colours
// at its weighted luma.
void gradientMapFiveColors(const std::array<PackedColor, 5>& colours, SxImageRgbaBytes& image) noexcept;

// Per-pixel brightness (−1 … 1: darker toward black, lighter toward white) and contrast
// (clamped to ±0.99: a power curve about mid-grey); alpha kept.
void brightnessContrastPixels(SxImageRgbaBytes& image, float brightness, float contrast) noexcept;

// One point per cell of a grid of the cell size covering the area and a cell beyond, each moved
// by up to half a cell in x and y. The same seed gives the same points.
std::vector<PathPoint> jitteredGridPoints(float width, float height, float cell, int seed);
