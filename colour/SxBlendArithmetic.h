#pragma once
#include <algorithm>
#include <cstdint>

// Byte arithmetic shared by the blends, dabs and tone functions.
namespace blendmath
{
    // x·y / 255 to the nearest integer, exactly, for two bytes.
    constexpr int mulDiv255(int x, int y) noexcept
    {
        const int p = x * y + 128;
        return (p + (p >> 8)) >> 8;
    }

    constexpr int clampByte(int v) noexcept { return std::clamp(v, 0, 255); }

    // Conversion toward zero, then limited to 0 … 255: the default rounding of byte results.
    inline uint8_t truncToByte(float v) noexcept
    {
        if (!(v > 0.0f))
            return 0;
        return v >= 255.0f ? (uint8_t) 255 : (uint8_t) (int) v;
    }
}
