#include "SxMosaicGradients.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#if defined(__SSE2__)
#include <emmintrin.h>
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
        int filterAt(const GaussianCurve& curve, const uint8_t* line, int length, int stride, int p) noexcept
        {
            const int start = std::max(-reach, -p), end = std::min(reach, length - 1 - p);
            int sum = 0;
            for (int k = start; k <= end; ++k)
                sum += curve.at(k) * line[(p + k) * stride];
            if (start > -reach)
                sum += line[0] * (curve.sumBefore(start) - curve.sumBefore(-reach));
            if (end < reach)
                sum += line[(length - 1) * stride]
                     * (curve.sumBefore(reach) + curve.at(reach) - curve.sumBefore(end + 1));

            // A kernel that rounds to all zeros (a tiny sigma) passes the line through unscaled.
            const int value = sum / std::max(curve.total, 1) + (curve.derivative ? noGradient : 0);
            return std::clamp(value, 0, 255);
        }

        // Whether float holds every sum of the curve exactly: each is a whole number, at most
        // 255 times the taps' magnitudes, and so is each quotient by the total, at most that
        // over the total; its rounding error then stays below the 1 / total that separates a
        // quotient from the next whole number, so truncated it is the integer quotient.
        bool floatIsExact(const GaussianCurve& curve) noexcept
        {
            int64_t magnitudes = 0;
            for (const int tap : curve.taps)
                magnitudes += std::abs(tap);
            return magnitudes * 255 < ((int64_t) 1 << 24);
        }

        // Outputs [first, end) of the line, all of whose taps fall inside it, in float: the
        // integer division per byte was most of the filter's time. The four bytes of a pixel
        // share the lanes of one vector where there are vectors.
        void filterInterior(const GaussianCurve& curve, const uint8_t* line, int first, int end, uint8_t* out) noexcept
        {
            const float total = (float) std::max(curve.total, 1);
            const int offset = curve.derivative ? noGradient : 0;
#if defined(__SSE2__)
            __m128 taps[2 * reach + 1];
            for (int k = 0; k <= 2 * reach; ++k)
                taps[k] = _mm_set1_ps((float) curve.taps[(size_t) k]);
            const __m128 totals = _mm_set1_ps(total);
            const __m128i offsets = _mm_set1_epi32(offset), zero = _mm_setzero_si128();
            const auto pixelAt = [&](const uint8_t* p) {
                int32_t bytes;
                std::memcpy(&bytes, p, 4);
                const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero);
                return _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero));
            };
            for (int p = first; p < end; ++p)
            {
                const uint8_t* from = line + (p - reach) * 4;
                __m128 sums = _mm_mul_ps(taps[0], pixelAt(from));
                for (int k = 1; k <= 2 * reach; ++k)
                    sums = _mm_add_ps(sums, _mm_mul_ps(taps[k], pixelAt(from + k * 4)));
                const __m128i values = _mm_add_epi32(_mm_cvttps_epi32(_mm_div_ps(sums, totals)), offsets);
                // Saturating packs clamp to 0 … 255 as the integer path does.
                const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(values, zero), zero);
                const int32_t packedBytes = _mm_cvtsi128_si32(bytes);
                std::memcpy(out + p * 4, &packedBytes, 4);
            }
#else
            float taps[2 * reach + 1];
            for (int k = 0; k <= 2 * reach; ++k)
                taps[k] = (float) curve.taps[(size_t) k];
            for (int p = first; p < end; ++p)
            {
                const uint8_t* from = line + (p - reach) * 4;
                for (int c = 0; c < 4; ++c)
                {
                    float sum = 0.0f;
                    for (int k = 0; k <= 2 * reach; ++k)
                        sum += taps[k] * (float) from[k * 4 + c];
                    out[p * 4 + c] = (uint8_t) std::clamp((int) (sum / total) + offset, 0, 255);
                }
            }
#endif
        }

        // Filters the four bytes of each pixel of a line of 4-byte pixels into `out` (same layout).
        void filterPixelLine(const GaussianCurve& curve, const uint8_t* line, int length, uint8_t* out) noexcept
        {
            const bool interior = floatIsExact(curve) && length > 2 * reach;
            const int first = interior ? reach : length, end = interior ? length - reach : length;
            const auto filterEnds = [&](int from, int to) {
                for (int p = from; p < to; ++p)
                    for (int c = 0; c < 4; ++c)
                        out[p * 4 + c] = (uint8_t) filterAt(curve, line + c, length, 4, p);
            };
            filterEnds(0, first);
            if (interior)
                filterInterior(curve, line, first, end, out);
            filterEnds(end, length);
        }

        // Columns of the image into the copy with one curve, then the copy's rows in place with
        // the other.
        void gaussianDerivativePass(const SxImageRgbaBytes& image, SxImageRgbaBytes& copy,
                                    const GaussianCurve& columnCurve, const GaussianCurve& rowCurve)
        {
            const int width = image.width, height = image.height;
            // Columns in blocks and then rows in bands, each with lines of its own: every line
            // is filtered on its own, so the split changes nothing.
            constexpr int columnsPerBlock = 32;
            sx::forEachIndex((width + columnsPerBlock - 1) / columnsPerBlock, [&](int block) {
                std::vector<uint8_t> line((size_t) height * 4), filtered(line.size());
                for (int x = block * columnsPerBlock; x < std::min(width, (block + 1) * columnsPerBlock); ++x)
                {
                    for (int y = 0; y < height; ++y)
                        std::copy_n(image.getLinePointer(y) + x * 4, 4, line.data() + y * 4);
                    filterPixelLine(columnCurve, line.data(), height, filtered.data());
                    for (int y = 0; y < height; ++y)
                        std::copy_n(filtered.data() + y * 4, 4, copy.getLinePointer(y) + x * 4);
                }
            });
            sx::forEachRowBandOf(height, width, [&](int first, int end) {
                std::vector<uint8_t> line((size_t) width * 4);
                for (int y = first; y < end; ++y)
                {
                    std::copy_n(copy.getLinePointer(y), (size_t) width * 4, line.data());
                    filterPixelLine(rowCurve, line.data(), width, copy.getLinePointer(y));
                }
            });
        }

        // Per pixel the byte (in the order A, R, G, B) farthest from "no gradient"; a later byte
        // wins only when strictly farther.
        void maxChannelGradient(const SxImageRgbaBytes& filtered, SxImageAlphaByte& out) noexcept
        {
            sx::forEachRowBandOf(filtered.height, filtered.width, [&](int first, int end) {
                for (int y = first; y < end; ++y)
                {
                    const uint8_t* pixel = filtered.getLinePointer(y);
                    uint8_t* row = out.getLinePointer(y);
                    for (int x = 0; x < filtered.width; ++x, pixel += 4)
                    {
                        uint8_t kept = pixel[0];
                        for (int c = 1; c < 4; ++c)
                            if (std::abs(pixel[c] - noGradient) > std::abs(kept - noGradient))
                                kept = pixel[c];
                        row[x] = kept;
                    }
                }
            });
        }

        void computeMagnitude(const SxImageAlphaByte& h, const SxImageAlphaByte& v, SxImageAlphaByte& magnitude) noexcept
        {
            const int width = magnitude.width, height = magnitude.height;
            sx::forEachRowBandOf(height, width, [&](int first, int end) {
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
            });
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
        if (image.isEmpty())
            return;
        SxImageRgbaBytes scratch(image.width, image.height);
        make(image, scratch, sigma);
    }

    void Gradients::remake(const SxImageRgbaBytes& image, SxImageRgbaBytes& scratch, float sigma)
    {
        jassert(image.width == magnitude.width && image.height == magnitude.height);
        jassert(scratch.width == image.width && scratch.height == image.height);
        if (! image.isEmpty())
            make(image, scratch, sigma);
    }

    // Every byte of the scratch picture and of the planes is written.
    void Gradients::make(const SxImageRgbaBytes& image, SxImageRgbaBytes& scratch, float sigma)
    {
        const GaussianCurve smooth = makeGaussianCurve(sigma), derivative = makeGaussianDerivativeCurve(sigma);
        gaussianDerivativePass(image, scratch, smooth, derivative);
        maxChannelGradient(scratch, horizontal);
        gaussianDerivativePass(image, scratch, derivative, smooth);
        maxChannelGradient(scratch, vertical);
        computeMagnitude(horizontal, vertical, magnitude);
    }
}
