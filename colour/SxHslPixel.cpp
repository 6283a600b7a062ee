#include "SxHslPixel.h"
#include <algorithm>
#include <cstring>
#include "SxHslLevels.h"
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

    // The hue byte of a colour whose max and min differ.
    uint8_t hueByteOf(int r, int g, int b, int mx, int mn) noexcept
    {
        const double d = mx - mn;
        double h;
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
        return (uint8_t) (int) h;
    }

    // The saturation byte of a colour whose max and min differ.
    uint8_t saturationByteOf(int mx, int mn) noexcept
    {
        const double l = (double) ((float) (mx + mn) * 0.5f);
        const double d = mx - mn;
        return (uint8_t) (int) (l < 128.0 ? d * 255.0 / (mx + mn) : d * 255.0 / (511 - mx - mn));
    }

    // The conversions as lookups, each entry made by the formulas above.
    struct HslPixelTables
    {
        SxHslLevels levels { [](double m1, double m2, double h) { return hslChannel(m1, m2, h); } };
        uint8_t saturation[256][256] {}; // [max][min], max > min

        HslPixelTables()
        {
            for (int mx = 1; mx < 256; ++mx)
                for (int mn = 0; mn < mx; ++mn)
                    saturation[mx][mn] = saturationByteOf(mx, mn);
        }
    };

    const HslPixelTables& hslPixelTables()
    {
        static const HslPixelTables tables;
        return tables;
    }
}

void pixelRgbToHsl(uint8_t* pixel) noexcept
{
    const int r = pixel[redByte], g = pixel[greenByte], b = pixel[blueByte];
    const int mx = std::max({ r, g, b }), mn = std::min({ r, g, b });
    const bool grey = mx == mn;
    pixel[hueByte] = grey ? 0 : hueByteOf(r, g, b, mx, mn);
    pixel[lightnessByte] = (uint8_t) (int) ((float) (mx + mn) * 0.5f);
    pixel[saturationByte] = grey ? 0 : saturationByteOf(mx, mn);
}

void pixelHslToRgb(uint8_t* pixel) noexcept
{
    const double h = pixel[hueByte], l = pixel[lightnessByte], s = pixel[saturationByte];
    if (s == 0.0)
    {
        pixel[redByte] = pixel[greenByte] = pixel[blueByte] = (uint8_t) (int) l;
        return;
    }

    double m1, m2;
    hslLevels(s, l, m1, m2);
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

namespace
{
    uint8_t turnedHue(int hue, float amount) noexcept
    {
        return (uint8_t) (int) ((float) hue + amount * 100.0f); // low 8 bits: wraps
    }
}

void shiftPixelHue(uint8_t* pixel, float amount) noexcept
{
    pixelRgbToHsl(pixel);
    pixel[hueByte] = turnedHue(pixel[hueByte], amount);
    pixelHslToRgb(pixel);
}

SxHueTurn::SxHueTurn(float amount) noexcept
{
    hslPixelTables(); // made here, before the loops that look them up
    for (int h = 0; h < 256; ++h)
        turned[h] = turnedHue(h, amount);
}

// The pixel's entry in the conversion back's levels, and in `hue` its turned hue.
inline size_t SxHueTurn::turnedEntry(const uint8_t* pixel, const uint8_t (&saturation)[256][256],
                                     uint8_t& hue) const noexcept
{
    const int r = pixel[redByte], g = pixel[greenByte], b = pixel[blueByte];
    const int mx = std::max({ r, g, b }), mn = std::min({ r, g, b });
    const int l = (mx + mn) >> 1;
    int s = 0;
    hue = 0;
    if (mx != mn)
    {
        hue = turned[hueByteOf(r, g, b, mx, mn)];
        s = saturation[mx][mn];
    }
    return SxHslLevels::entryOf(s, l);
}

void SxHueTurn::apply(uint8_t* pixel) const noexcept
{
    const HslPixelTables& tables = hslPixelTables();
    uint8_t hue;
    const size_t entry = turnedEntry(pixel, tables.saturation, hue);
    tables.levels.toRgb(entry, hue, pixel + redByte);
}

void SxHueTurn::applyToRun(uint8_t* pixels, int count) const noexcept
{
    // Each part of the run in two passes: the conversion back reads a table of megabytes, and
    // its lookups, with no branch between them, then wait for memory all at once.
    constexpr int partPixels = 256;
    const HslPixelTables& tables = hslPixelTables();
    uint32_t entries[partPixels];
    uint8_t hues[partPixels];
    for (int start = 0; start < count; start += partPixels)
    {
        uint8_t* part = pixels + 4 * (size_t) start;
        const int n = std::min(partPixels, count - start);
        for (int i = 0; i < n; ++i)
            entries[i] = (uint32_t) turnedEntry(part + 4 * i, tables.saturation, hues[i]);
        for (int i = 0; i < n; ++i)
            tables.levels.toRgb(entries[i], hues[i], part + 4 * i + redByte);
    }
}

void shiftHue(SxImageRgbaBytes& image, float amount) noexcept
{
    const SxHueTurn turn(amount);
    sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            uint8_t* pixel = image.getLinePointer(y);
            for (int x = 0; x < image.width; ++x, pixel += 4)
                turn.apply(pixel);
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
