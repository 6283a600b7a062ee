#include "SxMedianFilter.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "SxSourceCopy.h"
#include "SxWideLanes.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#define CORVELLA_WIDE_MEDIAN 1
#else
#define CORVELLA_WIDE_MEDIAN 0
#endif

// The constant-time median of Perreault and Hébert. Each column keeps a coarse histogram of
// the high nibbles and 16 fine histograms of the low nibbles over the 2r + 1 rows around the
// current row; the window sums the coarse histograms of its 2r + 1 columns and brings only the
// one fine histogram the coarse search lands in up to date.

namespace
{
    constexpr int bins = 16;

    // The filter's steps are always inlined, so the one loop compiled for 256-bit lanes takes
    // them all in those lanes (the bin sums are 16 counters wide).
#define MEDIAN_STEP [[gnu::always_inline]] inline

    // No count exceeds the window's (2r + 1)² pixels, so up to r = 127 the histograms fit 16-bit
    // counters, which halve the work of every bin sum; only the final counts need to fit, as
    // unsigned sums wrap alike either way.
    constexpr int narrowCounterRadius = 127;

    // A window's histogram never shares memory with a column's, which lets the compiler add
    // whole registers of bins at once.
    template <typename Counter>
    MEDIAN_STEP void addBins(Counter* __restrict to, const Counter* __restrict from) noexcept
    {
        for (int b = 0; b < bins; ++b)
            to[b] += from[b];
    }

    template <typename Counter>
    MEDIAN_STEP void subtractBins(Counter* __restrict to, const Counter* __restrict from) noexcept
    {
        for (int b = 0; b < bins; ++b)
            to[b] -= from[b];
    }

    template <typename Counter>
    MEDIAN_STEP void addScaledBins(Counter* __restrict to, const Counter* __restrict from, Counter times) noexcept
    {
        for (int b = 0; b < bins; ++b)
            to[b] += times * from[b];
    }

    // The first bin k < 15 whose running count exceeds the threshold (15 when none before it
    // does), and in `below` the count of the bins before k.
    template <typename Counter>
    MEDIAN_STEP int firstBinAbove(const Counter* h, Counter threshold, Counter& below) noexcept
    {
        Counter sum = 0;
        int k = 0;
        for (; k < bins - 1 && sum + h[k] <= threshold; ++k)
            sum += h[k];
        below = sum;
        return k;
    }

#if defined(__SSE2__)
    // The same for 16-bit counts, as prefix sums of the 16 bins in two registers: the scalar
    // search's branches cost more than the sums themselves.
    template <>
    MEDIAN_STEP int firstBinAbove<uint16_t>(const uint16_t* h, uint16_t threshold, uint16_t& below) noexcept
    {
        __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h));
        __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 8));
        lo = _mm_add_epi16(lo, _mm_slli_si128(lo, 2));
        hi = _mm_add_epi16(hi, _mm_slli_si128(hi, 2));
        lo = _mm_add_epi16(lo, _mm_slli_si128(lo, 4));
        hi = _mm_add_epi16(hi, _mm_slli_si128(hi, 4));
        lo = _mm_add_epi16(lo, _mm_slli_si128(lo, 8));
        hi = _mm_add_epi16(hi, _mm_slli_si128(hi, 8));
        const __m128i lastOfLo = _mm_shufflehi_epi16(lo, 0xff);
        hi = _mm_add_epi16(hi, _mm_unpackhi_epi64(lastOfLo, lastOfLo));
        // Counts reach 65025: the sign flip makes the signed compare an unsigned one.
        const __m128i flip = _mm_set1_epi16((short) 0x8000);
        const __m128i limit = _mm_xor_si128(_mm_set1_epi16((short) threshold), flip);
        const unsigned above = (unsigned) _mm_movemask_epi8(_mm_cmpgt_epi16(_mm_xor_si128(lo, flip), limit))
                               | ((unsigned) _mm_movemask_epi8(_mm_cmpgt_epi16(_mm_xor_si128(hi, flip), limit)) << 16);
        const int k = above != 0 ? std::min(__builtin_ctz(above) / 2, bins - 1) : bins - 1;
        alignas(16) uint16_t prefix[bins];
        _mm_store_si128(reinterpret_cast<__m128i*>(prefix), lo);
        _mm_store_si128(reinterpret_cast<__m128i*>(prefix + 8), hi);
        below = k > 0 ? prefix[k - 1] : 0;
        return k;
    }
#endif

    // The window's histograms of one channel.
    template <typename Counter>
    struct WindowHistogram
    {
        Counter coarse[bins];
        Counter fine[bins][bins];
        int lastUpdated[bins]; // the column up to which fine[k] is current

        MEDIAN_STEP void clear() noexcept
        {
            std::memset(coarse, 0, sizeof(coarse));
            std::memset(fine, 0, sizeof(fine));
            std::memset(lastUpdated, 0, sizeof(lastUpdated));
        }
    };

    // The column histograms of one channel of a stripe.
    template <typename Counter>
    class ColumnHistograms
    {
    public:
        explicit ColumnHistograms(int columns_)
            : columns((size_t) columns_), coarseCounts((size_t) bins * columns), fineCounts((size_t) bins * bins * columns)
        {
        }

        void clear() noexcept
        {
            std::fill(coarseCounts.begin(), coarseCounts.end(), 0);
            std::fill(fineCounts.begin(), fineCounts.end(), 0);
        }

        // Coarse histogram of column j.
        MEDIAN_STEP Counter* coarse(int j) noexcept { return &coarseCounts[(size_t) bins * (size_t) j]; }
        // Fine histogram k of column j; the columns of one k lie side by side.
        MEDIAN_STEP Counter* fine(int k, int j) noexcept { return &fineCounts[(size_t) bins * (columns * (size_t) k + (size_t) j)]; }

        MEDIAN_STEP void add(int j, uint8_t v, Counter weight) noexcept
        {
            coarse(j)[v >> 4] += weight;
            fine(v >> 4, j)[v & 15] += weight;
        }

        MEDIAN_STEP void remove(int j, uint8_t v) noexcept
        {
            coarse(j)[v >> 4] -= 1;
            fine(v >> 4, j)[v & 15] -= 1;
        }

    private:
        size_t columns;
        std::vector<Counter> coarseCounts, fineCounts;
    };

    template <typename Counter>
    class StripeFilter
    {
    public:
        StripeFilter(const uint8_t* source_, uint8_t* destination_, int n_, int m_, size_t sourceStep_,
                     size_t destinationStep_, int r_, int channels_, bool padLeft_, bool padRight_)
            : source(source_), destination(destination_), n(n_), m(m_), sourceStep(sourceStep_),
              destinationStep(destinationStep_), r(r_), channels(channels_), padLeft(padLeft_), padRight(padRight_),
              threshold((Counter) (2 * r_ * r_ + 2 * r_)), columns(n_)
        {
        }

        // Only rows first … end − 1 are written; the windows still read the rows around them.
        void setRows(int first, int end) noexcept
        {
            firstRow = first;
            endRow = end;
        }

        // One channel at a time, so that the column histograms in use stay within the budget.
        // The channels of skipped (bit c for channel c) are left to the caller.
        MEDIAN_STEP void run(unsigned skipped = 0)
        {
            for (int c = 0; c < channels; ++c)
            {
                if ((skipped >> c) & 1u)
                    continue;
                columns.clear();
                seedColumns(c);
                for (int i = firstRow; i < endRow; ++i)
                {
                    slideColumns(i, c);
                    filterRow(i, c);
                }
            }
        }

    private:
        MEDIAN_STEP const uint8_t* sourceRow(int y) const noexcept { return source + (size_t) std::clamp(y, 0, m - 1) * sourceStep; }
        MEDIAN_STEP int clampColumn(int j) const noexcept { return std::clamp(j, 0, n - 1); }

        // The rows the first slide expects: firstRow − r − 1 … firstRow + r − 1, those beyond an
        // edge counting as the edge row (so at the top row 0 enters r + 1 times).
        MEDIAN_STEP void seedColumns(int c) noexcept
        {
            for (int y = firstRow - r - 1; y < firstRow + r; ++y)
            {
                const uint8_t* row = sourceRow(y) + c;
                for (int j = 0; j < n; ++j)
                    columns.add(j, row[j * channels], 1);
            }
        }

        // Moves every column histogram down to rows i − r … i + r.
        MEDIAN_STEP void slideColumns(int i, int c) noexcept
        {
            const uint8_t* leaving = sourceRow(i - r - 1) + c;
            const uint8_t* entering = sourceRow(i + r) + c;
            for (int j = 0; j < n; ++j)
            {
                columns.remove(j, leaving[j * channels]);
                columns.add(j, entering[j * channels], 1);
            }
        }

        MEDIAN_STEP void startWindow() noexcept
        {
            window.clear();
            if (padLeft)
                addScaledBins(window.coarse, columns.coarse(0), (Counter) r);
            for (int j = 0; j < (padLeft ? r : 2 * r); ++j)
                addBins(window.coarse, columns.coarse(clampColumn(j)));
            for (int k = 0; k < bins; ++k)
                addScaledBins(window.fine[k], columns.fine(k, 0), (Counter) (2 * r + 1));
        }

        // Brings fine histogram k to columns j − r … j + r, from scratch when it is a whole
        // window behind, else column by column.
        MEDIAN_STEP void updateFine(int k, int j) noexcept
        {
            Counter* f = window.fine[k];
            int& last = window.lastUpdated[k];
            if (last <= j - r)
            {
                std::memset(f, 0, sizeof(window.fine[k]));
                for (int col = j - r; col < std::min(j + r + 1, n); ++col)
                    addBins(f, columns.fine(k, col));
                if (j + r + 1 > n)
                    addScaledBins(f, columns.fine(k, n - 1), (Counter) (j + r + 1 - n));
                last = j + r + 1;
                return;
            }
            for (; last < j + r + 1; ++last)
            {
                subtractBins(f, columns.fine(k, std::max(last - 2 * r - 1, 0)));
                addBins(f, columns.fine(k, std::min(last, n - 1)));
            }
        }

        MEDIAN_STEP void filterRow(int i, int c) noexcept
        {
            startWindow();
            uint8_t* out = destination + (size_t) i * destinationStep;
            const int end = padRight ? n : n - r;
            for (int j = padLeft ? 0 : r; j < end; ++j)
            {
                addBins(window.coarse, columns.coarse(std::min(j + r, n - 1)));
                Counter below = 0, belowFine = 0;
                const int k = firstBinAbove(window.coarse, threshold, below);
                updateFine(k, j);
                subtractBins(window.coarse, columns.coarse(std::max(j - r, 0)));
                const int b = firstBinAbove(window.fine[k], (Counter) (threshold - below), belowFine);
                out[j * channels + c] = (uint8_t) (16 * k + b);
            }
        }

        const uint8_t* source;
        uint8_t* destination;
        int n, m;
        size_t sourceStep, destinationStep;
        int r, channels;
        bool padLeft, padRight;
        int firstRow = 0, endRow = m;
        Counter threshold; // the median is the first value whose running count exceeds it
        ColumnHistograms<Counter> columns;
        WindowHistogram<Counter> window;
    };

#undef MEDIAN_STEP

#if CORVELLA_WIDE_MEDIAN
    // The filter's whole loop in 256-bit lanes: integer sums only, so the same bytes.
    template <typename Counter>
    __attribute__((target("avx2"))) void runInWideLanes(StripeFilter<Counter>& filter, unsigned skipped) noexcept
    {
        filter.run(skipped);
    }
#endif

    template <typename Counter>
    void runFilter(StripeFilter<Counter>& filter, unsigned skipped) noexcept
    {
#if CORVELLA_WIDE_MEDIAN
        if (sx::wideLanesTaken())
        {
            runInWideLanes(filter, skipped);
            return;
        }
#endif
        filter.run(skipped);
    }

    template <typename Image>
    void medianFilterImage(const Image& source, Image& destination, int radius, int channels)
    {
        if (source.isEmpty() || destination.isEmpty())
            return;
        SxHeldImage<Image> copy;
        const Image& readable = readableSource(source, destination, copy);
        const int width = std::min(readable.width, destination.width);
        const int height = std::min(readable.height, destination.height);
        medianFilterStripes(readable.getLinePointer(0), destination.getLinePointer(0), width, height,
                            (size_t) readable.width * (size_t) channels, (size_t) destination.width * (size_t) channels, radius,
                            channels, medianStripeBudgetBytes);
    }
}

int medianFittedRadius(int radius, int width, int height) noexcept
{
    return std::clamp(radius, 0, std::max(0, (std::min(width, height) - 1) / 2));
}

std::vector<MedianStripe> medianStripeLayout(int width, int radius, size_t budgetBytes)
{
    std::vector<MedianStripe> stripes;
    if (width <= 0)
        return stripes;
    // Each stripe writes budget = columns − 2r new columns. Where that is less than the 2r
    // columns every stripe repeats, stripes would cost more than they save (up to hundreds of
    // times the work just below r = columns / 2), so the image is filtered as one stripe and
    // its memory grows with the width instead; the result is the same.
    const int64_t columns = (int64_t) (budgetBytes / medianColumnHistogramBytes);
    const int64_t fresh = columns - 2 * (int64_t) radius;
    const double budget = fresh < 2 * (int64_t) radius || fresh <= 0 ? HUGE_VAL : (double) fresh;
    const double count = std::max(1.0, std::ceil((double) (width - 2 * radius) / budget));
    const int stripeSize = (int) std::ceil(((double) width + (2.0 * count - 2.0) * radius) / count);
    const int step = stripeSize - 2 * radius;
    for (int i = 0; i < width; i += step)
    {
        const int next = i + step;
        const bool last = next >= width || width - next < 2 * radius + 1 || step <= 0;
        stripes.push_back({ i, last ? width - i : stripeSize });
        if (last)
            break;
    }
    return stripes;
}

namespace
{
    // Bit c is set where channel c holds one value over the whole extent: its median is that
    // value, so the filter need not build its histograms (the alpha of an opaque picture).
    unsigned constantChannels(const uint8_t* source, int width, int height, size_t rowStep, int channels)
    {
        const int bytes = width * channels;
        std::vector<uint8_t> differs((size_t) height, 0);
        sx::forEachRowBandOf(height, width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                const uint8_t* row = source + (size_t) y * rowStep;
                uint8_t any[4] = { 0, 0, 0, 0 };
                if (channels == 4)
                {
                    // A word at a time: the byte order is the same on both sides of the xor.
                    uint32_t firstPixel, diff = 0;
                    std::memcpy(&firstPixel, source, 4);
                    for (int i = 0; i < bytes; i += 4)
                    {
                        uint32_t pixel;
                        std::memcpy(&pixel, row + i, 4);
                        diff |= pixel ^ firstPixel;
                    }
                    std::memcpy(any, &diff, 4);
                }
                else
                    for (int i = 0; i < bytes; i += channels)
                        for (int c = 0; c < channels; ++c)
                            any[c] |= (uint8_t) (row[i + c] ^ source[c]);
                uint8_t bits = 0;
                for (int c = 0; c < channels; ++c)
                    bits |= (uint8_t) ((any[c] != 0 ? 1u : 0u) << c);
                differs[(size_t) y] = bits;
            }
        });
        unsigned varying = 0;
        for (uint8_t bits : differs)
            varying |= bits;
        return ~varying & ((1u << channels) - 1u);
    }

    void fillConstantChannels(const uint8_t* source, uint8_t* destination, int width, int first, int end,
                              size_t rowStep, int channels, unsigned constant)
    {
        for (int c = 0; c < channels; ++c)
            if ((constant >> c) & 1u)
                for (int y = first; y < end; ++y)
                {
                    uint8_t* row = destination + (size_t) y * rowStep + c;
                    for (int x = 0; x < width; ++x)
                        row[(size_t) x * (size_t) channels] = source[c];
                }
    }

    template <typename Counter>
    void filterStripes(const uint8_t* source, uint8_t* destination, int width, int height, size_t sourceRowStep,
                       size_t destinationRowStep, int r, int channels, size_t budgetBytes)
    {
        const std::vector<MedianStripe> stripes = medianStripeLayout(width, r, budgetBytes);
        const unsigned constant = r > 0 ? constantChannels(source, width, height, sourceRowStep, channels) : 0u;
        // One task per band, stripe and varying channel: the channels already build their
        // histograms one after the other, so splitting them costs nothing, and a preview's few
        // bands become enough tasks to keep every core busy to the end.
        struct Part
        {
            int stripe, channel;
        };
        std::vector<Part> parts;
        for (int s = 0; s < (int) stripes.size(); ++s)
            for (int c = 0; c < channels; ++c)
                if (((constant >> c) & 1u) == 0)
                    parts.push_back({ s, c });
        // Each band seeds its column histograms with the 2r + 1 rows around its first row, so bands
        // are kept at least 8r (and 64) rows high for that to stay a small part of their work (at
        // radius 23 and 64 rows it was four in ten of the column updates).
        const int bandRows = std::max({ sx::rowBandHeight(width), 64, 8 * r });
        const int bands = (height + bandRows - 1) / bandRows;
        const int partsPerBand = std::max(1, (int) parts.size());
        sx::forEachIndex(bands * partsPerBand, [&](int index) {
            const int band = index / partsPerBand, part = index % partsPerBand;
            const int first = band * bandRows, end = std::min(height, first + bandRows);
            if (part == 0)
                fillConstantChannels(source, destination, width, first, end, destinationRowStep, channels, constant);
            if (parts.empty())
                return;
            const MedianStripe& stripe = stripes[(size_t) parts[(size_t) part].stripe];
            const size_t offset = (size_t) stripe.first * (size_t) channels;
            StripeFilter<Counter> filter(source + offset, destination + offset, stripe.width, height, sourceRowStep,
                                         destinationRowStep, r, channels, stripe.first == 0,
                                         stripe.first + stripe.width == width);
            filter.setRows(first, end);
            runFilter(filter, ~(1u << parts[(size_t) part].channel));
        });
    }
}

void medianFilterStripes(const uint8_t* source, uint8_t* destination, int width, int height, size_t sourceRowStep,
                         size_t destinationRowStep, int radius, int channels, size_t budgetBytes)
{
    if (width <= 0 || height <= 0)
        return;
    const int r = medianFittedRadius(radius, width, height);
    if (r <= narrowCounterRadius)
        filterStripes<uint16_t>(source, destination, width, height, sourceRowStep, destinationRowStep, r, channels,
                                budgetBytes);
    else
        filterStripes<uint32_t>(source, destination, width, height, sourceRowStep, destinationRowStep, r, channels,
                                budgetBytes);
}

void medianFilterStripe(const uint8_t* source, uint8_t* destination, int stripeWidth, int height,
                        size_t sourceRowStep, size_t destinationRowStep, int radius, int channels, bool padLeft,
                        bool padRight)
{
    if (stripeWidth <= 0 || height <= 0 || radius < 0 || channels <= 0)
        return;
    if (radius <= narrowCounterRadius)
        StripeFilter<uint16_t>(source, destination, stripeWidth, height, sourceRowStep, destinationRowStep, radius,
                               channels, padLeft, padRight)
            .run();
    else
        StripeFilter<uint32_t>(source, destination, stripeWidth, height, sourceRowStep, destinationRowStep, radius,
                               channels, padLeft, padRight)
            .run();
}

void medianFilterColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, int radius)
{
    medianFilterImage(source, destination, radius, 4);
}

void medianFilterAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, int radius)
{
    medianFilterImage(source, destination, radius, 1);
}

void medianFilterColorThreaded(SxImageRgbaBytes& image, int radius)
{
    medianFilterColor(image, image, radius);
}

void medianFilterAlphaThreaded(SxImageAlphaByte& image, int radius)
{
    medianFilterAlpha(image, image, radius);
}
