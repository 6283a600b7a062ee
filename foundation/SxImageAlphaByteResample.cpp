// Scaling, sampling and copying of alpha images, and colour pictures drawn into them as grey or
// as their alpha.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>
#include "SxCubicKernel.h"
#include "SxImageAlphaByte.h"
#include "SxImageCopyRange.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxJuce.h"
#include "SxReliefTextureDensity.h"
#include "SxRowBands.h"
#include "SxRowPairCache.h"

namespace
{
    void truncateInPlace(SxRectF& r) noexcept
    {
        r.left = std::trunc(r.left);
        r.top = std::trunc(r.top);
        r.right = std::trunc(r.right);
        r.bottom = std::trunc(r.bottom);
    }

    // One axis of the 8-bit fixed-point bilinear sampler: the two neighbours and the weight
    // (0 … 256) of the second.
    struct BilinearTap
    {
        int first, second, weight;
    };

    BilinearTap bilinearTap(float v, int size) noexcept
    {
        const int first = std::clamp(truncToInt(v), 0, size - 1);
        const int second = first < size - 1 ? first + 1 : first;
        return { first, second, std::clamp(truncToInt((v - (float) first) * 256.0f), 0, 256) };
    }

    // One step of the 8-bit bilinear sampler: from a to b by the weight (0 … 256), rounded
    // with + 127.
    inline int mixStep(int a, int b, int weight) noexcept { return (a * (256 - weight) + b * weight + 127) >> 8; }

    inline int mixAcrossAt(const uint8_t* row, const BilinearTap& x) noexcept
    {
        return mixStep(row[x.first], row[x.second], x.weight);
    }

    // Across both rows, then down.
    inline uint8_t blendBilinear(const uint8_t* row0, const uint8_t* row1, const BilinearTap& x, int fy) noexcept
    {
        return (uint8_t) mixStep(mixAcrossAt(row0, x), mixAcrossAt(row1, x), fy);
    }

    // A source row mixed across to the destination's columns as blendBilinear mixes it.
    void mixAcross(uint16_t* out, const uint8_t* in, const std::vector<BilinearTap>& columns) noexcept
    {
        for (const BilinearTap& x : columns)
            *out++ = (uint16_t) mixAcrossAt(in, x);
    }

    // End-point mapping along one axis: the first destination pixel lands on the first source
    // pixel and the last on the last.
    struct EndPointMap
    {
        float dstStart, srcStart, srcSpan, dstSpan;

        float operator()(int i) const noexcept { return ((float) i - dstStart) * srcSpan / dstSpan + srcStart; }
    };

    EndPointMap mapAxis(float srcLow, float srcHigh, float dstLow, float dstHigh) noexcept
    {
        return { dstLow, srcLow, srcHigh - srcLow, std::max(dstHigh - dstLow, 1.0f) };
    }

    // The positions k with int(low) <= k < min(size, high) that one area-average pixel visits.
    struct AreaRange
    {
        int first, end;

        int64_t count() const noexcept { return std::max<int64_t>((int64_t) end - first, 0); }
    };

    AreaRange areaRange(float low, float high, int size) noexcept
    {
        const int first = truncToInt(low);
        const int end = truncToInt(std::ceil(std::min((float) size, high))); // k < limit ⇔ k < ceil(limit)
        return { first, std::max(first, end) };
    }

    // Area average (low, high) of one destination pixel; the far bound is the next pixel's
    // position, or one further when the pixels map no further apart.
    AreaRange areaOfPixel(const EndPointMap& map, int i, int size) noexcept
    {
        const float low = map(i);
        float high = map(i + 1);
        if (low >= high)
            high = low + 1.0f;
        return areaRange(low, high, size);
    }

    // Mean of read(column, row) over the visited positions, truncated. Positions left of or
    // above the source read as 0 but still count; none visited gives 0.
    template <typename Read>
    uint8_t averageOver(AreaRange columns, AreaRange rows, Read read)
    {
        const int64_t count = columns.count() * rows.count();
        if (count == 0)
            return 0;

        float sum = 0.0f;
        for (int k = std::max(rows.first, 0); k < rows.end; ++k)
            for (int l = std::max(columns.first, 0); l < columns.end; ++l)
                sum += (float) read(l, k);
        return (uint8_t) truncToInt(sum * (1.0f / (float) count));
    }

    // Writes sample(i, j) into every destination pixel of the span.
    template <typename Sample>
    void fillSpan(SxImageAlphaByte& dst, const PixelSpan& span, Sample sample)
    {
        forEachSpanRow(span, [&](int j) {
            uint8_t* row = dst.getLinePointer(j);
            for (int i = span.left; i <= span.right; ++i)
                row[i] = sample(i, j);
        });
    }

    void drawBilinear(SxImageAlphaByte& dst, const SxImageAlphaByte& src, const PixelSpan& span,
                      const EndPointMap& mx, const EndPointMap& my)
    {
        if (span.isEmpty())
            return;
        if (src.isEmpty())
        {
            fillSpan(dst, span, [](int, int) { return (uint8_t) 0; });
            return;
        }

        // Every row samples the same columns: find their taps once.
        std::vector<BilinearTap> columns((size_t) span.getWidth());
        for (int i = span.left; i <= span.right; ++i)
            columns[(size_t) (i - span.left)] = bilinearTap(mx(i), src.width);

        sx::forEachRowBandOf(span.bottom - span.top + 1, span.getWidth(), [&](int firstRow, int endRow) {
            SxRowPairCache<uint16_t> mixed(columns.size());
            const auto mixRow = [&](uint16_t* out, int y) { mixAcross(out, src.getLinePointer(y), columns); };
            for (int j = span.top + firstRow; j < span.top + endRow; ++j)
            {
                const BilinearTap ty = bilinearTap(my(j), src.height);
                const uint16_t* top = mixed.row(ty.first, mixRow);
                const uint16_t* bottom = mixed.row(ty.second, mixRow);
                uint8_t* out = dst.getLinePointer(j) + span.left;
                for (size_t i = 0; i < columns.size(); ++i)
                    out[i] = (uint8_t) mixStep(top[i], bottom[i], ty.weight);
            }
        });
    }

    inline uint8_t greyOf(PackedColor c) noexcept
    {
        return (uint8_t) (((int) packed::red(c) + (int) packed::green(c) + (int) packed::blue(c)) / 3);
    }

    // Wraps a tiling coordinate into 0 … size − 1 (negative offsets wrap too).
    inline int wrapIndex(float v, int size) noexcept
    {
        float m = std::fmod(v, (float) size);
        if (m < 0.0f)
            m += (float) size;
        return std::clamp(truncToInt(m), 0, size - 1);
    }

    inline float wrapPosition(float v, int size) noexcept
    {
        const float m = std::fmod(v, (float) size);
        return m < 0.0f ? m + (float) size : m;
    }
}

//==============================================================================
uint8_t SxImageAlphaByte::getInterpolatedPixel(float x, float y, int quality) const
{
    if (data == nullptr)
        return 0;
    jassert(x > -1.0f && x < (float) width && y > -1.0f && y < (float) height);

    switch (quality)
    {
        case ResampleQuality::bilinear: return sampleBilinear(x, y);
        case ResampleQuality::nearest:
        case ResampleQuality::areaAverage:
            return data[(size_t) std::clamp(truncToInt(y), 0, height - 1) * (size_t) width
                        + (size_t) std::clamp(truncToInt(x), 0, width - 1)];
        default: return sampleBicubic(x, y);
    }
}

uint8_t SxImageAlphaByte::sampleBilinear(float x, float y) const noexcept
{
    const BilinearTap ty = bilinearTap(y, height);
    return blendBilinear(getLinePointer(ty.first), getLinePointer(ty.second), bilinearTap(x, width), ty.weight);
}

uint8_t SxImageAlphaByte::sampleBicubic(float x, float y) const noexcept
{
    const int xi = truncToInt(x), yi = truncToInt(y);
    const float fx = x - (float) xi, fy = y - (float) yi;
    const float wx[4] = { cubicKernel(fx + 1.0f), cubicKernel(fx), cubicKernel(1.0f - fx), cubicKernel(2.0f - fx) };
    const float wy[4] = { cubicKernel(fy + 1.0f), cubicKernel(fy), cubicKernel(1.0f - fy), cubicKernel(2.0f - fy) };

    float sum = 0.0f;
    for (int r = 0; r < 4; ++r)
    {
        const uint8_t* row = getLinePointer(std::clamp(yi - 1 + r, 0, height - 1));
        float across = 0.0f;
        for (int c = 0; c < 4; ++c)
            across += wx[c] * (float) row[std::clamp(xi - 1 + c, 0, width - 1)];
        sum += wy[r] * across;
    }
    return (uint8_t) std::clamp(truncToInt(sum + 0.5f), 0, 255);
}

//==============================================================================
void SxImageAlphaByte::copyRegion(const SxImageAlphaByte& src, SxRectF& srcRect, const PathPoint& destPoint)
{
    truncateInPlace(srcRect);
    if (data == nullptr || src.data == nullptr)
        return;

    const CopyRange range = copyRangeFor(src.width, src.height, srcRect, destPoint.x, destPoint.y, width, height);
    if (range.isEmpty())
        return;

    const PixelSpan& d = range.destination;
    if (src.width == width && src.height == height && d.left == 0 && d.top == 0 && d.right == width - 1
        && d.bottom == height - 1 && destPoint.x == 0.0f && destPoint.y == 0.0f)
    {
        if (&src != this)
            copyPixelsFrom(src);
        return;
    }

    // Copying within one image: rows run against the shift so that no row is read after it
    // was overwritten.
    const bool upward = &src == this && range.offsetY > 0;
    for (int i = 0; i <= d.bottom - d.top; ++i)
    {
        const int row = upward ? d.bottom - i : d.top + i;
        std::memmove(getLinePointer(row) + d.left, src.getLinePointer(row - range.offsetY) + (d.left - range.offsetX),
                     (size_t) d.getWidth());
    }
}

void SxImageAlphaByte::drawImage(const SxImageAlphaByte& src, SxRectF& srcRect, SxRectF& dstRect, int quality)
{
    truncateInPlace(srcRect);
    truncateInPlace(dstRect);

    const float srcSpanX = srcRect.right - srcRect.left, srcSpanY = srcRect.bottom - srcRect.top;
    if (srcSpanX == dstRect.right - dstRect.left && srcSpanY == dstRect.bottom - dstRect.top)
    {
        copyRegion(src, srcRect, PathPoint(dstRect.left, dstRect.top));
        return;
    }

    const PixelSpan span = truncatedSpanInImage(dstRect, width, height);
    const EndPointMap mx = mapAxis(srcRect.left, srcRect.right, dstRect.left, dstRect.right);
    const EndPointMap my = mapAxis(srcRect.top, srcRect.bottom, dstRect.top, dstRect.bottom);

    if (quality == ResampleQuality::automatic)
        quality = mx.dstSpan > srcSpanX ? ResampleQuality::bilinear : ResampleQuality::areaAverage;

    switch (quality)
    {
        case ResampleQuality::nearest:
            fillSpan(*this, span, [&](int i, int j) { return src.byteAtOrZero(truncToInt(mx(i)), truncToInt(my(j))); });
            break;
        case ResampleQuality::bilinear: drawBilinear(*this, src, span, mx, my); break;
        case ResampleQuality::bicubic:
            fillSpan(*this, span, [&](int i, int j) { return src.getInterpolatedPixel(mx(i), my(j), quality); });
            break;
        case ResampleQuality::areaAverage:
            fillSpan(*this, span, [&](int i, int j) {
                return averageOver(areaOfPixel(mx, i, src.width), areaOfPixel(my, j, src.height),
                                   [&](int l, int k) { return src.getLinePointer(k)[l]; });
            });
            break;
        default: break; // draws nothing
    }
}

void SxImageAlphaByte::resize(int newWidth, int newHeight, int quality)
{
    SxImageAlphaByte scaled(newWidth, newHeight);

    if (quality == ResampleQuality::automatic && scaled.width != width)
        quality = scaled.width < width ? ResampleQuality::areaAverage : ResampleQuality::bilinear;

    if (quality != ResampleQuality::resizeOnly)
    {
        // The exclusive extents turn the end-point mapping into the ratio of the sizes.
        SxRectF from { 0.0f, 0.0f, (float) width, (float) height };
        SxRectF to { 0.0f, 0.0f, (float) scaled.width, (float) scaled.height };
        scaled.drawImage(*this, from, to, quality);
    }

    const int w = scaled.width, h = scaled.height;
    takeBuffer(std::exchange(scaled.data, nullptr), w, h);
}

//==============================================================================
namespace
{
    inline uint8_t alphaOf(PackedColor c) noexcept { return packed::alpha(c); }

    // Equal extents: an unscaled copy of one byte of each pixel; destination pixels outside the
    // mask are skipped.
    template <typename Read>
    void copyAsByte(SxImageAlphaByte& dst, const SxImageRgbaBytes& src, const SxRectF& srcRect, const SxRectF& dstRect,
                    Read read)
    {
        const int64_t ox = (int64_t) truncToInt(dstRect.left) - truncToInt(srcRect.left);
        const int64_t oy = (int64_t) truncToInt(dstRect.top) - truncToInt(srcRect.top);
        const int64_t firstX = std::max<int64_t>(truncToInt(srcRect.left), -ox);
        const int64_t firstY = std::max<int64_t>(truncToInt(srcRect.top), -oy);
        const int64_t lastX = std::min<int64_t>(truncToInt(std::floor(srcRect.right)), dst.width - 1 - ox);
        const int64_t lastY = std::min<int64_t>(truncToInt(std::floor(srcRect.bottom)), dst.height - 1 - oy);

        for (int64_t y = firstY; y <= lastY; ++y)
        {
            uint8_t* row = dst.getLinePointer((int) (y + oy));
            for (int64_t x = firstX; x <= lastX; ++x)
                row[x + ox] = read(src.getPixel((int) x, (int) y));
        }
    }

    // A rectangle of a colour image drawn scaled into a rectangle of a mask, one byte of each
    // pixel as read from it. The area average's span is at least one pixel (the end-point map),
    // so a destination side of one pixel divides by one, not zero.
    template <typename Read>
    void drawImageAsByte(SxImageAlphaByte& dst, const SxImageRgbaBytes& src, const SxRectF& srcRect,
                         const SxRectF& dstRect, int quality, Read read)
    {
        const float srcSpanX = srcRect.right - srcRect.left, srcSpanY = srcRect.bottom - srcRect.top;
        const float dstSpanX = dstRect.right - dstRect.left, dstSpanY = dstRect.bottom - dstRect.top;

        if (truncToInt(srcSpanX) == truncToInt(dstSpanX) && truncToInt(srcSpanY) == truncToInt(dstSpanY))
        {
            copyAsByte(dst, src, srcRect, dstRect, read);
            return;
        }

        const PixelSpan span = truncatedSpanInImage(dstRect, dst.width, dst.height);
        const EndPointMap mx = mapAxis(srcRect.left, srcRect.right, dstRect.left, dstRect.right);
        const EndPointMap my = mapAxis(srcRect.top, srcRect.bottom, dstRect.top, dstRect.bottom);

        if (quality == ResampleQuality::automatic)
            quality = dstSpanX > srcSpanX ? ResampleQuality::bilinear : ResampleQuality::areaAverage;

        switch (quality)
        {
            case ResampleQuality::nearest:
                fillSpan(dst, span, [&](int i, int j) { return read(src.getPixel(truncToInt(mx(i)), truncToInt(my(j)))); });
                break;
            case ResampleQuality::bilinear:
            case ResampleQuality::bicubic:
                fillSpan(dst, span, [&](int i, int j) { return read(src.getInterpolatedPixel(mx(i), my(j), quality)); });
                break;
            case ResampleQuality::areaAverage:
                fillSpan(dst, span, [&](int i, int j) {
                    return averageOver(areaOfPixel(mx, i, src.width), areaOfPixel(my, j, src.height),
                                       [&](int l, int k) { return read(src.getPixel(l, k)); });
                });
                break;
            default: break; // draws nothing
        }
    }
}

void drawImageAsGrey(SxImageAlphaByte& dst, const SxImageRgbaBytes& src, const SxRectF& srcRect, const SxRectF& dstRect, int quality)
{
    drawImageAsByte(dst, src, srcRect, dstRect, quality, greyOf);
}

void drawImageAsAlpha(SxImageAlphaByte& dst, const SxImageRgbaBytes& src, const SxRectF& srcRect, const SxRectF& dstRect, int quality)
{
    drawImageAsByte(dst, src, srcRect, dstRect, quality, alphaOf);
}

void tileTextureIntoAlphaImage(SxImageAlphaByte& dst, const SxImageAlphaByte& texture, float scale, const SxRectF& offset)
{
    jassert(scale > 0.0f && !texture.isEmpty());
    if (!(scale > 0.0f) || texture.isEmpty() || dst.isEmpty())
        return;

    const PixelSpan whole { 0, 0, dst.width - 1, dst.height - 1 };

    if (scale < 0.5f)
    {
        // Reduce the texture once, then repeat it by lookup. A texture reduced below one
        // pixel keeps one.
        SxImageAlphaByte reduced(std::max(1, truncToInt((float) texture.width * scale)),
                                 std::max(1, truncToInt((float) texture.height * scale)));
        SxRectF from = SxRectF::ofImage(texture.width, texture.height);
        SxRectF to = SxRectF::ofImage(reduced.width, reduced.height);
        reduced.drawImage(texture, from, to, ResampleQuality::bilinear);

        fillSpan(dst, whole, [&](int i, int j) {
            return reduced.getLinePointer(wrapIndex((float) j + offset.top, reduced.height))
                [wrapIndex((float) i + offset.left, reduced.width)];
        });
        return;
    }

    // A column's texture position is the same on every row: wrapped once per column.
    std::vector<float> columns((size_t) dst.width);
    for (int i = 0; i < dst.width; ++i)
        columns[(size_t) i] = wrapPosition(((float) i + offset.left) / scale, texture.width);
    fillSpan(dst, whole, [&](int i, int j) {
        return texture.getInterpolatedPixel(columns[(size_t) i], wrapPosition(((float) j + offset.top) / scale, texture.height),
                                            ResampleQuality::bilinear);
    });
}

namespace
{
    // The texels one pixel of a reduced axis covers, each weighted by how much of it lies under
    // the pixel: pixel i covers [i · r, (i + 1) · r) of the texels, r = source / reduced.
    struct Coverage
    {
        std::vector<int> first;     // per pixel, its first texel
        std::vector<int> offsets;   // per pixel, where its weights start (one more at the end)
        std::vector<float> weights; // sum to 1 for every pixel
    };

    Coverage coverageOf(int source, int reduced)
    {
        Coverage c;
        const double ratio = (double) source / reduced;
        c.offsets.push_back(0);
        for (int i = 0; i < reduced; ++i)
        {
            const double low = i * ratio, high = std::min((i + 1) * ratio, (double) source);
            const int first = (int) std::floor(low);
            c.first.push_back(first);
            for (int k = first; k < source && (double) k < high; ++k)
                c.weights.push_back((float) ((std::min(high, k + 1.0) - std::max(low, (double) k)) / ratio));
            c.offsets.push_back((int) c.weights.size());
        }
        return c;
    }

    // The texture reduced to width × height, each pixel the mean of the texels under it by how
    // much of each it covers. The toolkit's area average counts a partly covered texel whole,
    // so at a ratio between whole numbers its pixels alternately share a texel with their
    // neighbour and do not: a relief lit from the side shows that as lines at a fixed period.
    void reduceByCoverage(const SxImageAlphaByte& texture, SxImageAlphaByte& reduced)
    {
        const Coverage across = coverageOf(texture.width, reduced.width), down = coverageOf(texture.height, reduced.height);
        std::vector<float> rows((size_t) texture.height * (size_t) reduced.width);
        sx::forEachRowBandOf(texture.height, texture.width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
            {
                const uint8_t* in = texture.getLinePointer(y);
                float* out = rows.data() + (size_t) y * (size_t) reduced.width;
                for (int i = 0; i < reduced.width; ++i)
                {
                    float sum = 0.0f;
                    for (int w = across.offsets[(size_t) i], k = across.first[(size_t) i]; w < across.offsets[(size_t) i + 1]; ++w, ++k)
                        sum += across.weights[(size_t) w] * (float) in[k];
                    out[i] = sum;
                }
            }
        });
        sx::forEachRowBandOf(reduced.height, reduced.width, [&](int firstRow, int endRow) {
            std::vector<float> sum((size_t) reduced.width);
            for (int j = firstRow; j < endRow; ++j)
            {
                std::fill(sum.begin(), sum.end(), 0.0f);
                for (int w = down.offsets[(size_t) j], k = down.first[(size_t) j]; w < down.offsets[(size_t) j + 1]; ++w, ++k)
                {
                    const float weight = down.weights[(size_t) w];
                    const float* in = rows.data() + (size_t) k * (size_t) reduced.width;
                    for (int i = 0; i < reduced.width; ++i)
                        sum[(size_t) i] += weight * in[i];
                }
                uint8_t* out = reduced.getLinePointer(j);
                for (int i = 0; i < reduced.width; ++i)
                    out[i] = (uint8_t) std::clamp((int) (sum[(size_t) i] + 0.5f), 0, 255);
            }
        });
    }
}

void tileReliefTextureIntoAlphaImage(SxImageAlphaByte& dst, const SxImageAlphaByte& texture, float scale)
{
    if (! (scale > 0.0f) || texture.isEmpty() || dst.isEmpty())
        return;
    const float drawn = std::min(scale / reliefTextureDensity, 1.0f);
    // A whole number of texels a tile, so the repeat stays seamless.
    const int width = std::max(1, (int) std::lround((float) texture.width * drawn));
    const int height = std::max(1, (int) std::lround((float) texture.height * drawn));
    SxHeldImage<SxImageAlphaByte> reduced;
    const SxImageAlphaByte* tile = &texture;
    if (width != texture.width || height != texture.height)
    {
        reduced.reset(new SxImageAlphaByte(width, height));
        reduceByCoverage(texture, *reduced);
        tile = reduced.get();
    }
    forEachSpanRow({ 0, 0, dst.width - 1, dst.height - 1 }, [&](int j) {
        const uint8_t* source = tile->getLinePointer(j % tile->height);
        uint8_t* row = dst.getLinePointer(j);
        for (int i = 0, x = 0; i < dst.width; ++i, x = x + 1 == tile->width ? 0 : x + 1)
            row[i] = source[x];
    });
}
