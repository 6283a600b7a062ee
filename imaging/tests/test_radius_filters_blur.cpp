/*
 * Checks blurs, mask growth and mask transitions against results reached by simpler means:
 * averages written out, box passes mixed half-way, a direct weighted sum, or small shapes with
 * known values. The tests build on each other: the box blur is checked by hand, then serves
 * through boxed and halfWay as the measure for blurColor, which in turn is the measure for the
 * interpolated blur. Pictures are filled from fixed seeds, and most comparisons are byte for byte.
 * Several tests repeat a call with one image as source and destination, which must give the same
 * pixels as separate images.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>
#include <limits>
#include "ImagingTestImages.h"
#include "SxImageLoader.h"
#include "SxRadiusFilters.h"

using namespace testimages;

namespace
{
    // Equal sizes and seeds must give equal pictures; the scratch test below builds its "before"
    // picture that way.
    SxImageRgbaBytes randomImage(int w, int h, unsigned seed)
    {
        SxImageRgbaBytes image(w, h);
        fillRandom(image, seed);
        return image;
    }

    SxImageRgbaBytes boxed(const SxImageRgbaBytes& source, float radius)
    {
        SxImageRgbaBytes out(source.width, source.height);
        boxBlurColor(source, out, radius);
        return out;
    }

    // The half-way mix the fractional blurs must give: a mixed towards b by 0.5.
    SxImageRgbaBytes halfWay(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        SxImageRgbaBytes out(a.width, a.height);
        // mixWith changes the image it is called on, so the mix is done on a copy and a stays as
        // it was.
        copyPixels(out, a);
        out.mixWith(b, 0.5f);
        return out;
    }
}

TEST(BoxBlur, RadiusBelowOneCopiesRadiusOneAveragesThreeByThree)
{
    SxImageAlphaByte mask(5, 4);
    fillRandom(mask, 3);
    SxImageAlphaByte copied(5, 4), averaged(5, 4);
    boxBlurAlpha(mask, copied, 0.4f);
    boxBlurAlpha(mask, averaged, 1.0f);
    EXPECT_TRUE(samePixels(copied, mask));

    const auto at = [&](int x, int y) { return (int) mask.data[y * 5 + x]; };
    // The window of pixel (2, 1): columns 1 to 3, rows 0 to 2. The integer division cuts the
    // fraction off, as the blur must.
    const int centre = (at(1, 0) + at(2, 0) + at(3, 0) + at(1, 1) + at(2, 1) + at(3, 1) + at(1, 2) + at(2, 2) + at(3, 2)) / 9;
    EXPECT_EQ(averaged.data[1 * 5 + 2], centre);
    // Only four pixels of the corner's window exist, so the sum is divided by 4 and not by 9.
    EXPECT_EQ(averaged.data[0], (at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1)) / 4);
}

TEST(RadiusBlur, FractionalAndLargeRadiiFollowTheBoxPasses)
{
    const SxImageRgbaBytes source = randomImage(23, 17, 5);

    SxImageRgbaBytes out(23, 17);
    // Half-way between whole radii the result is an equal mix of the two box blurs, here those of
    // 2 and 3.
    blurColor(source, out, 2.5f);
    EXPECT_TRUE(samePixels(out, halfWay(boxed(source, 2.0f), boxed(source, 3.0f))));

    // Below 1 the lower partner of the mix is the unblurred source, since a box of radius 0
    // changes nothing.
    blurColor(source, out, 0.5f);
    EXPECT_TRUE(samePixels(out, halfWay(source, boxed(source, 1.0f))));

    blurColor(source, out, 3.0f); // two passes of 1.5, each a window half-size of 2
    EXPECT_TRUE(samePixels(out, boxed(boxed(source, 2.0f), 2.0f)));

    // Radius 2 is still a single box pass, unlike the 3 above.
    blurColor(source, out, 2.0f);
    EXPECT_TRUE(samePixels(out, boxed(source, 2.0f)));
}

TEST(RadiusBlur, InPlaceEqualsSeparateImages)
{
    const SxImageRgbaBytes source = randomImage(19, 11, 7);
    for (float radius : { 0.5f, 2.5f, 4.0f, 5.5f })
    {
        SxImageRgbaBytes separate(19, 11), inPlace(19, 11);
        copyPixels(inPlace, source);
        blurColorInterpolated(source, separate, radius);
        // A blur that read pixels it had already overwritten would differ from the separate result
        // here.
        blurColorInterpolated(inPlace, inPlace, radius);
        EXPECT_TRUE(samePixels(separate, inPlace)) << radius;
    }
}

TEST(RadiusBlur, AKeptFirstPassImageGivesTheSameBlur)
{
    const SxImageRgbaBytes source = randomImage(29, 21, 17);
    for (float radius : { 0.5f, 2.5f, 3.0f, 7.5f, 12.0f })
    {
        SxImageRgbaBytes plain(29, 21), out(29, 21), through(29, 21), inPlace(29, 21);
        blurColor(source, plain, radius);
        blurColor(source, out, radius, through);
        EXPECT_TRUE(samePixels(out, plain)) << radius;
        copyPixels(inPlace, source);
        // The scratch image goes in again with whatever the call before left in it, and the blur
        // must still match.
        blurColor(inPlace, inPlace, radius, through);
        EXPECT_TRUE(samePixels(inPlace, plain)) << radius;

        // Scratch that is the image itself, or of another size, is passed over.
        copyPixels(inPlace, source);
        blurColor(inPlace, inPlace, radius, inPlace);
        EXPECT_TRUE(samePixels(inPlace, plain)) << radius;
        // The twin from the same seed records what small held, to show that a scratch image of the
        // wrong size is not written to.
        SxImageRgbaBytes small = randomImage(5, 4, 3), smallBefore = randomImage(5, 4, 3);
        blurColor(source, out, radius, small);
        EXPECT_TRUE(samePixels(out, plain)) << radius;
        EXPECT_TRUE(samePixels(small, smallBefore)) << radius;
    }
}

TEST(RadiusBlur, InterpolatedMixesTheWholeRadiusBlurs)
{
    const SxImageRgbaBytes source = randomImage(31, 13, 9);
    SxImageRgbaBytes lower(31, 13), upper(31, 13), out(31, 13);
    blurColor(source, lower, 4.0f);
    blurColor(source, upper, 5.0f);
    // 4.5 lies exactly between 4 and 5, which is why halfWay can serve as the measure.
    blurColorInterpolated(source, out, 4.5f);
    EXPECT_TRUE(samePixels(out, halfWay(lower, upper)));
}

// Masks: whether or not the two whole radii round to the same box windows (5.3: both 3;
// 4.5: 2 and 3), the result is the mix of the two blurs by the fraction.
TEST(RadiusBlur, InterpolatedMaskMixesTheWholeRadiusBlurs)
{
    SxImageAlphaByte mask(41, 29);
    fillRandom(mask, 13);
    for (float radius : { 3.5f, 4.5f, 5.3f, 6.7f, 8.25f, 19.53f })
    {
        SxImageAlphaByte lower(41, 29), upper(41, 29), out(41, 29), inPlace(41, 29);
        blurAlpha(mask, lower, std::floor(radius));
        blurAlpha(mask, upper, std::ceil(radius));
        // The share of the upper blur is the fraction of the radius: for 5.3, 1 - (6 - 5.3) = 0.3.
        lower.mixWith(upper, 1.0f - (std::ceil(radius) - radius));
        blurAlphaInterpolated(mask, out, radius);
        EXPECT_TRUE(samePixels(out, lower)) << radius;
        copyPixels(inPlace, mask);
        blurAlphaInterpolated(inPlace, inPlace, radius);
        EXPECT_TRUE(samePixels(inPlace, lower)) << radius;
    }
}

TEST(RadiusBlur, DegenerateRadiiCopyOrClampWithinTheImage)
{
    const SxImageRgbaBytes source = randomImage(9, 6, 11);
    SxImageRgbaBytes out(9, 6);
    // Comparisons such as radius <= 0 are false for NaN, so it needs a case of its own beside zero
    // and negative radii.
    for (float radius : { 0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        blurColor(source, out, radius);
        EXPECT_TRUE(samePixels(out, source)) << radius;
        blurColorInterpolated(source, out, radius);
        EXPECT_TRUE(samePixels(out, source)) << radius;
    }
    // Far beyond the image every window is the whole image: a flat result.
    SxImageAlphaByte mask(9, 6), blurred(9, 6);
    fillRandom(mask, 12);
    blurAlpha(mask, blurred, 1.0e9f);
    // Infinity minus infinity is NaN, so a fraction taken from this radius by subtraction, as in
    // the test above, would have no usable value.
    blurAlphaInterpolated(mask, blurred, std::numeric_limits<float>::infinity());
    for (int i = 1; i < 54; ++i)
        EXPECT_EQ(blurred.data[i], blurred.data[0]);
}

TEST(MaskMix, AmountZeroKeepsAndOneCopiesTheOther)
{
    SxImageAlphaByte mask(7, 5), other(7, 5);
    fillRandom(mask, 1);
    fillRandom(other, 2);
    SxHeldImage<SxImageAlphaByte> kept(mask.clone());
    kept->mixWith(other, 0.0f);
    EXPECT_TRUE(samePixels(*kept, mask));
    // From here on mask holds the same bytes as other.
    mask.mixWith(other, 1.0f);
    EXPECT_TRUE(samePixels(mask, other));

    SxImageAlphaByte small(3, 2); // a smaller partner changes only the pixels both have
    SxHeldImage<SxImageAlphaByte> before(other.clone());
    other.mixWith(small, 1.0f);
    // Index 2 is the last column both images have, and small holds 0 there. Index 3 is the first
    // column beyond it and 7 * 2 the start of the first row beyond it, so both must keep their
    // bytes.
    EXPECT_EQ(other.data[2], 0);
    EXPECT_EQ(other.data[3], before->data[3]);
    EXPECT_EQ(other.data[7 * 2], before->data[7 * 2]);
}

TEST(GaussianMaskBlur, KeepsFlatMasksAndSpreadsAnEdgeSymmetrically)
{
    SxImageAlphaByte flat(40, 30);
    std::fill_n(flat.data, 40 * 30, (uint8_t) 200);
    gaussianBlurAlphaInPlace(flat, 6.0f);
    // A weighted mean of equal bytes is that byte. Any loss in rounding would show as 199, and the
    // borders would darken if pixels beyond the mask counted as 0.
    for (int i = 0; i < 40 * 30; ++i)
        ASSERT_EQ(flat.data[i], 200);

    SxImageAlphaByte dot(41, 41);
    dot.data[20 * 41 + 20] = 255;
    SxHeldImage<SxImageAlphaByte> unchanged(dot.clone());
    // Radius 0 must leave even a single bright pixel as it is.
    gaussianBlurAlphaInPlace(dot, 0.0f);
    EXPECT_TRUE(samePixels(dot, *unchanged));

    SxImageAlphaByte block(41, 41);
    // The block covers columns and rows 10 to 30 and so is centred on pixel (20, 20), which the
    // symmetry checks below need.
    for (int y = 10; y <= 30; ++y)
        std::fill_n(block.getLinePointer(y) + 10, 21, (uint8_t) 255);
    gaussianBlurAlphaInPlace(block, 3.0f);
    // At radius 3 the kernel reaches 6 pixels to each side. The centre lies 10 from the block's
    // border and the mask's corner 10 before it, so neither is touched by the blur.
    EXPECT_EQ(block.data[20 * 41 + 20], 255);
    EXPECT_EQ(block.data[0], 0);
    EXPECT_GT(block.data[20 * 41 + 10], 0);
    EXPECT_LT(block.data[20 * 41 + 10], 255);
    // Columns 10 and 30 are the block's two edges, mirrored about the centre; the next check
    // compares the top edge with the left one, as rows and columns must blur alike.
    EXPECT_EQ(block.data[20 * 41 + 10], block.data[20 * 41 + 30]);
    EXPECT_EQ(block.data[10 * 41 + 20], block.data[20 * 41 + 10]);
}

namespace
{
    // The mask blur by definition: the integer kernel of the radius (at most the mask's larger
    // side) over each line, the end bytes repeated beyond the ends, the weighted sum divided by
    // the total weight, rows after columns.
    SxImageAlphaByte bruteForceGaussian(const SxImageAlphaByte& mask, float radius)
    {
        // Caps the radius first, since the size of the kernel follows from it: 60 on a mask of 37
        // × 29 counts as 37.
        radius = std::min(radius, (float) std::max(mask.width, mask.height));
        const double rho = std::abs((double) radius * (double) 1.35f) + 1.0;
        const double logFloor = std::log(1.0 / 255.0);
        // Sigma is chosen so that the curve falls to 1/255 at the distance rho. For radius 3, rho
        // is 5.05; the root in the next lines gives 5.05 back, rounded up to 6 and doubled to 12.
        const double sigma = std::sqrt(-rho * rho / (2.0 * logFloor));
        const double s2 = 2.0 * sigma * sigma;
        int n = (int) (2.0 * std::ceil(std::sqrt(-s2 * logFloor)));
        // Makes the length odd, so that the kernel has a middle weight and equal arms: 12 becomes
        // 13, with 6 on each side.
        n += n % 2 == 0;
        const int half = n / 2;
        std::vector<int64_t> weights;
        int64_t total = 0;
        // The weights are cut to whole numbers, so the outermost can be 0: at radius 3 the one at
        // distance 6 is about 0.1 before the cut. The middle weight of 255 keeps the total above
        // zero for the division.
        for (int t = -half; t <= half; ++t)
            total += weights.emplace_back(t == 0 ? 255 : (int64_t) (std::exp(-(double) t * t / s2) * 255.0));

        // Works out the whole line before writing any of it back, because read and write go to the
        // same image and later pixels still need the old values of earlier ones.
        const auto line = [&](auto read, auto write, int count) {
            std::vector<uint8_t> out((size_t) count);
            for (int i = 0; i < count; ++i)
            {
                int64_t sum = 0;
                // Clamping the index repeats the first and last byte beyond the ends, so the
                // divisor is the full total at every pixel.
                for (int t = -half; t <= half; ++t)
                    sum += weights[(size_t) (t + half)] * read(std::clamp(i + t, 0, count - 1));
                out[(size_t) i] = (uint8_t) (sum / total);
            }
            for (int i = 0; i < count; ++i)
                write(i, out[(size_t) i]);
        };
        SxImageAlphaByte out(mask.width, mask.height);
        std::copy_n(mask.data, (size_t) mask.width * mask.height, out.data);
        // Columns go first and the rows read their results. Each pass cuts fractions off, so
        // swapping the two could change bytes.
        for (int x = 0; x < out.width; ++x)
            line([&](int y) { return out.data[y * out.width + x]; }, [&](int y, uint8_t v) { out.data[y * out.width + x] = v; },
                 out.height);
        for (int y = 0; y < out.height; ++y)
            line([&](int i) { return out.data[y * out.width + i]; }, [&](int i, uint8_t v) { out.data[y * out.width + i] = v; },
                 out.width);
        return out;
    }
}

// Noisy lines take the direct sum, flat ones the runs, a line of a few pixels the runs too:
// every road gives the definition's bytes, at radii from below one to wider than the mask.
TEST(GaussianMaskBlur, EveryPixelIsTheKernelsWeightedSumOfItsLine)
{
    struct Case
    {
        const char* what;
        int width, height;
        float radius;
        // False replaces most rows by flat ones, so that a single mask holds both kinds of line.
        bool noisy;
    };
    const Case cases[] = {
        { "noise, radius 0.5", 61, 47, 0.5f, true },   { "noise, radius 3", 61, 47, 3.0f, true },
        { "noise, radius 14", 130, 90, 14.0f, true },  { "noise wider than the mask", 37, 29, 60.0f, true },
        { "blocks and noise", 90, 70, 6.0f, false },   { "five pixels wide", 5, 40, 4.0f, true },
    };
    for (const auto& c : cases)
    {
        SxImageAlphaByte mask(c.width, c.height);
        fillRandom(mask, 11);
        // Rows 0, 3, 6 and so on keep their noise. The flat value wraps at 256: row 52 gets 260,
        // stored as 4.
        if (! c.noisy)
            for (int y = 0; y < c.height; ++y)
                if (y % 3 != 0) // two rows in three flat: their rows take the runs, columns the sum
                    std::fill_n(mask.getLinePointer(y), c.width, (uint8_t) (y * 5));
        // Must be worked out before the next line, which overwrites the mask.
        const SxImageAlphaByte expected = bruteForceGaussian(mask, c.radius);
        gaussianBlurAlphaInPlace(mask, c.radius);
        EXPECT_TRUE(samePixels(mask, expected)) << c.what;
    }
}

TEST(MaskGrowth, OnePixelGrowsACone)
{
    SxImageAlphaByte mask(11, 11), grown(11, 11);
    mask.data[5 * 11 + 5] = 255;
    growMask(mask, grown, 3, true);
    // The values fit 255 × (3.5 - d) / 3, capped at 255 and cut to whole numbers: distance 1 gives
    // 212.5, so 212, distance 3 gives 42.5, so 42, and distance 4 gives nothing.
    const int expected[] = { 255, 212, 127, 42, 0 };
    for (int d = 0; d <= 4; ++d)
    {
        EXPECT_EQ(grown.data[5 * 11 + 5 + d], expected[d]) << d;
        EXPECT_EQ(grown.data[5 * 11 + 5 - d], expected[d]) << d;
        EXPECT_EQ(grown.data[(5 + d) * 11 + 5], expected[d]) << d;
    }

    SxImageAlphaByte copy(11, 11);
    // Growing by 0 is a plain copy.
    growMask(mask, copy, 0, true);
    EXPECT_TRUE(samePixels(copy, mask));
}

TEST(MaskGrowth, ShrinkingKeepsTheSourceAndSoftensTheRim)
{
    SxImageAlphaByte disk(31, 31);
    // A disc of radius 10 around (15, 15). On row 15 its first pixel is x = 5, where the squared
    // distance is exactly 100.
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 31; ++x)
            disk.data[y * 31 + x] = (x - 15) * (x - 15) + (y - 15) * (y - 15) <= 100 ? 255 : 0;
    // Kept to show that growMask only reads its source when the destination is another image.
    SxHeldImage<SxImageAlphaByte> original(disk.clone());
    SxImageAlphaByte shrunk(31, 31);
    growMask(disk, shrunk, 4, false);
    EXPECT_TRUE(samePixels(disk, *original));
    // Along the middle row the rim rises from the old edge (x = 5) to full at x = 5 + 4.
    const uint8_t* row = shrunk.getLinePointer(15);
    // Shrinking adds nothing outside the disc: column 4 was empty and stays so.
    EXPECT_EQ(row[4], 0);
    EXPECT_LT(row[5], row[6]);
    EXPECT_LT(row[6], row[7]);
    EXPECT_LT(row[7], row[8]);
    EXPECT_EQ(row[11], 255);
    EXPECT_EQ(row[15], 255);
    EXPECT_EQ(shrunk.data[0], 0);

    growMask(disk, disk, 4, false); // in place gives the same
    EXPECT_TRUE(samePixels(disk, shrunk));
}

TEST(MaskGrowth, EdgeBandLeavesTheInsideEmpty)
{
    SxImageAlphaByte square(21, 21), band(21, 21);
    // A square of 5 × 5 pixels in columns and rows 8 to 12.
    for (int y = 8; y <= 12; ++y)
        std::fill_n(square.getLinePointer(y) + 8, 5, (uint8_t) 255);
    growMaskEdgeBand(square, band, 3, true);
    EXPECT_EQ(band.data[10 * 21 + 10], 0);
    // Column 13 is one pixel outside the square and takes the 212 that the cone above has at
    // distance 1. Column 16 is at distance 4, past the end of a growth of 3.
    EXPECT_EQ(band.data[10 * 21 + 13], 212);
    EXPECT_EQ(band.data[10 * 21 + 16], 0);

    SxHeldImage<SxImageAlphaByte> inPlace(square.clone());
    // The band depends on the original shape, so the in-place call must not lose the source's
    // values before they are needed.
    growMaskEdgeBand(*inPlace, *inPlace, 3, true);
    EXPECT_TRUE(samePixels(*inPlace, band));

    growMaskEdgeBand(square, band, 3, false); // the inner band: nothing outside the source
    // Column 7 is just outside the square and column 8 is its first pixel: the inner band starts
    // there.
    EXPECT_EQ(band.data[10 * 21 + 7], 0);
    EXPECT_GT(band.data[10 * 21 + 8], 0);
}

TEST(MaskGrowth, ProfileShapesTheGrownValue)
{
    struct Halve : SxBevelCallback
    {
        // Uses just the value and the scale; the two middle arguments have no influence on this
        // profile.
        float profile(float value, float, float, float scale) override { return value * 0.5f * scale; }
    } halve;
    SxImageAlphaByte mask(9, 9), grown(9, 9);
    mask.data[4 * 9 + 4] = 255;
    growMask(mask, grown, 3, true, &halve);
    // The profile receives the grown value as a fraction: 1 becomes 0.5, or 127.5 as a byte, cut
    // to 127. The neighbour at distance 1 starts from 212 instead of 255 and is halved in the same
    // way.
    EXPECT_EQ(grown.data[4 * 9 + 4], 127);
    EXPECT_EQ(grown.data[4 * 9 + 5], (int) (212 / 255.0f * 0.5f * 255.0f));
}

TEST(MaskGrowth, StraightSoftBandIsFullUpToItsInnermostFifth)
{
    SxBevelStraightSoft straight;
    struct Case { float in, out; };
    // The expected curve is five times the input, capped at 1: 0.1 gives 0.5, 0.19 gives 0.95, and
    // from 0.2 on it stays at 1.
    for (const Case c : { Case { 0.0f, 0.0f }, Case { 0.1f, 0.5f }, Case { 0.19f, 0.95f }, Case { 0.2f, 1.0f }, Case { 0.7f, 1.0f } })
        EXPECT_NEAR(straight.profile(c.in, 0.0f, 0.0f, 1.0f), c.out, 1e-5f) << c.in;

    // The inner band of a square 10 px wide: full next to the edge, fading only at its inner end.
    SxImageAlphaByte square(41, 41), band(41, 41);
    // Columns and rows 5 to 35, 31 pixels each way, so a band 10 deep on each side leaves the
    // middle free.
    for (int y = 5; y <= 35; ++y)
        std::fill_n(square.getLinePointer(y) + 5, 31, (uint8_t) 255);
    growMaskEdgeBand(square, band, 10, false, &straight);
    const uint8_t* row = band.getLinePointer(20);
    EXPECT_EQ(row[4], 0);    // outside the shape
    EXPECT_EQ(row[5], 255);  // its edge
    EXPECT_EQ(row[11], 255); // most of the way in
    // Column 14 is the tenth pixel in from the edge and the last of the band, where the steep
    // start of the profile leaves a partial value. Column 20 is the sixteenth.
    EXPECT_GT(row[14], 0);
    EXPECT_LT(row[14], 255); // the soft foot
    EXPECT_EQ(row[20], 0);   // beyond the band
}

TEST(MaskTransitions, MarkOnlyBoundaryPixelsOfTheRow)
{
    // The single 0 sits above column 4. Column 4 touches it directly and column 3 across the
    // corner, and both are marked, so diagonal neighbours count.
    const uint8_t above[] = { 255, 255, 255, 255, 0 };
    const uint8_t current[] = { 255, 255, 255, 255, 255 };
    const uint8_t below[] = { 255, 255, 255, 255, 255 };
    uint8_t out[5];
    findMaskTransitions(above, current, below, 5, out);
    const uint8_t expected[] = { 0, 0, 0, 255, 255 };
    EXPECT_TRUE(std::equal(out, out + 5, expected));

    // A row one pixel wide has no neighbours to the left or right. Three equal values mark
    // nothing, and a drop from 200 to 10 in the row below is enough to mark the pixel.
    const uint8_t one[] = { 200 }, low[] = { 10 };
    findMaskTransitions(one, one, one, 1, out);
    EXPECT_EQ(out[0], 0);
    findMaskTransitions(one, one, low, 1, out);
    EXPECT_EQ(out[0], 255);
}
