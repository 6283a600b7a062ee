// The per-channel posterizer of the palette family: a median cut in linear light over the
// histogram of all channels, refined by moving each level to the mean of its members.
#include <array>
#include <cmath>
#include <vector>
#include "SxImageRgbaBytes.h"
#include "SxPaletteReduction.h"
#include "SxRowBands.h"

namespace
{
using Weights = std::array<double, 256>;
using ValueMap = std::array<uint8_t, 256>;
constexpr int maxRefinementPasses = 100;
constexpr int maxRanges = 254;

double lin(int v) noexcept { return std::pow(v / 255.0, 2.2); }

Weights histogramOf(const SxImageRgbaBytes& image) noexcept
{
    Weights w {};
    const size_t numPixels = (size_t) image.width * (size_t) image.height;
    for (size_t i = 0; i < numPixels; ++i)
    {
        const uint8_t* p = image.data + i * 4;
        if (p[0] == 0)
        {
            w[0] += 4.0;
            continue;
        }
        const double coverage = p[0] / 255.0;
        w[p[1]] += coverage, w[p[2]] += coverage, w[p[3]] += coverage;
        w[p[0]] += 1.0;
    }
    return w;
}

// One median-cut range [start, end) of values with its weighted statistics in linear light.
struct Range
{
    int start, end;
    double mean = 0.0, variance = 0.0;
};

Range measure(const Weights& w, int start, int end) noexcept
{
    Range r { start, end };
    double total = 0.0, sum = 0.0;
    for (int v = start; v < end; ++v)
        total += w[(size_t) v], sum += w[(size_t) v] * lin(v);
    r.mean = total > 0.0 ? sum / total : 0.0;
    for (int v = start; v < end; ++v)
        r.variance += w[(size_t) v] * (r.mean - lin(v)) * (r.mean - lin(v));
    return r;
}

// Splits the range at the first value that minimises the summed variance of the two parts.
void split(const Weights& w, std::vector<Range>& ranges, size_t index)
{
    const Range r = ranges[index];
    double best = 65535.0;
    int bestK = r.start + 1;
    for (int k = r.start + 1; k < r.end; ++k)
    {
        const double v = measure(w, r.start, k).variance + measure(w, k, r.end).variance;
        if (v < best)
            best = v, bestK = k;
    }
    ranges[index] = measure(w, bestK, r.end);
    ranges.push_back(measure(w, r.start, bestK));
}

// Level table: entry v is true when v is a level. 0 and 255 always are.
using LevelSet = std::array<bool, 256>;

LevelSet startingLevels(const Weights& w, int levels)
{
    LevelSet set {};
    set[0] = set[255] = true;
    if (levels < 3)
        return set;

    const size_t wanted = (size_t) (levels > 256 ? maxRanges : levels - 2);
    std::vector<Range> ranges { measure(w, 1, 255) };
    while (ranges.size() < wanted)
    {
        int pick = -1;
        double greatest = -1.0;
        for (size_t i = 0; i < ranges.size(); ++i)
            if (ranges[i].end - ranges[i].start > 1 && ranges[i].variance > greatest)
                greatest = ranges[i].variance, pick = (int) i;
        if (pick < 0)
            break;
        split(w, ranges, (size_t) pick);
    }

    for (const Range& r : ranges)
        set[(size_t) std::min(255, (int) (256.0 * std::pow(r.mean, 1.0 / 2.2)))] = true;
    return set;
}

// The level at or below v and the next level above that one (255 itself at the top).
struct Neighbours
{
    int lower, upper;
};

std::array<Neighbours, 256> neighboursOf(const LevelSet& set) noexcept
{
    std::array<Neighbours, 256> n {};
    int below = 0;
    for (int v = 0; v < 256; ++v)
    {
        if (set[(size_t) v])
            below = v;
        int above = below;
        while (above < 255 && (above == below || !set[(size_t) above]))
            ++above;
        n[(size_t) v] = { below, above };
    }
    return n;
}

// Which neighbour a value goes to: the nearer one, or one of the two dither leanings.
enum class Leaning
{
    nearer,
    towardsLower, // the lower distance counts half
    towardsUpper  // the upper distance counts half, ties going up
};

ValueMap mapToLevels(const LevelSet& set, Leaning leaning) noexcept
{
    const auto n = neighboursOf(set);
    ValueMap map {};
    for (int v = 0; v < 256; ++v)
    {
        const auto [lo, up] = n[(size_t) v];
        const double toLower = lin(v) - lin(lo), toUpper = lin(up) - lin(v);
        bool takeLower = toLower < toUpper;
        if (leaning == Leaning::towardsLower)
            takeLower = toLower * 0.5 < toUpper;
        else if (leaning == Leaning::towardsUpper)
            takeLower = !(toUpper * 0.5 <= toLower);
        map[(size_t) v] = (uint8_t) (takeLower ? lo : up);
    }
    return map;
}

void refine(const Weights& w, LevelSet& set)
{
    double previousError = 65535.0;
    for (int pass = 0; pass < maxRefinementPasses; ++pass)
    {
        const ValueMap assigned = mapToLevels(set, Leaning::nearer);
        std::array<double, 256> sumValues {}, sumWeights {};
        double error = 0.0;
        for (int v = 0; v < 256; ++v)
        {
            const int level = assigned[(size_t) v];
            sumValues[(size_t) level] += v * w[(size_t) v];
            sumWeights[(size_t) level] += w[(size_t) v];
            const double d = lin(v) - lin(level);
            error += w[(size_t) v] * d * d;
        }

        LevelSet moved {};
        moved[0] = moved[255] = true;
        for (int level = 1; level < 255; ++level)
            if (set[(size_t) level] && sumWeights[(size_t) level] > 0.0)
                moved[(size_t) std::floor(sumValues[(size_t) level] / sumWeights[(size_t) level])] = true;
        set = moved;

        if (error == previousError)
            break;
        previousError = error;
    }
}

void mapRowToLevels(uint8_t* p, int width, int y, const ValueMap& lowerTable, const ValueMap& upperTable) noexcept
{
    for (int x = 0; x < width; ++x, p += 4)
    {
        const ValueMap& table = (y % 2) == (x % 2) ? upperTable : lowerTable;
        if (table[p[0]] == 0)
        {
            p[0] = p[1] = p[2] = p[3] = 0;
            continue;
        }
        for (int c = 0; c < 4; ++c)
            p[c] = table[p[c]];
    }
}
} // namespace

void posterizeLevels(SxImageRgbaBytes& image, int levels, bool dither)
{
    if (image.isEmpty())
        return;

    const Weights weights = histogramOf(image);
    LevelSet set = startingLevels(weights, levels);
    refine(weights, set);

    // Dithering alternates two leanings in a checkerboard.
    const ValueMap plain = mapToLevels(set, Leaning::nearer);
    const ValueMap lowerTable = dither ? mapToLevels(set, Leaning::towardsLower) : plain;
    const ValueMap upperTable = dither ? mapToLevels(set, Leaning::towardsUpper) : plain;

    // The histogram above stays in one pass (its sums are in floating point, and their order
    // decides the levels); the mapping reads only its own pixel, so it runs in bands.
    sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
            mapRowToLevels(image.getLinePointer(y), image.width, y, lowerTable, upperTable);
    });
}
