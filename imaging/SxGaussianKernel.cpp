#include "SxGaussianKernel.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <juce_core/juce_core.h>
#include "SxWideLanes.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__)
#include <immintrin.h>
#define CORVELLA_GAUSSIAN_WIDE_LANES 1
#endif

int buildGaussianKernel(double sigma, std::vector<double>& kernel)
{
    const double s = std::abs(sigma) + 1.0;
    const double reach = 2.0 * s;
    const double twoSSquared = 2.0 * s * s;
    const int length = std::max(2 * (int) std::ceil(reach - 0.5) + 1, 1);
    const int middle = length / 2;
    kernel.assign((size_t) length, 0.0);

    // The right half: each entry is the mean of 50 samples across its pixel, cut off at the reach.
    for (int i = middle + 1; i < length; ++i)
    {
        const double base = i - middle - 0.5;
        double sum = 0.0;
        for (int j = 1; j <= 50; ++j)
        {
            const double x = base + 0.02 * j;
            if (x <= reach)
                sum += std::exp(-x * x / twoSSquared);
        }
        kernel[(size_t) i] = sum / 50.0;
    }

    for (int i = 0; i < middle; ++i)
        kernel[(size_t) i] = kernel[(size_t) (length - 1 - i)];

    double middleSum = 0.0;
    for (int j = 0; j <= 50; ++j)
    {
        const double x = 0.02 * j - 0.5;
        middleSum += std::exp(-x * x / twoSSquared);
    }
    kernel[(size_t) middle] = middleSum / 51.0;

    double total = 0.0;
    for (double entry : kernel)
        total += entry;
    for (double& entry : kernel)
        entry /= total;
    return length;
}

namespace
{
    inline uint8_t roundToByte(double value) noexcept
    {
        return (uint8_t) std::min((int) (value + 0.5), 255);
    }

    // A window that reaches over an end of the line: only the weights of the pixels inside
    // count, renormalised.
    template <int Bpp>
    void convolveClippedWindow(const double* kernel, int n, const double* values, uint8_t* out, int p, int length)
    {
        const int first = p - n / 2; // source pixel j pairs with kernel entry j − first
        std::array<double, (size_t) Bpp> sums {};
        double weight = 0.0;
        for (int j = std::max(first, 0); j < std::min(first + n, length); ++j)
        {
            const double w = kernel[j - first];
            weight += w;
            for (int c = 0; c < Bpp; ++c)
                sums[(size_t) c] += w * values[j * Bpp + c];
        }
        for (int c = 0; c < Bpp; ++c)
            out[c] = roundToByte(sums[(size_t) c] / weight);
    }

    // A window inside the line. The kernel sums to 1, so nothing is renormalised; its two
    // halves are equal, so each pair of mirrored pixels takes one multiplication.
    template <int Bpp>
    void convolveFullWindow(const double* kernel, int n, const double* centre, uint8_t* out)
    {
        const int middle = n / 2;
        std::array<double, (size_t) Bpp> sums {};
        for (int c = 0; c < Bpp; ++c)
            sums[(size_t) c] = kernel[middle] * centre[c];
        for (int d = 1; d <= middle; ++d)
        {
            const double w = kernel[middle + d];
            for (int c = 0; c < Bpp; ++c)
                sums[(size_t) c] += w * (centre[c - d * Bpp] + centre[c + d * Bpp]);
        }
        for (int c = 0; c < Bpp; ++c)
            out[c] = roundToByte(sums[(size_t) c]);
    }

#if defined(__SSE2__)
    // Four channels in two vectors of two doubles, each lane with the one-channel steps in their
    // order (no fused multiply-add), so the bytes are those of the loop above.
    template <>
    void convolveFullWindow<4>(const double* kernel, int n, const double* centre, uint8_t* out)
    {
        const int middle = n / 2;
        const __m128d k = _mm_set1_pd(kernel[middle]);
        __m128d low = _mm_mul_pd(k, _mm_loadu_pd(centre)), high = _mm_mul_pd(k, _mm_loadu_pd(centre + 2));
        for (int d = 1; d <= middle; ++d)
        {
            const __m128d w = _mm_set1_pd(kernel[middle + d]);
            const double* left = centre - d * 4;
            const double* right = centre + d * 4;
            low = _mm_add_pd(low, _mm_mul_pd(w, _mm_add_pd(_mm_loadu_pd(left), _mm_loadu_pd(right))));
            high = _mm_add_pd(high, _mm_mul_pd(w, _mm_add_pd(_mm_loadu_pd(left + 2), _mm_loadu_pd(right + 2))));
        }
        double sums[4];
        _mm_storeu_pd(sums, low);
        _mm_storeu_pd(sums + 2, high);
        for (int c = 0; c < 4; ++c)
            out[c] = roundToByte(sums[c]);
    }
#endif

#if defined(CORVELLA_GAUSSIAN_WIDE_LANES)
#pragma GCC push_options
#pragma GCC target("avx2")
    // Pixels whose windows are summed side by side.
    constexpr int windowsAtOnce = 4;

    // roundToByte of each lane: the sums are never negative, so truncation is the integer conversion.
    inline int32_t roundedBytesWide(__m256d sums) noexcept
    {
        const __m128i ints = _mm_min_epi32(_mm256_cvttpd_epi32(_mm256_add_pd(sums, _mm256_set1_pd(0.5))),
                                           _mm_set1_epi32(255));
        return _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packus_epi32(ints, ints), ints));
    }

    // The windows of pixels [first, end), all inside the line, a four-byte pixel's window in one
    // 256-bit vector: each lane takes the one-channel steps in their order (no fused
    // multiply-add), so the bytes are those of convolveFullWindow. Four pixels go at once, each
    // tap for all of them, so their chains of adds run side by side.
    void convolveFullWindowsWide(const double* kernel, int n, const double* values, uint8_t* destination, int first,
                                 int end) noexcept
    {
        const int middle = n / 2;
        const __m256d centreWeight = _mm256_set1_pd(kernel[middle]);
        int p = first;
        for (; p + windowsAtOnce <= end; p += windowsAtOnce)
        {
            const double* centre = values + p * 4;
            __m256d sums[windowsAtOnce];
            for (int i = 0; i < windowsAtOnce; ++i)
                sums[i] = _mm256_mul_pd(centreWeight, _mm256_loadu_pd(centre + i * 4));
            for (int d = 1; d <= middle; ++d)
            {
                const __m256d w = _mm256_set1_pd(kernel[middle + d]);
                for (int i = 0; i < windowsAtOnce; ++i)
                    sums[i] = _mm256_add_pd(sums[i], _mm256_mul_pd(w, _mm256_add_pd(_mm256_loadu_pd(centre + (i - d) * 4),
                                                                                    _mm256_loadu_pd(centre + (i + d) * 4))));
            }
            int32_t bytes[windowsAtOnce];
            for (int i = 0; i < windowsAtOnce; ++i)
                bytes[i] = roundedBytesWide(sums[i]);
            std::memcpy(destination + p * 4, bytes, sizeof(bytes));
        }
        for (; p < end; ++p)
            convolveFullWindow<4>(kernel, n, values + p * 4, destination + p * 4);
    }
#pragma GCC pop_options
#endif

    // The windows of pixels [first, end), all inside the line.
    template <int Bpp>
    void convolveFullWindows(const double* kernel, int n, const double* values, uint8_t* destination, int first,
                             int end) noexcept
    {
#if defined(CORVELLA_GAUSSIAN_WIDE_LANES)
        if (Bpp == 4 && sx::wideLanesTaken())
            return convolveFullWindowsWide(kernel, n, values, destination, first, end);
#endif
        for (int p = first; p < end; ++p)
            convolveFullWindow<Bpp>(kernel, n, values + p * Bpp, destination + p * Bpp);
    }

    // `values` holds length · Bpp doubles of scratch: the bytes are converted once, not once per tap.
    template <int Bpp>
    void convolveLine(const double* kernel, int n, const uint8_t* source, uint8_t* destination, int length, double* values)
    {
        std::copy(source, source + (size_t) length * Bpp, values);
        const int middle = n / 2;
        // Pixels [first, end) have their whole window inside the line.
        const int first = std::min(middle, length), end = std::max(first, length - middle);
        for (int p = 0; p < first; ++p)
            convolveClippedWindow<Bpp>(kernel, n, values, destination + p * Bpp, p, length);
        convolveFullWindows<Bpp>(kernel, n, values, destination, first, end);
        for (int p = end; p < length; ++p)
            convolveClippedWindow<Bpp>(kernel, n, values, destination + p * Bpp, p, length);
    }

    void convolveLineWithScratch(const double* kernel, int n, const uint8_t* source, uint8_t* destination, int length,
                                 int bytesPerPixel, std::vector<double>& values)
    {
        values.resize((size_t) length * (size_t) bytesPerPixel);
        switch (bytesPerPixel)
        {
            case 4: convolveLine<4>(kernel, n, source, destination, length, values.data()); break;
            case 1: convolveLine<1>(kernel, n, source, destination, length, values.data()); break;
            default: jassertfalse; break;
        }
    }

    // Windows of up to this many pixels divide by a product and a shift: for a count n and a
    // numerator x below 256 n, x · (2^32 / n + 1) / 2^32 truncates to x / n while x n < 2^32
    // (checked for every count up to 4091), at a fraction of a division's cost.
    constexpr int reciprocalCounts = 2048;

    const uint64_t* countReciprocals() noexcept
    {
        static const std::array<uint64_t, reciprocalCounts + 1> table = [] {
            std::array<uint64_t, reciprocalCounts + 1> made {};
            for (size_t n = 1; n < made.size(); ++n)
                made[n] = ((uint64_t) 1 << 32) / n + 1;
            return made;
        }();
        return table.data();
    }

    // The rounded average of a window of count pixels summing to sum.
    inline uint8_t averageOf(uint32_t sum, uint32_t count, const uint64_t* reciprocals) noexcept
    {
        const uint32_t x = sum + count / 2;
        return (uint8_t) (reciprocals != nullptr ? (uint32_t) (((uint64_t) x * reciprocals[count]) >> 32) : x / count);
    }

#if defined(__SSE2__)
    // The leads [lead, length) of a four-byte pass whose windows lie whole inside the line
    // (from lead = window on), the four channels' sums side by side: each average is the
    // product the one-pixel road takes, for a window of at least 2 (its reciprocal fits 32 bits).
    // Returns the first lead not done; sums go on from there.
    int boxPassInsideFour(const uint8_t* source, uint8_t* destination, std::array<uint32_t, 4>& sums, int lead,
                          int length, int window, int shift, uint64_t reciprocal) noexcept
    {
        const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(window / 2);
        const __m128i m = _mm_set1_epi32((int) (uint32_t) reciprocal), oddLanes = _mm_set_epi32(-1, 0, -1, 0);
        const auto widened = [zero](const uint8_t* pixel) {
            int32_t bytes;
            std::memcpy(&bytes, pixel, 4);
            return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
        };
        __m128i total = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums.data()));
        for (; lead < length; ++lead)
        {
            total = _mm_sub_epi32(_mm_add_epi32(total, widened(source + lead * 4)), widened(source + (lead - window) * 4));
            const __m128i x = _mm_add_epi32(total, half);
            const __m128i even = _mm_srli_epi64(_mm_mul_epu32(x, m), 32);
            const __m128i odd = _mm_and_si128(_mm_mul_epu32(_mm_srli_epi64(x, 32), m), oddLanes);
            const __m128i averages = _mm_or_si128(even, odd);
            const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(averages, averages), zero));
            std::memcpy(destination + (lead - shift) * 4, &bytes, 4);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums.data()), total);
        return lead;
    }
#endif

    // One moving-average pass of width `window`: the window covers lead − window + 1 … lead and
    // its rounded average lands on output pixel lead − shift. Windows that reach over an end
    // count only the pixels inside the line.
    template <int Bpp>
    void boxPass(const uint8_t* source, uint8_t* destination, int length, int window, int shift)
    {
        const uint64_t* const reciprocals = window <= reciprocalCounts ? countReciprocals() : nullptr;
        std::array<uint32_t, (size_t) Bpp> sums {};
        const auto step = [&](int lead) {
            if (lead < length)
                for (int c = 0; c < Bpp; ++c)
                    sums[(size_t) c] += source[lead * Bpp + c];
            const int leaving = lead - window;
            if (leaving >= 0)
                for (int c = 0; c < Bpp; ++c)
                    sums[(size_t) c] -= source[leaving * Bpp + c];

            const int o = lead - shift;
            if (o < 0)
                return;
            const uint32_t count = (uint32_t) (std::min(lead, length - 1) - std::max(leaving, -1));
            for (int c = 0; c < Bpp; ++c)
                destination[o * Bpp + c] = averageOf(sums[(size_t) c], count, reciprocals);
        };
        int lead = 0;
#if defined(__SSE2__)
        // The shift is below the window, so every lead from the window on writes a whole window.
        if constexpr (Bpp == 4)
            if (reciprocals != nullptr && window >= 2 && window < length)
            {
                for (; lead < window; ++lead)
                    step(lead);
                lead = boxPassInsideFour(source, destination, sums, lead, length, window, shift, reciprocals[window]);
            }
#endif
        for (; lead - shift < length; ++lead)
            step(lead);
    }

    template <int Bpp>
    void threeBoxPasses(uint8_t* line, uint8_t* scratch, int length, int w)
    {
        if (w % 2 == 1)
        {
            const int centred = (w - 1) / 2;
            boxPass<Bpp>(line, scratch, length, w, centred);
            boxPass<Bpp>(scratch, line, length, w, centred);
            boxPass<Bpp>(line, scratch, length, w, centred);
        }
        else
        {
            boxPass<Bpp>(line, scratch, length, w, w / 2);
            boxPass<Bpp>(scratch, line, length, w, w / 2 - 1);
            boxPass<Bpp>(line, scratch, length, w + 1, w / 2);
        }
    }
}

void convolveLineWithKernel(const double* kernel, int kernelLength, const uint8_t* source, uint8_t* destination,
                            int length, int bytesPerPixel)
{
    std::vector<double> values;
    convolveLineWithScratch(kernel, kernelLength, source, destination, length, bytesPerPixel, values);
}

int gaussianBoxWidth(double sigma)
{
    const double s2pi = (double) std::sqrt(2.0f * juce::MathConstants<float>::pi);
    return (int) (sigma * 3.0 * s2pi * 0.25 + 0.5);
}

void boxBlurLineThreePasses(uint8_t* line, uint8_t* scratch, int length, int bytesPerPixel, int w)
{
    jassert(w >= 1);
    switch (bytesPerPixel)
    {
        case 4: threeBoxPasses<4>(line, scratch, length, w); break;
        case 1: threeBoxPasses<1>(line, scratch, length, w); break;
        default: jassertfalse; break;
    }
}

GaussianLineBlur::GaussianLineBlur(double sigma)
{
    if (sigma < boxPathSigma)
        buildGaussianKernel(sigma, kernel);
    else
        boxWidth = gaussianBoxWidth(sigma);
}

void GaussianLineBlur::blurLine(uint8_t* line, uint8_t* scratch, int length, int bytesPerPixel)
{
    if (usesBoxPasses())
        boxBlurLineThreePasses(line, scratch, length, bytesPerPixel, boxWidth);
    else
        convolveLineWithScratch(kernel.data(), (int) kernel.size(), line, scratch, length, bytesPerPixel, lineValues);
}
