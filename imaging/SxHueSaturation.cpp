#include "SxHueSaturation.h"
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>
#include "SxHslLevels.h"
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

    struct HslTables
    {
        SxHslLevels levels { [](double m1, double m2, double h) { return hslValueOnCircle(m1, m2, h, 255.0, 42.5); } };
        uint8_t saturation[256][256] {}; // [max][min], max > min
        // 1 / (max - min): a product by it rounds every colour's hue byte as the quotient does
        // (checked over all 2^24 colours), at a fraction of a division's cost.
        double reciprocal[256] {};

        HslTables()
        {
            for (int d = 1; d < 256; ++d)
                reciprocal[d] = 1.0 / d;
            // The saturation of every colour whose max is mx.
            for (int mx = 1; mx < 256; ++mx)
                for (int mn = 0; mn < mx; ++mn)
                {
                    const double d = mx - mn;
                    const float l = (float) (mx + mn) * 0.5f;
                    const float sat = (float) (l < 128.0f ? d * 255.0 / (mx + mn) : d * 255.0 / (511 - mx - mn));
                    saturation[mx][mn] = (uint8_t) (int) (sat + 0.5f);
                }
        }
    };

    const HslTables& hslTables()
    {
        static const HslTables tables;
        return tables;
    }

    // The hue 0 … 255 of a colour whose max and min differ, as a byte.
    int hue255(const HslTables& tables, int r, int g, int b, int mx, int mn) noexcept
    {
        const double perStep = tables.reciprocal[mx - mn];
        const double sextant = r == mx ? (g - b) * perStep : g == mx ? (b - r) * perStep + 2.0 : (r - g) * perStep + 4.0;
        float h = (float) sextant * 42.5f;
        if (h < 0.0f)
            h += 255.0f;
        else if (h > 255.0f)
            h -= 255.0f;
        return (int) (h + 0.5f);
    }

    [[gnu::always_inline]] inline void rgbToHslWith(const HslTables& tables, int& r, int& g, int& b) noexcept
    {
        const int mx = std::max({ r, g, b }), mn = std::min({ r, g, b });
        const int h = mx != mn ? hue255(tables, r, g, b, mx, mn) : 0;
        const int s = mx != mn ? tables.saturation[mx][mn] : 0;
        b = (mx + mn + 1) >> 1;
        r = h;
        g = s;
    }

    void hslToRgbWith(const HslTables& tables, int h, int s, int l, uint8_t* rgb) noexcept
    {
        tables.levels.toRgb(SxHslLevels::entryOf(s, l), h, rgb);
    }
}

int hslValue255(double m1, double m2, double h) noexcept { return hslValueOnCircle(m1, m2, h, 255.0, 42.5); }
int hslValueDegrees(double m1, double m2, double h) noexcept { return hslValueOnCircle(m1, m2, h, 360.0, 60.0); }

void rgbToHsl255(int& r, int& g, int& b) noexcept { rgbToHslWith(hslTables(), r, g, b); }

void hslToRgb255(int h, int s, int l, uint8_t* rgb) noexcept { hslToRgbWith(hslTables(), h, s, l, rgb); }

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

namespace
{
    // The tables' move of one colour in HSL, with its ranges chosen.
    void adjustHsl(const HueSaturationParams& p, const RangeChoice& range, int& h, int& s, int& l) noexcept
    {
        const int k1 = range.primary;
        if (range.secondary < 0)
        {
            const int hIn = h;
            h = p.hueTransfer[k1][hIn];
            s = p.saturationTransfer[k1][s];
            l = p.lightnessTransfer[k1][l];
            return;
        }
        const int k2 = range.secondary;
        const float w1 = range.primaryWeight, w2 = range.secondaryWeight;
        s = (int) ((float) p.saturationTransfer[k1][s] * w1 + (float) p.saturationTransfer[k2][s] * w2);
        l = (int) ((float) p.lightnessTransfer[k1][l] * w1 + (float) p.lightnessTransfer[k2][l] * w2);
        const int a = p.hueTransfer[k1][h], b = p.hueTransfer[k2][h];
        // Blend the short way round the 255-step circle.
        h = std::abs(a - b) <= 127 ? (int) ((float) a * w1 + (float) b * w2)
                                   : (int) ((float) a * w1 + (float) (b + 255) * w2) % 255;
    }

    float overlapSteps(const HueSaturationParams& p) noexcept { return (float) (p.overlap / 100.0 * 21.0); }

    // `in` and `out` may be the same pixel: it is read completely before anything is written.
    template <typename ChooseRanges>
    void adjustPixel(const HueSaturationParams& p, const HslTables& tables, const ChooseRanges& choose,
                     const uint8_t* in, uint8_t* out) noexcept
    {
        int h = in[1], s = in[2], l = in[3];
        rgbToHslWith(tables, h, s, l);
        adjustHsl(p, choose(h), h, s, l);
        hslToRgbWith(tables, h, s, l, out + 1);
        out[0] = in[0];
    }

    // A run of pixels in two passes: first every pixel's adjusted HSL, then the lookups back to
    // RGB, which then have no branch between them and so wait for memory all at once.
    constexpr int chunkPixels = 256;

    // The tables' move of an HSL colour as adjustHsl makes it, looked up: the new hue depends
    // only on the hue, the new saturation and lightness on the hue and their own old value.
    struct MovedHsl
    {
        std::vector<uint8_t> hue, saturation, lightness; // [h], [h * 256 + s], [h * 256 + l]

        template <typename ChooseRanges>
        MovedHsl(const HueSaturationParams& p, const ChooseRanges& choose)
            : hue(256), saturation(256 * 256), lightness(256 * 256)
        {
            sx::forEachRowBandOf(256, 256, [&](int first, int end) {
                for (int h = first; h < end; ++h)
                    for (int v = 0; v < 256; ++v)
                    {
                        int movedHue = h, s = v, l = v;
                        adjustHsl(p, choose(h), movedHue, s, l);
                        saturation[(size_t) (h * 256 + v)] = (uint8_t) s;
                        lightness[(size_t) (h * 256 + v)] = (uint8_t) l;
                        hue[(size_t) h] = (uint8_t) movedHue;
                    }
            });
        }

        void move(int& h, int& s, int& l) const noexcept
        {
            const size_t row = (size_t) h * 256;
            s = saturation[row + (size_t) s];
            l = lightness[row + (size_t) l];
            h = hue[(size_t) h];
        }
    };

    // How an adjustment moves each colour: by one table of saturations (every range moves the
    // saturation alone, and alike, and none blends with its neighbour), by looked-up moves, or
    // through each pixel's ranges.
    struct HslMove
    {
        const uint8_t* saturation = nullptr;
        const MovedHsl* moved = nullptr;
    };

    template <typename ChooseRanges>
    void adjustChunk(const HueSaturationParams& p, const HslTables& tables, const ChooseRanges& choose,
                     const HslMove& move, const uint8_t* in, uint8_t* out, int count) noexcept
    {
        uint32_t entries[chunkPixels];
        uint8_t hues[chunkPixels], alphas[chunkPixels];
        for (int i = 0; i < count; ++i)
        {
            const uint8_t* pixel = in + 4 * i;
            int h = pixel[1], s = pixel[2], l = pixel[3];
            rgbToHslWith(tables, h, s, l);
            if (move.saturation != nullptr)
                s = move.saturation[s];
            else if (move.moved != nullptr)
                move.moved->move(h, s, l);
            else
                adjustHsl(p, choose(h), h, s, l);
            entries[i] = (uint32_t) SxHslLevels::entryOf(s, l);
            hues[i] = (uint8_t) h;
            alphas[i] = pixel[0];
        }
        for (int i = 0; i < count; ++i)
        {
            uint8_t* pixel = out + 4 * i;
            pixel[0] = alphas[i];
            tables.levels.toRgb(entries[i], hues[i], pixel + 1);
        }
    }
}

void HueSaturationParams::applyToPixel(const uint8_t* in, uint8_t* out) const noexcept
{
    const float o = overlapSteps(*this);
    adjustPixel(*this, hslTables(), [o](int h) { return chooseRanges(h, o); }, in, out);
}

void HueSaturationParams::applyToPixel(PackedColor& pixel) const noexcept
{
    auto* bytes = reinterpret_cast<uint8_t*>(&pixel);
    applyToPixel(bytes, bytes);
}

namespace
{
    // One adjustment with its tables built and each hue's ranges chosen once for a whole image.
    struct PreparedAdjustment
    {
        const HueSaturationParams* params = nullptr;
        RangeChoice ranges[256];

        // Null when the moves are computed per pixel.
        std::unique_ptr<MovedHsl> moved;
        uint8_t saturationOnly[256] {};
        HslMove move;

        PreparedAdjustment(HueSaturationParams& p, bool looksUpMoves) : params(&p)
        {
            p.buildTransferTables();
            const float o = overlapSteps(p);
            for (int h = 0; h < 256; ++h)
                ranges[h] = chooseRanges(h, o);
            if (movesSaturationAlone(p))
            {
                for (int v = 0; v < 256; ++v)
                    saturationOnly[v] = (uint8_t) p.saturationTransfer[0][v];
                move.saturation = saturationOnly;
            }
            else if (looksUpMoves)
            {
                moved = std::make_unique<MovedHsl>(p, [this](int h) -> const RangeChoice& { return ranges[h]; });
                move.moved = moved.get();
            }
        }

        // The moves point into this adjustment's own tables.
        PreparedAdjustment(const PreparedAdjustment&) = delete;
        PreparedAdjustment& operator=(const PreparedAdjustment&) = delete;

    private:
        // Whether every hue's range keeps its hue and lightness and moves its saturation as the
        // first range does, with no blend of two ranges (a blend of equal moves may still round
        // down a level).
        bool movesSaturationAlone(const HueSaturationParams& p) const noexcept
        {
            for (const RangeChoice& choice : ranges)
                if (choice.secondary >= 0)
                    return false;
            for (int r = 0; r < 6; ++r)
                for (int i = 0; i < 256; ++i)
                    if (p.hueTransfer[r][i] != i || p.lightnessTransfer[r][i] != i
                        || p.saturationTransfer[r][i] != p.saturationTransfer[0][i])
                        return false;
            return true;
        }
    };

    // From a quarter of a million pixels on, the tables pay for their making.
    bool isLarge(const SxImageRgbaBytes& source, const SxImageRgbaBytes& destination) noexcept
    {
        return (int64_t) std::min(source.width, destination.width) * std::min(source.height, destination.height)
               >= 256 * 1024;
    }

    // The adjustments in turn on every pixel, in one pass: each run of pixels goes through all
    // of them while it is in the cache.
    void applyInOnePass(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination,
                        std::initializer_list<const PreparedAdjustment*> steps, const SxPixelRunStep& then)
    {
        const HslTables& tables = hslTables();
        const int width = std::min(source.width, destination.width), height = std::min(source.height, destination.height);
        sx::forEachRowBandOf(height, width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                const uint8_t* in = source.getLinePointer(y);
                uint8_t* out = destination.getLinePointer(y);
                for (int x = 0; x < width; x += chunkPixels)
                {
                    const int count = std::min(chunkPixels, width - x);
                    const uint8_t* from = in + 4 * x;
                    for (const PreparedAdjustment* step : steps)
                    {
                        const auto choose = [step](int h) -> const RangeChoice& { return step->ranges[h]; };
                        adjustChunk(*step->params, tables, choose, step->move, from, out + 4 * x, count);
                        from = out + 4 * x;
                    }
                    if (then)
                        then(out + 4 * x, (size_t) count);
                }
            }
        });
    }

    HueSaturationParams saturationBy(float amount) noexcept
    {
        HueSaturationParams params;
        params.saturation[0] = (double) amount * 100.0;
        return params;
    }
}

void HueSaturationParams::apply(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination,
                                const SxPixelRunStep& then) noexcept
{
    const PreparedAdjustment adjustment(*this, false);
    applyInOnePass(source, destination, { &adjustment }, then);
}

void adjustSaturationColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float amount) noexcept
{
    HueSaturationParams params = saturationBy(amount);
    params.apply(source, destination);
}

void adjustSaturationTwice(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float first, float second,
                           const SxPixelRunStep& then) noexcept
{
    HueSaturationParams firstParams = saturationBy(first), secondParams = saturationBy(second);
    const bool large = isLarge(source, destination);
    const PreparedAdjustment firstStep(firstParams, large), secondStep(secondParams, large);
    applyInOnePass(source, destination, { &firstStep, &secondStep }, then);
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
