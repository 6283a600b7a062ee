/*
 * Blends straight-alpha pixels of four bytes, alpha first, with other images, single colours and
 * byte masks, changing the destination in place. An operation cuts its region down to an inclusive
 * pixel span that fits the images taking part, then walks that span row by row, usually in bands,
 * with a small per-pixel rule. Because bands may run side by side, a rule touches only its own
 * pixel and shares nothing but read-only values. Two row operations have an eight-pixel AVX2 path,
 * whose results must match the scalar rule that finishes the same row.
 */
#include <algorithm>
#include <cstring>
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "SxWideLanes.h"
#if defined(__x86_64__) && defined(__GNUC__)
// This only decides whether the AVX2 code is compiled in; sx::wideLanesTaken() still decides at
// run time whether it is used. With 0 the scalar loops start at column 0 and do whole rows.
#define CORVELLA_WIDE_OVER 1
#include <immintrin.h>
#else
#define CORVELLA_WIDE_OVER 0
#endif

// Straight-alpha compositing of images and colours, through masks, and mixing.

namespace
{
    // Byte 0 of a pixel is its alpha and bytes 1 to 3 its colour, and the rules below index them
    // that way. As a size_t it also keeps the byte offsets out of int arithmetic.
    constexpr size_t pixelBytes = 4;

    // Spans are inclusive, so an image of 100 by 50 caps them at column 99 and row 49. Only right
    // and bottom move: left and top must already be non-negative.
    PixelSpan limitedTo(PixelSpan span, int width, int height) noexcept
    {
        span.right = std::min(span.right, width - 1);
        span.bottom = std::min(span.bottom, height - 1);
        return span;
    }

    // The pixels of a region that the operation does not clip by contract: the caller
    // guarantees it lies inside every image involved; what does not is skipped.
    PixelSpan unclippedSpan(const SxRectF* region, const SxImageRgbaBytes& image, int otherWidth, int otherHeight) noexcept
    {
        // The assertions act in debug builds only; elsewhere the limiting in the last line is what
        // keeps a mismatched second size from being overrun.
        jassert(region == nullptr || regionLiesInside(*region, image.width, image.height));
        jassert(image.width == otherWidth && image.height == otherHeight);
        // Only `image` is tested for data here; the second image takes part through its size
        // alone.
        if (image.data == nullptr)
            return {};
        return limitedTo(unclippedRegionSpan(region, image.width, image.height), otherWidth, otherHeight);
    }

    // Calls rowOp(y) for each row of a span, in bands.
    template <typename RowOp>
    void forEachSpanRowOf(const PixelSpan& span, RowOp rowOp) noexcept
    {
        if (span.isEmpty())
            return;
        // Bands count rows from 0 and exclude their end, while the span is inclusive and starts at
        // top: rows 10 to 19 make 10 rows, and a band (0, 5) covers 10 to 14. rowOp must write
        // nowhere but in its own row.
        sx::forEachRowBandOf(span.bottom - span.top + 1, span.getWidth(), [&](int firstRow, int endRow) {
            for (int y = span.top + firstRow; y < span.top + endRow; ++y)
                rowOp(y);
        });
    }

    // Calls op(dstPixel, srcPixel, maskValue) over a span of images (and mask) of one size.
    // Every pixel reads only its own position, so the rows run in bands.
    template <typename Op>
    void forEachPixel(const PixelSpan& span, SxImageRgbaBytes& dst, const SxImageRgbaBytes* src,
                      const SxImageAlphaByte* mask, Op op) noexcept
    {
        // The three pointers start at the same column, but the mask has one byte a pixel where the
        // images have four. An absent source stays a null pointer and is never advanced, so an op
        // used without one must not read it.
        forEachSpanRowOf(span, [&](int y) {
            uint8_t* d = dst.getLinePointer(y) + (size_t) span.left * pixelBytes;
            const uint8_t* s = src != nullptr ? src->getLinePointer(y) + (size_t) span.left * pixelBytes : nullptr;
            const uint8_t* m = mask != nullptr ? mask->getLinePointer(y) + span.left : nullptr;

            for (int x = span.left; x <= span.right; ++x, d += pixelBytes)
            {
                // Without a mask the op sees 255, the level that lets everything through.
                op(d, s, m != nullptr ? *m : 255);
                if (s != nullptr) s += pixelBytes;
                if (m != nullptr) ++m;
            }
        });
    }

#if CORVELLA_WIDE_OVER
#pragma GCC push_options
#pragma GCC target("avx2")
    // blendPixelOverAtAlpha for eight pixels in 32-bit lanes, at the source alphas sa (0 … 255,
    // the source's own alpha bytes unread): the same integer steps for the new alpha, its
    // reciprocal divided in double precision and rounded to float, and each channel's sum times
    // it truncated, so the same bytes. Over opaque pixels the new alpha is 255 and the
    // reciprocal that of 255.
    [[gnu::always_inline]] inline __m256i blendEightOver(__m256i src, __m256i sa, __m256i dst) noexcept
    {
        // In a little-endian 32-bit lane the alpha byte is the low one, so this constant isolates
        // alpha and the colour bytes sit at shifts 8, 16 and 24.
        const __m256i byte = _mm256_set1_epi32(0xff);
        const __m256i clear = _mm256_cmpeq_epi32(sa, _mm256_setzero_si256());
        const __m256i full = _mm256_cmpeq_epi32(sa, byte);
        // The answer for lanes at full alpha: the source colour with its alpha byte forced to 255,
        // since sa may come from a mask and differ from the byte in src.
        __m256i result = _mm256_or_si256(_mm256_andnot_si256(byte, src), byte);
        // All 32 mask bits set means all eight lanes are full, and the arithmetic can be skipped.
        if (_mm256_movemask_epi8(full) != -1)
        {
            // Every factor is under 256 and every sum under 65536: 16-bit products suffice.
            const __m256i da = _mm256_and_si256(dst, byte);
            // Adding 128 and folding t >> 8 back in gives (255 − sa) · da / 255 rounded, without
            // dividing. For sa 128 and da 200: 25400 + 128 = 25528, plus 99 is 25627, and >> 8
            // gives k = 100, so the new alpha is 228.
            const __m256i t = _mm256_add_epi32(_mm256_mullo_epi16(_mm256_sub_epi32(byte, sa), da), _mm256_set1_epi32(128));
            const __m256i k = _mm256_srli_epi32(_mm256_add_epi32(t, _mm256_srli_epi32(t, 8)), 8);
            const __m256i total = _mm256_add_epi32(sa, k);
            __m256 reciprocal = _mm256_set1_ps((float) (1.0 / 255.0));
            // When all eight destination pixels are opaque, k is 255 − sa and the total is 255 in
            // each lane, so the constant reciprocal already holds and both divisions are saved.
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(da, byte)) != -1)
            {
                // Lanes the source leaves alone may divide by 0: their result is not kept.
                const __m256d one = _mm256_set1_pd(1.0);
                // A 256-bit register holds only four doubles, so the eight totals are divided in
                // two halves and joined again as floats.
                const __m128 low = _mm256_cvtpd_ps(_mm256_div_pd(one, _mm256_cvtepi32_pd(_mm256_castsi256_si128(total))));
                const __m128 high =
                    _mm256_cvtpd_ps(_mm256_div_pd(one, _mm256_cvtepi32_pd(_mm256_extracti128_si256(total, 1))));
                reciprocal = _mm256_set_m128(high, low);
            }
            // The new alpha already sits in the low byte; the loop adds the three colour bytes
            // above it.
            __m256i mixed = total;
            for (int shift = 8; shift < 32; shift += 8)
            {
                const __m256i sc = _mm256_and_si256(_mm256_srli_epi32(src, shift), byte);
                const __m256i dc = _mm256_and_si256(_mm256_srli_epi32(dst, shift), byte);
                // The sum is at most 255 times the new alpha, so it stays within 65025. With sa
                // 128, k 100, a source byte of 100 and a destination byte of 50 it is 12800 + 5000
                // = 17800, and 17800 / 228 truncates to 78.
                const __m256i sum = _mm256_add_epi32(_mm256_mullo_epi16(sc, sa), _mm256_mullo_epi16(dc, k));
                const __m256i v = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(sum), reciprocal));
                // Masking to one byte keeps the out-of-range result of a lane that divided by 0
                // from spilling into neighbouring channels.
                mixed = _mm256_or_si256(mixed, _mm256_slli_epi32(_mm256_and_si256(v, byte), shift));
            }
            result = _mm256_blendv_epi8(mixed, result, full);
        }
        // Clear lanes get their old bytes back last, colour included, which also discards whatever
        // a division by 0 left there.
        return _mm256_blendv_epi8(result, dst, clear);
    }

    // blendPixelOver along a row, eight pixels at a time; returns how many it blended.
    int blendRowOverWide(uint8_t* d, const uint8_t* s, int count) noexcept
    {
        const __m256i byte = _mm256_set1_epi32(0xff);
        int x = 0;
        // A load takes 32 bytes, so the loop stops while fewer than eight pixels remain. A row of
        // 21 returns 16, and the caller blends columns 16 to 20 itself.
        for (; x + 8 <= count; x += 8, d += 32, s += 32)
        {
            const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
            const __m256i sa = _mm256_and_si256(src, byte);
            // Eight clear source pixels change nothing, so the destination is neither read nor
            // written.
            if (_mm256_testz_si256(sa, sa))
                continue;
            const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), blendEightOver(src, sa, dst));
        }
        return x;
    }

    // The colour over a row through the inverse of its mask, as colourAlphaThroughMask weighs
    // it (the float product truncated), eight pixels at a time; returns how many it blended.
    int blendColourRowThroughInverseWide(uint8_t* d, const uint8_t* mask, PackedColor colour, int count) noexcept
    {
        const __m256i byte = _mm256_set1_epi32(0xff);
        const __m256i src = _mm256_set1_epi32((int) colour);
        // The division comes before the multiplication, as in colourAlphaThroughMask. Another
        // order could round differently, and the truncated alpha would then differ between the
        // wide part of a row and its tail.
        const __m256 perLevel = _mm256_set1_ps((float) (colour & 0xff) / 255.0f);
        int x = 0;
        for (; x + 8 <= count; x += 8, d += 32, mask += 8)
        {
            // Exactly eight mask bytes are read and widened to one 32-bit lane each, in step with
            // the eight pixels.
            const __m256i m = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask)));
            const __m256i sa = _mm256_cvttps_epi32(_mm256_mul_ps(perLevel, _mm256_cvtepi32_ps(_mm256_sub_epi32(byte, m))));
            if (_mm256_testz_si256(sa, sa))
                continue;
            const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), blendEightOver(src, sa, dst));
        }
        return x;
    }
#pragma GCC pop_options
#endif

    PixelSpan maskedSpan(const SxRectF* region, const SxImageRgbaBytes& dst, const SxImageAlphaByte& mask) noexcept
    {
        // A mask without data gives an empty span, so the operation does nothing. That holds for
        // inverse masks too: a missing mask does not count as an empty one that lets the colour
        // through.
        return mask.data != nullptr ? unclippedSpan(region, dst, mask.width, mask.height) : PixelSpan {};
    }

    // Over an opaque pixel the masked rule below divides by exactly 255: each channel's sum
    // s · e + d · (255 − e), at most 255 · 255, has one answer, kept here from that same expression.
    struct OpaqueQuotients
    {
        // One entry for each sum from 0 to 65025; the weights e and 255 − e add up to 255, so no
        // index can go past the end.
        uint8_t of[255 * 255 + 1];
        OpaqueQuotients() noexcept
        {
            const double reciprocal = 1.0 / 255.0;
            // Adding 0.5 before the cast rounds to nearest, unlike the truncation in
            // blendEightOver: 17800 / 255 is 69.8 and is stored as 70.
            for (int n = 0; n <= 255 * 255; ++n)
                of[n] = (uint8_t) ((double) n * reciprocal + 0.5);
        }
    };

    const OpaqueQuotients& opaqueQuotients()
    {
        // Built on the first call, and the language guarantees one initialisation even with
        // several threads. Callers fetch the reference before their pixel loop, so the check is
        // not repeated for each pixel.
        static const OpaqueQuotients quotients;
        return quotients;
    }

    // The masked over rule at effective source alpha e (0 … 255), in double precision.
    void blendMasked(uint8_t* d, const uint8_t* s, int e, const OpaqueQuotients& opaque) noexcept
    {
        // Leaving here keeps the colour of untouched pixels and guarantees e ≥ 1 below, so f
        // cannot be 0 when it is divided by.
        if (e <= 0)
            return;
        if (d[0] == 255)
        {
            // An opaque destination stays opaque, so only the colour bytes need the table.
            for (int c = 1; c < 4; ++c)
                d[c] = opaque.of[s[c] * e + d[c] * (255 - e)];
            return;
        }

        // f keeps its fraction for the colours, and only the stored alpha is truncated. For d[0]
        // 100 and e 51, f is 100 + 31 = 131; a source byte of 200 over 50 gives (10200 + 50 · 80)
        // / 131 = 108.4, stored as 108.
        const double f = d[0] + (255.0 - d[0]) * e / 255.0;
        const double reciprocal = 1.0 / f;
        d[0] = (uint8_t) f;
        for (int c = 1; c < 4; ++c)
            d[c] = (uint8_t) ((s[c] * e + d[c] * (f - e)) * reciprocal + 0.5);
    }

    // The colour's four bytes in memory order.
    struct ColourBytes
    {
        // Copying the bytes lets a colour stand in for a source pixel, with b[0] as its alpha just
        // like byte 0 of an image pixel.
        uint8_t b[4];
        explicit ColourBytes(PackedColor colour) noexcept { std::memcpy(b, &colour, 4); }
    };

    // trunc(colourA / 255 · m), in float.
    int colourAlphaThroughMask(uint8_t colourAlpha, uint8_t m) noexcept
    {
        // Alpha 128 through level 128 is 64.25 and gives 64. blendColourRowThroughInverseWide
        // repeats this expression, so the two must change together.
        return (int) ((float) colourAlpha / 255.0f * (float) m);
    }

    uint8_t scaledByte(float factor, uint8_t value) noexcept
    {
        // Converting a float outside the byte's range is undefined, so the limits are tested
        // before the cast. A factor that is not a number fails both tests and gives 0.
        const float v = factor * (float) value;
        return v >= 255.0f ? 255 : (v > 0.0f ? (uint8_t) v : 0);
    }
}

//==============================================================================
void compositeImageOver(SxImageRgbaBytes& dst, const SxImageRgbaBytes& src, const SxRectF* region) noexcept
{
#if CORVELLA_WIDE_OVER
    // Asked once for the whole operation, so all rows take the same path.
    const bool wide = sx::wideLanesTaken();
#endif
    const PixelSpan span = unclippedSpan(region, dst, src.width, src.height);
    forEachSpanRowOf(span, [&](int y) {
        uint8_t* d = dst.getLinePointer(y) + (size_t) span.left * pixelBytes;
        const uint8_t* s = src.getLinePointer(y) + (size_t) span.left * pixelBytes;
        int x = 0;
#if CORVELLA_WIDE_OVER
        if (wide)
            x = blendRowOverWide(d, s, span.getWidth());
#endif
        // Starts at the column where the wide loop stopped, or at 0 if it did not run.
        for (; x < span.getWidth(); ++x)
            blendPixelOver(d + (size_t) x * pixelBytes, s + (size_t) x * pixelBytes);
    });
}

void compositeImageOverWithOpacity(SxImageRgbaBytes& dst, const SxImageRgbaBytes& src, float opacity,
                                   const SxRectF* region) noexcept
{
    // Opacity is expected in 0 … 1: 0.5 becomes 127 and 1 becomes 255. The & keeps the low eight
    // bits and does not cap, so a product of 257 would turn into 1.
    const int o = truncToInt(opacity * 255.0f) & 255;
    forEachPixel(unclippedSpan(region, dst, src.width, src.height), dst, &src, nullptr,
                 [o](uint8_t* d, const uint8_t* s, uint8_t) {
                     // round(srcA · o / 255) without a division
                     const int t = s[0] * o + 128;
                     // The rounding is exact at the ends: an opaque source pixel gets alpha o
                     // itself, and o = 255 keeps the source alpha unchanged.
                     blendPixelOverAtAlpha(d, s, (t + (t >> 8)) >> 8);
                 });
}

void compositeImageOverThroughMask(SxImageRgbaBytes& dst, const SxImageRgbaBytes& src, const SxImageAlphaByte& mask,
                                   const SxRectF* region) noexcept
{
    jassert(src.width == mask.width && src.height == mask.height);
    // maskedSpan compares the destination with the mask only, so the source size has to be applied
    // separately.
    const auto span = limitedTo(maskedSpan(region, dst, mask), src.width, src.height);
    const OpaqueQuotients& opaque = opaqueQuotients();
    // The integer division rounds down: source alpha 200 at level 128 gives 25600 / 255, which is
    // 100.
    forEachPixel(span, dst, &src, &mask,
                 [&opaque](uint8_t* d, const uint8_t* s, uint8_t m) { blendMasked(d, s, s[0] * m / 255, opaque); });
}

void compositeColorThroughMask(SxImageRgbaBytes& dst, PackedColor colour, const SxImageAlphaByte& mask,
                               const SxRectF* region) noexcept
{
    const ColourBytes c(colour);
    forEachPixel(maskedSpan(region, dst, mask), dst, nullptr, &mask, [&c](uint8_t* d, const uint8_t*, uint8_t m) {
        blendPixelOverAtAlpha(d, c.b, colourAlphaThroughMask(c.b[0], m));
    });
}

void SxImageRgbaBytes::compositeColorThroughMaskAt(PackedColor colour, const SxImageAlphaByte& mask, int x, int y,
                                                   const SxRectF* region) noexcept
{
    if (data == nullptr || mask.data == nullptr)
        return;

    // The region is in mask coordinates and lies inside the mask; destination pixels outside
    // this image are skipped.
    jassert(region == nullptr || regionLiesInside(*region, mask.width, mask.height));
    auto span = unclippedRegionSpan(region, mask.width, mask.height);
    // Mask column i lands on image column x + i, so a negative x skips the columns that would fall
    // left of the image: with x = −3 the first one used is 3.
    span.left = std::max(span.left, -x);
    span.top = std::max(span.top, -y);
    // Widened to 64 bits because width − 1 − x can overflow an int when x is far below zero. For
    // width 100 and x = 95 the last mask column is 4; a mask wholly outside leaves last before
    // first, and the loops do not run.
    span.right = (int) std::min<int64_t>(span.right, (int64_t) width - 1 - x);
    span.bottom = (int) std::min<int64_t>(span.bottom, (int64_t) height - 1 - y);

    const ColourBytes c(colour);
    for (int j = span.top; j <= span.bottom; ++j)
    {
        const uint8_t* m = mask.getLinePointer(j);
        uint8_t* d = getLinePointer(y + j);
        for (int i = span.left; i <= span.right; ++i)
            blendPixelOverAtAlpha(d + (size_t) (x + i) * pixelBytes, c.b, colourAlphaThroughMask(c.b[0], m[i]));
    }
}

void SxImageRgbaBytes::compositeColorThroughInverseMask(PackedColor colour, const SxImageAlphaByte& mask) noexcept
{
    const ColourBytes c(colour);
#if CORVELLA_WIDE_OVER
    const bool wide = sx::wideLanesTaken();
#endif
    const PixelSpan span = maskedSpan(nullptr, *this, mask);
    forEachSpanRowOf(span, [&](int y) {
        uint8_t* d = getLinePointer(y) + (size_t) span.left * pixelBytes;
        const uint8_t* m = mask.getLinePointer(y) + span.left;
        int x = 0;
#if CORVELLA_WIDE_OVER
        if (wide)
            x = blendColourRowThroughInverseWide(d, m, colour, span.getWidth());
#endif
        // The level is inverted before weighing, so mask 0 takes the colour at its own alpha and
        // mask 255 leaves the pixel alone.
        for (; x < span.getWidth(); ++x)
            blendPixelOverAtAlpha(d + (size_t) x * pixelBytes, c.b, colourAlphaThroughMask(c.b[0], (uint8_t) (255 - m[x])));
    });
}

void SxImageRgbaBytes::flattenOntoColor(PackedColor colour) noexcept
{
    const ColourBytes c(colour);
    forEachPixel(unclippedSpan(nullptr, *this, width, height), *this, nullptr, nullptr, [&c](uint8_t* d, const uint8_t*, uint8_t) {
        // An opaque pixel hides the background completely and can stay as it is.
        if (d[0] == 255)
            return;
        // The pixel goes over the background colour.
        uint8_t background[4] = { c.b[0], c.b[1], c.b[2], c.b[3] };
        // The blend writes into its first argument, so the background needs a fresh copy for each
        // pixel; the shared colour must stay unchanged for the other rows.
        blendPixelOver(background, d);
        std::memcpy(d, background, pixelBytes);
    });
}

void SxImageRgbaBytes::multiplyAlphaByMask(const SxImageAlphaByte& mask) noexcept
{
    // Only the alpha byte is scaled and the colour stays, as straight alpha allows: alpha 200 at
    // level 128 becomes 100.
    forEachPixel(maskedSpan(nullptr, *this, mask), *this, nullptr, &mask,
                 [](uint8_t* d, const uint8_t*, uint8_t m) { d[0] = scaledByte((float) m / 255.0f, d[0]); });
}

void SxImageRgbaBytes::multiplyAlphaByImage(const SxImageRgbaBytes& other, const SxRectF* region) noexcept
{
    if (data == nullptr || other.data == nullptr)
        return;
    // The region may reach outside here: it is clipped to this image first and then limited to the
    // other, so images of different sizes meet at their common top left corner.
    const auto span = limitedTo(clippedRegionSpan(region, width, height), other.width, other.height);
    forEachPixel(span, *this, &other, nullptr,
                 [](uint8_t* d, const uint8_t* s, uint8_t) { d[0] = scaledByte((float) s[0] / 255.0f, d[0]); });
}

void fadeImage(SxImageRgbaBytes& image, float amount, const SxRectF* region) noexcept
{
    // An amount of 0.25 takes alpha 200 to 150. Amounts above 1 make the factor negative, which
    // scaledByte turns into 0.
    const float keep = 1.0f - amount;
    forEachPixel(unclippedSpan(region, image, image.width, image.height), image, nullptr, nullptr,
                 [keep](uint8_t* d, const uint8_t*, uint8_t) { d[0] = scaledByte(keep, d[0]); });
}

//==============================================================================
namespace
{
    void mixPixel(uint8_t* d, const uint8_t* s, float amount) noexcept
    {
        // Pixels go through local copies because the image bytes are not PackedColor objects and
        // need not be aligned as such.
        PackedColor mine, theirs;
        std::memcpy(&mine, d, pixelBytes);
        std::memcpy(&theirs, s, pixelBytes);
        lerpPixel(mine, theirs, amount);
        std::memcpy(d, &mine, pixelBytes);
    }
}

void SxImageRgbaBytes::mixWith(const SxImageRgbaBytes& other, float amount, const SxRectF* region) noexcept
{
    if (data == nullptr || other.data == nullptr)
        return;
    // Clipped to the other image first and then to this one; both are read at the same
    // coordinates, with no offset.
    const auto span = limitedTo(clippedRegionSpan(region, other.width, other.height), width, height);
    forEachPixel(span, *this, &other, nullptr, [amount](uint8_t* d, const uint8_t* s, uint8_t) { mixPixel(d, s, amount); });
}

void SxImageRgbaBytes::mixWithColor(PackedColor colour, float amount) noexcept
{
    const ColourBytes c(colour);
    forEachPixel(unclippedSpan(nullptr, *this, width, height), *this, nullptr, nullptr,
                 [&c, amount](uint8_t* d, const uint8_t*, uint8_t) { mixPixel(d, c.b, amount); });
}

void SxImageRgbaBytes::mixWithThroughMask(const SxImageRgbaBytes& other, const SxImageAlphaByte& mask, float amount) noexcept
{
    jassert(other.width == width && other.height == height);
    const auto span = limitedTo(maskedSpan(nullptr, *this, mask), other.width, other.height);
    // The mask scales the amount for each pixel: level 51 with amount 0.5 mixes in 0.1 of the
    // other image.
    forEachPixel(span, *this, &other, &mask,
                 [amount](uint8_t* d, const uint8_t* s, uint8_t m) { mixPixel(d, s, (float) m / 255.0f * amount); });
}

void SxImageRgbaBytes::raiseAlpha(float amount) noexcept
{
    forEachPixel(unclippedSpan(nullptr, *this, width, height), *this, nullptr, nullptr, [amount](uint8_t* d, const uint8_t*, uint8_t) {
        // Moves alpha towards 255 by the given share: 100 with amount 0.5 becomes 50 + 127.5 =
        // 177.5, stored as 177. Amounts outside 0 … 1 are caught by the limits in the next line.
        const float raised = (1.0f - amount) * (float) d[0] + amount * 255.0f;
        d[0] = raised >= 255.0f ? 255 : (raised > 0.0f ? (uint8_t) raised : 0);
    });
}

//==============================================================================
void compositePremultipliedImageOver(SxImageRgbaBytes& dst, const SxImageRgbaBytes& src, const SxRectF* region) noexcept
{
    forEachPixel(unclippedSpan(region, dst, src.width, src.height), dst, &src, nullptr, [](uint8_t* d, const uint8_t* s, uint8_t) {
        const int sa = s[0];
        // Besides saving work, this keeps sa + k at 1 or more for the reciprocal below.
        if (sa == 0)
            return;
        if (sa == 255)
        {
            std::memcpy(d, s, pixelBytes);
            return;
        }

        // The over rule with the colour weighted by 255: the source colour is already premultiplied.
        const int t = (255 - sa) * d[0] + 128;
        const int k = (t + (t >> 8)) >> 8;
        const float reciprocal = (float) (1.0 / (double) (sa + k));
        d[0] = (uint8_t) (sa + k);
        for (int c = 1; c < 4; ++c)
        {
            // A premultiplied byte times 255 stands for straight colour times sa. With sa 128, a
            // source byte of 64 over an opaque 100: k is 127, and (16320 + 12700) / 255 gives 113.
            // A source byte larger than its alpha can push the quotient past 255, hence the cap.
            const float v = (float) (s[c] * 255 + d[c] * k) * reciprocal;
            d[c] = v >= 255.0f ? 255 : (uint8_t) v;
        }
    });
}

void compositeImageOverThroughMaskWithOpacity(SxImageRgbaBytes& dst, const SxImageRgbaBytes& src,
                                              const SxImageAlphaByte& mask, float opacity, const SxRectF* region) noexcept
{
    if (dst.data == nullptr || src.data == nullptr || mask.data == nullptr)
        return;

    // The region is clipped, not asserted, and then cut to the destination and the mask in turn,
    // so the three sizes may differ.
    auto span = limitedTo(clippedRegionSpan(region, src.width, src.height), dst.width, dst.height);
    span = limitedTo(span, mask.width, mask.height);
    const OpaqueQuotients& opaque = opaqueQuotients();
    forEachPixel(span, dst, &src, &mask, [opacity, &opaque](uint8_t* d, const uint8_t* s, uint8_t m) {
        // Kept in float until the end, so only one truncation happens: level 255, opacity 0.5 and
        // source alpha 200 give 100. The limits then hold e within the 0 … 255 that the opaque
        // table needs.
        const float e = (float) m * opacity * (float) s[0] / 255.0f;
        blendMasked(d, s, e >= 255.0f ? 255 : (e > 0.0f ? (int) e : 0), opaque);
    });
}

void compositeImageOverThroughInverseMask(SxImageRgbaBytes& dst, const SxImageRgbaBytes& src,
                                          const SxImageAlphaByte& mask, const SxRectF* region) noexcept
{
    const auto span = limitedTo(maskedSpan(region, dst, mask), src.width, src.height);
    const OpaqueQuotients& opaque = opaqueQuotients();
    forEachPixel(span, dst, &src, &mask, [&opaque](uint8_t* d, const uint8_t* s, uint8_t m) {
        // Mask 0 passes the full source alpha and mask 255 passes nothing; level 55 over an opaque
        // source gives e = 200.
        blendMasked(d, s, (255 - m) * s[0] / 255, opaque);
    });
}

void compositeImageUnder(SxImageRgbaBytes& dst, const SxImageRgbaBytes& other, float opacity, const SxRectF* region) noexcept
{
    forEachPixel(unclippedSpan(region, dst, other.width, other.height), dst, &other, nullptr,
                 [opacity](uint8_t* d, const uint8_t* s, uint8_t) {
                     // The old pixel goes over the other image's pixel.
                     uint8_t under[4] = { s[0], s[1], s[2], s[3] };
                     // Opacity weakens the old destination pixel, not the image placed beneath it:
                     // alpha 200 at 0.5 goes on top with 100, and at 0 the other image's pixel
                     // simply replaces it.
                     const float alpha = (float) d[0] * opacity;
                     blendPixelOverAtAlpha(under, d, alpha >= 255.0f ? 255 : (alpha > 0.0f ? (int) alpha : 0));
                     std::memcpy(d, under, pixelBytes);
                 });
}
