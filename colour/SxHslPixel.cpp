#include "SxHslPixel.h"
#include <algorithm>
#include <cstring>
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

namespace
{
    // Byte offsets in a pixel: A, R, G, B in memory; the HSL form keeps A, H, L, S there.
    constexpr int alphaByte = 0, redByte = 1, greenByte = 2, blueByte = 3;
    constexpr int hueByte = 1, lightnessByte = 2, saturationByte = 3;

    // One channel of the conversion back, hue on the 255 circle.
    int hslChannel(double p, double q, double h) noexcept
    {
        if (h > 255.0)
            h -= 255.0;
        else if (h < 0.0)
            h += 255.0;

        if (h < 42.5)
            return (int) ((p + (q - p) * h / 42.5) * 255.0);
        if (h < 127.5)
            return (int) (q * 255.0);
        if (h < 170.0)
            return (int) ((p + (q - p) * (170.0 - h) / 42.5) * 255.0);
        return (int) (p * 255.0);
    }

    uint8_t* bytesOf(PackedColor& pixel) noexcept { return reinterpret_cast<uint8_t*>(&pixel); }
}

void pixelRgbToHsl(uint8_t* pixel) noexcept
{
    const int r = pixel[redByte], g = pixel[greenByte], b = pixel[blueByte];
    const int mx = std::max({ r, g, b }), mn = std::min({ r, g, b });
    const double l = (double) ((float) (mx + mn) * 0.5f);
    double h = 0.0, s = 0.0;

    if (mx != mn)
    {
        const double d = mx - mn;
        s = l < 128.0 ? d * 255.0 / (mx + mn) : d * 255.0 / (511 - mx - mn);
        if (r == mx)
            h = (g - b) / d;
        else if (g == mx)
            h = (b - r) / d + 2.0;
        else
            h = (r - g) / d + 4.0;
        h *= 42.5;
        if (h < 0.0)
            h += 255.0;
        else if (h > 255.0)
            h -= 255.0;
    }

    pixel[hueByte] = (uint8_t) (int) h;
    pixel[lightnessByte] = (uint8_t) (int) l;
    pixel[saturationByte] = (uint8_t) (int) s;
}

void pixelHslToRgb(uint8_t* pixel) noexcept
{
    const double h = pixel[hueByte], l = pixel[lightnessByte], s = pixel[saturationByte];
    if (s == 0.0)
    {
        pixel[redByte] = pixel[greenByte] = pixel[blueByte] = (uint8_t) (int) l;
        return;
    }

    const double m2 = l < 128.0 ? (s + 255.0) * l / 65025.0 : (s + l - s * l / 255.0) / 255.0;
    const double m1 = l / 127.5 - m2;
    pixel[redByte] = (uint8_t) hslChannel(m1, m2, h + 85.0);
    pixel[greenByte] = (uint8_t) hslChannel(m1, m2, h);
    pixel[blueByte] = (uint8_t) hslChannel(m1, m2, h - 85.0);
}

void pixelRgbToHsl(PackedColor& pixel) noexcept { pixelRgbToHsl(bytesOf(pixel)); }
void pixelHslToRgb(PackedColor& pixel) noexcept { pixelHslToRgb(bytesOf(pixel)); }

int pixelLightness(PackedColor pixel) noexcept
{
    const int r = packed::red(pixel), g = packed::green(pixel), b = packed::blue(pixel);
    return (std::max({ r, g, b }) + std::min({ r, g, b })) / 2;
}

void shiftPixelHue(uint8_t* pixel, float amount) noexcept
{
    pixelRgbToHsl(pixel);
    pixel[hueByte] = (uint8_t) (int) ((float) pixel[hueByte] + amount * 100.0f); // low 8 bits: wraps
    pixelHslToRgb(pixel);
}

void shiftHue(SxImageRgbaBytes& image, float amount) noexcept
{
    sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            uint8_t* pixel = image.getLinePointer(y);
            for (int x = 0; x < image.width; ++x, pixel += 4)
                shiftPixelHue(pixel, amount);
        }
    });
}

//==============================================================================
namespace
{
    enum class MixTarget { top, destination };

    // Which components the built pixel takes from the top (the rest from the base), its
    // alpha, and into which pixel it is mixed by which alpha.
    struct ComponentBlend
    {
        bool saturationFromTop;
        MixTarget target;
    };

    // One row of the component blend; each pixel reads only its own position.
    void blendComponentRow(uint8_t* out, const uint8_t* basePixel, const uint8_t* topPixel, int width,
                           ComponentBlend rule) noexcept
    {
        for (int x = 0; x < width; ++x, basePixel += 4, topPixel += 4, out += 4)
        {
            PackedColor b, t, d;
            std::memcpy(&b, basePixel, 4);
            std::memcpy(&t, topPixel, 4);
            std::memcpy(&d, out, 4);
            const uint8_t baseAlpha = basePixel[alphaByte], topAlpha = topPixel[alphaByte];

            uint8_t* built = bytesOf(b); // starts as the base's HSL
            uint8_t* topHsl = bytesOf(t);
            pixelRgbToHsl(built);
            pixelRgbToHsl(topHsl);
            built[lightnessByte] = topHsl[lightnessByte];
            if (rule.saturationFromTop)
                built[saturationByte] = topHsl[saturationByte];
            pixelHslToRgb(built);

            if (rule.target == MixTarget::top)
            {
                built[alphaByte] = topAlpha;
                std::memcpy(&d, topPixel, 4);
                lerpPixel(d, b, (float) baseAlpha / 255.0f);
            }
            else
            {
                built[alphaByte] = baseAlpha;
                lerpPixel(d, b, (float) topAlpha / 255.0f);
            }
            std::memcpy(out, &d, 4);
        }
    }

    void blendComponents(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                         ComponentBlend rule) noexcept
    {
        const int width = std::min({ base.width, top.width, destination.width });
        const int height = std::min({ base.height, top.height, destination.height });

        sx::forEachRowBandOf(height, width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
                blendComponentRow(destination.getLinePointer(y), base.getLinePointer(y), top.getLinePointer(y), width, rule);
        });
    }
}

void blendLightness(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top) noexcept
{
    blendComponents(destination, base, top, { false, MixTarget::top });
}

void blendLightnessByTopAlpha(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top) noexcept
{
    blendComponents(destination, base, top, { false, MixTarget::destination });
}

void blendSaturationLightness(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top) noexcept
{
    blendComponents(destination, base, top, { true, MixTarget::destination });
}
