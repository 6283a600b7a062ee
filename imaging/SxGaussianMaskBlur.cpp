// Separable Gaussian of a mask, summed over runs of equal bytes.
#include <algorithm>
#include <cmath>
#include <vector>
#include "SxImageAlphaByte.h"
#include "SxImageLines.h"
#include "SxRadiusFilters.h"
#include "SxRowBands.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
    // The integer kernel as a prefix table over its offsets −half … half: weightBefore(t)
    // is the sum of the weights of the offsets below t, so offsets a … b weigh
    // weightBefore(b + 1) − weightBefore(a).
    class RunKernel
    {
    public:
        explicit RunKernel(float radius)
        {
            const double rho = std::abs((double) radius * (double) 1.35f) + 1.0;
            const double logFloor = std::log(1.0 / 255.0);
            const double sigma = std::sqrt(-rho * rho / (2.0 * logFloor));
            const double s2 = 2.0 * sigma * sigma;
            int n = (int) (2.0 * std::ceil(std::sqrt(-s2 * logFloor)));
            if (n % 2 == 0)
                ++n;
            half = n / 2;
            prefix.assign((size_t) (2 * half + 2), 0);
            for (int t = -half; t <= half; ++t)
                prefix[(size_t) (t + half + 1)] = prefix[(size_t) (t + half)] + weight(t, s2);
        }

        int halfSize() const noexcept { return half; }
        // The weight of offset t alone.
        int64_t weightAt(int t) const noexcept { return weightOf(t, t); }
        int64_t total() const noexcept { return prefix.back(); }
        int64_t weightOf(int firstOffset, int lastOffset) const noexcept
        {
            return prefix[(size_t) (lastOffset + half + 1)] - prefix[(size_t) (firstOffset + half)];
        }

    private:
        static int64_t weight(int t, double s2) noexcept
        {
            return t == 0 ? 255 : (int64_t) (std::exp(-(double) t * t / s2) * 255.0);
        }

        int half = 0;
        std::vector<int64_t> prefix;
    };

    struct Run
    {
        int start, end; // inclusive
        uint8_t value;
    };

    // The kernel's weights laid out for the direct sum: pairs of neighbouring offsets side by
    // side in 16 bits, so one multiply-add takes two taps for four pixels. The sums are exact
    // integers either way, so both roads give the same bytes.
    class DirectKernel
    {
    public:
        // Offsets beyond this would let a sum of 255 · 255 per tap pass 31 bits.
        static constexpr int largestTaps = 32767;

        explicit DirectKernel(const RunKernel& kernel) : half(kernel.halfSize()), total(kernel.total())
        {
            const int taps = 2 * half + 1;
            if (taps > largestTaps)
                return;
            const int paired = taps + (taps & 1); // a zero weight after an odd count
            weightPairs.assign((size_t) paired / 2, 0);
            for (int t = 0; t < paired; t += 2)
            {
                const auto low = (uint32_t) kernel.weightAt(t - half);
                const auto high = t + 1 < taps ? (uint32_t) kernel.weightAt(t + 1 - half) : 0u;
                weightPairs[(size_t) t / 2] = low | high << 16;
            }
        }

        bool usable() const noexcept { return ! weightPairs.empty(); }
        int half;
        int64_t total;
        std::vector<uint32_t> weightPairs;
    };

    // The direct weighted sum of every window, for lines of many short runs (a noisy mask): the
    // line padded with its end bytes repeated, then two taps at a time for eight pixels at a time.
    void filterLineDirect(uint8_t* line, int count, const DirectKernel& kernel, std::vector<int16_t>& padded,
                          std::vector<int32_t>& sums)
    {
        const int half = kernel.half, pairs = (int) kernel.weightPairs.size();
        // Room for the window's reach either side, the odd tap's partner and a whole last group.
        const int paddedCount = count + 2 * half + 2 + 8;
        padded.resize((size_t) paddedCount);
        for (int i = 0; i < paddedCount; ++i)
            padded[(size_t) i] = line[std::clamp(i - half, 0, count - 1)];
        const int groups = (count + 7) / 8;
        sums.assign((size_t) groups * 8, 0);
        for (int g = 0; g < groups; ++g)
        {
            const int16_t* at = padded.data() + g * 8;
#if defined(__SSE2__)
            __m128i low = _mm_setzero_si128(), high = _mm_setzero_si128();
            for (int p = 0; p < pairs; ++p, at += 2)
            {
                const __m128i weights = _mm_set1_epi32((int) kernel.weightPairs[(size_t) p]);
                const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
                const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
                low = _mm_add_epi32(low, _mm_madd_epi16(_mm_unpacklo_epi16(here, next), weights));
                high = _mm_add_epi32(high, _mm_madd_epi16(_mm_unpackhi_epi16(here, next), weights));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sums.data() + g * 8), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sums.data() + g * 8 + 4), high);
#else
            for (int p = 0; p < pairs; ++p, at += 2)
            {
                const int32_t w0 = (int32_t) (kernel.weightPairs[(size_t) p] & 0xffff);
                const int32_t w1 = (int32_t) (kernel.weightPairs[(size_t) p] >> 16);
                for (int k = 0; k < 8; ++k)
                    sums[(size_t) (g * 8 + k)] += at[k] * w0 + at[k + 1] * w1;
            }
#endif
        }
        for (int i = 0; i < count; ++i)
            line[i] = (uint8_t) (sums[(size_t) i] / kernel.total);
    }

    // Filters `count` bytes spaced `step` apart. Positions beyond the ends repeat the end bytes.
    void filterLine(uint8_t* line, int count, size_t step, const RunKernel& kernel, std::vector<Run>& runs)
    {
        runs.clear();
        for (int i = 0; i < count; ++i)
        {
            const uint8_t v = line[(size_t) i * step];
            if (runs.empty() || runs.back().value != v)
                runs.push_back({ i, i, v });
            else
                runs.back().end = i;
        }
        // The ends of the line continue as far as any window can reach.
        const int half = kernel.halfSize();
        runs.front().start = -half;
        runs.back().end = count - 1 + half;

        size_t first = 0;
        for (int i = 0; i < count; ++i)
        {
            const int low = i - half, high = i + half;
            while (runs[first].end < low)
                ++first;
            int64_t sum = 0;
            for (size_t k = first; k < runs.size() && runs[k].start <= high; ++k)
                sum += (int64_t) runs[k].value * kernel.weightOf(std::max(runs[k].start, low) - i, std::min(runs[k].end, high) - i);
            line[(size_t) i * step] = (uint8_t) (sum / kernel.total());
        }
    }
}

namespace
{
    // One line by whichever road is cheaper for it: runs cost per run inside the window, the
    // direct sum per tap but many taps an instruction; a line of few runs stays on the runs.
    struct LineFilter
    {
        const RunKernel& kernel;
        const DirectKernel& direct;
        std::vector<Run> runs;
        std::vector<int16_t> padded;
        std::vector<int32_t> sums;

        void operator()(uint8_t* line, int count)
        {
            if (direct.usable() && count > 8 && countRuns(line, count) * 16 > count)
                filterLineDirect(line, count, direct, padded, sums);
            else
                filterLine(line, count, 1, kernel, runs);
        }

        static int countRuns(const uint8_t* line, int count) noexcept
        {
            int changes = 1;
            for (int i = 1; i < count; ++i)
                changes += line[i] != line[i - 1];
            return changes;
        }
    };
}

void gaussianBlurAlphaInPlace(SxImageAlphaByte& mask, float radius)
{
    if (!(radius > 0.0f) || mask.isEmpty() || mask.width <= 0 || mask.height <= 0)
        return;
    // Beyond the larger side the window covers every line whole; cap so the kernel stays bounded.
    const float limited = std::min(radius, (float) std::max(mask.width, mask.height));
    const RunKernel kernel(limited);
    const DirectKernel direct(kernel);
    // Columns gathered in blocks, then rows in bands; each block and band keeps its own buffers.
    filterColumnsInBlocks(mask, 1, [&] {
        return [filter = LineFilter { kernel, direct, {}, {}, {} }](uint8_t* column, int height) mutable {
            filter(column, height);
        };
    });
    sx::forEachRowBandOf(mask.height, mask.width, [&](int first, int end) {
        LineFilter filter { kernel, direct, {}, {}, {} };
        for (int y = first; y < end; ++y)
            filter(mask.getLinePointer(y), mask.width);
    });
}
