#include "SxMosaicGradients.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "SxWideLanes.h"
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__)
#include <immintrin.h>
#define CORVELLA_GRADIENT_WIDE_LANES 1
#endif

namespace mosaic
{
    namespace
    {
        constexpr int reach = GaussianCurve::reach;
        constexpr int noGradient = 128;
        constexpr uint8_t borderMagnitude = 5;

        void finishCurve(GaussianCurve& curve) noexcept
        {
            int sum = 0;
            for (int k = -reach; k <= reach; ++k)
            {
                curve.runningSums[(size_t) (k + reach)] = sum;
                sum += curve.at(k);
            }
        }

        float gaussianAt(int i, float sigma) noexcept
        {
            return std::exp(-(float) (i * i) / (2.0f * sigma * sigma));
        }

        // One output of a line of `length` values spaced `stride` bytes apart, the line extended
        // with its first and last values.
        int filterAt(const GaussianCurve& curve, const uint8_t* line, int length, std::ptrdiff_t stride, int p) noexcept
        {
            const int start = std::max(-reach, -p), end = std::min(reach, length - 1 - p);
            int sum = 0;
            for (int k = start; k <= end; ++k)
                sum += curve.at(k) * line[(std::ptrdiff_t) (p + k) * stride];
            if (start > -reach)
                sum += line[0] * (curve.sumBefore(start) - curve.sumBefore(-reach));
            if (end < reach)
                sum += line[(std::ptrdiff_t) (length - 1) * stride]
                     * (curve.sumBefore(reach) + curve.at(reach) - curve.sumBefore(end + 1));

            // A kernel that rounds to all zeros (a tiny sigma) passes the line through unscaled.
            const int value = sum / std::max(curve.total, 1) + (curve.derivative ? noGradient : 0);
            return std::clamp(value, 0, 255);
        }

        // Whether float holds every sum of the curve exactly: each is a whole number, at most
        // 255 times the taps' magnitudes, and so is each quotient by the total, at most that
        // over the total; its rounding error then stays below the 1 / total that separates a
        // quotient from the next whole number, so truncated it is the integer quotient. The
        // order of the sums then changes nothing either.
        bool floatIsExact(const GaussianCurve& curve) noexcept
        {
            int64_t magnitudes = 0;
            for (const int tap : curve.taps)
                magnitudes += std::abs(tap);
            return magnitudes * 255 < ((int64_t) 1 << 24);
        }

        // The taps' bytes: tap k reads sources[k][i] for output byte i.
        using TapSources = std::array<const uint8_t*, 2 * reach + 1>;

#if defined(CORVELLA_GRADIENT_WIDE_LANES)
#pragma GCC push_options
#pragma GCC target("avx2")
        // Eight bytes as floats.
        inline __m256 floatsOfBytes(const uint8_t* p) noexcept
        {
            return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
        }

        // filterTaps for the leading multiple of 8 bytes in 256-bit lanes; returns how many it took.
        size_t filterTapsWide(const GaussianCurve& curve, const TapSources& sources, size_t count, uint8_t* out) noexcept
        {
            __m256 taps[2 * reach + 1];
            for (int k = 0; k <= 2 * reach; ++k)
                taps[k] = _mm256_set1_ps((float) curve.taps[(size_t) k]);
            const __m256 total = _mm256_set1_ps((float) std::max(curve.total, 1));
            const __m256i offset = _mm256_set1_epi32(curve.derivative ? noGradient : 0);
            size_t i = 0;
            for (; i + 8 <= count; i += 8)
            {
                __m256 sums = _mm256_mul_ps(taps[0], floatsOfBytes(sources[0] + i));
                for (int k = 1; k <= 2 * reach; ++k)
                    sums = _mm256_add_ps(sums, _mm256_mul_ps(taps[k], floatsOfBytes(sources[(size_t) k] + i)));
                const __m256i values = _mm256_add_epi32(_mm256_cvttps_epi32(_mm256_div_ps(sums, total)), offset);
                // Saturating packs clamp to 0 … 255 as the integer path does.
                const __m128i words = _mm_packs_epi32(_mm256_castsi256_si128(values), _mm256_extracti128_si256(values, 1));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(words, words));
            }
            return i;
        }
#pragma GCC pop_options
#endif

        // Output bytes [0, count) of taps that all fall inside their line, in float: the integer
        // division per byte was most of the filter's time.
        void filterTaps(const GaussianCurve& curve, const TapSources& sources, size_t count, uint8_t* out) noexcept
        {
            size_t i = 0;
#if defined(CORVELLA_GRADIENT_WIDE_LANES)
            if (sx::wideLanesTaken())
                i = filterTapsWide(curve, sources, count, out);
#endif
            const float total = (float) std::max(curve.total, 1);
            const int offset = curve.derivative ? noGradient : 0;
            for (; i < count; ++i)
            {
                float sum = 0.0f;
                for (size_t k = 0; k < sources.size(); ++k)
                    sum += (float) curve.taps[k] * (float) sources[k][i];
                out[i] = (uint8_t) std::clamp((int) (sum / total) + offset, 0, 255);
            }
        }

        // Row y of the image filtered down its columns (4 · width bytes into out).
        void filterColumnsAtRow(const GaussianCurve& curve, const SxImageRgbaBytes& image, int y, uint8_t* out) noexcept
        {
            const size_t rowBytes = (size_t) image.width * 4;
            if (floatIsExact(curve) && y >= reach && y < image.height - reach)
            {
                TapSources sources;
                for (int k = 0; k <= 2 * reach; ++k)
                    sources[(size_t) k] = image.getLinePointer(y - reach + k);
                filterTaps(curve, sources, rowBytes, out);
                return;
            }
            for (size_t i = 0; i < rowBytes; ++i)
                out[i] = (uint8_t) filterAt(curve, image.data + i, image.height, (std::ptrdiff_t) rowBytes, y);
        }

        // A line of `width` 4-byte pixels filtered along itself into out (same layout).
        void filterPixelLine(const GaussianCurve& curve, const uint8_t* line, int width, uint8_t* out) noexcept
        {
            const bool interior = floatIsExact(curve) && width > 2 * reach;
            const int first = interior ? reach : width, end = interior ? width - reach : width;
            const auto filterEnds = [&](int from, int to) {
                for (int p = from; p < to; ++p)
                    for (int c = 0; c < 4; ++c)
                        out[p * 4 + c] = (uint8_t) filterAt(curve, line + c, width, 4, p);
            };
            filterEnds(0, first);
            if (interior)
            {
                TapSources sources;
                for (int k = 0; k <= 2 * reach; ++k)
                    sources[(size_t) k] = line + k * 4;
                filterTaps(curve, sources, (size_t) (end - first) * 4, out + first * 4);
            }
            filterEnds(end, width);
        }

        // Per pixel the byte (in the order A, R, G, B) farthest from "no gradient"; a later byte
        // wins only when strictly farther.
        void strongestBytes(const uint8_t* pixels, int width, uint8_t* out) noexcept
        {
            for (int x = 0; x < width; ++x, pixels += 4)
            {
                uint8_t kept = pixels[0];
                for (int c = 1; c < 4; ++c)
                    if (std::abs(pixels[c] - noGradient) > std::abs(kept - noGradient))
                        kept = pixels[c];
                out[x] = kept;
            }
        }

        // Rows [first, end) of one direction's map: the image's columns filtered with one curve,
        // the rows of that with the other, and each pixel's strongest byte. Each row is made
        // from the image alone, so bands of rows change nothing.
        void gradientRows(const SxImageRgbaBytes& image, const GaussianCurve& columnCurve,
                          const GaussianCurve& rowCurve, SxImageAlphaByte& map, int first, int end,
                          std::vector<uint8_t>& columns, std::vector<uint8_t>& rows)
        {
            for (int y = first; y < end; ++y)
            {
                filterColumnsAtRow(columnCurve, image, y, columns.data());
                filterPixelLine(rowCurve, columns.data(), image.width, rows.data());
                strongestBytes(rows.data(), image.width, map.getLinePointer(y));
            }
        }

        void magnitudeRows(const SxImageAlphaByte& h, const SxImageAlphaByte& v, SxImageAlphaByte& magnitude, int first,
                           int end) noexcept
        {
            const int width = magnitude.width, height = magnitude.height;
            for (int y = first; y < end; ++y)
            {
                const uint8_t* hr = h.getLinePointer(y);
                const uint8_t* vr = v.getLinePointer(y);
                uint8_t* out = magnitude.getLinePointer(y);
                for (int x = 0; x < width; ++x)
                {
                    if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
                    {
                        out[x] = borderMagnitude;
                        continue;
                    }
                    const int dx = hr[x] - noGradient, dy = vr[x] - noGradient;
                    out[x] = (uint8_t) std::sqrt((double) (dx * dx + dy * dy));
                }
            }
        }
    }

    GaussianCurve makeGaussianCurve(float sigma) noexcept
    {
        GaussianCurve curve;
        curve.taps[reach] = 255;
        for (int i = 1; i <= reach; ++i)
            curve.taps[(size_t) (reach + i)] = curve.taps[(size_t) (reach - i)] = (int) (gaussianAt(i, sigma) * 255.0f);
        for (int tap : curve.taps)
            curve.total += tap;
        finishCurve(curve);
        return curve;
    }

    GaussianCurve makeGaussianDerivativeCurve(float sigma) noexcept
    {
        GaussianCurve curve;
        curve.derivative = true;
        for (int i = 1; i <= reach; ++i)
        {
            const int d = (int) ((float) i * gaussianAt(i, sigma) / (sigma * sigma) * 255.0f);
            curve.taps[(size_t) (reach + i)] = d;
            curve.taps[(size_t) (reach - i)] = -d;
            curve.total += 2 * d;
        }
        finishCurve(curve);
        return curve;
    }

    Gradients::Gradients(const SxImageRgbaBytes& image, float sigma)
        : horizontal(image.width, image.height), vertical(image.width, image.height),
          magnitude(image.width, image.height)
    {
        make(image, sigma);
    }

    void Gradients::remake(const SxImageRgbaBytes& image, float sigma)
    {
        jassert(image.width == magnitude.width && image.height == magnitude.height);
        make(image, sigma);
    }

    // Every byte of the planes is written, a band of rows at a time: both directions, then their
    // magnitudes, while the band's rows of the image are in the core's cache.
    void Gradients::make(const SxImageRgbaBytes& image, float sigma)
    {
        if (image.isEmpty())
            return;
        const GaussianCurve smooth = makeGaussianCurve(sigma), derivative = makeGaussianDerivativeCurve(sigma);
        sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
            std::vector<uint8_t> columns((size_t) image.width * 4), rows(columns.size());
            gradientRows(image, smooth, derivative, horizontal, first, end, columns, rows);
            gradientRows(image, derivative, smooth, vertical, first, end, columns, rows);
            magnitudeRows(horizontal, vertical, magnitude, first, end);
        });
    }
}
