#pragma once
#include <array>
#include <cstdint>
#include "SxImageTypes.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Levels: black point, white point, gamma and strength through one 256-entry table. A gamma
// of 0.5 draws no curve; below it lifts the mid-tones, above it darkens them. Strength 1 applies
// the table fully, 0 leaves every level. Regions are inclusive and clipped to the image; null
// means the whole image.

std::array<uint8_t, 256> makeLevelsTable(int black, int white, float gamma, float strength) noexcept;

// R, G and B of the pixels whose alpha is not 0; transparent pixels are never changed.
void levelsColor(SxImageRgbaBytes& image, int black, int white, float gamma, float strength,
                 const SxRectF* region = nullptr) noexcept;
// The bytes that are not 0.
void levelsAlpha(SxImageAlphaByte& mask, int black, int white, float gamma, float strength,
                 const SxRectF* region = nullptr) noexcept;

// The grey level trunc((R + G + B) / 3) of one pixel.
int grayLevelOf(const uint8_t* pixel) noexcept;

// Counts of the grey levels of the opaque pixels of a 100 × 100 nearest-pixel sample of the
// image, so the counts of any image sum to at most 10000.
std::array<int, 256> grayHistogram(const SxImageRgbaBytes& image);

// The counts grayHistogram gives for a picture of fullWidth × fullHeight that is transparent
// except for `part` placed at (left, top): a piece levelled on its own, as if in the whole picture.
std::array<int, 256> grayHistogramOfPart(const SxImageRgbaBytes& part, int left, int top, int fullWidth, int fullHeight);

// Levels with the black and white points where the sample's histogram starts and ends.
// An image whose sample has no level common enough to count is left unchanged.
void autoLevelsColor(SxImageRgbaBytes& image, float strength, const SxRectF* region = nullptr);
// The same points taken from the given counts.
void autoLevelsColorFromCounts(SxImageRgbaBytes& image, const std::array<int, 256>& counts, float strength,
                               const SxRectF* region = nullptr);

// Band masks of the grey levels, written over the extent the image and mask share.
// 255 for low ≤ grey ≤ high, falling linearly to 0 over `feather` levels on both sides.
void thresholdMaskSoft(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, float low, float high,
                       float feather) noexcept;
// 255 for low ≤ grey < high, falling linearly to 0 over `feather` levels above high.
void thresholdMaskUpper(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, float low, float high,
                        float feather) noexcept;
