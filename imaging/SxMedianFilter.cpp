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

    // What a filter works on: one channel of a stripe of n columns and m rows, the pointers at
    // its first column, its windows of radius r, and the rows it writes.
    struct Stripe
    {
        const uint8_t* source;
        uint8_t* destination;
        int n, m;
        size_t sourceStep, destinationStep;
        int r, channels;
        bool padLeft, padRight; // the stripe starts at the image's left edge, ends at its right
        int firstRow, endRow;   // only these are written; the windows still read the rows around them
        int channel;

        // The median is the first value whose running count exceeds it.
        MEDIAN_STEP int threshold() const noexcept { return 2 * r * r + 2 * r; }

        // The channel's bytes of row y, a row beyond an edge counting as the edge row.
        MEDIAN_STEP const uint8_t* sourceRow(int y) const noexcept
        {
            return source + (size_t) std::clamp(y, 0, m - 1) * sourceStep + (size_t) channel;
        }
        MEDIAN_STEP uint8_t* destinationRow(int i) const noexcept
        {
            return destination + (size_t) i * destinationStep + (size_t) channel;
        }

        // The columns written: those whose whole window lies inside the stripe, and beyond them
        // the image's own edge columns, where the window repeats the edge.
        MEDIAN_STEP int firstColumn() const noexcept { return padLeft ? 0 : r; }
        MEDIAN_STEP int endColumn() const noexcept { return padRight ? n : n - r; }
    };

    template <typename Counter>
    class StripeFilter : Stripe
    {
    public:
        explicit StripeFilter(const Stripe& stripe) : Stripe(stripe), columns(n) {}

        MEDIAN_STEP void run()
        {
            seedColumns();
            for (int i = firstRow; i < endRow; ++i)
            {
                slideColumns(i);
                filterRow(i);
            }
        }

    private:
        MEDIAN_STEP int clampColumn(int j) const noexcept { return std::clamp(j, 0, n - 1); }

        // The rows the first slide expects: firstRow − r − 1 … firstRow + r − 1, those beyond an
        // edge counting as the edge row (so at the top row 0 enters r + 1 times). Out of line:
        // inlined beside the row loop, its bytes went through the stack and the filter took a
        // sixth longer.
        [[gnu::noinline]] void seedColumns() noexcept
        {
            for (int y = firstRow - r - 1; y < firstRow + r; ++y)
            {
                const uint8_t* row = sourceRow(y);
                for (int j = 0; j < n; ++j)
                    columns.add(j, row[j * channels], 1);
            }
        }

        // Moves every column histogram down to rows i − r … i + r.
        MEDIAN_STEP void slideColumns(int i) noexcept
        {
            const uint8_t* leaving = sourceRow(i - r - 1);
            const uint8_t* entering = sourceRow(i + r);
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

        MEDIAN_STEP void filterRow(int i) noexcept
        {
            startWindow();
            uint8_t* out = destinationRow(i);
            const Counter most = (Counter) threshold();
            const int end = endColumn();
            for (int j = firstColumn(); j < end; ++j)
            {
                addBins(window.coarse, columns.coarse(std::min(j + r, n - 1)));
                Counter below = 0, belowFine = 0;
                const int k = firstBinAbove(window.coarse, most, below);
                updateFine(k, j);
                subtractBins(window.coarse, columns.coarse(std::max(j - r, 0)));
                const int b = firstBinAbove(window.fine[k], (Counter) (most - below), belowFine);
                out[j * channels] = (uint8_t) (16 * k + b);
            }
        }

        ColumnHistograms<Counter> columns;
        WindowHistogram<Counter> window;
    };

    // The most values a ranked filter takes: four registers of sixteen ranks.
    constexpr int rankedValuesMost = 64;

    // The values one channel takes over the rows a task reads, ranked: a palette-mapped picture
    // holds a few dozen at most, and the median of their ranks is the rank of their median. A
    // photo shows more than a ranked filter takes within a row or two, where the count stops
    // (over rankedValuesMost, the ranks unset).
    struct ChannelRanks
    {
        uint8_t rank[256];
        uint8_t value[256];
        int count = 0;

        explicit ChannelRanks(const Stripe& stripe) noexcept
        {
            bool seen[256] = {};
            int distinct = 0;
            const int top = std::max(stripe.firstRow - stripe.r - 1, 0);
            const int bottom = std::min(stripe.endRow + stripe.r, stripe.m);
            for (int y = top; y < bottom; ++y)
            {
                const uint8_t* row = stripe.sourceRow(y);
                for (int j = 0; j < stripe.n; ++j)
                {
                    bool& s = seen[row[(size_t) j * (size_t) stripe.channels]];
                    distinct += s ? 0 : 1;
                    s = true;
                }
                if (distinct > rankedValuesMost)
                {
                    count = distinct;
                    return;
                }
            }
            for (int v = 0; v < 256; ++v)
                if (seen[v])
                {
                    rank[v] = (uint8_t) count;
                    value[count++] = (uint8_t) v;
                }
        }
    };

    // Window counts fit 16 signed bits up to this radius.
    constexpr int shortCountRadiusMost = 89;

    // Sixteen 16-bit counters: whole registers on either road, as the compiler gets no chance
    // to split the window's counts into scalars. Aligned as their counters only, as they are
    // kept in plain vectors of counters.
    typedef int16_t CountLanes __attribute__((vector_size(32), aligned(2)));
    constexpr int countLanes = 16;

    // The first lane whose count exceeds the limit's, countLanes when none does.
    MEDIAN_STEP int firstLaneAbove(const CountLanes& counts, const CountLanes& limit) noexcept
    {
        const CountLanes above = counts > limit;
#if defined(__SSE2__)
        __m128i low, high;
        std::memcpy(&low, &above, sizeof low);
        std::memcpy(&high, reinterpret_cast<const char*>(&above) + sizeof low, sizeof high);
        const unsigned bits = (unsigned) _mm_movemask_epi8(_mm_packs_epi16(low, high));
        return bits != 0 ? __builtin_ctz(bits) : countLanes;
#else
        for (int b = 0; b < countLanes; ++b)
            if (above[b] != 0)
                return b;
        return countLanes;
#endif
    }

    // A count in every lane (set in place: a 256-bit vector returned by value would depend on
    // the road's calling convention).
    MEDIAN_STEP void setInLanes(CountLanes& lanes, int count) noexcept
    {
        lanes = CountLanes {};
        lanes += (int16_t) count;
    }

    // For each of the 16 values q, ones in lanes q and above: a value's step in a cumulative
    // histogram.
    struct CountSteps
    {
        CountLanes at[countLanes];

        CountSteps() noexcept
        {
            for (int q = 0; q < countLanes; ++q)
                for (int b = 0; b < countLanes; ++b)
                    at[q][b] = (int16_t) (b >= q ? 1 : 0);
        }
    };

    // The constant-time median's histograms held cumulatively: each column's coarse histogram
    // counts, for each high nibble, its values at or below it, and its fine histogram k its
    // values of high nibble k at or below each low nibble. Window sums of them rise along the
    // lanes, so both searches are one compare of 16 lanes with the threshold, and a value entering
    // or leaving a column adds or takes a step. The same windows, edges and outputs as
    // StripeFilter, for windows whose counts fit 16 signed bits.
    class CumulativeStripeFilter : Stripe
    {
    public:
        explicit CumulativeStripeFilter(const Stripe& stripe)
            : Stripe(stripe), counts((size_t) n * (bins + 1) * countLanes)
        {
        }

        MEDIAN_STEP void run()
        {
            const CountSteps steps;
            for (int y = firstRow - r - 1; y < firstRow + r; ++y)
            {
                const uint8_t* row = sourceRow(y);
                for (int j = 0; j < n; ++j)
                {
                    const uint8_t v = row[(size_t) j * (size_t) channels];
                    coarse(j) += steps.at[v >> 4];
                    fine(v >> 4, j) += steps.at[v & 15];
                }
            }
            for (int i = firstRow; i < endRow; ++i)
            {
                slideColumns(i, steps);
                filterRow(i);
            }
        }

    private:
        // Column j's coarse counts, then its 16 fine ones: fine k of all columns side by side.
        MEDIAN_STEP CountLanes& coarse(int j) noexcept
        {
            return *reinterpret_cast<CountLanes*>(&counts[(size_t) j * countLanes]);
        }
        MEDIAN_STEP CountLanes& fine(int k, int j) noexcept
        {
            return *reinterpret_cast<CountLanes*>(&counts[((size_t) (k + 1) * (size_t) n + (size_t) j) * countLanes]);
        }

        // Moves every column down to rows i − r … i + r.
        MEDIAN_STEP void slideColumns(int i, const CountSteps& steps) noexcept
        {
            const uint8_t* leaving = sourceRow(i - r - 1);
            const uint8_t* entering = sourceRow(i + r);
            const size_t stride = (size_t) channels;
            const int width = n;
            for (int j = 0; j < width; ++j)
            {
                const uint8_t out = leaving[(size_t) j * stride], in = entering[(size_t) j * stride];
                coarse(j) += steps.at[in >> 4] - steps.at[out >> 4];
                fine(in >> 4, j) += steps.at[in & 15];
                fine(out >> 4, j) -= steps.at[out & 15];
            }
        }

        // Brings the window's fine counts k (f, current up to column `last`) to columns
        // j − r … j + r, from scratch when they are a whole window behind, else column by column.
        MEDIAN_STEP void updateFine(CountLanes& f, int& last, int k, int j) noexcept
        {
            if (last <= j - r)
            {
                f = CountLanes {};
                for (int col = j - r; col < std::min(j + r + 1, n); ++col)
                    f += fine(k, col);
                if (j + r + 1 > n)
                    f += fine(k, n - 1) * (int16_t) (j + r + 1 - n);
                last = j + r + 1;
                return;
            }
            for (; last < j + r + 1; ++last)
                f += fine(k, std::min(last, n - 1)) - fine(k, std::max(last - 2 * r - 1, 0));
        }

        MEDIAN_STEP void filterRow(int i) noexcept
        {
            const int width = n, radius = r, most = threshold();
            const size_t stride = (size_t) channels;
            CountLanes limit, fineLimit;
            setInLanes(limit, most);
            CountLanes window = {};
            CountLanes windowFine[bins];
            int lastUpdated[bins];
            for (int k = 0; k < bins; ++k)
            {
                windowFine[k] = fine(k, 0) * (int16_t) (2 * radius + 1);
                lastUpdated[k] = 0;
            }
            if (padLeft)
                window += coarse(0) * (int16_t) radius;
            for (int j = 0; j < (padLeft ? radius : 2 * radius); ++j)
                window += coarse(std::min(j, width - 1));
            uint8_t* out = destinationRow(i);
            const int end = endColumn();
            // The fine counts the coarse search last landed in stay in a register, and go back to
            // memory only when it lands elsewhere: kept in memory, each column's update waited for
            // the one before it through the store buffer.
            int current = 0, currentLast = lastUpdated[0];
            CountLanes currentFine = windowFine[0];
            for (int j = firstColumn(); j < end; ++j)
            {
                window += coarse(std::min(j + radius, width - 1));
                const int k = std::min(firstLaneAbove(window, limit), bins - 1);
                const int below = k > 0 ? window[k - 1] : 0;
                if (k != current)
                {
                    windowFine[current] = currentFine;
                    lastUpdated[current] = currentLast;
                    current = k;
                    currentFine = windowFine[k];
                    currentLast = lastUpdated[k];
                }
                updateFine(currentFine, currentLast, k, j);
                setInLanes(fineLimit, most - below);
                const int b = std::min(firstLaneAbove(currentFine, fineLimit), bins - 1);
                out[(size_t) j * stride] = (uint8_t) (16 * k + b);
                window -= coarse(std::max(j - radius, 0));
            }
        }

        std::vector<int16_t> counts;
    };

    // The median of one channel of a stripe over value ranks, from cumulative histograms: column
    // j counts, for each rank, its values at or below it, so the window's sums of them rise with
    // the rank and the median rank is the first whose sum passes the threshold. A value entering
    // or leaving a column adds or takes a step of ones from its rank up; the many columns whose
    // value does not change between the two rows are left alone. The same windows, edges and
    // outputs as StripeFilter.
    template <int Blocks>
    class RankedStripeFilter : Stripe
    {
    public:
        RankedStripeFilter(const Stripe& stripe, const ChannelRanks& ranks_)
            : Stripe(stripe), ranks(ranks_), columns((size_t) n * Blocks * countLanes),
              steps((size_t) (Blocks * countLanes * Blocks * countLanes))
        {
            for (int q = 0; q < Blocks * countLanes; ++q)
                for (int k = 0; k < Blocks; ++k)
                    for (int b = 0; b < countLanes; ++b)
                        steps[(size_t) ((q * Blocks + k) * countLanes + b)] = (int16_t) (k * countLanes + b >= q ? 1 : 0);
        }

        MEDIAN_STEP void run()
        {
            for (int y = firstRow - r - 1; y < firstRow + r; ++y)
            {
                const uint8_t* row = sourceRow(y);
                for (int j = 0; j < n; ++j)
                {
                    CountLanes* to = column(j);
                    const CountLanes* step = stepAt(rankAt(row, j));
                    for (int k = 0; k < Blocks; ++k)
                        to[k] += step[k];
                }
            }
            for (int i = firstRow; i < endRow; ++i)
            {
                slideColumns(i);
                filterRow(i);
            }
        }

    private:
        MEDIAN_STEP int rankAt(const uint8_t* row, int j) const noexcept
        {
            return ranks.rank[row[(size_t) j * (size_t) channels]];
        }
        MEDIAN_STEP CountLanes* column(int j) noexcept
        {
            return reinterpret_cast<CountLanes*>(&columns[(size_t) j * Blocks * countLanes]);
        }
        MEDIAN_STEP const CountLanes* stepAt(int q) const noexcept
        {
            return reinterpret_cast<const CountLanes*>(&steps[(size_t) q * Blocks * countLanes]);
        }

        // The loops read the filter's fields into locals: their byte stores could alias them.
        MEDIAN_STEP void slideColumns(int i) noexcept
        {
            const uint8_t* leaving = sourceRow(i - r - 1);
            const uint8_t* entering = sourceRow(i + r);
            const uint8_t* rank = ranks.rank;
            const size_t stride = (size_t) channels;
            const int width = n;
            for (int j = 0; j < width; ++j)
            {
                const int out = rank[leaving[(size_t) j * stride]], in = rank[entering[(size_t) j * stride]];
                if (out == in)
                    continue;
                CountLanes* to = column(j);
                const CountLanes* add = stepAt(in);
                const CountLanes* take = stepAt(out);
                for (int k = 0; k < Blocks; ++k)
                    to[k] += add[k] - take[k];
            }
        }

        // The first rank whose window count passes the threshold; the last rank's count is the
        // whole window, so there always is one.
        MEDIAN_STEP static int medianRank(const CountLanes* window, const CountLanes& limit) noexcept
        {
            for (int k = 0; k < Blocks; ++k)
                if (const int b = firstLaneAbove(window[k], limit); b < countLanes)
                    return k * countLanes + b;
            return Blocks * countLanes - 1;
        }

        MEDIAN_STEP void filterRow(int i) noexcept
        {
            const int width = n, radius = r;
            const size_t stride = (size_t) channels;
            const uint8_t* value = ranks.value;
            const CountLanes* first = column(0);
            CountLanes limit = {};
            limit += (int16_t) threshold();
            CountLanes window[(size_t) Blocks] = {};
            if (padLeft)
                for (int k = 0; k < Blocks; ++k)
                    window[k] += first[k] * (int16_t) radius;
            for (int j = 0; j < (padLeft ? radius : 2 * radius); ++j)
                for (int k = 0; k < Blocks; ++k)
                    window[k] += first[(size_t) std::min(j, width - 1) * (size_t) Blocks + (size_t) k];
            uint8_t* out = destinationRow(i);
            const int end = endColumn();
            for (int j = firstColumn(); j < end; ++j)
            {
                const CountLanes* entering = first + (size_t) std::min(j + radius, width - 1) * Blocks;
                for (int k = 0; k < Blocks; ++k)
                    window[k] += entering[k];
                out[(size_t) j * stride] = value[medianRank(window, limit)];
                const CountLanes* leaving = first + (size_t) std::max(j - radius, 0) * Blocks;
                for (int k = 0; k < Blocks; ++k)
                    window[k] -= leaving[k];
            }
        }

        const ChannelRanks& ranks;
        std::vector<int16_t> columns, steps; // steps: for each rank q, ones at ranks q and above
    };

    // Thirty-two bytes in a register, read from anywhere.
    typedef int8_t ByteLanes __attribute__((vector_size(32), aligned(1)));
    constexpr int byteLanes = 32;

    // Windows of at most 121 bytes count in signed bytes.
    constexpr int countedRadiusMost = 5;

    // The median of a small window of a single channel by counting: for 32 pixels at once it
    // sets the median's bits from the highest down, keeping a bit where no more than the
    // threshold of the window's values lie below the value so far. Rows are copied with their
    // edge columns repeated and each byte's top bit flipped, so signed compares order them.
    // The same windows, edges and outputs as StripeFilter.
    class CountedStripeFilter : Stripe
    {
    public:
        explicit CountedStripeFilter(const Stripe& stripe)
            : Stripe(stripe), rowBytes((size_t) (n + 2 * r + byteLanes))
        {
        }

        MEDIAN_STEP void run()
        {
            const int top = firstRow - r;
            rows.assign(rowBytes * (size_t) (endRow - firstRow + 2 * r), 0);
            for (int y = top; y < endRow + r; ++y)
                copyRow(y, &rows[rowBytes * (size_t) (y - top)]);
            for (int i = firstRow; i < endRow; ++i)
                filterRow(i, &rows[rowBytes * (size_t) (i - r - top)]);
        }

    private:
        // Column j of the stripe at byte r + j, the top bit flipped.
        MEDIAN_STEP void copyRow(int y, uint8_t* to) const noexcept
        {
            const uint8_t* from = sourceRow(y);
            for (int j = 0; j < n; ++j)
                to[r + j] = (uint8_t) (from[j] ^ 0x80u);
            for (int j = 0; j < r; ++j)
            {
                to[j] = to[r];
                to[r + n + j] = to[r + n - 1];
            }
        }

        // The 2r + 1 rows from the window's top: bytes start … start + 31 of the output.
        MEDIAN_STEP void medians(const uint8_t* windowTop, int start, uint8_t* out) const noexcept
        {
            const int side = 2 * r + 1;
            ByteLanes limit = {}, median = {};
            limit += (int8_t) threshold();
            for (int bit = 0x80; bit != 0; bit >>= 1)
            {
                ByteLanes trial = median | (int8_t) bit;
                const ByteLanes flippedTrial = trial ^ (int8_t) 0x80;
                ByteLanes below = {};
                for (int dy = 0; dy < side; ++dy)
                {
                    const uint8_t* row = windowTop + rowBytes * (size_t) dy + start;
                    for (int dx = 0; dx < side; ++dx)
                    {
                        ByteLanes v;
                        std::memcpy(&v, row + dx, sizeof v);
                        below -= v < flippedTrial;
                    }
                }
                const ByteLanes keep = below <= limit;
                median = (trial & keep) | (median & ~keep);
            }
            std::memcpy(out, &median, sizeof median);
        }

        MEDIAN_STEP void filterRow(int i, const uint8_t* windowTop) const noexcept
        {
            uint8_t* out = destinationRow(i);
            const int begin = firstColumn(), end = endColumn();
            for (int j = begin; j < end; j += byteLanes)
            {
                uint8_t lanes[byteLanes];
                medians(windowTop, j, lanes);
                std::memcpy(out + j, lanes, (size_t) std::min(byteLanes, end - j));
            }
        }

        size_t rowBytes;
        std::vector<uint8_t> rows; // the band's rows and the r above and below it
    };

#undef MEDIAN_STEP

#if CORVELLA_WIDE_MEDIAN
    // The filter's whole loop in 256-bit lanes: integer sums only, so the same bytes.
    template <typename Filter>
    __attribute__((target("avx2"))) void runInWideLanes(Filter& filter) noexcept
    {
        filter.run();
    }
#endif

    template <typename Filter>
    void runFilter(Filter& filter) noexcept
    {
#if CORVELLA_WIDE_MEDIAN
        if (sx::wideLanesTaken())
        {
            runInWideLanes(filter);
            return;
        }
#endif
        filter.run();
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

    template <typename Filter, typename... Extra>
    void runOn(const Stripe& stripe, const Extra&... extra)
    {
        Filter filter(stripe, extra...);
        runFilter(filter);
    }

    // The counting filter for small windows of a single channel, else the ranked filter where
    // the channel's values over the task's rows are few enough.
    bool filterRanked(const Stripe& task)
    {
        if (task.r < 1 || task.r > shortCountRadiusMost)
            return false;
        if (task.channels == 1 && task.r <= countedRadiusMost)
        {
            runOn<CountedStripeFilter>(task);
            return true;
        }
        const ChannelRanks ranks(task);
        static_assert(rankedValuesMost == 4 * 16, "one case a register of ranks");
        switch ((ranks.count + 15) / 16)
        {
            case 1: runOn<RankedStripeFilter<1>>(task, ranks); return true;
            case 2: runOn<RankedStripeFilter<2>>(task, ranks); return true;
            case 3: runOn<RankedStripeFilter<3>>(task, ranks); return true;
            case 4: runOn<RankedStripeFilter<4>>(task, ranks); return true;
            default: return false;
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
            // One band of one stripe and channel.
            const MedianStripe& stripe = stripes[(size_t) parts[(size_t) part].stripe];
            const Stripe task { source + (size_t) stripe.first * (size_t) channels,
                                destination + (size_t) stripe.first * (size_t) channels,
                                stripe.width, height, sourceRowStep, destinationRowStep, r, channels,
                                stripe.first == 0, stripe.first + stripe.width == width, first, end,
                                parts[(size_t) part].channel };
            if (filterRanked(task))
                return;
            if (r >= 1 && r <= shortCountRadiusMost)
                runOn<CumulativeStripeFilter>(task);
            else
                runOn<StripeFilter<Counter>>(task);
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
    // One channel at a time, so that the column histograms in use stay within the budget.
    for (int c = 0; c < channels; ++c)
    {
        const Stripe stripe { source, destination, stripeWidth, height, sourceRowStep, destinationRowStep, radius,
                              channels, padLeft, padRight, 0, height, c };
        if (radius <= narrowCounterRadius)
            StripeFilter<uint16_t>(stripe).run();
        else
            StripeFilter<uint32_t>(stripe).run();
    }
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
