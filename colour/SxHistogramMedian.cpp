#include "SxHistogramMedian.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "SxSourceCopy.h"

namespace
{
// Counts of red, green and blue over one window.
using ChannelCounts = std::array<std::array<int32_t, 256>, 3>;

int clampTo(int v, int size) noexcept { return std::clamp(v, 0, size - 1); }

// Adds (+1) or takes away (−1) one column of the window around row y.
void countColumn(ChannelCounts& counts, const SxImageRgbaBytes& image, int column, int y, int d, int delta)
{
    const int x = clampTo(column, image.width);
    for (int o = -d; o <= d; ++o)
    {
        const uint8_t* p = image.getLinePointer(clampTo(y + o, image.height)) + (size_t) x * 4;
        counts[0][p[1]] += delta, counts[1][p[2]] += delta, counts[2][p[3]] += delta;
    }
}
} // namespace

int histogramPercentile(const int32_t counts[256], int64_t target) noexcept
{
    int64_t sum = 0;
    for (int level = 0; level < 256; ++level)
        if ((sum += counts[level]) >= target)
            return level;
    return 0;
}

namespace
{
// One output row: the window starts afresh at the row's left end and slides one column at a
// time (the column entering on the right added, the one just leaving on the left taken away),
// so it is always exactly columns x − d … x + d.
void medianRow(ChannelCounts& counts, const SxImageRgbaBytes& s, uint8_t* out, int y, int d, int64_t target)
{
    for (auto& channel : counts)
        channel.fill(0);
    for (int column = -d; column <= d; ++column)
        countColumn(counts, s, column, y, d, +1);

    for (int x = 0; x < s.width; ++x, out += 4)
    {
        if (x > 0)
        {
            countColumn(counts, s, x + d, y, d, +1);
            countColumn(counts, s, x - d - 1, y, d, -1);
        }
        for (int c = 0; c < 3; ++c)
            out[c + 1] = (uint8_t) histogramPercentile(counts[(size_t) c].data(), target);
    }
}
} // namespace

void medianFilterHistogram(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius)
{
    if (source.width != destination.width || source.height != destination.height || source.isEmpty())
        return;

    const int d = (int) std::lround(radius);
    if (d <= 0 || 3 * radius > (float) destination.width || 3 * radius > (float) destination.height)
    {
        if (&source != &destination)
            std::memcpy(destination.data, source.data, source.getNumBytes());
        return;
    }

    SxHeldImage<SxImageRgbaBytes> copy;
    const SxImageRgbaBytes& s = readableSource(source, destination, copy);
    const int64_t target = (int64_t) std::ceil((2 * d + 1) * (2 * d + 1) * 0.5);

    // Rows share nothing but the source, so they run in bands, each with its own counts.
    sx::forEachRowBandOf(s.height, s.width, [&](int firstRow, int endRow) {
        ChannelCounts counts;
        for (int y = firstRow; y < endRow; ++y)
            medianRow(counts, s, destination.getLinePointer(y), y, d, target);
    });
}
