#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include <emmintrin.h>
#include "SxCubicKernel.h"
#include "SxGeometry.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "SxRowPairCache.h"

// Scaled drawing, sampling and resizing.

namespace
{
    constexpr size_t pixelBytes = 4;

    // The position clamped into 0 … size − 1 (NaN goes to 0).
    float clampCoordinate(float v, int size) noexcept
    {
        if (!(v > 0.0f))
            return 0.0f;
        return std::min(v, (float) (size - 1));
    }

    uint8_t roundedChannel(float value) noexcept
    {
        const float v = value + 0.5f;
        return v >= 255.0f ? 255 : (v > 0.0f ? (uint8_t) v : 0);
    }

    PackedColor packChannels(const float channel[4]) noexcept
    {
        PackedColor result = 0;
        for (int c = 0; c < 4; ++c)
            result |= (PackedColor) roundedChannel(channel[c]) << (8 * c);
        return result;
    }

    // The 4 × 4 neighbourhood of a sampled position, each coordinate clamped into the image.
    struct Neighbourhood
    {
        uint8_t pixel[4][4][4]; // row, column, channel
        float fx, fy;

        Neighbourhood(const SxImageRgbaBytes& image, float x, float y) noexcept
        {
            const int ix = (int) x, iy = (int) y;
            fx = x - (float) ix;
            fy = y - (float) iy;
            for (int row = 0; row < 4; ++row)
            {
                const int sy = std::clamp(iy - 1 + row, 0, image.height - 1);
                for (int column = 0; column < 4; ++column)
                {
                    const int sx = std::clamp(ix - 1 + column, 0, image.width - 1);
                    std::memcpy(pixel[row][column], image.getLinePointer(sy) + (size_t) sx * pixelBytes, pixelBytes);
                }
            }
        }
    };

    // Where a bilinear sample at v reads along one axis: v clamped into the image, its two
    // pixels and the weight of the second.
    struct BilinearTap
    {
        int first, second;
        float weight;
    };

    BilinearTap bilinearTap(float v, int size) noexcept
    {
        v = clampCoordinate(v, size);
        const int i = (int) v;
        return { i, i == size - 1 ? i : i + 1, v - (float) i };
    }

    // lerpPixel's rule on the four channels of a pixel at once: p + (q − p) · t, truncated
    // into a byte (NaN to 0), in the same float steps as one channel at a time.
    inline __m128 lerpChannels(__m128 p, __m128 q, __m128 t) noexcept
    {
        const __m128 mixed = _mm_add_ps(p, _mm_mul_ps(_mm_sub_ps(q, p), t));
        const __m128 clamped = _mm_min_ps(_mm_max_ps(mixed, _mm_setzero_ps()), _mm_set1_ps(255.0f));
        return _mm_cvtepi32_ps(_mm_cvttps_epi32(clamped));
    }

    inline __m128 pixelChannels(const uint8_t* pixel) noexcept
    {
        int32_t bytes;
        std::memcpy(&bytes, pixel, pixelBytes);
        const __m128i zero = _mm_setzero_si128();
        const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero);
        return _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero));
    }

    // Channels that are whole numbers in 0 … 255.
    inline void storeChannels(uint8_t* out, __m128 channels) noexcept
    {
        __m128i packed = _mm_cvttps_epi32(channels);
        packed = _mm_packs_epi32(packed, packed);
        packed = _mm_packus_epi16(packed, packed);
        const int32_t bytes = _mm_cvtsi128_si32(packed);
        std::memcpy(out, &bytes, pixelBytes);
    }

    // The two upper pixels mixed by fx, the two lower ones too, then those by fy, each step
    // truncated to bytes as lerpPixel does.
    inline void bilinearPixel(uint8_t* out, const uint8_t* upperLeft, const uint8_t* upperRight,
                              const uint8_t* lowerLeft, const uint8_t* lowerRight, float fx, float fy) noexcept
    {
        const __m128 tx = _mm_set1_ps(fx);
        const __m128 upper = lerpChannels(pixelChannels(upperLeft), pixelChannels(upperRight), tx);
        const __m128 lower = lerpChannels(pixelChannels(lowerLeft), pixelChannels(lowerRight), tx);
        storeChannels(out, lerpChannels(upper, lower, _mm_set1_ps(fy)));
    }

    // A drawing's first step depends only on the source row and the column: a source row
    // mixed across to the destination's columns.
    void mixAcross(float* out, const uint8_t* in, const std::vector<BilinearTap>& columns) noexcept
    {
        for (const BilinearTap& tx : columns)
        {
            const __m128 left = pixelChannels(in + (size_t) tx.first * pixelBytes);
            const __m128 right = pixelChannels(in + (size_t) tx.second * pixelBytes);
            _mm_storeu_ps(out, lerpChannels(left, right, _mm_set1_ps(tx.weight)));
            out += pixelBytes;
        }
    }

    void mixDown(uint8_t* out, const float* upper, const float* lower, size_t pixels, float fy) noexcept
    {
        const __m128 t = _mm_set1_ps(fy);
        for (size_t i = 0; i < pixels; ++i, out += pixelBytes, upper += pixelBytes, lower += pixelBytes)
            storeChannels(out, lerpChannels(_mm_loadu_ps(upper), _mm_loadu_ps(lower), t));
    }

    // Columns (or rows) of the area average: the integers l = int(low) … while l < min(size, high),
    // of which only those from 0 … size − 1 hold pixels.
    struct AreaSpan
    {
        int64_t count = 0;   // positions visited, those left of or above the image included
        int first = 0, last = -1; // the positions inside the image

        AreaSpan(float low, float high, int size) noexcept
        {
            const int64_t start = truncToInt(low);
            const float limit = std::min((float) size, high);
            const int64_t end = !(limit > -1.0e9f) ? start : (int64_t) std::ceil(limit); // exclusive
            count = std::max<int64_t>(0, end - start);
            first = (int) std::max<int64_t>(start, 0);
            last = (int) std::min<int64_t>(end, size) - 1;
        }
    };
}

//==============================================================================
PackedColor SxImageRgbaBytes::getInterpolatedPixel(float x, float y, int quality) const noexcept
{
    if (data == nullptr || width <= 0 || height <= 0)
        return 0;

    x = clampCoordinate(x, width);
    y = clampCoordinate(y, height);

    switch (quality)
    {
        case ResampleQuality::nearest: return getPixel((int) x, (int) y);
        case ResampleQuality::bilinear: return sampleBilinear(x, y);
        case ResampleQuality::bicubic: return sampleBicubic(x, y);
        default: return sampleSmoothCurve(x, y);
    }
}

PackedColor SxImageRgbaBytes::sampleBilinear(float x, float y) const noexcept
{
    // The clamped position keeps all four pixels inside the image.
    const BilinearTap tx = bilinearTap(x, width), ty = bilinearTap(y, height);
    const uint8_t* upper = getLinePointer(ty.first);
    const uint8_t* lower = getLinePointer(ty.second);
    const size_t left = (size_t) tx.first * pixelBytes, right = (size_t) tx.second * pixelBytes;
    PackedColor result;
    bilinearPixel(reinterpret_cast<uint8_t*>(&result), upper + left, upper + right, lower + left, lower + right,
                  tx.weight, ty.weight);
    return result;
}

PackedColor SxImageRgbaBytes::sampleBicubic(float x, float y) const noexcept
{
    const Neighbourhood n(*this, x, y);
    const float wx[4] = { cubicKernel(n.fx + 1.0f), cubicKernel(n.fx), cubicKernel(1.0f - n.fx), cubicKernel(2.0f - n.fx) };
    const float wy[4] = { cubicKernel(n.fy + 1.0f), cubicKernel(n.fy), cubicKernel(1.0f - n.fy), cubicKernel(2.0f - n.fy) };

    float channel[4] = {};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
        {
            float rowSum = 0.0f;
            for (int column = 0; column < 4; ++column)
                rowSum += wx[column] * (float) n.pixel[row][column][c];
            channel[c] += wy[row] * rowSum;
        }
    return packChannels(channel);
}

PackedColor SxImageRgbaBytes::sampleSmoothCurve(float x, float y) const noexcept
{
    const Neighbourhood n(*this, x, y);
    float channel[4] = {};

    for (int c = 0; c < 4; ++c)
    {
        float rows[4];
        for (int row = 0; row < 4; ++row)
            rows[row] = interpolateSmoothCurve(n.fx, n.pixel[row][0][c], n.pixel[row][1][c], n.pixel[row][2][c],
                                               n.pixel[row][3][c]);
        channel[c] = interpolateSmoothCurve(n.fy, rows[0], rows[1], rows[2], rows[3]);
    }
    return packChannels(channel);
}

//==============================================================================
namespace
{
    // The mapping of destination pixels to source positions: pixel corners, no half-pixel offset.
    struct DrawMapping
    {
        float scaleX, scaleY;
        float srcLeft, srcTop, dstLeft, dstTop;

        float sourceX(float i) const noexcept { return (i - dstLeft) * scaleX + srcLeft; }
        float sourceY(float j) const noexcept { return (j - dstTop) * scaleY + srcTop; }
    };
}

void SxImageRgbaBytes::drawImage(const SxImageRgbaBytes& src, const SxRectF& srcRect, const SxRectF& dstRect,
                                 int quality) noexcept
{
    const int srcDx = truncToInt(srcRect.right - srcRect.left), srcDy = truncToInt(srcRect.bottom - srcRect.top);
    if (srcDx == truncToInt(dstRect.right - dstRect.left) && srcDy == truncToInt(dstRect.bottom - dstRect.top))
    {
        copyRegion(src, { srcRect.left, srcRect.top, srcRect.left + (float) srcDx, srcRect.top + (float) srcDy },
                   PathPoint(dstRect.left, dstRect.top));
        return;
    }

    if (quality == ResampleQuality::automatic)
        quality = dstRect.right - dstRect.left > srcRect.right - srcRect.left ? ResampleQuality::bilinear
                                                                               : ResampleQuality::areaAverage;

    switch (quality)
    {
        case ResampleQuality::nearest: drawNearest(src, srcRect, dstRect); break;
        case ResampleQuality::bilinear:
        case ResampleQuality::bicubic:
        case ResampleQuality::bilinearAlt: drawBilinear(src, srcRect, dstRect); break;
        case ResampleQuality::areaAverage: drawAreaAverage(src, srcRect, dstRect); break;
        default: break; // unknown qualities draw nothing
    }
}

namespace
{
    // Null when the destination's inclusive extent truncates to nothing: no pixel maps.
    bool makeMapping(const SxRectF& srcRect, const SxRectF& dstRect, DrawMapping& mapping) noexcept
    {
        const int dstWidth = truncToInt(dstRect.right - dstRect.left + 1.0f);
        const int dstHeight = truncToInt(dstRect.bottom - dstRect.top + 1.0f);
        if (dstWidth <= 0 || dstHeight <= 0)
            return false;

        mapping.scaleX = (float) truncToInt(srcRect.right - srcRect.left + 1.0f) / (float) dstWidth;
        mapping.scaleY = (float) truncToInt(srcRect.bottom - srcRect.top + 1.0f) / (float) dstHeight;
        mapping.srcLeft = srcRect.left;
        mapping.srcTop = srcRect.top;
        mapping.dstLeft = dstRect.left;
        mapping.dstTop = dstRect.top;
        return true;
    }

    // Calls pixelAt(i, j) for each destination pixel of the drawing, clipped to the image. A
    // pixel reads only the source, so the rows run in bands.
    template <typename PixelAt>
    void forEachDrawnPixel(SxImageRgbaBytes& dst, const SxRectF& dstRect, PixelAt pixelAt) noexcept
    {
        if (dst.data == nullptr)
            return;

        const auto span = truncatedSpanInImage(dstRect, dst.width, dst.height);
        if (span.isEmpty())
            return;
        sx::forEachRowBandOf(span.bottom - span.top + 1, span.getWidth(), [&](int firstRow, int endRow) {
            for (int j = span.top + firstRow; j < span.top + endRow; ++j)
            {
                uint8_t* out = dst.getLinePointer(j) + (size_t) span.left * pixelBytes;
                for (int i = span.left; i <= span.right; ++i, out += pixelBytes)
                {
                    const PackedColor colour = pixelAt(i, j);
                    std::memcpy(out, &colour, pixelBytes);
                }
            }
        });
    }
}

void SxImageRgbaBytes::drawNearest(const SxImageRgbaBytes& src, const SxRectF& srcRect, const SxRectF& dstRect) noexcept
{
    DrawMapping m {};
    if (!makeMapping(srcRect, dstRect, m))
        return;

    forEachDrawnPixel(*this, dstRect, [&](int i, int j) {
        return src.getPixel(truncToInt(m.sourceX((float) i)), truncToInt(m.sourceY((float) j)));
    });
}

void SxImageRgbaBytes::drawBilinear(const SxImageRgbaBytes& src, const SxRectF& srcRect, const SxRectF& dstRect) noexcept
{
    DrawMapping m {};
    if (!makeMapping(srcRect, dstRect, m))
        return;

    if (src.data == nullptr || src.width <= 0 || src.height <= 0)
    {
        forEachDrawnPixel(*this, dstRect, [](int, int) { return (PackedColor) 0; });
        return;
    }

    // Every row samples the same columns: their taps are found once.
    const PixelSpan span = truncatedSpanInImage(dstRect, width, height);
    if (data == nullptr || span.isEmpty())
        return;
    std::vector<BilinearTap> columns((size_t) span.getWidth());
    for (int i = span.left; i <= span.right; ++i)
        columns[(size_t) (i - span.left)] = bilinearTap(m.sourceX((float) i), src.width);

    sx::forEachRowBandOf(span.bottom - span.top + 1, span.getWidth(), [&](int firstRow, int endRow) {
        SxRowPairCache<float> mixed(columns.size() * pixelBytes);
        const auto mixRow = [&](float* out, int y) { mixAcross(out, src.getLinePointer(y), columns); };
        for (int j = span.top + firstRow; j < span.top + endRow; ++j)
        {
            const BilinearTap ty = bilinearTap(m.sourceY((float) j), src.height);
            const float* upper = mixed.row(ty.first, mixRow);
            const float* lower = mixed.row(ty.second, mixRow);
            mixDown(getLinePointer(j) + (size_t) span.left * pixelBytes, upper, lower, columns.size(), ty.weight);
        }
    });
}

namespace
{
    // The source positions of destination index i's interval, at least one pixel long.
    AreaSpan areaSpanOf(float low, float high, int size) noexcept
    {
        return AreaSpan(low, low >= high ? low + 1.0f : high, size);
    }

    // One colour of the average: a float sum of whole bytes is exact while it stays below 2^24,
    // so up to this many pixels an integer sum is that float sum.
    constexpr int64_t exactAreaPixels = ((int64_t) 1 << 24) / 255;

    PackedColor averageColour(const float* sum, int64_t count) noexcept
    {
        const float reciprocal = 1.0f / (float) count;
        PackedColor result = 0;
        for (int c = 0; c < 4; ++c)
            result |= (PackedColor) (uint8_t) (sum[c] * reciprocal) << (8 * c);
        return result;
    }

    // The average of one destination pixel summed in floats pixel by pixel: for areas too large
    // for the exact integer sums. Positions left of or above the source count as zero pixels.
    PackedColor areaAverageOf(const SxImageRgbaBytes& src, const AreaSpan& rows, const AreaSpan& columns) noexcept
    {
        const int64_t count = rows.count * columns.count;
        if (count == 0)
            return 0;
        float sum[4] = {};
        for (int k = rows.first; k <= rows.last; ++k)
        {
            const uint8_t* in = src.getLinePointer(k) + (size_t) columns.first * pixelBytes;
            for (int l = columns.first; l <= columns.last; ++l, in += pixelBytes)
                for (int c = 0; c < 4; ++c)
                    sum[c] += (float) in[c];
        }
        return averageColour(sum, count);
    }

    // Sums each column's bytes over the rows, then each pixel's columns: every source pixel is
    // read once a row, not once for each destination pixel it lies under.
    class AreaColumnSums
    {
    public:
        AreaColumnSums(int firstColumn, int lastColumn)
            : first(firstColumn), sums((size_t) std::max(lastColumn - firstColumn + 1, 0) * pixelBytes)
        {
        }

        void sumRows(const SxImageRgbaBytes& src, const AreaSpan& rows) noexcept
        {
            std::fill(sums.begin(), sums.end(), 0u);
            for (int k = rows.first; k <= rows.last; ++k)
            {
                const uint8_t* in = src.getLinePointer(k) + (size_t) first * pixelBytes;
                for (size_t b = 0; b < sums.size(); ++b)
                    sums[b] += in[b];
            }
        }

        PackedColor average(const AreaSpan& columns, int64_t rowCount) const noexcept
        {
            const int64_t count = rowCount * columns.count;
            if (count == 0)
                return 0;
            uint32_t total[4] = {};
            for (int l = columns.first; l <= columns.last; ++l)
                for (int c = 0; c < 4; ++c)
                    total[c] += sums[(size_t) (l - first) * pixelBytes + (size_t) c];
            const float sum[4] = { (float) total[0], (float) total[1], (float) total[2], (float) total[3] };
            return averageColour(sum, count);
        }

    private:
        int first;
        std::vector<uint32_t> sums;
    };
}

void SxImageRgbaBytes::drawAreaAverage(const SxImageRgbaBytes& src, const SxRectF& srcRect, const SxRectF& dstRect) noexcept
{
    DrawMapping m {};
    if (!makeMapping(srcRect, dstRect, m))
        return;
    const PixelSpan span = truncatedSpanInImage(dstRect, width, height);
    if (data == nullptr || span.isEmpty())
        return;
    if (src.data == nullptr)
    {
        forEachDrawnPixel(*this, dstRect, [](int, int) { return (PackedColor) 0; });
        return;
    }

    // Every row averages over the same columns: their spans are found once.
    std::vector<AreaSpan> columns;
    columns.reserve((size_t) span.getWidth());
    int firstColumn = src.width, lastColumn = -1;
    int64_t widest = 0;
    for (int i = span.left; i <= span.right; ++i)
    {
        const AreaSpan& c = columns.emplace_back(areaSpanOf(m.sourceX((float) i), m.sourceX((float) (i + 1)), src.width));
        widest = std::max(widest, c.count);
        if (c.first <= c.last)
        {
            firstColumn = std::min(firstColumn, c.first);
            lastColumn = std::max(lastColumn, c.last);
        }
    }

    sx::forEachRowBandOf(span.bottom - span.top + 1, span.getWidth(), [&](int firstRow, int endRow) {
        AreaColumnSums sums(firstColumn, lastColumn);
        for (int j = span.top + firstRow; j < span.top + endRow; ++j)
        {
            const AreaSpan rows = areaSpanOf(m.sourceY((float) j), m.sourceY((float) (j + 1)), src.height);
            uint8_t* out = getLinePointer(j) + (size_t) span.left * pixelBytes;
            const bool exact = rows.count * widest <= exactAreaPixels;
            if (exact)
                sums.sumRows(src, rows);
            for (const AreaSpan& c : columns)
            {
                const PackedColor colour = exact ? sums.average(c, rows.count) : areaAverageOf(src, rows, c);
                std::memcpy(out, &colour, pixelBytes);
                out += pixelBytes;
            }
        }
    });
}

//==============================================================================
void SxImageRgbaBytes::resize(int newWidth, int newHeight, int quality)
{
    newWidth = std::max(newWidth, 0);
    newHeight = std::max(newHeight, 0);

    SxImageRgbaBytes resized(nullptr, 0, 0, UnnamedView {});
    resized.allocateZeroed(newWidth, newHeight);

    if (quality == ResampleQuality::automatic)
        quality = newWidth < width ? ResampleQuality::areaAverage : ResampleQuality::bilinear;

    if (quality != ResampleQuality::resizeOnly)
        resized.drawImage(*this, SxRectF::ofImage(width, height), SxRectF::ofImage(newWidth, newHeight), quality);

    adoptBuffer(resized.data, newWidth, newHeight);
    resized.ownsData = false;
}

void SxImageRgbaBytes::resizeToFill(const SxRectF& target, int quality)
{
    const int newWidth = std::max(truncToInt(target.right - target.left + 1.0f), 0);
    const int newHeight = std::max(truncToInt(target.bottom - target.top + 1.0f), 0);

    SxRectF cover = SxRectF::ofImage(width, height);
    if (width > 0 && height > 0)
    {
        // The covering size at the picture's aspect ratio, centred on the target.
        const double aspect = (double) width / (double) height;
        double coverWidth = newWidth, coverHeight = newWidth / aspect;
        if (newHeight > coverHeight)
        {
            coverHeight = newHeight;
            coverWidth = newHeight * aspect;
        }

        cover.left = (float) (target.left - (coverWidth - newWidth) / 2.0);
        cover.top = (float) (target.top - (coverHeight - newHeight) / 2.0);
        cover.right = (float) (cover.left + coverWidth - 1.0);
        cover.bottom = (float) (cover.top + coverHeight - 1.0);
    }

    SxImageRgbaBytes filled(nullptr, 0, 0, UnnamedView {});
    filled.allocateZeroed(newWidth, newHeight);
    filled.drawImage(*this, SxRectF::ofImage(width, height), cover, quality);

    adoptBuffer(filled.data, newWidth, newHeight);
    filled.ownsData = false;
}
