/*
 * Recolours RGBA pixels through curves and ramps, and lays out seeded grid points. The random
 * curves, whether for tables, one pixel or an image, go through channelOffset and curveValue, so
 * one seed gives the same bytes by each route. Image loops run as row bands; what the bands share,
 * the curve tables or the colour ramp, is finished before they start and only read inside them.
 */
#include "SxToneKernels.h"
#include <algorithm>
#include <cmath>
#include <juce_core/juce_core.h>
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "SxSharedRandom.h"

namespace
{
    constexpr double pi = 3.14159265358979323846;

    using CurveTable = std::array<uint8_t, 256>;

    // The shared generator's value for (x, y), drawn from a local generator seeded the same
    // way, so worker threads that run the curves at once cannot disturb each other.
    float positionRandom(int32_t x, int32_t y) noexcept
    {
        juce::Random local(positionSeed(x, y));
        return local.nextFloat();
    }

    float channelOffset(int channel, int seed, float strength) noexcept
    {
        // The channel and the seed stand in for x and y, so red, green and blue get separate draws
        // from one seed. At strength 1 the offset lies between −44.8 and 44.8 levels.
        return (positionRandom(channel, seed) * 0.7f - 0.35f) * strength * 128.0f;
    }

    uint8_t curveValue(int i, float offset) noexcept
    {
        // w rises from 0 to nearly 1 over 0 … 127; above that it starts again and is used as 1 −
        // w, which falls to 0 at 255. With offset 40, level 64 has w = 0.5 and becomes 84, while 0
        // and 255 stay put.
        const double w = i <= 127 ? (1.0 - std::cos(i / 128.0 * pi)) / 2.0 : (1.0 - std::cos((i - 127) / 128.0 * pi)) / 2.0;
        const double lift = i <= 127 ? w * offset : (1.0 - w) * offset;
        return (uint8_t) std::clamp((int) (lift + i), 0, 255);
    }

    void fillCurve(CurveTable& table, float offset) noexcept
    {
        for (int i = 0; i < 256; ++i)
            table[(size_t) i] = curveValue(i, offset);
    }

    struct ChannelCurves
    {
        ChannelCurves(int seed, float red, float green, float blue) noexcept
        {
            fillCurve(r, channelOffset(0, seed, red));
            fillCurve(g, channelOffset(1, seed, green));
            fillCurve(b, channelOffset(2, seed, blue));
        }
        void apply(uint8_t* p) const noexcept
        {
            p[1] = r[p[1]];
            p[2] = g[p[2]];
            p[3] = b[p[3]];
        }
        CurveTable r, g, b;
    };

    uint8_t brightened(uint8_t v, float brightness) noexcept
    {
        const float f = v;
        // At 0.5 a level of 100 gains half its distance to 255 and becomes 177; at −0.5 it is
        // halved to 50.
        const float out = brightness < 0.0f ? f * (1.0f + brightness)
                        : brightness > 0.0f ? f + (1.0f - f / 255.0f) * brightness * 255.0f : f;
        return (uint8_t) std::clamp((int) out, 0, 255);
    }

    // 0.5 · (2x)^e below mid-grey and its mirror above.
    uint8_t contrasted(uint8_t v, float exponent) noexcept
    {
        // With exponent 2, 64 drops to 32 and 191 rises to 222; the two branches meet at 0.5.
        const float x = v / 255.0f;
        const float y = x < 0.5f ? 0.5f * std::pow(2.0f * x, exponent) : 1.0f - 0.5f * std::pow(2.0f * (1.0f - x), exponent);
        return (uint8_t) std::clamp((int) (y * 255.0f), 0, 255);
    }
}

void randomChannelCurves(int seed, float red, float green, float blue, CurveTable& redTable, CurveTable& greenTable,
                         CurveTable& blueTable)
{
    const ChannelCurves curves(seed, red, green, blue);
    redTable = curves.r;
    greenTable = curves.g;
    blueTable = curves.b;
}

void randomCurvesPixel(PackedColor& pixel, int seed, float red, float green, float blue) noexcept
{
    auto* p = reinterpret_cast<uint8_t*>(&pixel);
    p[1] = curveValue(p[1], channelOffset(0, seed, red));
    p[2] = curveValue(p[2], channelOffset(1, seed, green));
    p[3] = curveValue(p[3], channelOffset(2, seed, blue));
}

void randomCurvesColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, int seed, float red, float green,
                       float blue) noexcept
{
    const ChannelCurves curves(seed, red, green, blue);
    const int width = std::min(source.width, destination.width), height = std::min(source.height, destination.height);
    sx::forEachRowBandOf(height, width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const uint8_t* s = source.getLinePointer(y);
            uint8_t* d = destination.getLinePointer(y);
            for (int x = 0; x < width; ++x, s += 4, d += 4)
            {
                std::copy(s, s + 4, d);
                curves.apply(d);
            }
        }
    });
}

void gradientMapFiveColors(const std::array<PackedColor, 5>& colours, SxImageRgbaBytes& image) noexcept
{
    // 51 entries for each pair of neighbouring colours, 204 in all. The last is taken at 50/51, so
    // the fifth colour is approached but not quite reached.
    constexpr int segment = 255 / 5;
    std::array<PackedColor, 4 * segment> ramp {};
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < segment; ++k)
        {
            PackedColor entry = colours[(size_t) s];
            lerpPixel(entry, colours[(size_t) s + 1], (float) k / (float) segment);
            ramp[(size_t) (s * segment + k)] = entry;
        }
    sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            auto* pixel = reinterpret_cast<PackedColor*>(image.getLinePointer(y));
            for (int x = 0; x < image.width; ++x)
            {
                const PackedColor c = pixel[x];
                const float luma = 0.32f * packed::red(c) + 0.39f * packed::green(c) + 0.29f * packed::blue(c);
                // Luma 128 gives index 102, where the third colour starts. White comes to about
                // 204, one past the end, hence the limit.
                const int index = std::min((int) (luma * 204.0f / 255.0f), (int) ramp.size() - 1);
                pixel[x] = ramp[(size_t) index];
            }
        }
    });
}

void brightnessContrastPixels(SxImageRgbaBytes& image, float brightness, float contrast) noexcept
{
    // Keeps 1 − c away from 0 and the exponent above 0. Contrast 0.5 gives exponent 2, −0.5 gives
    // 0.5.
    const float c = std::clamp(contrast, -0.99f, 0.99f);
    const float exponent = c < 0.0f ? c + 1.0f : 1.0f / (1.0f - c);
    sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            uint8_t* p = image.getLinePointer(y);
            for (int x = 0; x < image.width; ++x, p += 4)
                for (int ch = 1; ch < 4; ++ch)
                {
                    const uint8_t v = brightened(p[ch], brightness);
                    // Contrast works on the brightened byte. At 0 the byte passes as it is, since
                    // a trip through float and truncation could cost a level.
                    p[ch] = c != 0.0f ? contrasted(v, exponent) : v;
                }
        }
    });
}

std::vector<PathPoint> jitteredGridPoints(float width, float height, float cell, int seed)
{
    std::vector<PathPoint> points;
    const double rowCount = (double) height / cell + 2.0, columnCount = (double) width / cell + 2.0;
    // Must come before the casts below, which are undefined for values the integer types cannot
    // hold. The negated tests also turn away NaN, which fails every ordered comparison.
    if (!(cell > 0.0f) || !(rowCount * columnCount < 1.0e8) || rowCount < 0.0 || columnCount < 0.0)
        return points; // no cell size, or a grid too large to hold
    points.reserve((size_t) rowCount * (size_t) columnCount);
    // A local generator seeded as the shared one would be: the same points, whatever other
    // threads draw meanwhile.
    juce::Random random((juce::int64) seed);
    const int rows = (int) (float) rowCount, columns = (int) (float) columnCount;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
        {
            // Two declarators fix the order, x before y; as arguments of one call the draws could
            // happen in either order, and a seed would not pin down the points.
            const float r = random.nextFloat(), r2 = random.nextFloat();
            // A cell of 20 with j = 2 and r = 0.25 gives 20 · (−0.25) + 40 = 35. Points of the
            // first row or column can be negative.
            points.emplace_back((float) (int) (cell * (r - 0.5f) + cell * (float) j),
                                (float) (int) (cell * (r2 - 0.5f) + cell * (float) i), 1.0f);
        }
    return points;
}
