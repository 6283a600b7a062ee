#pragma once
#include <vector>
#include "SxImageTypes.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxImageRgbaFloat;

// Soft light of the colour into the image through the mask: each pixel of the source is
// soft-lit three times by the colour, which the mask (times the colour's alpha) fades toward
// neutral grey. The destination takes the source's alpha.
void softLightColorThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                               const SxImageAlphaByte& mask, PackedColor colour) noexcept;
// Soft light of the blend image over the base, three times per channel; alpha from the blend.
void softLightImages(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& blend) noexcept;

// Writes the value into the mask where the pixel's hue lies within the tolerance (degrees,
// around the circle) of the hue and its saturation is above 50; other bytes stay.
void maskHueRange(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, int hue, int tolerance, uint8_t value) noexcept;
// The value where every channel lies within the tolerance of the colour, 255 − value elsewhere.
void colorDistanceMask(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, PackedColor colour, int tolerance,
                       uint8_t value) noexcept;

// int((R + G + B) / 3) / 255.
float lumaOfPacked(PackedColor colour) noexcept;
// Smooth bump of the colour's luma over [low, high]: 0 at and beyond the ends, 1 in the middle.
float bandWeight(PackedColor colour, float low, float high) noexcept;
// 1 from the threshold up, 0 at and below threshold − width, a smooth rise between.
float highlightWeight(PackedColor colour, float threshold, float width) noexcept;

// The value where the pixel's hue lies within the tolerance of any listed colour's hue (integer
// HSV, around the circle) and its luma (0 … 1) is below the bound; 255 − value elsewhere.
void hueDistanceMask(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, const std::vector<PackedColor>& colours,
                     int tolerance, int lumaBound, uint8_t value) noexcept;
// 255 where the pixel lies within the radius of any listed colour in Lab; other bytes stay.
void labDistanceMask(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, const std::vector<PackedColor>& colours,
                     float radius) noexcept;
// The same with the pixels already in Lab (L, a, b in the last three floats).
void labDistanceMaskFromLab(const SxImageRgbaFloat& lab, SxImageAlphaByte& mask, const std::vector<PackedColor>& colours,
                            float radius) noexcept;

// The colours as square cells of int(width / 20) pixels, 11 down a column, then the next column.
void drawSwatchGrid(SxImageRgbaBytes& image, const std::vector<PackedColor>& colours) noexcept;

// Fractal value noise of the seed into every byte of the mask.
void fractalNoiseMask(SxImageAlphaByte& mask, int seed, float wavelength, float period, int octaves,
                      float wavelengthScale) noexcept;

// Clears stretches of the target where the guide enters a 255 area: in each of the four sweep
// directions, at every such entry, noise-length (sample at position / scale, times the amount,
// halved) pixels of the target from the entry onward become 0. Masks of one size.
void noiseCutMask(const SxImageAlphaByte& guide, SxImageAlphaByte& target, float scale, int seed, float amount) noexcept;
