/*
 * Pins down how SxImageRgbaBytes scales pictures, by drawing small or random sources and checking
 * the resulting bytes exactly. Rectangles here have inclusive edges, so { 0, 0, 3, 0 } is four
 * pixels wide and one high. In drawImage the sizes come first: equal sizes copy whatever the
 * quality, and otherwise the quality picks the sampler. Bilinear and area-average drawing are held
 * against slow per-pixel calculations written out in the tests, which repeat the same float steps
 * so that results match to the bit. The tests of resize lean on drawImage as their reference in
 * turn, while getInterpolatedPixel is tested directly.
 */
#include <gtest/gtest.h>
#include "RgbaTestSupport.h"

#include <algorithm>
#include <tuple>

using namespace rgbatest;

namespace
{
    SxImageRgbaBytes randomImage(int w, int h, unsigned seed)
    {
        SxImageRgbaBytes image(w, h);
        fillRandom(image, seed);
        return image;
    }

    SxImageRgbaBytes uniform(int w, int h, PackedColor colour)
    {
        SxImageRgbaBytes image(w, h);
        image.fill(colour);
        return image;
    }
}

// Qualities 7 and 50 are in the list on purpose: with equal sizes they still copy, although
// UnknownQualitiesDrawNothing shows them drawing nothing once the sizes differ. The size test must
// therefore come before the choice of sampler.
TEST(ImageRgbaResample, EqualSizesCopyExactlyAtEveryQuality)
{
    // Random content makes a copy that is shifted by a row or column show up, which a plain colour
    // would hide.
    const SxImageRgbaBytes source = randomImage(9, 7, 1);
    for (int quality : { 0, 1, 2, 3, 4, 5, 7, 50 })
    {
        SxImageRgbaBytes dst(12, 10);
        dst.drawImage(source, { 2, 1, 6, 5 }, { 3, 4, 7, 8 }, quality);
        for (int y = 0; y <= 4; ++y)
            for (int x = 0; x <= 4; ++x)
                ASSERT_EQ(dst.getPixel(3 + x, 4 + y), source.getPixel(2 + x, 1 + y)) << "quality " << quality;
        // These two lie one column left of the 5 × 5 target and one column right of its last row.
        // They must keep the zero of a new image, which catches a width that counts one pixel too
        // many.
        EXPECT_EQ(dst.getPixel(2, 4), 0u);
        EXPECT_EQ(dst.getPixel(8, 8), 0u);
    }
}

TEST(ImageRgbaResample, UnknownQualitiesDrawNothing)
{
    const SxImageRgbaBytes source = randomImage(4, 4, 2);
    for (int quality : { 6, 7, 50, -1 })
    {
        // The target starts with a non-zero colour so that leaving it alone can be told apart from
        // clearing it.
        SxImageRgbaBytes dst = uniform(8, 8, argb(1, 2, 3, 4));
        dst.drawImage(source, SxRectF::ofImage(4, 4), SxRectF::ofImage(8, 8), quality);
        EXPECT_EQ(dst.getPixel(3, 3), argb(1, 2, 3, 4)) << "quality " << quality;
    }
}

// A destination pixel i samples the source at i × 2 / 4, with no half-pixel shift to line up
// centres. That is why the first pixel is an exact copy and the last two are equal. Each of the
// four channels, alpha included, is mixed on its own: halfway between 100 and 200 gives 150.
TEST(ImageRgbaResample, DoublingSamplesBilinearlyAtPixelCorners)
{
    SxImageRgbaBytes source(2, 1);
    source.setPixel(argb(100, 0, 100, 200), 0, 0);
    source.setPixel(argb(200, 100, 0, 250), 1, 0);

    SxImageRgbaBytes dst(4, 1);
    dst.drawImage(source, { 0, 0, 1, 0 }, { 0, 0, 3, 0 }, ResampleQuality::automatic);
    EXPECT_EQ(dst.getPixel(0, 0), argb(100, 0, 100, 200));  // x = 0
    EXPECT_EQ(dst.getPixel(1, 0), argb(150, 50, 50, 225));  // x = 0.5
    EXPECT_EQ(dst.getPixel(2, 0), argb(200, 100, 0, 250));  // x = 1
    EXPECT_EQ(dst.getPixel(3, 0), argb(200, 100, 0, 250));  // x = 1.5, clamped to 1
}

// A bilinear drawing is lerpPixel three times per pixel (across the upper pair, across the
// lower pair, then down) at every scale, however many destination rows share a source row.
TEST(ImageRgbaResample, BilinearDrawingMixesByLerpPixelAcrossThenDownAtEveryScale)
{
    // lerpPixel changes its first argument in place, so p is taken by value and the caller's
    // colour stays as it was.
    const auto lerped = [](PackedColor p, PackedColor q, float t) { lerpPixel(p, q, t); return p; };
    // Turns a source position into two neighbouring indices and the fraction between them. The
    // test is written as !(v > 0) so that NaN goes to 0 as well as negatives. The last index is
    // paired with itself, which avoids a read past the edge. With size 3, 1.25 gives (1, 2, 0.25)
    // and 2.6 is clamped to give (2, 2, 0).
    const auto tap = [](float v, int size) {
        v = !(v > 0.0f) ? 0.0f : std::min(v, (float) (size - 1));
        const int i = (int) v;
        return std::make_tuple(i, i == size - 1 ? i : i + 1, v - (float) i);
    };
    struct Case
    {
        const char* name;
        int sourceWidth, sourceHeight;
        SxRectF from, to;
    };
    const Case cases[] = {
        { "up by 4", 37, 23, SxRectF::ofImage(37, 23), SxRectF::ofImage(148, 92) },
        { "up by 1.37, part of the source", 61, 45, { 5, 3, 50, 40 }, SxRectF::ofImage(63, 52) },
        { "down by 0.6", 120, 80, SxRectF::ofImage(120, 80), SxRectF::ofImage(72, 48) },
        { "down by 0.23 across, up down", 200, 20, SxRectF::ofImage(200, 20), SxRectF::ofImage(46, 70) },
        { "one source row", 30, 1, SxRectF::ofImage(30, 1), SxRectF::ofImage(90, 9) },
        { "past the destination's edges", 40, 30, SxRectF::ofImage(40, 30), { -13, -7, 90, 70 } },
    };
    for (const auto& c : cases)
    {
        const SxImageRgbaBytes source = randomImage(c.sourceWidth, c.sourceHeight, 7);
        // Fixed at 80 × 60, smaller than some of the targets, so those cases also exercise
        // clipping on the right and bottom.
        SxImageRgbaBytes drawn(80, 60);
        drawn.drawImage(source, c.from, c.to, ResampleQuality::bilinear);

        // The + 1 comes from the inclusive edges: { 5, 3, 50, 40 } is 46 × 38 pixels. Widths are
        // cut to whole numbers before the scale is formed, and the expected positions depend on
        // that order.
        const int toWidth = (int) (c.to.right - c.to.left + 1.0f), toHeight = (int) (c.to.bottom - c.to.top + 1.0f);
        const float scaleX = (float) (int) (c.from.right - c.from.left + 1.0f) / (float) toWidth;
        const float scaleY = (float) (int) (c.from.bottom - c.from.top + 1.0f) / (float) toHeight;
        // Mismatches are counted and checked once, so a broken case gives a single failure with
        // its name rather than thousands.
        int wrong = 0;
        for (int j = std::max(0, (int) c.to.top); j <= std::min(59, (int) c.to.bottom); ++j)
            for (int i = std::max(0, (int) c.to.left); i <= std::min(79, (int) c.to.right); ++i)
            {
                // The position is measured from the target's own left edge even when that is off
                // the picture. With left at −13 and scale 40 / 104, visible column 0 samples
                // source x = 5. Clamping uses the whole source, not the from rectangle: in the
                // 1.37 case the last column lands at about 50.27 and mixes in column 51, just
                // outside from.
                const auto [x0, x1, fx] = tap(((float) i - c.to.left) * scaleX + c.from.left, source.width);
                const auto [y0, y1, fy] = tap(((float) j - c.to.top) * scaleY + c.from.top, source.height);
                // Each mix ends in a packed colour of whole bytes, so mixing down first and then
                // across could differ in the last bit. The order here has to stay the same as in
                // the drawing.
                const PackedColor upper = lerped(source.getPixel(x0, y0), source.getPixel(x1, y0), fx);
                const PackedColor lower = lerped(source.getPixel(x0, y1), source.getPixel(x1, y1), fx);
                wrong += drawn.getPixel(i, j) != lerped(upper, lower, fy);
            }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST(ImageRgbaResample, HalvingAveragesBlocksAndTruncates)
{
    SxImageRgbaBytes source(4, 4);
    // The top left block holds 10, 11, 11, 11 and the bottom right 255, 255, 255, 254. Their
    // averages of 10.75 and 254.75 would become 11 and 255 if rounded, so they tell truncation
    // from rounding.
    const int values[4][4] = { { 10, 11, 0, 0 }, { 11, 11, 0, 0 }, { 0, 0, 255, 255 }, { 0, 0, 255, 254 } };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(argb(values[y][x], values[y][x], 0, 255), x, y);

    // Automatic must give the same bytes as the explicit area average when both sides are halved.
    for (int quality : { (int) ResampleQuality::areaAverage, (int) ResampleQuality::automatic })
    {
        SxImageRgbaBytes dst(2, 2);
        dst.drawImage(source, SxRectF::ofImage(4, 4), SxRectF::ofImage(2, 2), quality);
        EXPECT_EQ(dst.getPixel(0, 0), argb(10, 10, 0, 255)); // 43 / 4
        EXPECT_EQ(dst.getPixel(1, 0), argb(0, 0, 0, 255));
        EXPECT_EQ(dst.getPixel(1, 1), argb(254, 254, 0, 255)); // 1019 / 4
    }
}

namespace
{
    // The area average pixel by pixel as drawImage defines it: destination pixel i covers the
    // source interval [x(i), x(i + 1)) (one pixel at least), every integer position from int(low)
    // while below min(size, high) counts, those outside the source as zero, and the float sum of
    // the bytes over that count is truncated.
    SxImageRgbaBytes areaAverageReference(const SxImageRgbaBytes& src, const SxRectF& from, const SxRectF& to, int width,
                                          int height)
    {
        SxImageRgbaBytes dst(width, height);
        const int dstWidth = (int) (to.right - to.left + 1.0f), dstHeight = (int) (to.bottom - to.top + 1.0f);
        const float scaleX = (float) (int) (from.right - from.left + 1.0f) / (float) dstWidth;
        const float scaleY = (float) (int) (from.bottom - from.top + 1.0f) / (float) dstHeight;
        // Gives the half-open range of source indices for one interval. At 97 to 31 the scale is
        // about 3.129, so pixel 0 covers 0 … 3 and pixel 1, from 3.129 to 6.258, covers 3 … 6:
        // neighbours may share a position. An interval beyond the source, such as [7, 8) with size
        // 5, would end before it starts, so end is raised to start and the range is empty.
        const auto positions = [](float low, float high, int size) {
            high = low >= high ? low + 1.0f : high;
            const int start = (int) low, end = (int) std::ceil(std::min((float) size, high));
            return std::pair { start, std::max(end, start) };
        };
        for (int j = std::max(0, (int) to.top); j <= std::min(height - 1, (int) to.bottom); ++j)
            for (int i = std::max(0, (int) to.left); i <= std::min(width - 1, (int) to.right); ++i)
            {
                // The upper edge is computed from j + 1 by the same formula as the next pixel's
                // lower edge, not as low plus scale, so the two agree exactly despite float
                // rounding.
                const auto [y0, y1] = positions((j - to.top) * scaleY + from.top, (j + 1 - to.top) * scaleY + from.top, src.height);
                const auto [x0, x1] = positions((i - to.left) * scaleX + from.left, (i + 1 - to.left) * scaleX + from.left, src.width);
                // The count still includes positions left of or above the source, while the loops
                // below start at 0. Those positions thus add nothing to the sum but do darken the
                // average.
                const int count = (y1 - y0) * (x1 - x0);
                float sum[4] = {};
                for (int y = std::max(y0, 0); y < y1; ++y)
                    for (int x = std::max(x0, 0); x < x1; ++x)
                        for (int c = 0; c < 4; ++c)
                            sum[c] += (float) src.getLinePointer(y)[x * 4 + c];
                uint8_t* out = dst.getLinePointer(j) + i * 4;
                // An empty area gives 0 and avoids a division by zero. The sum is multiplied by a
                // reciprocal rather than divided, because the two can round differently and
                // truncation would turn that into a different byte.
                for (int c = 0; c < 4; ++c)
                    out[c] = count == 0 ? 0 : (uint8_t) (sum[c] * (1.0f / (float) count));
            }
        return dst;
    }
}

TEST(ImageRgbaResample, AreaAverageIsTheFloatSumOfEachPixelsArea)
{
    struct Case
    {
        const char* name;
        int sourceWidth, sourceHeight;
        SxRectF from, to;
        // The size of the destination image, kept apart from the to rectangle so that a case can
        // draw past its edges.
        int width, height;
        // Also acts as a switch: from 6 upwards the random pixels are replaced by a bright fill.
        unsigned seed;
    };
    const Case cases[] = {
        { "a third, not a whole ratio", 97, 61, SxRectF::ofImage(97, 61), SxRectF::ofImage(31, 23), 31, 23, 1 },
        { "one axis only", 50, 40, SxRectF::ofImage(50, 40), SxRectF::ofImage(50, 17), 50, 17, 2 },
        { "enlarged", 37, 29, SxRectF::ofImage(37, 29), SxRectF::ofImage(80, 70), 80, 70, 3 },
        { "source partly left of and above the picture", 40, 30, { -5, -3, 40, 30 }, SxRectF::ofImage(20, 20), 20, 20, 4 },
        { "clipped to the destination", 45, 33, SxRectF::ofImage(45, 33), { -7, 3, 25, 30 }, 20, 20, 5 },
        // The largest area whose sums stay exact in floats, then areas past it.
        { "an area of 257 × 255", 257, 255, SxRectF::ofImage(257, 255), SxRectF::ofImage(1, 1), 1, 1, 6 },
        { "areas of 300 × 250", 600, 500, SxRectF::ofImage(600, 500), SxRectF::ofImage(2, 2), 2, 2, 7 },
    };
    for (const Case& c : cases)
    {
        SxImageRgbaBytes source = randomImage(c.sourceWidth, c.sourceHeight, c.seed);
        // At 257 × 255 a channel of 255 sums to 16,711,425, under 2^24 = 16,777,216, up to which
        // floats hold every whole number. At 300 × 250 it reaches 19,125,000, so additions may
        // round and the order of summing, row by row, begins to matter.
        if (c.seed >= 6)
            source.fill(argb(255, 255, 254, 253)); // the largest sums, where floats lose the first
        SxImageRgbaBytes dst(c.width, c.height);
        dst.drawImage(source, c.from, c.to, ResampleQuality::areaAverage);
        const SxImageRgbaBytes expected = areaAverageReference(source, c.from, c.to, c.width, c.height);
        EXPECT_TRUE(samePixels(dst, expected)) << c.name;
    }
}

TEST(ImageRgbaResample, AreaAverageCountsPositionsLeftOfTheSourceAsZero)
{
    const SxImageRgbaBytes source = uniform(2, 2, argb(100, 100, 100, 100));
    SxImageRgbaBytes dst(2, 1);
    // Four source columns go into two pixels, so pixel 0 covers x from −2 to 0 and pixel 1 covers
    // 0 to 2. The boundary falls exactly on the source's edge, and pixel 1 must not be diluted by
    // the outside.
    dst.drawImage(source, { -2, 0, 1, 1 }, { 0, 0, 1, 0 }, ResampleQuality::areaAverage);
    EXPECT_EQ(dst.getPixel(0, 0), 0u); // four positions, all outside
    EXPECT_EQ(dst.getPixel(1, 0), argb(100, 100, 100, 100));

    // Far-away source rectangles stay cheap: the outside positions are counted, not visited.
    SxImageRgbaBytes far(3, 3);
    // Each target pixel spans about half a billion positions per axis. Pixel (1, 1) covers roughly
    // −5 × 10^8 up to 0, stopping just before the first source column, hence zero.
    far.drawImage(source, { -1.0e9f, -1.0e9f, 1, 1 }, { 0, 0, 1, 1 }, ResampleQuality::areaAverage);
    EXPECT_EQ(far.getPixel(1, 1), 0u);
}

// There are no expectations on pixels here; the test is that these calls return normally with
// targets and sources that reach beyond their images.
TEST(ImageRgbaResample, DrawingIsClippedToTheDestination)
{
    const SxImageRgbaBytes source = randomImage(5, 5, 3);
    for (int quality : { 0, 1, 3 })
    {
        SxImageRgbaBytes dst(4, 4);
        dst.drawImage(source, SxRectF::ofImage(5, 5), { -6, -6, 9, 9 }, quality);
        dst.drawImage(source, { -3, -3, 8, 8 }, { 1, 1, 2, 2 }, quality);
        // The width is 1.5 − 2 + 1 = 0.5, which truncates to 0, so a scale formed by dividing by
        // it would be meaningless.
        dst.drawImage(source, SxRectF::ofImage(5, 5), { 2, 2, 1.5f, 1.5f }, quality); // nothing maps
    }
    SxImageRgbaBytes empty;
    empty.drawImage(source, SxRectF::ofImage(5, 5), SxRectF::ofImage(10, 10), 1);
}

// The five positions are 0, 0.4, 0.8, 1.2 and 1.6. The third one decides: truncation keeps it on
// pixel 0, where rounding would move it to pixel 1.
TEST(ImageRgbaResample, NearestTruncatesSourcePositions)
{
    SxImageRgbaBytes source(2, 1);
    source.setPixel(argb(1, 1, 1, 1), 0, 0);
    source.setPixel(argb(2, 2, 2, 2), 1, 0);
    SxImageRgbaBytes dst(5, 1);
    dst.drawImage(source, { 0, 0, 1, 0 }, { 0, 0, 4, 0 }, ResampleQuality::nearest); // step 0.4
    const PackedColor expected[5] = { argb(1, 1, 1, 1), argb(1, 1, 1, 1), argb(1, 1, 1, 1), argb(2, 2, 2, 2), argb(2, 2, 2, 2) };
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(dst.getPixel(x, 0), expected[x]) << x;
}

TEST(ImageRgbaResample, InterpolatedPixelClampsAndSamples)
{
    // Only column 0 is filled, so an alpha of 255 in the results shows that x was clamped or sent
    // to column 0. Halfway between rows 2 and 3, green-free red values 20 and 30 give 25.
    SxImageRgbaBytes image(3, 4);
    for (int y = 0; y < 4; ++y)
        image.setPixel(argb(255, y * 10, 0, 0), 0, y);

    EXPECT_EQ(image.getInterpolatedPixel(-5.0f, 2.5f, ResampleQuality::bilinear), argb(255, 25, 0, 0));
    EXPECT_EQ(image.getInterpolatedPixel(0.0f, 99.0f, ResampleQuality::nearest), argb(255, 30, 0, 0));
    EXPECT_EQ(image.getInterpolatedPixel(std::nanf(""), 1.0f, ResampleQuality::bilinear), argb(255, 10, 0, 0));

    // The cubic weights at whole positions are 0, 1, 0, 0: the pixel itself.
    const SxImageRgbaBytes random = randomImage(6, 6, 4);
    for (int quality : { 2, 3 })
        EXPECT_EQ(random.getInterpolatedPixel(2.0f, 3.0f, quality), random.getPixel(2, 3)) << quality;

    // A uniform image stays uniform under every sampler.
    const SxImageRgbaBytes flat = uniform(5, 5, argb(200, 100, 50, 25));
    // The weights have to add up to one closely enough that truncation does not turn 200 into 199.
    // Quality 7 still returns a sample here, unlike drawImage, which draws nothing for it when the
    // sizes differ.
    for (int quality : { 0, 1, 2, 3, 4, 7 })
        EXPECT_EQ(flat.getInterpolatedPixel(1.3f, 3.7f, quality), argb(200, 100, 50, 25)) << quality;

    EXPECT_EQ(SxImageRgbaBytes().getInterpolatedPixel(0, 0, 1), 0u);
}

// At 2.2 the four columns used are 1, 2, 3 and 3 again by clamping; the dark column 1 has a
// negative weight, so the bright ones weigh more than one in total. At 0.8 the only bright column
// is the outermost, with a negative weight. Without the clamp the byte could wrap and turn white
// into near black or the reverse.
TEST(ImageRgbaResample, BicubicOvershootIsClamped)
{
    SxImageRgbaBytes step(4, 1);
    step.setPixel(argb(0, 0, 0, 0), 0, 0);
    step.setPixel(argb(0, 0, 0, 0), 1, 0);
    step.setPixel(argb(255, 255, 255, 255), 2, 0);
    step.setPixel(argb(255, 255, 255, 255), 3, 0);
    const PackedColor near = step.getInterpolatedPixel(2.2f, 0.0f, ResampleQuality::bicubic);
    EXPECT_EQ(packed::alpha(near), 255); // the kernel overshoots above 255 here
    const PackedColor low = step.getInterpolatedPixel(0.8f, 0.0f, ResampleQuality::bicubic);
    EXPECT_EQ(packed::alpha(low), 0); // and below 0 here
}

TEST(ImageRgbaResample, Resize)
{
    const SxImageRgbaBytes source = randomImage(8, 6, 5);

    SxImageRgbaBytes same(source);
    // Read from the copy rather than the source, so the test makes no claim about what copying
    // does to a name.
    const juce::String name = same.name;
    same.resize(8, 6, ResampleQuality::bilinear);
    EXPECT_TRUE(samePixels(same, source));
    EXPECT_EQ(same.name, name);

    SxImageRgbaBytes zeroed(source);
    zeroed.resize(5, 3, ResampleQuality::resizeOnly);
    EXPECT_EQ(zeroed.width, 5);
    EXPECT_EQ(zeroed.height, 3);
    EXPECT_TRUE(std::all_of(zeroed.data, zeroed.data + zeroed.getNumBytes(), [](uint8_t b) { return b == 0; }));

    // Only the width changes in this pair and the next, and that is enough for automatic to
    // choose: 8 to 4 uses the area average, 8 to 16 uses bilinear.
    SxImageRgbaBytes half(source), averaged(4, 6);
    half.resize(4, 6, ResampleQuality::automatic);
    averaged.drawImage(source, SxRectF::ofImage(8, 6), SxRectF::ofImage(4, 6), ResampleQuality::areaAverage);
    EXPECT_TRUE(samePixels(half, averaged));

    SxImageRgbaBytes larger(source), bilinear(16, 6);
    larger.resize(16, 6, ResampleQuality::automatic);
    bilinear.drawImage(source, SxRectF::ofImage(8, 6), SxRectF::ofImage(16, 6), ResampleQuality::bilinear);
    EXPECT_TRUE(samePixels(larger, bilinear));

    // Sixteen bytes are exactly 2 × 2 pixels of four bytes. A 3 × 3 result needs 36, so resize
    // must move to storage of its own and mark it as owned.
    uint8_t foreign[16] = {};
    SxImageRgbaBytes wrapped(2, 2, foreign);
    wrapped.resize(3, 3, ResampleQuality::nearest);
    EXPECT_TRUE(wrapped.ownsData);
    EXPECT_NE(wrapped.data, foreign);
}

TEST(ImageRgbaResample, ResizeToFillCoversAndCentres)
{
    SxImageRgbaBytes image(6, 3);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 3; ++y)
            image.setPixel(argb(255, x, y, 0), x, y);
    // resizeToFill works in place, so the starting pixels are kept for the comparison.
    const SxImageRgbaBytes original(image);

    // 6 × 3 covering 3 × 3 is drawn at 6 × 3 from x = −1.5: columns 1 … 3 show.
    image.resizeToFill({ 0, 0, 2, 2 }, ResampleQuality::bilinear);
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.getPixel(x, y), original.getPixel(x + 1, y));

    // A tall target scales the picture up to its height.
    SxImageRgbaBytes wide = uniform(4, 2, argb(255, 9, 9, 9));
    // The target is 4 × 8, so the scale is the larger of 1 and 4. The picture is drawn at 16 × 8
    // from x = −6, and the two opposite corners checked below show that no part of the target is
    // left empty there.
    wide.resizeToFill({ 0, 0, 3, 7 }, ResampleQuality::bilinear);
    EXPECT_EQ(wide.width, 4);
    EXPECT_EQ(wide.height, 8);
    EXPECT_EQ(wide.getPixel(0, 0), argb(255, 9, 9, 9));
    EXPECT_EQ(wide.getPixel(3, 7), argb(255, 9, 9, 9));
}
