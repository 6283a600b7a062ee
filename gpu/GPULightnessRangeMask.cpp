/*
 * Makes a mask by looking up each pixel's lightness in a 256-entry table that holds the curve of
 * the chosen range. The Lab conversion works on a clone, so the image keeps its colours, and all
 * checks come before the first mask write.
 */
#include "GPULightnessRangeMask.h"
#include "GPURgbToLab.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include <algorithm>
#include <cmath>

namespace
{
    // Truncates instead of rounding: 191.5 gives 191.
    uint8_t toByte(double value) noexcept { return (uint8_t) std::clamp((int) value, 0, 255); }

    void fillDarkTones(float amount, std::array<uint8_t, 256>& table) noexcept
    {
        // Tones from a upwards get 0. Amount 0.5 gives a = 70.125, so byte 0 maps to 255, byte 35
        // to 191 and byte 71 to 0.
        const double a = (0.35 * amount + 0.1) * 255.0;
        for (int i = 0; i < 256; ++i)
            table[(size_t) i] = i < a ? toByte((1.0 - (i / a) * (i / a)) * 255.0) : 0;
    }

    void fillMiddleTones(float amount, std::array<uint8_t, 256>& table) noexcept
    {
        // Half the width of the band around 128. Amount 0.5 gives a = 90: byte 128 maps to 255,
        // bytes 83 and 173 to 63, and bytes 38 and 218 to 0.
        const double a = std::ceil((0.5 * amount + 0.1) * 255.0);
        for (int i = 0; i < 256; ++i)
        {
            const double e = std::abs(128 - i);
            table[(size_t) i] = e <= a ? toByte((1.0 - e / a) * (1.0 - e / a) * 255.0) : 0;
        }
    }

    void fillBrightTones(float amount, std::array<uint8_t, 256>& table) noexcept
    {
        // The lowest tone that can count. Amount 0.5 gives a = 197.625: byte 197 maps to 0, byte
        // 226 to 189 and byte 255 to 255.
        const double a = (1.0 - (0.25 * amount + 0.1)) * 255.0;
        for (int i = 0; i < 256; ++i)
        {
            const double t = 1.0 - (i - a) / (255.0 - a);
            table[(size_t) i] = i < a ? 0 : toByte((1.0 - t * t) * 255.0);
        }
    }
}

bool lightnessRangeTable(float amount, int range, std::array<uint8_t, 256>& table) noexcept
{
    if (! std::isfinite(amount))
        return false;
    const float bounded = std::clamp(amount, 0.0f, 1.0f);
    switch (range)
    {
        case darkTonesRange: fillDarkTones(bounded, table); return true;
        case middleTonesRange: fillMiddleTones(bounded, table); return true;
        case brightTonesRange: fillBrightTones(bounded, table); return true;
        default: return false;
    }
}

bool lightnessRangeMask(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, float amount, int range)
{
    std::array<uint8_t, 256> table {};
    if (image.isEmpty() || mask.isEmpty() || mask.width != image.width || mask.height != image.height
        || ! lightnessRangeTable(amount, range, table))
        return false;
    SxHeldImage<SxImageRgbaBytes> lab(image.clone());
    if (! gpuRgbToLab(*lab))
        return false;
    for (int y = 0; y < image.height; ++y)
    {
        const uint8_t* from = lab->getLinePointer(y);
        uint8_t* to = mask.getLinePointer(y);
        // The lightness is read from the second byte of each four-byte Lab pixel.
        for (int x = 0; x < image.width; ++x)
            to[x] = table[from[(size_t) x * 4 + 1]];
    }
    return true;
}
