/*
 * Changes brightness, contrast and gamma, mixes colours to grey, solarizes, and solves for the
 * second derivatives of a curve's points. The byte versions of the tone changes work out a result
 * for each of the 256 levels first, then look pixels up over a clipped span of rows. Image calls
 * build their tables once per call, while the single-pixel and single-byte calls keep theirs in
 * per-thread caches. brightnessContrastValue computes a similar curve directly on a float, without
 * tables or truncation.
 */
#include "SxToneAdjust.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "SxBlendArithmetic.h"
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

namespace
{
    constexpr int redByte = 1, blueByte = 3;

    // Truncated toward zero and limited to 0 … 255; infinities and NaN of extreme exponents too.
    uint8_t byteOf(double v) noexcept
    {
        // Written as a negated comparison so that NaN, which fails every comparison, also gives 0.
        if (!(v > 0.0))
            return 0;
        // The limit is tested before the cast, because converting a double too large for int is
        // undefined.
        return v >= 255.0 ? (uint8_t) 255 : (uint8_t) (int) v;
    }

    // Brightness results are limited to a byte: a level beyond 0 … 255 must not wrap round.
    uint8_t brightnessLevel(float b, int i) noexcept
    {
        // Negative b scales toward black: b = -0.5 takes 200 to 100. Otherwise the level moves by
        // the fraction b of its distance to white: b = 0.5 takes 100 to 177.5, truncated to 177.
        if (b < 0.0f)
            return byteOf((double) ((float) i * (b + 1.0f)));
        return byteOf((double) ((1.0f - (float) i / 255.0f) * b * 255.0f + (float) i));
    }

    // Hands visit the source and destination pointers of the same position. The span's right edge
    // is inclusive and nothing is checked here, so the span must already lie inside both images.
    template <typename Visit>
    void forEachColourPixel(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const PixelSpan& span, Visit visit)
    {
        forEachSpanRow(span, [&](int y) {
            const uint8_t* in = source.getLinePointer(y) + (size_t) span.left * 4;
            uint8_t* out = destination.getLinePointer(y) + (size_t) span.left * 4;
            for (int x = span.left; x <= span.right; ++x, in += 4, out += 4)
                visit(in, out);
        });
    }

    // The region clipped to the source, restricted to the destination too.
    PixelSpan commonSpan(const SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const SxRectF* region) noexcept
    {
        PixelSpan span = clippedRegionSpan(region, source.width, source.height);
        // Right and bottom are inclusive, hence the last column and row rather than the width and
        // height.
        span.right = std::min(span.right, destination.width - 1);
        span.bottom = std::min(span.bottom, destination.height - 1);
        return span;
    }

    void applyLookup(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const ToneLookup& lookup,
                     const SxRectF* region) noexcept
    {
        forEachColourPixel(destination, source, commonSpan(destination, source, region), [&](const uint8_t* in, uint8_t* out) {
            out[0] = in[0];
            for (int c = redByte; c <= blueByte; ++c)
                out[c] = lookup(in[c]);
        });
    }

    // Per-thread tables of the single-pixel and single-byte operations, keyed by (b, c). The key
    // starts at a pair no caller passes, so the first call builds.
    struct CachedTables
    {
        float b = -5.0f, c = -5.0f;
        BrightnessContrastTables tables;
        int builds = 0;

        const BrightnessContrastTables& get(float brightness, float contrast) noexcept
        {
            // The floats are compared exactly, so the slightest change of either setting rebuilds
            // all the tables.
            if (brightness != b || contrast != c)
            {
                tables = BrightnessContrastTables(brightness, contrast);
                b = brightness;
                c = contrast;
                ++builds;
            }
            // The reference points into the cache, so its contents change at the next call with
            // another pair on this thread.
            return tables;
        }
    };

    // Two caches, so that alternating pixel and byte calls with different settings do not evict
    // each other's tables. Being per thread, they need no lock.
    thread_local CachedTables pixelCache, byteCache;
}

//==============================================================================
BrightnessContrastTables::BrightnessContrastTables(float b, float c) noexcept
{
    for (int i = 0; i < 256; ++i)
        brightness[(size_t) i] = brightnessLevel(b, i);
    buildContrast(c);
}

// Here brightness is a plain shift of b · 100 levels instead of a scaling: b = 0.2 takes 100 to
// 120, and 250 stops at 255. The contrast tables are the same as the constructor's.
BrightnessContrastTables BrightnessContrastTables::withBrightnessOffset(float b, float c) noexcept
{
    BrightnessContrastTables t;
    for (int i = 0; i < 256; ++i)
        t.brightness[(size_t) i] = byteOf((double) ((float) i + b * 100.0f));
    t.buildContrast(c);
    return t;
}

void BrightnessContrastTables::buildContrast(float c) noexcept
{
    // The exponent of the contrast curve: c = -0.5 gives 0.5, which flattens the mid-tones, and c
    // = 0.5 gives 2, which steepens them. c = 1 would divide by zero, which is why the image
    // functions call limitContrast first.
    const double k = c < 0.0f ? (double) (c + 1.0f) : c > 0.0f ? (double) (1.0f / (1.0f - c)) : 1.0;
    for (int i = 0; i < 256; ++i)
    {
        // Two mirrored half curves that meet at mid-grey. With k = 2, the lower one takes 64 to 32
        // and the upper one takes 191 to 222. Both are filled for all 256 levels, although each
        // has a base of at most 1 only in its own half; in the other half the power can become
        // huge, and byteOf limits it.
        upper[(size_t) i] = byteOf((1.0 - std::pow(2.0 * (1.0 - i / 255.0), k) * 0.5) * 255.0);
        lower[(size_t) i] = byteOf(std::pow(2.0 * (double) ((float) i / 255.0f), k) * 0.5 * 255.0);
    }
}

float limitContrast(float c) noexcept
{
    // Keeps the exponent in buildContrast finite and above zero: 0.99 gives about 100 and -0.99
    // about 0.01. Values strictly between -1 and 1 pass unchanged.
    if (c >= 1.0f)
        return 0.99f;
    if (c <= -1.0f)
        return -0.99f;
    return c;
}

void adjustBrightnessContrast(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float brightness,
                              float contrast, const SxRectF* region) noexcept
{
    const float c = limitContrast(contrast);
    applyLookup(destination, source, ToneLookup(BrightnessContrastTables(brightness, c), brightness, c), region);
}

void adjustBrightnessContrastPercent(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float brightness,
                                     float contrast, const SxRectF* region) noexcept
{
    const float c = limitContrast(contrast);
    applyLookup(destination, source, ToneLookup(BrightnessContrastTables::withBrightnessOffset(brightness, c), brightness, c),
                region);
}

void adjustBrightnessContrastAlpha(SxImageAlphaByte& destination, const SxImageAlphaByte& source, float brightness,
                                   float contrast) noexcept
{
    const float c = limitContrast(contrast);
    const ToneLookup lookup(BrightnessContrastTables(brightness, c), brightness, c);
    const int width = std::min(source.width, destination.width), height = std::min(source.height, destination.height);
    forEachSpanRow({ 0, 0, width - 1, height - 1 }, [&](int y) {
        // Mask rows are packed without padding, and each image steps by its own width because the
        // two may differ.
        const uint8_t* in = source.data + (size_t) y * (size_t) source.width;
        uint8_t* out = destination.data + (size_t) y * (size_t) destination.width;
        for (int x = 0; x < width; ++x)
            out[x] = lookup(in[x]);
    });
}

void adjustPixelBrightnessContrast(PackedColor& pixel, float brightness, float contrast) noexcept
{
    // Contrast is used as given, without limitContrast, so a caller who wants the image functions'
    // result at ±1 has to limit it first.
    const BrightnessContrastTables& t = pixelCache.get(brightness, contrast);
    auto* bytes = reinterpret_cast<uint8_t*>(&pixel);
    // Brightness is applied first and its result indexes the contrast curve; the other order would
    // give different levels.
    for (int c = redByte; c <= blueByte; ++c)
        bytes[c] = t.contrast(t.brightness[bytes[c]]);
}

void adjustByteBrightnessContrast(uint8_t& value, float brightness, float contrast) noexcept
{
    const BrightnessContrastTables& t = byteCache.get(brightness, contrast);
    value = t.contrast(t.brightness[value]);
}

// Counts the calling thread's builds for single pixels only; those of the byte cache are not
// included.
int pixelToneTableBuildCount() noexcept { return pixelCache.builds; }

// Works on a value in 0 … 1. For example, v = 0.4 with b = 0.5 becomes 0.7; c = 0.5 then gives x =
// 0.6, k = 2 and e = 0.18, so the result is 0.82.
float brightnessContrastValue(float v, float b, float c) noexcept
{
    v = b < 0.0f ? v * (b + 1.0f) : v + (1.0f - v) * b;
    // Zero contrast means an exponent of 1, which would return v anyway, so the power is skipped.
    if (c == 0.0f)
        return v;

    float x, k;
    if (c < 0.0f)
    {
        k = c + 1.0f;
        x = v > 0.5f ? 2.0f * (1.0f - v) : 2.0f * v;
    }
    else
    {
        // The floor at 0 keeps a v outside 0 … 1 from giving pow a negative base, which yields NaN
        // for a fractional exponent.
        x = 2.0f * std::max(0.0f, v > 0.5f ? 1.0f - v : v);
        // A fixed steep exponent stands in at c = 1, where the formula would divide by zero.
        k = c == 1.0f ? 127.0f : 1.0f / (1.0f - c);
    }
    const float e = std::pow(x, k) * 0.5f;
    return v > 0.5f ? 1.0f - e : e;
}

//==============================================================================
namespace
{
    // All grey, the alpha kept: what the full mix gives, without its per-channel blends.
    void greyPixel(const uint8_t* in, uint8_t* out, float wr, float wg, float wb) noexcept
    {
        // The grey is finished before anything is written, so in and out may be the same pixel, as
        // channelMixToGrayStep has them.
        const uint8_t g = blendmath::truncToByte((float) in[1] * wr + (float) in[2] * wg + (float) in[3] * wb);
        out[0] = in[0];
        out[1] = out[2] = out[3] = g;
    }

    uint8_t greyOf(PackedColor p, float wr, float wg, float wb) noexcept
    {
        return blendmath::truncToByte((float) packed::red(p) * wr + (float) packed::green(p) * wg + (float) packed::blue(p) * wb);
    }
}

void channelMixToGray(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float wr, float wg, float wb,
                      float amount, const SxRectF* region) noexcept
{
    // Clipped to the destination only, so the span can reach past the source. The two faster paths
    // below read source rows directly and therefore run only when the source covers the span's
    // right and bottom edges.
    const PixelSpan span = clippedRegionSpan(region, destination.width, destination.height);
    const float keep = 1.0f - amount;
    if (amount == 1.0f && span.right < source.width && span.bottom < source.height)
    {
        forEachColourPixel(destination, source, span,
                           [&](const uint8_t* in, uint8_t* out) { greyPixel(in, out, wr, wg, wb); });
        return;
    }
    if (span.right < source.width && span.bottom < source.height)
    {
        // Inside the source every byte mixes with its target as the loop below does, through a
        // table of the 256 × 256 pairs.
        std::vector<uint8_t> mixed((size_t) 256 * 256);
        // The row is the original byte and the column its target. With amount 0.25, v = 200 and
        // target 100 give 150 + 25 = 175, stored at 200 · 256 + 100.
        for (int v = 0; v < 256; ++v)
            for (int target = 0; target < 256; ++target)
                mixed[(size_t) (v * 256 + target)] = blendmath::truncToByte((float) v * keep + (float) target * (1.0f - keep));
        forEachColourPixel(destination, source, span, [&](const uint8_t* in, uint8_t* out) {
            PackedColor p;
            // Works from a copy of the pixel, so writing out cannot disturb the bytes still to be
            // read when both images are the same.
            std::memcpy(&p, in, 4);
            const int g = greyOf(p, wr, wg, wb);
            const auto* bytes = reinterpret_cast<const uint8_t*>(&p);
            // v · 257 is v · 256 + v, the entry whose target is the byte itself.
            out[0] = mixed[(size_t) (bytes[0] * 257)]; // alpha mixed with itself
            for (int c = 1; c < 4; ++c)
                out[c] = mixed[(size_t) (bytes[c] * 256 + g)];
        });
        return;
    }
    // Reached when the span extends past the source. Positions out there read as zero, so they are
    // written as fully transparent black instead of being skipped.
    forEachSpanRow(span, [&](int y) {
        uint8_t* out = destination.getLinePointer(y) + (size_t) span.left * 4;
        for (int x = span.left; x <= span.right; ++x, out += 4)
        {
            const PackedColor p = source.getPixel(x, y); // zero outside the source
            const float g = (float) greyOf(p, wr, wg, wb);
            const auto* in = reinterpret_cast<const uint8_t*>(&p);
            for (int c = 0; c < 4; ++c)
            {
                const float target = c == 0 ? (float) in[0] : g; // alpha mixed with itself
                out[c] = blendmath::truncToByte((float) in[c] * keep + target * (1.0f - keep));
            }
        }
    });
}

SxPixelRunStep channelMixToGrayStep(float wr, float wg, float wb)
{
    // The weights are captured by value, so the step can outlive this call. It always makes the
    // full mix, in place.
    return [wr, wg, wb](uint8_t* argb, size_t count) {
        for (size_t i = 0; i < count; ++i, argb += 4)
            greyPixel(argb, argb, wr, wg, wb);
    };
}

void channelMixToAlpha(SxImageAlphaByte& destination, const SxImageRgbaBytes& source, float wr, float wg, float wb,
                       const SxRectF* region) noexcept
{
    const PixelSpan span = clippedRegionSpan(region, destination.width, destination.height);
    forEachSpanRow(span, [&](int y) {
        uint8_t* out = destination.data + (size_t) y * (size_t) destination.width;
        // Source alpha plays no part in the grey, and mask positions beyond the source become 0.
        for (int x = span.left; x <= span.right; ++x)
            out[x] = greyOf(source.getPixel(x, y), wr, wg, wb);
    });
}

namespace
{
    std::array<uint8_t, 256> gammaTable(float gamma) noexcept
    {
        std::array<uint8_t, 256> table {};
        // A gamma above 1 darkens: with gamma 2, level 128 becomes 64. A negative gamma makes the
        // power of 0 infinite, which byteOf turns into 255.
        for (int i = 0; i < 256; ++i)
            table[(size_t) i] = byteOf((double) (std::pow((float) i / 255.0f, gamma) * 255.0f));
        return table;
    }
}

void applyGamma(SxImageRgbaBytes& image, float gamma) noexcept
{
    const auto table = gammaTable(gamma);
    // The image is its own source; each byte is replaced from its own old value, so working in
    // place is sound.
    forEachColourPixel(image, image, { 0, 0, image.width - 1, image.height - 1 }, [&](const uint8_t*, uint8_t* p) {
        for (int c = redByte; c <= blueByte; ++c)
            p[c] = table[p[c]];
    });
}

void applyGammaAlpha(SxImageAlphaByte& mask, float gamma) noexcept
{
    const auto table = gammaTable(gamma);
    forEachSpanRow({ 0, 0, mask.width - 1, mask.height - 1 }, [&](int y) {
        uint8_t* row = mask.data + (size_t) y * (size_t) mask.width;
        for (int x = 0; x < mask.width; ++x)
            row[x] = table[row[x]];
    });
}

void solarize(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source) noexcept
{
    forEachColourPixel(destination, source, commonSpan(destination, source, nullptr), [](const uint8_t* in, uint8_t* out) {
        out[0] = in[0];
        // Folds the upper half back down: 127 stays 127, 128 also becomes 127, 200 becomes 55 and
        // 255 becomes 0.
        for (int c = redByte; c <= blueByte; ++c)
            out[c] = in[c] > 127 ? (uint8_t) (255 - in[c]) : in[c];
    });
}

//==============================================================================
std::vector<float> splineSecondDerivatives(const std::vector<juce::Point<float>>& points)
{
    // Solves for the second derivatives of a natural cubic spline through the points. Neighbouring
    // points need different x, since the slopes divide by the difference. For (0, 0), (1, 1), (2,
    // 0) the middle row has diagonal 2/3 and right side -2, so the result is 0, -3, 0.
    const size_t n = points.size();
    if (n < 2)
        return {};

    // Tridiagonal rows (sub, diagonal, super | right side); natural ends.
    std::vector<float> sub(n, 0.0f), diagonal(n, 1.0f), super(n, 0.0f), right(n, 0.0f);
    // Only interior points get a row here. The first and last keep diagonal 1 and right side 0,
    // which fixes their second derivative at zero; two points therefore give two zeros, a straight
    // line.
    for (size_t j = 1; j + 1 < n; ++j)
    {
        const auto& p = points[j - 1];
        const auto& q = points[j];
        const auto& r = points[j + 1];
        sub[j] = (q.x - p.x) / 6.0f;
        diagonal[j] = (r.x - p.x) / 3.0f;
        super[j] = (r.x - q.x) / 6.0f;
        right[j] = (r.y - q.y) / (r.x - q.x) - (q.y - p.y) / (q.x - p.x);
    }

    // Forward elimination: each row loses its sub entry using the row above, which must already be
    // reduced, so the order is ascending.
    for (size_t j = 1; j < n; ++j)
    {
        const float m = sub[j] / diagonal[j - 1];
        diagonal[j] -= m * super[j - 1];
        right[j] -= m * right[j - 1];
    }
    // Back substitution from row n - 2 down to 0; testing before the decrement keeps the unsigned
    // index from wrapping. Rows stay undivided by their diagonal until the last loop, which is why
    // diagonal[j + 1] appears in the factor.
    for (size_t j = n - 1; j-- > 0;)
        right[j] -= super[j] / diagonal[j + 1] * right[j + 1];

    std::vector<float> result(n);
    for (size_t j = 0; j < n; ++j)
        result[j] = right[j] / diagonal[j];
    return result;
}
