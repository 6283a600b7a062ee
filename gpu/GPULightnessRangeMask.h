#pragma once
#include <array>
#include <cstdint>

class SxImageRgbaBytes;
class SxImageAlphaByte;

// A mask of the dark (range 0), middle (1) or bright (2) tones of an image, from the lightness
// of its Lab copy (gpuRgbToLab), with a soft quadratic fall-off whose width the amount sets.
constexpr int darkTonesRange = 0;
constexpr int middleTonesRange = 1;
constexpr int brightTonesRange = 2;

// The mask value for every lightness byte; the amount is taken within 0 … 1 (outside it the
// fall-off would divide 0 by 0). Any other range gives no table (false).
bool lightnessRangeTable(float amount, int range, std::array<uint8_t, 256>& table) noexcept;

// Overwrites every mask pixel from the table. False, leaving the mask as it was, for another
// range, an amount that is not a number, a mask of another size than the image, or when the
// Lab copy cannot be made.
bool lightnessRangeMask(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, float amount, int range);
