#include "SxPhotocopy.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>
#include "SxColorConversionsInt.h"
#include "SxImageAlphaByte.h"
#include "SxImageLines.h"
#include "SxImageRgbaBytes.h"
#include "SxRecursiveGaussian.h"
#include "SxRowBands.h"
#include "SxWideLanes.h"
#if defined(__x86_64__) && defined(__GNUC__)
#define CORVELLA_WIDE_LINE_BLUR 1
#include <immintrin.h>
#else
#define CORVELLA_WIDE_LINE_BLUR 0
#endif

namespace
{
    constexpr double threshold = 0.75;
    constexpr double blackFraction = 0.25;
    constexpr double whiteRampEnd = 2.0;
    constexpr int histogramBins = 2000;

    // The deviation at which a Gaussian falls to 1/255 at the radius.
    double deviationForRadius(double radius) noexcept
    {
        return std::sqrt(-(radius * radius) / (2.0 * std::log(1.0 / 255.0)));
    }

    // The first places of a line, where fewer than four earlier values exist: the missing
    // terms repeat the end pixels. Place n is line[n · stride], its values causal[n · stride]
    // and anticausal[n · stride].
    void blurLineStart(const uint8_t* line, int count, const RecursiveGaussianCoefficients& k, const double* causalEdge,
                       const double* anticausalEdge, double* causal, double* anticausal, int stride = 1) noexcept
    {
        const double first = line[0], last = line[(count - 1) * stride];
        for (int n = 0; n < std::min(count, 4); ++n)
        {
            const int m = count - 1 - n;
            double c = 0.0, a = 0.0;
            int i = 0;
            for (; i <= n; ++i)
            {
                c += k.causalNum[i] * (double) line[(n - i) * stride]
                     - k.causalDen[i] * (i == 0 ? 0.0 : causal[(n - i) * stride]);
                a += k.anticausalNum[i] * (double) line[(m + i) * stride]
                     - k.anticausalDen[i] * (i == 0 ? 0.0 : anticausal[(m + i) * stride]);
            }
            for (; i <= 4; ++i)
            {
                c += causalEdge[i] * first;
                a += anticausalEdge[i] * last;
            }
            causal[n * stride] = c;
            anticausal[m * stride] = a;
        }
    }

    // The terms a line's first places take for the values beyond its ends.
    struct EdgeTerms
    {
        double causal[5], anticausal[5];

        explicit EdgeTerms(const RecursiveGaussianCoefficients& k) noexcept
        {
            for (int i = 0; i <= 4; ++i)
            {
                causal[i] = k.causalNum[i] - k.causalEdge[i];
                anticausal[i] = k.anticausalNum[i] - k.anticausalEdge[i];
            }
        }
    };

    // One line of `count` bytes, blurred by the causal and anti-causal recursions and written
    // back over itself. Each sum adds its terms in the filter's own order, so the result is the
    // same to the last bit as the loop over the terms; the steady state is written out, as the
    // line blurs are most of a comic outline's time.
    void blurLine(uint8_t* line, int count, const RecursiveGaussianCoefficients& k, double* causal,
                  double* anticausal) noexcept
    {
        const EdgeTerms edge(k);
        blurLineStart(line, count, k, edge.causal, edge.anticausal, causal, anticausal);
        const double* cn = k.causalNum; const double* cd = k.causalDen;
        const double* an = k.anticausalNum; const double* ad = k.anticausalDen;
        for (int n = 4; n < count; ++n)
        {
            const int m = count - 1 - n;
            double c = 0.0, a = 0.0;
            c += cn[0] * (double) line[n] - cd[0] * 0.0;
            a += an[0] * (double) line[m] - ad[0] * 0.0;
            c += cn[1] * (double) line[n - 1] - cd[1] * causal[n - 1];
            a += an[1] * (double) line[m + 1] - ad[1] * anticausal[m + 1];
            c += cn[2] * (double) line[n - 2] - cd[2] * causal[n - 2];
            a += an[2] * (double) line[m + 2] - ad[2] * anticausal[m + 2];
            c += cn[3] * (double) line[n - 3] - cd[3] * causal[n - 3];
            a += an[3] * (double) line[m + 3] - ad[3] * anticausal[m + 3];
            c += cn[4] * (double) line[n - 4] - cd[4] * causal[n - 4];
            a += an[4] * (double) line[m + 4] - ad[4] * anticausal[m + 4];
            causal[n] = c;
            anticausal[m] = a;
        }
        iirTransferPixels(causal, anticausal, line, 1, count);
    }

#if CORVELLA_WIDE_LINE_BLUR
#pragma GCC push_options
#pragma GCC target("avx2")
    // Four lines side by side, a line to a lane: place n of all four is four bytes, or four
    // doubles, in a row. Lanes read and write whole vectors where the lines themselves would
    // take a load or store a lane.
    struct FourLanes
    {
        // Left unset: every place is written before it is read.
        explicit FourLanes(int length)
            : bytes(new uint8_t[(size_t) length * 4]), causal(new double[(size_t) length * 4]),
              anticausal(new double[(size_t) length * 4])
        {
        }

        std::unique_ptr<uint8_t[]> bytes;
        std::unique_ptr<double[]> causal, anticausal;
    };

    // Groups of four lanes a blur takes at once: each place's sum waits on the one before, and
    // the groups' sums fill each other's waits.
    constexpr size_t laneGroups = 2;

    std::vector<FourLanes> lanesOf(size_t groups, int length)
    {
        std::vector<FourLanes> lanes;
        lanes.reserve(groups);
        for (size_t g = 0; g < groups; ++g)
            lanes.emplace_back(length);
        return lanes;
    }

    // [a0 a1 a2 a3 b0 … d3] ↔ [a0 b0 c0 d0 a1 …]: four places of four lines, either way.
    inline __m128i transposeFour(__m128i v) noexcept
    {
        return _mm_shuffle_epi8(v, _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
    }

    inline uint32_t wordAt(const uint8_t* p) noexcept
    {
        uint32_t w;
        std::memcpy(&w, p, 4);
        return w;
    }

    void interleaveFour(uint8_t* const lines[4], int count, uint8_t* lanes) noexcept
    {
        int n = 0;
        for (; n + 4 <= count; n += 4)
        {
            const __m128i four = _mm_setr_epi32((int) wordAt(lines[0] + n), (int) wordAt(lines[1] + n),
                                                (int) wordAt(lines[2] + n), (int) wordAt(lines[3] + n));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes + 4 * n), transposeFour(four));
        }
        for (; n < count; ++n)
            for (int l = 0; l < 4; ++l)
                lanes[4 * n + l] = lines[l][n];
    }

    inline __m256d laneBytes(const uint8_t* lanes, int n) noexcept
    {
        return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128((int) wordAt(lanes + 4 * n))));
    }

    // The sum clamped to [0, 255], NaN to 0, for transferRecursiveSums' truncation.
    inline __m256d clampedSum(__m256d causal, __m256d anticausal) noexcept
    {
        // max takes its second operand where the first is NaN.
        const __m256d v = _mm256_add_pd(causal, anticausal);
        return _mm256_min_pd(_mm256_max_pd(v, _mm256_setzero_pd()), _mm256_set1_pd(255.0));
    }

    // recursiveSumByte of each lane, as the low bytes of its four words.
    inline __m128i transferredLanes(__m256d causal, __m256d anticausal) noexcept
    {
        return _mm256_cvttpd_epi32(clampedSum(causal, anticausal));
    }

    inline __m128i transferredLanes(const double* causal, const double* anticausal, int n) noexcept
    {
        return transferredLanes(_mm256_loadu_pd(causal + 4 * n), _mm256_loadu_pd(anticausal + 4 * n));
    }

    // The bytes of places n … n + 3, four lanes each, place after place.
    inline __m128i transferredPlaces(const double* causal, const double* anticausal, int n) noexcept
    {
        const __m128i low = _mm_packs_epi32(transferredLanes(causal, anticausal, n), transferredLanes(causal, anticausal, n + 1));
        const __m128i high =
            _mm_packs_epi32(transferredLanes(causal, anticausal, n + 2), transferredLanes(causal, anticausal, n + 3));
        return _mm_packus_epi16(low, high);
    }

    // Word i of the register written at place(i), for i = 0 … 3.
    template <typename Place>
    inline void storeWords(__m128i v, Place&& place) noexcept
    {
        const uint32_t words[4] = { (uint32_t) _mm_extract_epi32(v, 0), (uint32_t) _mm_extract_epi32(v, 1),
                                    (uint32_t) _mm_extract_epi32(v, 2), (uint32_t) _mm_extract_epi32(v, 3) };
        for (int i = 0; i < 4; ++i)
            std::memcpy(place(i), &words[i], 4);
    }

    // Places from … count − 1 of four lines, place n of line l at at(l, n).
    template <typename At>
    void transferPlaces(const double* causal, const double* anticausal, int from, int count, At&& at) noexcept
    {
        for (int n = from; n < count; ++n)
            for (int l = 0; l < 4; ++l)
                *at(l, n) = recursiveSumByte(causal[4 * n + l] + anticausal[4 * n + l]);
    }

    void transferFour(const double* causal, const double* anticausal, int count, uint8_t* const lines[4]) noexcept
    {
        int n = 0;
        for (; n + 4 <= count; n += 4)
            storeWords(transposeFour(transferredPlaces(causal, anticausal, n)), [&](int l) { return lines[l] + n; });
        transferPlaces(causal, anticausal, n, count, [&](int l, int place) { return lines[l] + place; });
    }

    // sum + (num · value − den · previous), the step of blurLine's sums.
    inline __m256d term(__m256d sum, __m256d num, __m256d value, __m256d den, __m256d previous) noexcept
    {
        return _mm256_add_pd(sum, _mm256_sub_pd(_mm256_mul_pd(num, value), _mm256_mul_pd(den, previous)));
    }

    // One recursion of blurInLanes, for G groups of four lanes: the causal one forward over
    // places 4 … count − 1, the anti-causal one backward over count − 5 … 0, each from the four
    // start values in the lanes; take(g, p, sum) takes group g's sums at place p. The groups'
    // steps fill each other's waits; the lanes' bytes are read again for each term, which leaves
    // the registers to the recursion's last four values.
    template <size_t G, bool forward, typename Take>
    void laneRecursion(int count, const double* num, const double* den, FourLanes* lanes, Take&& take) noexcept
    {
        const uint8_t* bytes[G];
        double* values[G];
        for (size_t g = 0; g < G; ++g)
            bytes[g] = lanes[g].bytes.get(), values[g] = forward ? lanes[g].causal.get() : lanes[g].anticausal.get();
        constexpr int back = forward ? 1 : -1; // from a place to the one before it in the recursion
        const auto placeOf = [count](int n) { return forward ? n : count - 1 - n; };
        __m256d d[5];
        for (int i = 0; i <= 4; ++i)
            d[i] = _mm256_set1_pd(den[i]);
        const __m256d zero = _mm256_setzero_pd();
        __m256d v[G][5]; // v[g][i]: the values i places back
        for (size_t g = 0; g < G; ++g)
            for (int i = 1; i <= 4; ++i)
                v[g][i] = _mm256_loadu_pd(values[g] + 4 * placeOf(4 - i));
        for (int n = 4; n < count; ++n)
        {
            const int p = placeOf(n);
            for (size_t g = 0; g < G; ++g)
            {
                __m256d sum = term(zero, _mm256_set1_pd(num[0]), laneBytes(bytes[g], p), d[0], zero);
                for (int i = 1; i <= 4; ++i)
                    sum = term(sum, _mm256_set1_pd(num[i]), laneBytes(bytes[g], p - i * back), d[i], v[g][i]);
                take(g, p, sum);
                for (int i = 4; i > 1; --i)
                    v[g][i] = v[g][i - 1];
                v[g][1] = sum;
            }
        }
    }

    // blurLine's recursions on the 4 · G lines in G groups of lanes, from the lanes' bytes: each
    // lane takes the same double operations in the same order (no fused multiply-adds), so each
    // line gets blurLine's sums. The causal sums stay in the lanes, and so do the anti-causal
    // ones of the last four places; the others go to anticausal(g, p, sum).
    template <size_t G, typename Anticausal>
    void blurInLanes(int count, const RecursiveGaussianCoefficients& k, FourLanes* lanes, Anticausal&& anticausal) noexcept
    {
        const EdgeTerms edge(k);
        for (size_t g = 0; g < G; ++g)
            for (int l = 0; l < 4; ++l)
                blurLineStart(lanes[g].bytes.get() + l, count, k, edge.causal, edge.anticausal,
                              lanes[g].causal.get() + l, lanes[g].anticausal.get() + l, 4);
        if (count > 4)
        {
            laneRecursion<G, true>(count, k.causalNum, k.causalDen, lanes, [lanes](size_t g, int p, __m256d sum) {
                _mm256_storeu_pd(lanes[g].causal.get() + 4 * p, sum);
            });
            laneRecursion<G, false>(count, k.anticausalNum, k.anticausalDen, lanes, anticausal);
        }
    }

    // With every anti-causal sum kept in the lanes.
    template <size_t G>
    void blurInLanes(int count, const RecursiveGaussianCoefficients& k, FourLanes* lanes) noexcept
    {
        blurInLanes<G>(count, k, lanes, [lanes](size_t g, int p, __m256d sum) {
            _mm256_storeu_pd(lanes[g].anticausal.get() + 4 * p, sum);
        });
    }

    // blurLine on 4 · G lines, each of its own bytes.
    template <size_t G>
    void blurLinesInLanes(uint8_t* const lines[4 * G], int count, const RecursiveGaussianCoefficients& k,
                          FourLanes* lanes) noexcept
    {
        for (size_t g = 0; g < G; ++g)
            interleaveFour(lines + 4 * g, count, lanes[g].bytes.get());
        blurInLanes<G>(count, k, lanes);
        for (size_t g = 0; g < G; ++g)
            transferFour(lanes[g].causal.get(), lanes[g].anticausal.get(), count, lines + 4 * g);
    }

    // Four neighbouring columns already lie as lanes do, a row's four bytes together.
    void readFourColumns(const uint8_t* top, size_t rowStep, int count, uint8_t* lanes) noexcept
    {
        for (int n = 0; n < count; ++n)
            std::memcpy(lanes + 4 * n, top + rowStep * (size_t) n, 4);
    }

    // Places from … count − 1 of four neighbouring columns from `top` down.
    void transferFourColumns(const double* causal, const double* anticausal, int from, int count, uint8_t* top,
                             size_t rowStep) noexcept
    {
        int n = from;
        for (; n + 4 <= count; n += 4)
            storeWords(transferredPlaces(causal, anticausal, n), [&](int r) { return top + rowStep * (size_t) (n + r); });
        transferPlaces(causal, anticausal, n, count,
                       [&](int l, int place) { return top + rowStep * (size_t) place + (size_t) l; });
    }

    // Columns left … left + 4 · G − 1 of the plane blurred twice, into first by k1 and into
    // second by k2, in lanes read once for both.
    template <size_t G>
    void blurColumnsInLanes(const SxImageAlphaByte& plane, int left, SxImageAlphaByte& first,
                            const RecursiveGaussianCoefficients& k1, SxImageAlphaByte& second,
                            const RecursiveGaussianCoefficients& k2, FourLanes* lanes) noexcept
    {
        const size_t rowStep = (size_t) plane.width;
        for (size_t g = 0; g < G; ++g)
            readFourColumns(plane.data + (size_t) left + 4 * g, rowStep, plane.height, lanes[g].bytes.get());
        const int count = plane.height;
        for (auto [k, into] : { std::pair { &k1, &first }, std::pair { &k2, &second } })
        {
            uint8_t* const top = into->data + (size_t) left;
            // Each place's anti-causal sum goes into its bytes at once, beside the causal one.
            blurInLanes<G>(count, *k, lanes, [lanes, top, rowStep](size_t g, int p, __m256d sum) {
                const __m128i words = transferredLanes(_mm256_loadu_pd(lanes[g].causal.get() + 4 * p), sum);
                const __m128i shorts = _mm_packs_epi32(words, words);
                const auto four = (uint32_t) _mm_cvtsi128_si32(_mm_packus_epi16(shorts, shorts));
                std::memcpy(top + rowStep * (size_t) p + 4 * g, &four, 4);
            });
            for (size_t g = 0; g < G; ++g)
                transferFourColumns(lanes[g].causal.get(), lanes[g].anticausal.get(), std::max(0, count - 4), count,
                                    top + 4 * g, rowStep);
        }
    }
#pragma GCC pop_options
#endif

    // Lines of `count` bytes, `step` apart, each blurred as blurLine blurs it: eight, then four
    // at a time in 256-bit lanes where the processor has them.
    class LineBlurs
    {
    public:
        LineBlurs(const RecursiveGaussianCoefficients& k_, int lineLength)
            : k(k_), scratch((size_t) lineLength * 2), length((size_t) lineLength)
        {
        }

        void operator()(uint8_t* first, size_t step, int lines, int count)
        {
            int l = 0;
#if CORVELLA_WIDE_LINE_BLUR
            // The lanes are made for the first call that has four lines for them.
            if (sx::wideLanesTaken() && lines >= 4)
            {
                if (lanes.empty())
                    lanes = lanesOf(laneGroups, (int) length);
                for (; l + 4 * (int) laneGroups <= lines; l += 4 * (int) laneGroups)
                    blurLinesInLanes<laneGroups>(linePointers<4 * laneGroups>(first, step, l).data(), count, k, lanes.data());
                for (; l + 4 <= lines; l += 4)
                    blurLinesInLanes<1>(linePointers<4>(first, step, l).data(), count, k, lanes.data());
            }
#endif
            for (; l < lines; ++l)
                blurLine(first + step * (size_t) l, count, k, scratch.data(), scratch.data() + length);
        }

    private:
        template <size_t N>
        static std::array<uint8_t*, N> linePointers(uint8_t* first, size_t step, int l) noexcept
        {
            std::array<uint8_t*, N> pointers;
            for (size_t i = 0; i < N; ++i)
                pointers[i] = first + step * ((size_t) l + i);
            return pointers;
        }

        RecursiveGaussianCoefficients k;
        std::vector<double> scratch;
        size_t length;
#if CORVELLA_WIDE_LINE_BLUR
        std::vector<FourLanes> lanes;
#endif
    };

    // Columns left … left + count − 1 of two copies of a plane blurred, each by its own
    // coefficients, one column a line: the block's columns are gathered once for both.
    void blurColumnLinesOfBoth(const SxImageAlphaByte& plane, int left, int count, SxImageAlphaByte& first,
                               const RecursiveGaussianCoefficients& k1, SxImageAlphaByte& second,
                               const RecursiveGaussianCoefficients& k2)
    {
        const size_t columnBytes = (size_t) plane.height, blockBytes = columnBytes * (size_t) count;
        std::vector<uint8_t> columns(2 * blockBytes);
        uint8_t* const copy = columns.data() + blockBytes;
        readColumns(plane, left, count, columns.data());
        std::memcpy(copy, columns.data(), blockBytes);
        LineBlurs(k1, plane.height)(columns.data(), columnBytes, count, plane.height);
        LineBlurs(k2, plane.height)(copy, columnBytes, count, plane.height);
        writeColumns(first, left, count, columns.data());
        writeColumns(second, left, count, copy);
    }

    // The columns from left to end that lanes take, eight or four neighbours at a time down the
    // plane as they lie, with no copy into lines; returns the first column they leave.
    int blurColumnLanesOfBoth(const SxImageAlphaByte& plane, int left, int end, SxImageAlphaByte& first,
                              const RecursiveGaussianCoefficients& k1, SxImageAlphaByte& second,
                              const RecursiveGaussianCoefficients& k2)
    {
        int x = left;
#if CORVELLA_WIDE_LINE_BLUR
        if (! sx::wideLanesTaken() || end - left < 4)
            return left;
        std::vector<FourLanes> lanes = lanesOf(laneGroups, plane.height);
        for (; x + 4 * (int) laneGroups <= end; x += 4 * (int) laneGroups)
            blurColumnsInLanes<laneGroups>(plane, x, first, k1, second, k2, lanes.data());
        for (; x + 4 <= end; x += 4)
            blurColumnsInLanes<1>(plane, x, first, k1, second, k2, lanes.data());
#endif
        return x;
    }

    // The columns of two copies of a plane blurred, each by its own coefficients, in blocks of
    // a cache line's width side by side.
    void blurColumnsOfBoth(const SxImageAlphaByte& plane, SxImageAlphaByte& first, const RecursiveGaussianCoefficients& k1,
                           SxImageAlphaByte& second, const RecursiveGaussianCoefficients& k2)
    {
        const int blocks = (plane.width + columnBlockBytes - 1) / columnBlockBytes;
        sx::forEachIndex(blocks, [&](int block) {
            const int left = block * columnBlockBytes, end = std::min(plane.width, left + columnBlockBytes);
            const int rest = blurColumnLanesOfBoth(plane, left, end, first, k1, second, k2);
            if (rest < end)
                blurColumnLinesOfBoth(plane, rest, end - rest, first, k1, second, k2);
        });
    }

    struct Ramps
    {
        double down = 1.0, up = 0.0;
    };

    // The first bin whose running share of the counted ratios exceeds the fraction, or −1.
    int binAtShare(const int* histogram, long long count, double fraction) noexcept
    {
        long long sum = 0;
        for (int i = 0; i < histogramBins; ++i)
        {
            sum += histogram[i];
            if ((double) sum / (double) count > fraction)
                return i;
        }
        return -1;
    }

    // The counts of the ratios below the threshold (slots [0, bins)), of those from it up to
    // the white ramp's end ([bins, 2 bins)) and of the pairs counted nowhere (the last slot).
    struct RatioHistograms
    {
        std::vector<int> slots = std::vector<int>((size_t) (2 * histogramBins + 1), 0);

        const int* below() const noexcept { return slots.data(); }
        const int* above() const noexcept { return slots.data() + histogramBins; }
        static long long total(const int* histogram) noexcept
        {
            return std::accumulate(histogram, histogram + histogramBins, 0LL);
        }

        void add(const RatioHistograms& other)
        {
            for (size_t b = 0; b < slots.size(); ++b)
                slots[b] += other.slots[b];
        }
    };

    // A pixel's (detail, average) pair is two bytes, so the ratio's slot for all 65536 pairs
    // is worked out once, not a division at every pixel.
    size_t pairIndex(uint8_t detail, uint8_t average) noexcept { return (size_t) average << 8 | detail; }

    // Where a pair's ratio is counted: its bin below the threshold, bins + its bin from it up to
    // the white ramp's end, the last slot nowhere (also for a zero average).
    const std::vector<uint16_t>& ratioSlots()
    {
        static const std::vector<uint16_t> slots = [] {
            std::vector<uint16_t> b(65536, (uint16_t) (2 * histogramBins));
            for (int average = 1; average < 256; ++average)
                for (int detail = 0; detail < 256; ++detail)
                {
                    const double ratio = (double) detail / (double) average;
                    const auto bin = (uint16_t) (size_t) (ratio * 1000.0);
                    if (ratio < threshold)
                        b[pairIndex((uint8_t) detail, (uint8_t) average)] = bin;
                    else if (ratio < whiteRampEnd)
                        b[pairIndex((uint8_t) detail, (uint8_t) average)] = (uint16_t) (histogramBins + bin);
                }
            return b;
        }();
        return slots;
    }

    // The rows of both blurred planes, then their ratios counted while the rows are at hand,
    // per band and summed: the counts are whole numbers, so the split changes nothing.
    RatioHistograms blurRowsAndCountRatios(SxImageAlphaByte& detail, const RecursiveGaussianCoefficients& kd,
                                           SxImageAlphaByte& average, const RecursiveGaussianCoefficients& ka)
    {
        const int width = detail.width, bandRows = sx::rowBandHeight(width);
        const std::vector<uint16_t>& slots = ratioSlots();
        std::vector<RatioHistograms> bands((size_t) ((detail.height + bandRows - 1) / bandRows));
        sx::forEachRowBand(detail.height, bandRows, [&](int first, int end) {
            LineBlurs(kd, width)(detail.getLinePointer(first), (size_t) width, end - first, width);
            LineBlurs(ka, width)(average.getLinePointer(first), (size_t) width, end - first, width);
            int* counts = bands[(size_t) (first / bandRows)].slots.data();
            for (size_t i = (size_t) first * (size_t) width; i < (size_t) end * (size_t) width; ++i)
                ++counts[slots[pairIndex(detail.data[i], average.data[i])]];
        });
        RatioHistograms total;
        for (const RatioHistograms& band : bands)
            total.add(band);
        return total;
    }

    Ramps chooseRamps(const RatioHistograms& counts, float whiteFraction)
    {
        const long long belowCount = RatioHistograms::total(counts.below());
        const long long aboveCount = RatioHistograms::total(counts.above());

        Ramps ramps;
        if (belowCount > 0)
        {
            const int bin = binAtShare(counts.below(), belowCount, blackFraction);
            ramps.down = bin < 0 ? 0.0 : threshold - bin / 1000.0;
        }
        const double p = 1.0 - (double) whiteFraction;
        if (p != 0.0 && aboveCount > 0)
        {
            const int bin = binAtShare(counts.above(), aboveCount, p);
            ramps.up = bin < 0 ? 1.0 : bin / 1000.0 - threshold;
        }
        return ramps;
    }

    uint8_t printedValue(uint8_t detail, uint8_t average, const Ramps& ramps) noexcept
    {
        if (average <= 2)
            return 0;
        const double v = detail, ratio = v / (double) average;
        double value;
        if (ratio < threshold)
        {
            const double mult = ramps.down == 0.0 ? 0.0 : (ramps.down - std::min(ramps.down, threshold - ratio)) / ramps.down;
            value = v * mult;
        }
        else
        {
            const double mult = ramps.up == 0.0 ? 1.0 : std::min(ramps.up, ratio - threshold) / ramps.up;
            value = 255.0 - (1.0 - mult) * (255.0 - v);
        }
        return (uint8_t) std::clamp(value, 0.0, 255.0);
    }

    // The printed value of every (detail, average) pair under the ramps.
    std::vector<uint8_t> printedValues(const Ramps& ramps)
    {
        std::vector<uint8_t> values(65536);
        sx::forEachRowBandOf(256, 256, [&](int first, int end) {
            for (int average = first; average < end; ++average)
                for (int detail = 0; detail < 256; ++detail)
                    values[pairIndex((uint8_t) detail, (uint8_t) average)] = printedValue((uint8_t) detail, (uint8_t) average, ramps);
        });
        return values;
    }

    // The photocopy of the lightness plane, written through `write(index, byte)`.
    template <typename Write>
    void photocopyPlane(const SxImageAlphaByte& lightness, float maskRadius, float sharpness, float whiteFraction,
                        Write write)
    {
        const double detailRadius = std::abs(std::max(1.0, 10.0 * (1.0 - (double) sharpness))) + 1.0;
        const double averageRadius = std::abs((double) maskRadius) + 1.0;
        const RecursiveGaussianCoefficients kd = recursiveGaussianCoefficients(deviationForRadius(detailRadius));
        const RecursiveGaussianCoefficients ka = recursiveGaussianCoefficients(deviationForRadius(averageRadius));
        SxImageAlphaByte detail(lightness.width, lightness.height), average(lightness.width, lightness.height);
        blurColumnsOfBoth(lightness, detail, kd, average, ka);
        const std::vector<uint8_t> printed =
            printedValues(chooseRamps(blurRowsAndCountRatios(detail, kd, average, ka), whiteFraction));
        const size_t width = (size_t) lightness.width;
        // Held in locals: a byte written could be any of them, so fields would be read again
        // after every write.
        const uint8_t* const details = detail.data;
        const uint8_t* const averages = average.data;
        const uint8_t* const table = printed.data();
        sx::forEachRowBandOf(lightness.height, lightness.width, [&, write](int first, int end) {
            for (size_t i = (size_t) first * width; i < (size_t) end * width; ++i)
                write(i, table[pairIndex(details[i], averages[i])]);
        });
    }

    SxImageAlphaByte lightnessOf(const SxImageRgbaBytes& image)
    {
        SxImageAlphaByte lightness(image.width, image.height);
        sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                const uint8_t* pixel = image.getLinePointer(y);
                uint8_t* out = lightness.getLinePointer(y);
                for (int x = 0; x < image.width; ++x, pixel += 4)
                    out[x] = (uint8_t) std::clamp(rgbToLightnessInt(pixel[1], pixel[2], pixel[3]), 0, 255);
            }
        });
        return lightness;
    }

    template <typename A, typename B>
    bool matchingSizes(const A& a, const B& b) noexcept
    {
        return !a.isEmpty() && a.width == b.width && a.height == b.height;
    }
}

void photocopyAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float maskRadius, float sharpness,
                    float whiteFraction)
{
    if (!matchingSizes(source, destination))
        return;
    // The plane's blurred copies are made before the first write, so source and destination may coincide.
    photocopyPlane(source, maskRadius, sharpness, whiteFraction,
                   [out = destination.data](size_t i, uint8_t v) { out[i] = v; });
}

void photocopyColorToAlpha(const SxImageRgbaBytes& source, SxImageAlphaByte& destination, float maskRadius,
                           float sharpness, float whiteFraction)
{
    if (!matchingSizes(source, destination))
        return;
    photocopyPlane(lightnessOf(source), maskRadius, sharpness, whiteFraction,
                   [out = destination.data](size_t i, uint8_t v) { out[i] = v; });
}

void photocopyColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float maskRadius, float sharpness,
                    float whiteFraction)
{
    if (!matchingSizes(source, destination))
        return;
    // Alpha is the only byte of the source still needed, and writing R, G, B keeps it in place.
    const SxImageAlphaByte lightness = lightnessOf(source);
    const uint8_t* sourceBytes = source.getLinePointer(0);
    uint8_t* out = destination.getLinePointer(0);
    photocopyPlane(lightness, maskRadius, sharpness, whiteFraction, [out, sourceBytes](size_t i, uint8_t v) {
        out[i * 4] = sourceBytes[i * 4];
        out[i * 4 + 1] = out[i * 4 + 2] = out[i * 4 + 3] = v;
    });
}

void photocopyOutlineAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float maskRadius)
{
    photocopyAlpha(source, destination, maskRadius, 1.0f, 0.25f);
}
