#pragma once
#include "SxImageTypes.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;
class SxImageRgbaFloat;

// Whole images and single pixels in CIE L*a*b* (D65), through the conversions of
// SxColorModels.h.
//
// A Lab byte image is an SxImageRgbaBytes whose bytes per pixel are alpha, L·2.55, a + 128 and
// b + 128 (each truncated and clamped to 0 … 255). A Lab float image is an SxImageRgbaFloat
// whose four floats per pixel are (the alpha byte value 0 … 255, L, a, b). The image
// conversions work over the extent the two images share.

// Four floats; pixelToLab leaves the first as the caller set it.
struct LabColor
{
    float first = 0.0f;
    float l = 0.0f, a = 0.0f, b = 0.0f;
};

// L, a and b of the pixel's red, green and blue (alpha is not read).
void pixelToLab(PackedColor pixel, LabColor& lab) noexcept;

void convertToLabBytes(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination) noexcept;
void convertLabBytesToRgb(SxImageRgbaBytes& destination, const SxImageRgbaBytes& labSource) noexcept;
void convertToLabFloat(const SxImageRgbaBytes& source, SxImageRgbaFloat& destination) noexcept;
void convertLabFloatToRgb(SxImageRgbaBytes& destination, const SxImageRgbaFloat& labSource) noexcept;

// Byte = trunc(L / 100 · 255), clamped.
void labLightnessToMask(const SxImageRgbaFloat& lab, SxImageAlphaByte& destination) noexcept;
// L = byte / 255 · 100; alpha, a and b are kept.
void maskToLabLightness(SxImageRgbaFloat& lab, const SxImageAlphaByte& source) noexcept;
