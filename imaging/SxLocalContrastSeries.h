#pragma once
#include <cstddef>
#include <vector>

// The sine series of the local equalisation and the colour step that puts the new
// brightness back into a pixel.
namespace localcontrast
{
    // The active series coefficients a_1 … a_n of a run (already windowed and smoothed).
    std::vector<double> seriesCoefficients(int terms, float alpha, float passFactor, double smootherWidth);

    // Y = int(0.212671 R + 0.71516 G + 0.072169 B). The weights sum to 1, but their rounding
    // would truncate a grey of 255 to 254: a tiny bias keeps every grey level exact.
    inline unsigned char lumaOf(int r, int g, int b) noexcept
    {
        return (unsigned char) (int) (0.212671 * r + 0.71516 * g + 0.072169 * b + 1.0e-9);
    }

    // lumaOf for pictures that are often grey: a grey pixel's brightness is its level.
    inline unsigned char lumaOfPixel(const unsigned char* argb) noexcept
    {
        const int r = argb[1], g = argb[2], b = argb[3];
        return r == g && g == b ? (unsigned char) r : lumaOf(r, g, b);
    }

    // A colour pixel with its new brightness m written back, through CIE XYZ.
    void applyColourBrightness(unsigned char* argb, int m) noexcept;

    // A source pixel with its new brightness m (grey levels, before clamping) written back: a
    // grey pixel simply takes the clamped level.
    inline void applyBrightness(unsigned char* argb, int m) noexcept
    {
        if (argb[1] == argb[2] && argb[2] == argb[3])
            argb[1] = argb[2] = argb[3] = (unsigned char) (m < 0 ? 0 : m > 255 ? 255 : m);
        else
            applyColourBrightness(argb, m);
    }

    // applyBrightness on count pixels, pixel i to brightness[i]: four at a time in 256-bit
    // lanes where the processor has them, with the same bytes.
    void applyBrightnessRun(unsigned char* argb, const int* brightness, size_t count) noexcept;
}
