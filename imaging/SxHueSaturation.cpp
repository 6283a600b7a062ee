#include "SxHueSaturation.h"
#include <algorithm>
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

namespace
{
    // One channel of HSL to RGB on a hue circle of `turn` with sextant `sextant`.
    int hslValueOnCircle(double m1, double m2, double h, double turn, double sextant) noexcept
    {
        if (h > turn)
            h -= turn;
        else if (h < 0.0)
            h += turn;

        double v;
        if (h < sextant)
            v = m1 + (m2 - m1) * h / sextant;
        else if (h < 3.0 * sextant)
            v = m2;
        else if (h < 4.0 * sextant)
            v = m1 + (m2 - m1) * (4.0 * sextant - h) / sextant;
        else
            v = m1;
        return (int) ((float) v * 255.0f + 0.5f);
    }

    int clampSigned255(int v) noexcept { return std::clamp(v, -255, 255); }

    // The upper hue bounds of the ranges red … magenta, then red again.
    constexpr int rangeThresholds[7] = { 21, 64, 106, 149, 192, 234, 255 };

    struct RangeChoice
    {
        int primary = 0, secondary = -1;
        float primaryWeight = 1.0f, secondaryWeight = 0.0f;
    };

    RangeChoice chooseRanges(int h, float o) noexcept
    {
        const auto wrap = [](int range) { return range >= 6 ? 0 : range; };
        RangeChoice choice;
        for (int k = 0; k < 7; ++k)
        {
            const float threshold = (float) rangeThresholds[k];
            if ((float) h < threshold + o)
            {
                choice.primary = wrap(k);
                if (k < 6 && o > 1.0f && (float) h > threshold - o)
                {
                    choice.secondary = wrap(k + 1);
                    choice.secondaryWeight = (((float) h - threshold) + o) / (2.0f * o);
                    choice.primaryWeight = 1.0f - choice.secondaryWeight;
                }
                return choice;
            }
        }
        choice.primary = wrap((h + 21) / 6); // always 6 or more: red
        return choice;
    }

    void hslToRgbBytes(int h, int s, int l, uint8_t* out) noexcept
    {
        if (s == 0)
        {
            out[1] = out[2] = out[3] = (uint8_t) l;
            return;
        }
        const double m2 = l < 128 ? (s + 255.0) * l / 65025.0 : (l + s - l * s / 255.0) / 255.0;
        const double m1 = l / 127.5 - m2;
        out[1] = (uint8_t) hslValue255(m1, m2, h + 85.0);
        out[2] = (uint8_t) hslValue255(m1, m2, h);
        out[3] = (uint8_t) hslValue255(m1, m2, h - 85.0);
    }
}

int hslValue255(double m1, double m2, double h) noexcept { return hslValueOnCircle(m1, m2, h, 255.0, 42.5); }
int hslValueDegrees(double m1, double m2, double h) noexcept { return hslValueOnCircle(m1, m2, h, 360.0, 60.0); }

void rgbToHsl255(int& r, int& g, int& b) noexcept
{
    const int mx = std::max({ r, g, b }), mn = std::min({ r, g, b });
    const float l = (float) (mx + mn) * 0.5f;
    float h = 0.0f, s = 0.0f;
    if (mx != mn)
    {
        const double d = mx - mn;
        s = (float) (l < 128.0f ? d * 255.0 / (mx + mn) : d * 255.0 / (511 - mx - mn));
        const double sextant = r == mx ? (g - b) / d : g == mx ? (b - r) / d + 2.0 : (r - g) / d + 4.0;
        h = (float) sextant * 42.5f;
        if (h < 0.0f)
            h += 255.0f;
        else if (h > 255.0f)
            h -= 255.0f;
    }
    r = (int) (h + 0.5f);
    g = (int) (s + 0.5f);
    b = (int) (l + 0.5f);
}

//==============================================================================
void HueSaturationParams::reset() noexcept
{
    std::fill(std::begin(hue), std::end(hue), 0.0);
    std::fill(std::begin(lightness), std::end(lightness), 0.0);
    std::fill(std::begin(saturation), std::end(saturation), 0.0);
    overlap = 0.0;
}

void HueSaturationParams::buildTransferTables() noexcept
{
    for (int r = 0; r < 6; ++r)
    {
        const int hueOffset = (int) ((hue[0] + hue[r + 1]) * 255.0 / 360.0);
        const int lightAmount = clampSigned255((int) ((lightness[0] + lightness[r + 1]) * 127.0 / 100.0));
        const int satAmount = clampSigned255((int) ((saturation[0] + saturation[r + 1]) * 255.0 / 100.0));

        for (int i = 0; i < 256; ++i)
        {
            int n = i + hueOffset;
            if (n < 0)
                n += 255;
            else if (n > 255)
                n -= 255;
            hueTransfer[r][i] = n;

            const int l = lightAmount < 0 ? i * (255 + lightAmount) / 255 : i + (255 - i) * lightAmount / 255;
            lightnessTransfer[r][i] = l & 0xff;
            saturationTransfer[r][i] = std::clamp(i * (255 + satAmount) / 255, 0, 255);
        }
    }
}

// `in` and `out` may be the same pixel: it is read completely before anything is written.
void HueSaturationParams::applyToPixel(const uint8_t* in, uint8_t* out) const noexcept
{
    int h = in[1], s = in[2], l = in[3];
    rgbToHsl255(h, s, l);

    const RangeChoice range = chooseRanges(h, (float) (overlap / 100.0 * 21.0));
    const int k1 = range.primary;
    int hOut, sOut, lOut;
    if (range.secondary < 0)
    {
        hOut = hueTransfer[k1][h];
        sOut = saturationTransfer[k1][s];
        lOut = lightnessTransfer[k1][l];
    }
    else
    {
        const int k2 = range.secondary;
        const float w1 = range.primaryWeight, w2 = range.secondaryWeight;
        sOut = (int) ((float) saturationTransfer[k1][s] * w1 + (float) saturationTransfer[k2][s] * w2);
        lOut = (int) ((float) lightnessTransfer[k1][l] * w1 + (float) lightnessTransfer[k2][l] * w2);
        const int p = hueTransfer[k1][h], q = hueTransfer[k2][h];
        // Blend the short way round the 255-step circle.
        hOut = std::abs(p - q) <= 127 ? (int) ((float) p * w1 + (float) q * w2)
                                      : (int) ((float) p * w1 + (float) (q + 255) * w2) % 255;
    }

    hslToRgbBytes(hOut, sOut, lOut, out);
    out[0] = in[0];
}

void HueSaturationParams::applyToPixel(PackedColor& pixel) const noexcept
{
    auto* bytes = reinterpret_cast<uint8_t*>(&pixel);
    applyToPixel(bytes, bytes);
}

void HueSaturationParams::apply(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination) noexcept
{
    buildTransferTables();
    const int width = std::min(source.width, destination.width), height = std::min(source.height, destination.height);
    sx::forEachRowBandOf(height, width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const uint8_t* in = source.getLinePointer(y);
            uint8_t* out = destination.getLinePointer(y);
            for (int x = 0; x < width; ++x, in += 4, out += 4)
                applyToPixel(in, out);
        }
    });
}

void adjustSaturationColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float amount) noexcept
{
    HueSaturationParams params;
    params.saturation[0] = (double) amount * 100.0;
    params.apply(source, destination);
}

void adjustPixelSaturation(PackedColor& pixel, float amount) noexcept
{
    struct Cache
    {
        HueSaturationParams params;
        float amount = 0.0f;
        bool set = false;
    };
    thread_local Cache cache;

    if (!cache.set || cache.amount != amount)
    {
        cache.params.reset();
        cache.params.saturation[0] = (double) amount * 100.0;
        cache.params.buildTransferTables();
        cache.amount = amount;
        cache.set = true;
    }
    cache.params.applyToPixel(pixel);
}
