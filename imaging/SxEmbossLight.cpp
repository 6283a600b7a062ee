/*
 * Prepares a bump relief in two independent steps: light angles and depth become integer terms for
 * the shading, and pixel rows shrink in place to one height byte per pixel.
 */
#include "SxEmbossLight.h"
#include <algorithm>
#include <cmath>

void setupEmbossLight(EmbossLight& light, float azimuth, float elevation, float depth) noexcept
{
    constexpr double degrees = 3.14159265358979323846 / 180.0;
    const double a = azimuth * degrees, e = elevation * degrees;
    light.lx = (int) (std::cos(a) * std::cos(e) * 255.0);
    light.ly = (int) (std::sin(a) * std::cos(e) * 255.0);
    light.lz = (int) (std::sin(e) * 255.0);
    light.sinElevation = std::sin(e);
    // A deeper relief gets a smaller height term: depth 3 gives 510, squared 260100. Depths under
    // 1 count as 1, which caps the term at 1530 and rules out a division by zero.
    const int nz = (int) (1530.0f / std::max(depth, 1.0f));
    light.normalZSquared = nz * nz;
    light.normalZTimesLz = nz * light.lz;
    for (int i = 0; i < 256; ++i)
        light.heights[(size_t) i] = (uint8_t) i;
}

void convertRowToHeight(uint8_t* row, int length, int bytesPerPixel, bool hasAlpha,
                        const std::array<uint8_t, 256>& table) noexcept
{
    if (row == nullptr || bytesPerPixel < 1 || bytesPerPixel > 4)
        return;
    // Height i is written after pixel i has been read, and i ≤ i · bytesPerPixel, so writing
    // from the start never overwrites a pixel still to be read.
    for (int i = 0; i < length; ++i)
    {
        const uint8_t* p = row + (size_t) i * (size_t) bytesPerPixel;
        int grey = 0, alpha = 255;
        if (bytesPerPixel <= 2)
        {
            grey = p[0];
            alpha = bytesPerPixel == 2 ? p[1] : 255;
        }
        else
        {
            const uint8_t* rgb = bytesPerPixel == 4 ? p + 1 : p;
            grey = std::min(255, (int) (0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2] + 0.5));
            alpha = bytesPerPixel == 4 ? p[0] : 255;
        }
        // Integer division truncates: grey 200 at alpha 128 gives 25600 / 255 = 100. Sizes 1 and 3
        // carry no alpha byte, so their alpha of 255 leaves grey unchanged.
        if (hasAlpha)
            grey = grey * alpha / 255;
        row[i] = table[(size_t) grey];
    }
}
