#include "SxLuminanceTint.h"
#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "foundation/SxRowBands.h"

namespace
{
    constexpr int channelR = 1, channelG = 2, channelB = 3; // byte offsets in a pixel (A, R, G, B)

    inline uint8_t clampByte(float v) noexcept { return (uint8_t) std::clamp(truncToInt(v), 0, 255); }
    inline uint8_t byteOf(PackedColor c, int channel) noexcept { return (uint8_t) (c >> (8 * channel)); }
    inline void setByte(PackedColor& c, int channel, uint8_t v) noexcept
    {
        c = (c & ~((PackedColor) 0xff << (8 * channel))) | ((PackedColor) v << (8 * channel));
    }

    //==============================================================================
    // The tables live for the whole process; each is built exactly once whichever thread asks first.
    struct MixTables
    {
        std::vector<int> scale = std::vector<int>(256 * 256); // int(i · j / 255)
        std::vector<int> keep = std::vector<int>(256 * 256);  // int((1 − j / 255) · i)

        MixTables()
        {
            for (int j = 0; j < 256; ++j)
                for (int i = 0; i < 256; ++i)
                {
                    scale[(size_t) (i + 256 * j)] = i * j / 255;
                    keep[(size_t) (i + 256 * j)] = (int) ((1.0 - j / 255.0) * i);
                }
        }
        uint8_t scaled(int i, int j) const noexcept { return (uint8_t) scale[(size_t) (i + 256 * j)]; }
        uint8_t kept(int i, int j) const noexcept { return (uint8_t) keep[(size_t) (i + 256 * j)]; }
    };

    struct FactorTables
    {
        std::array<float, 766> dark {}, light {};

        FactorTables()
        {
            for (int s = 0; s < 766; ++s)
            {
                dark[(size_t) s] = (float) (s / 765.0 * 2.0 * 255.0);
                light[(size_t) s] = (float) ((1.0 - (s / 765.0 - 0.5) * 2.0) * 255.0);
            }
        }
    };

    std::once_flag mixOnce, factorOnce;
    const MixTables* mixTables = nullptr;
    const FactorTables* factorTables = nullptr;

    const MixTables& mix()
    {
        std::call_once(mixOnce, [] { mixTables = new MixTables(); });
        return *mixTables;
    }

    const FactorTables& factors()
    {
        std::call_once(factorOnce, [] { factorTables = new FactorTables(); });
        return *factorTables;
    }

    //==============================================================================
    // The shared rule: black to black, mid grey to the colour, white to white.
    struct LuminanceTint
    {
        bool dark;
        float h;

        LuminanceTint(int r, int g, int b) noexcept
        {
            const float luminance = (float) (r + g + b) / 765.0f;
            dark = luminance <= 0.5f;
            h = dark ? (float) (2.0 * luminance) : (float) (1.0 - ((double) luminance - 0.5) * 2.0);
        }

        uint8_t channel(uint8_t c) const noexcept
        {
            return dark ? clampByte((float) c * h) : clampByte((float) c * h + (1.0f - h) * 255.0f);
        }
    };

    void tintBytes(uint8_t* pixel, PackedColor colour, float amount) noexcept
    {
        const LuminanceTint tint(pixel[channelR], pixel[channelG], pixel[channelB]);
        for (int c = channelR; c <= channelB; ++c)
            pixel[c] = clampByte((float) tint.channel(byteOf(colour, c)) * amount + (float) pixel[c] * (1.0f - amount));
    }

    // The tint each channel of the colour gives a pixel whose channels sum to s, before the amount.
    std::array<uint8_t, 3> tintTargets(const MixTables& tables, const FactorTables& f, PackedColor colour, int s) noexcept
    {
        const int k = s <= 382 ? (int) f.dark[(size_t) s] : (int) f.light[(size_t) s];
        const uint8_t white = s <= 382 ? 0 : tables.kept(255, k);
        std::array<uint8_t, 3> targets {};
        for (int c = channelR; c <= channelB; ++c)
            targets[(size_t) (c - channelR)] = (uint8_t) (white + tables.scaled(byteOf(colour, c), k));
        return targets;
    }

    void tintThroughTables(PackedColor& pixel, PackedColor colour, int amount) noexcept
    {
        const MixTables& tables = mix();
        const int s = byteOf(pixel, channelR) + byteOf(pixel, channelG) + byteOf(pixel, channelB);
        const std::array<uint8_t, 3> targets = tintTargets(tables, factors(), colour, s);
        for (int c = channelR; c <= channelB; ++c)
            setByte(pixel, c,
                    (uint8_t) (tables.kept(byteOf(pixel, c), amount) + tables.scaled(targets[(size_t) (c - channelR)], amount)));
    }

    void mixOverThroughTables(PackedColor& pixel, PackedColor over, int alpha) noexcept
    {
        const MixTables& tables = mix();
        for (int c = channelR; c <= channelB; ++c)
            setByte(pixel, c, (uint8_t) (tables.kept(byteOf(pixel, c), alpha) + tables.scaled(byteOf(over, c), alpha)));
    }

    // Every op here changes its own pixel only, so the rows run in bands on all cores.
    template <typename Op>
    void forEachPixel(SxImageRgbaBytes& image, const PixelSpan& span, Op op)
    {
        if (span.bottom < span.top || span.right < span.left)
            return;
        sx::forEachRowBandOf(span.bottom - span.top + 1, span.right - span.left + 1, [&](int firstRow, int endRow) {
            for (int y = span.top + firstRow; y < span.top + endRow; ++y)
            {
                uint8_t* pixel = image.getLinePointer(y) + (size_t) span.left * 4;
                for (int x = span.left; x <= span.right; ++x, pixel += 4)
                    op(pixel);
            }
        });
    }

    PixelSpan wholeImage(const SxImageRgbaBytes& image) noexcept { return { 0, 0, image.width - 1, image.height - 1 }; }

    // One soft-light style pass of the blend value h by the base fraction g.
    float overlayOnce(float g, float h) noexcept
    {
        return g > 0.5f ? (g - 0.5f) * h + h : h - (1.0f - h / 255.0f) * 255.0f * (1.0f - 2.0f * g);
    }

    float overlaySelf(float m) noexcept
    {
        const float o = m / 255.0f;
        return o > 0.5f ? (o - 0.5f) * m + m : m - (1.0f - 2.0f * o) * (1.0f - o) * 255.0f;
    }

    void softOverlayPixel(uint8_t* p, uint8_t* q, PackedColor colour, float strength, float tintAmount) noexcept
    {
        uint8_t before[4];
        std::copy_n(q, 4, before);
        const float weight = (float) p[0] / 255.0f * 0.5f;
        for (int c = channelR; c <= channelB; ++c)
        {
            const uint8_t m = clampByte(overlayOnce((float) p[c] / 255.0f, (float) q[c]));
            const uint8_t r = clampByte(overlaySelf((float) m));
            q[c] = clampByte((float) q[c] * (1.0f - weight) + (float) r * weight);
        }
        q[0] = clampByte((float) q[0] * (1.0f - weight) + (float) p[0] * weight);
        for (int c = 0; c < 4; ++c)
            p[c] = clampByte((float) before[c] * strength + (float) q[c] * (1.0f - strength));
        tintBytes(p, colour, tintAmount);
    }
}

void buildMixTables() { mix(); }

void buildTintTables()
{
    mix();
    factors();
}

namespace
{
    // tintBytes for one colour and amount as tables: the tinted channel depends only on the
    // pixel's channel sum, and the mix only on that and the old channel. The tables hold the
    // very expressions tintBytes evaluates, so the result is the same to the bit; they pay for
    // their 0.3 M entries from about a quarter of a megapixel on.
    struct TintTables
    {
        std::vector<std::array<uint8_t, 3>> tinted = std::vector<std::array<uint8_t, 3>>(766);
        std::vector<uint8_t> mixed = std::vector<uint8_t>(256 * 256); // [tinted · 256 + old]

        TintTables(PackedColor colour, float amount)
        {
            for (int sum = 0; sum < 766; ++sum)
            {
                // Any channels with this sum give the same tint.
                const int r = std::min(sum, 255), g = std::min(sum - r, 255), b = sum - r - g;
                const LuminanceTint tint(r, g, b);
                for (int c = channelR; c <= channelB; ++c)
                    tinted[(size_t) sum][(size_t) (c - channelR)] = tint.channel(byteOf(colour, c));
            }
            for (int t = 0; t < 256; ++t)
                for (int old = 0; old < 256; ++old)
                    mixed[(size_t) (t * 256 + old)] = clampByte((float) t * amount + (float) old * (1.0f - amount));
        }

        void apply(uint8_t* pixel) const noexcept
        {
            const auto& t = tinted[(size_t) (pixel[channelR] + pixel[channelG] + pixel[channelB])];
            for (int c = channelR; c <= channelB; ++c)
                pixel[c] = mixed[(size_t) (t[(size_t) (c - channelR)] * 256 + pixel[c])];
        }
    };
}

void tintColorByLuminance(SxImageRgbaBytes& image, PackedColor colour, float amount, const SxRectF* rectangle)
{
    if (image.isEmpty())
        return;
    const PixelSpan span = clippedRegionSpan(rectangle, image.width, image.height);
    if ((int64_t) span.getWidth() * (span.bottom - span.top + 1) >= 256 * 1024)
    {
        const TintTables tables(colour, amount);
        forEachPixel(image, span, [&tables](uint8_t* pixel) { tables.apply(pixel); });
        return;
    }
    forEachPixel(image, span, [colour, amount](uint8_t* pixel) { tintBytes(pixel, colour, amount); });
}

SxPixelRunStep luminanceTintStep(PackedColor colour, float amount)
{
    const auto tables = std::make_shared<const TintTables>(colour, amount);
    return [tables](uint8_t* argb, size_t count) {
        for (size_t i = 0; i < count; ++i, argb += 4)
            tables->apply(argb);
    };
}

void tintPixelByLuminance(PackedColor& pixel, PackedColor colour, float amount) noexcept
{
    const LuminanceTint tint(byteOf(pixel, channelR), byteOf(pixel, channelG), byteOf(pixel, channelB));
    PackedColor target = tint.dark ? packed::make(255, 0, 0, 0) : packed::make(255, 255, 255, 255);
    lerpPixel(target, colour, tint.h);
    setByte(target, 0, packed::alpha(pixel));
    lerpPixel(pixel, target, amount);
}

void tintPixelByTables(PackedColor& pixel, PackedColor colour) noexcept
{
    tintThroughTables(pixel, colour, packed::alpha(colour));
    setByte(pixel, 0, 255);
}

SxTableTint::SxTableTint(PackedColor colour, float scale) noexcept : tints(packed::alpha(colour) != 0)
{
    if (! tints)
        return;
    const MixTables& tables = mix();
    const FactorTables& f = factors();
    const int amount = std::clamp(truncToInt((float) packed::alpha(colour) * scale), 0, 255);
    for (int v = 0; v < 256; ++v)
        kept[(size_t) v] = tables.kept(v, amount);
    for (int s = 0; s < 766; ++s)
    {
        const std::array<uint8_t, 3> targets = tintTargets(tables, f, colour, s);
        for (int c = 0; c < 3; ++c)
            added[(size_t) (s * 3 + c)] = tables.scaled(targets[(size_t) c], amount);
    }
}

void mixPixelOverTables(PackedColor& pixel, PackedColor over) noexcept
{
    mixOverThroughTables(pixel, over, packed::alpha(over));
}

void mixPixelOverTablesScaled(PackedColor& pixel, PackedColor over, int scale) noexcept
{
    // A scale above 256 would index past the tables: the weight is kept to 0 … 255.
    mixOverThroughTables(pixel, over, std::clamp((int) (((int64_t) scale * packed::alpha(over)) >> 8), 0, 255));
}

void fadeAlpha(SxImageAlphaByte& mask, float amount)
{
    fadeAlphaImage(mask, amount);
}

void tintColorLinear(SxImageRgbaBytes& image, PackedColor colour, float amount)
{
    forEachPixel(image, wholeImage(image), [colour, amount](uint8_t* p) {
        const int grey = (p[channelR] + p[channelG] + p[channelB]) / 3;
        const float e = 1.0f - (float) grey / 255.0f;
        PackedColor tint = 0;
        setByte(tint, 0, p[0]);
        for (int c = channelR; c <= channelB; ++c)
            setByte(tint, c, clampByte((float) byteOf(colour, c) * e + (1.0f - e) * 255.0f));
        PackedColor pixel = p[0] | (PackedColor) p[1] << 8 | (PackedColor) p[2] << 16 | (PackedColor) p[3] << 24;
        lerpPixel(pixel, tint, amount);
        for (int c = 0; c < 4; ++c)
            p[c] = byteOf(pixel, c);
    });
}

void gradientTwoColors(SxImageRgbaBytes& image, PackedColor first, PackedColor second)
{
    forEachPixel(image, wholeImage(image), [first, second](uint8_t* p) {
        const float x = (float) ((p[channelR] + p[channelG] + p[channelB]) / 3) / 255.0f;
        for (int c = channelR; c <= channelB; ++c)
            p[c] = clampByte((1.0f - x) * (float) byteOf(first, c) + x * (float) byteOf(second, c));
    });
}

void softOverlayTint(SxImageRgbaBytes& a, SxImageRgbaBytes& b, PackedColor colour, float strength, float tintAmount)
{
    const int w = std::min(a.width, b.width), h = std::min(a.height, b.height);
    for (int y = 0; y < h; ++y)
    {
        uint8_t* p = a.getLinePointer(y);
        uint8_t* q = b.getLinePointer(y);
        for (int x = 0; x < w; ++x, p += 4, q += 4)
            softOverlayPixel(p, q, colour, strength, tintAmount);
    }
}
