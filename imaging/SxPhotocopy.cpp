#include "SxPhotocopy.h"
#include <algorithm>
#include <cmath>
#include <cstring>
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
    // terms repeat the end pixels.
    void blurLineStart(const uint8_t* line, int count, const RecursiveGaussianCoefficients& k, const double* causalEdge,
                       const double* anticausalEdge, double* causal, double* anticausal) noexcept
    {
        const double first = line[0], last = line[count - 1];
        for (int n = 0; n < std::min(count, 4); ++n)
        {
            const int m = count - 1 - n;
            double c = 0.0, a = 0.0;
            int i = 0;
            for (; i <= n; ++i)
            {
                c += k.causalNum[i] * (double) line[n - i] - k.causalDen[i] * (i == 0 ? 0.0 : causal[n - i]);
                a += k.anticausalNum[i] * (double) line[m + i] - k.anticausalDen[i] * (i == 0 ? 0.0 : anticausal[m + i]);
            }
            for (; i <= 4; ++i)
            {
                c += causalEdge[i] * first;
                a += anticausalEdge[i] * last;
            }
            causal[n] = c;
            anticausal[m] = a;
        }
    }

    // One line of `count` bytes, blurred by the causal and anti-causal recursions and written
    // back over itself. Each sum adds its terms in the filter's own order, so the result is the
    // same to the last bit as the loop over the terms; the steady state is written out, as the
    // line blurs are most of a comic outline's time.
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
    // Place i of four lines, one a lane.
    inline __m256d laneBytes(uint8_t* const lines[4], int i) noexcept
    {
        return _mm256_cvtepi32_pd(_mm_setr_epi32(lines[0][i], lines[1][i], lines[2][i], lines[3][i]));
    }

    inline __m256d laneValues(double* const values[4], int i) noexcept
    {
        return _mm256_setr_pd(values[0][i], values[1][i], values[2][i], values[3][i]);
    }

    inline void storeLanes(double* const values[4], int i, __m256d v) noexcept
    {
        alignas(32) double lanes[4];
        _mm256_store_pd(lanes, v);
        for (int l = 0; l < 4; ++l)
            values[l][i] = lanes[l];
    }

    // sum + (num · value − den · previous), the step of blurLine's sums.
    inline __m256d term(__m256d sum, __m256d num, __m256d value, __m256d den, __m256d previous) noexcept
    {
        return _mm256_add_pd(sum, _mm256_sub_pd(_mm256_mul_pd(num, value), _mm256_mul_pd(den, previous)));
    }

    // blurLine on four lines of one length at once, a line to a lane: each lane takes the same
    // double operations in the same order (no fused multiply-adds), so each line gets blurLine's
    // bytes. The recursion's last four values stay in registers.
    void blurFourLines(uint8_t* const lines[4], int count, const RecursiveGaussianCoefficients& k, double* const causal[4],
                       double* const anticausal[4]) noexcept
    {
        const EdgeTerms edge(k);
        for (int l = 0; l < 4; ++l)
            blurLineStart(lines[l], count, k, edge.causal, edge.anticausal, causal[l], anticausal[l]);
        if (count > 4)
        {
            const auto bytesAt = [&](int i) { return laneBytes(lines, i); };
            __m256d cn[5], cd[5], an[5], ad[5];
            for (int i = 0; i <= 4; ++i)
                cn[i] = _mm256_set1_pd(k.causalNum[i]), cd[i] = _mm256_set1_pd(k.causalDen[i]),
                an[i] = _mm256_set1_pd(k.anticausalNum[i]), ad[i] = _mm256_set1_pd(k.anticausalDen[i]);
            const __m256d zero = _mm256_setzero_pd();
            // x[i], c[i]: the line and causal values i places back; y, a: i places ahead.
            __m256d x[5], c[5], y[5], a[5];
            for (int i = 1; i <= 4; ++i)
            {
                x[i] = bytesAt(4 - i), c[i] = laneValues(causal, 4 - i);
                y[i] = bytesAt(count - 5 + i), a[i] = laneValues(anticausal, count - 5 + i);
            }
            for (int n = 4; n < count; ++n)
            {
                const int m = count - 1 - n;
                x[0] = bytesAt(n), y[0] = bytesAt(m);
                __m256d cs = term(zero, cn[0], x[0], cd[0], zero), as = term(zero, an[0], y[0], ad[0], zero);
                for (int i = 1; i <= 4; ++i)
                    cs = term(cs, cn[i], x[i], cd[i], c[i]), as = term(as, an[i], y[i], ad[i], a[i]);
                storeLanes(causal, n, cs);
                storeLanes(anticausal, m, as);
                for (int i = 4; i > 1; --i)
                    x[i] = x[i - 1], c[i] = c[i - 1], y[i] = y[i - 1], a[i] = a[i - 1];
                x[1] = x[0], c[1] = cs, y[1] = y[0], a[1] = as;
            }
        }
        for (int l = 0; l < 4; ++l)
            iirTransferPixels(causal[l], anticausal[l], lines[l], 1, count);
    }
#pragma GCC pop_options
#endif

    // Lines of `count` bytes, `step` apart, each blurred as blurLine blurs it: four at a time
    // in 256-bit lanes where the processor has them.
    class LineBlurs
    {
    public:
        LineBlurs(const RecursiveGaussianCoefficients& k_, int lineLength)
            : k(k_), scratch((size_t) lineLength * 8), length(lineLength)
        {
        }

        void operator()(uint8_t* first, size_t step, int lines, int count) noexcept
        {
            int l = 0;
#if CORVELLA_WIDE_LINE_BLUR
            if (sx::wideLanesTaken())
                for (; l + 4 <= lines; l += 4)
                {
                    uint8_t* const four[4] = { first + step * (size_t) l, first + step * (size_t) (l + 1),
                                               first + step * (size_t) (l + 2), first + step * (size_t) (l + 3) };
                    double* const causal[4] = { values(0), values(1), values(2), values(3) };
                    double* const anticausal[4] = { values(4), values(5), values(6), values(7) };
                    blurFourLines(four, count, k, causal, anticausal);
                }
#endif
            for (; l < lines; ++l)
                blurLine(first + step * (size_t) l, count, k, values(0), values(1));
        }

    private:
        double* values(int i) noexcept { return scratch.data() + (size_t) i * (size_t) length; }

        RecursiveGaussianCoefficients k;
        std::vector<double> scratch;
        int length;
    };

    // The columns of two copies of a plane blurred, each by its own coefficients: a block's
    // columns are gathered once for both.
    void blurColumnsOfBoth(const SxImageAlphaByte& plane, SxImageAlphaByte& first, const RecursiveGaussianCoefficients& k1,
                           SxImageAlphaByte& second, const RecursiveGaussianCoefficients& k2)
    {
        const int blocks = (plane.width + columnBlockBytes - 1) / columnBlockBytes;
        sx::forEachIndex(blocks, [&](int block) {
            const int left = block * columnBlockBytes, count = std::min(columnBlockBytes, plane.width - left);
            const size_t columnBytes = (size_t) plane.height, blockBytes = columnBytes * (size_t) count;
            std::vector<uint8_t> columns(2 * blockBytes);
            uint8_t* const copy = columns.data() + blockBytes;
            readColumns(plane, left, count, columns.data());
            std::memcpy(copy, columns.data(), blockBytes);
            LineBlurs(k1, plane.height)(columns.data(), columnBytes, count, plane.height);
            LineBlurs(k2, plane.height)(copy, columnBytes, count, plane.height);
            writeColumns(first, left, count, columns.data());
            writeColumns(second, left, count, copy);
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
        sx::forEachRowBandOf(lightness.height, lightness.width, [&](int first, int end) {
            for (size_t i = (size_t) first * width; i < (size_t) end * width; ++i)
                write(i, printed[pairIndex(detail.data[i], average.data[i])]);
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
                   [&](size_t i, uint8_t v) { destination.data[i] = v; });
}

void photocopyColorToAlpha(const SxImageRgbaBytes& source, SxImageAlphaByte& destination, float maskRadius,
                           float sharpness, float whiteFraction)
{
    if (!matchingSizes(source, destination))
        return;
    photocopyPlane(lightnessOf(source), maskRadius, sharpness, whiteFraction,
                   [&](size_t i, uint8_t v) { destination.data[i] = v; });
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
    photocopyPlane(lightness, maskRadius, sharpness, whiteFraction, [&](size_t i, uint8_t v) {
        out[i * 4] = sourceBytes[i * 4];
        out[i * 4 + 1] = out[i * 4 + 2] = out[i * 4 + 3] = v;
    });
}

void photocopyOutlineAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float maskRadius)
{
    photocopyAlpha(source, destination, maskRadius, 1.0f, 0.25f);
}
