/*
 * Checks Gaussian and box-based unsharp masking together with the blurs beneath them. A list of
 * named filters lets one test body run the same property over several deviations and both
 * sharpeners: amount 0 copies, a flat image stays flat, and writing over the source equals writing
 * elsewhere. Further tests cover clamping, mismatched sizes and the symmetry of the blur. The last
 * one recomputes each byte of a large image from its source and blur, with the wide lanes both
 * allowed and forbidden.
 */
#include <gtest/gtest.h>
#include <functional>
#include "ImagingTestImages.h"
#include "SxRadiusFilters.h"
#include "SxUnsharpMask.h"
#include "SxWideLanes.h"

using namespace testimages;

namespace
{
    // Deviations on both sides of the switch to box passes, an even box width among them.
    const double sigmas[] = { 0.0, 0.65, 9.99, 10.0, 10.5, 11.0 };

    using ColourFilter = std::function<void(SxImageRgbaBytes&, const SxImageRgbaBytes&)>;

    // Pairs a filter with the name shown on failure. Every entry is called as (destination,
    // source), whatever order the wrapped function uses.
    struct NamedFilter
    {
        const char* name;
        ColourFilter run;
    };

    std::vector<NamedFilter> colourSharpeners(double amount)
    {
        std::vector<NamedFilter> filters;
        // Sigma and amount are captured by value because the stored functions are called after
        // this loop and this function have ended; references would dangle.
        for (double sigma : sigmas)
            filters.push_back({ "gaussianUnsharpMaskColor", [sigma, amount](SxImageRgbaBytes& d, const SxImageRgbaBytes& s) {
                                   gaussianUnsharpMaskColor(d, s, sigma, amount);
                               } });
        filters.push_back({ "unsharpMaskColor", [amount](SxImageRgbaBytes& d, const SxImageRgbaBytes& s) {
                               unsharpMaskColor(d, s, 4.0, amount);
                           } });
        return filters;
    }
}

TEST(UnsharpMask, AmountZeroIsTheIdentity)
{
    SxImageRgbaBytes source(37, 23);
    fillRandom(source, 1);
    for (const NamedFilter& filter : colourSharpeners(0.0))
    {
        SxImageRgbaBytes destination(37, 23);
        filter.run(destination, source);
        // With amount 0 the added term is 0 · (source − blur), so the blur's value, rounded or
        // not, must not reach the output.
        EXPECT_TRUE(samePixels(destination, source)) << filter.name;
    }

    SxImageAlphaByte mask(37, 23), maskOut(37, 23);
    fillRandom(mask, 2);
    unsharpMaskAlpha(maskOut, mask, 3.0, 0.0);
    EXPECT_TRUE(samePixels(maskOut, mask));
}

TEST(UnsharpMask, UniformImageStaysUniform)
{
    SxImageRgbaBytes source(30, 41);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            source.setPixel(packed::make(180, 12, 140, 250), x, y);
    // A flat image equals its blur, edges included, so the difference is 0 at any strength. Amount
    // 3 would turn a blur that is one level off into an error of three.
    for (double amount : { 0.5, 0.95, 3.0 })
        for (const NamedFilter& filter : colourSharpeners(amount))
        {
            SxImageRgbaBytes destination(30, 41);
            filter.run(destination, source);
            EXPECT_TRUE(samePixels(destination, source)) << filter.name << ", amount " << amount;
        }
}

TEST(UnsharpMask, InPlaceEqualsSeparateOutput)
{
    SxImageRgbaBytes source(33, 29);
    fillRandom(source, 3);
    std::vector<NamedFilter> filters = colourSharpeners(0.8);
    filters.push_back({ "gaussianBlurColor", [](SxImageRgbaBytes& d, const SxImageRgbaBytes& s) { gaussianBlurColor(d, s, 2.0); } });
    // boxBlurColor takes the source first, unlike its neighbours, so the wrapper swaps the
    // arguments.
    filters.push_back({ "boxBlurColor", [](SxImageRgbaBytes& d, const SxImageRgbaBytes& s) { boxBlurColor(s, d, 2.6f); } });
    for (const NamedFilter& filter : filters)
    {
        SxImageRgbaBytes separate(33, 29), inPlace(33, 29);
        filter.run(separate, source);
        copyPixels(inPlace, source);
        // Reading and writing the same pixels works only if the filter keeps the blurred values
        // apart until the source is no longer needed.
        filter.run(inPlace, inPlace);
        EXPECT_TRUE(samePixels(inPlace, separate)) << filter.name;
        // Without this check a filter that did nothing would pass, since both outputs would then
        // be alike.
        EXPECT_FALSE(samePixels(separate, source)) << filter.name << " changed nothing";
    }

    SxImageAlphaByte mask(33, 29), separate(33, 29), inPlace(33, 29);
    fillRandom(mask, 4);
    unsharpMaskAlpha(separate, mask, 2.0, 0.7);
    copyPixels(inPlace, mask);
    unsharpMaskAlpha(inPlace, inPlace, 2.0, 0.7);
    EXPECT_TRUE(samePixels(inPlace, separate));
    EXPECT_FALSE(samePixels(separate, mask));
}

TEST(UnsharpMask, SharpensAlphaWithOvershootClampedToTheByteRange)
{
    // A soft alpha edge across the columns, colours flat: the dark side of the edge is pushed
    // down to 0 and the bright side up to 255, never wrapping.
    const uint8_t ramp[] = { 0, 0, 0, 0, 0, 40, 100, 160, 220, 255, 255, 255, 255, 255 };
    SxImageRgbaBytes source(14, 5), destination(14, 5);
    // Each row is the same, so the change runs across columns alone and any row can be read; the
    // test takes the middle one.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 14; ++x)
            source.setPixel(packed::make(ramp[x], 90, 90, 90), x, y);
    gaussianUnsharpMaskColor(destination, source, 0.65, 4.0);
    for (int x = 0; x < 14; ++x)
    {
        const PackedColor pixel = destination.getPixel(x, 2);
        // Red stays 90 even where alpha is 0, so colour is filtered on its own and not weighted by
        // alpha.
        EXPECT_EQ(packed::red(pixel), 90) << x;
        // Columns 4 and 5 start at 0 and 40, on the dark side. Column 4 has no room to go lower,
        // and a wrapped result would show as a high alpha.
        if (x == 4 || x == 5)
        {
            EXPECT_EQ(packed::alpha(pixel), 0) << x;
        }
        if (x == 8 || x == 9)
        {
            EXPECT_EQ(packed::alpha(pixel), 255) << x;
        }
    }
}

TEST(UnsharpMask, TinyBoxRadiusCopiesSoNothingChanges)
{
    // 0.5 · 1.75 is below 1, where the box blur copies: the source minus itself is 0.
    SxImageRgbaBytes source(12, 9), destination(12, 9);
    fillRandom(source, 5);
    // Even with amount 0.9 nothing is added, because 0.5 · 1.75 = 0.875 makes the blur a plain
    // copy.
    unsharpMaskColor(destination, source, 0.5, 0.9);
    EXPECT_TRUE(samePixels(destination, source));
}

TEST(UnsharpMask, DestinationOfAnotherSizeIsLeftAlone)
{
    // One destination is narrower than the source and one is wider, so a check for too small a
    // target would not be enough.
    SxImageRgbaBytes source(12, 9), smaller(6, 9), wider(13, 9), empty(0, 0);
    fillRandom(source, 6);
    for (SxImageRgbaBytes* destination : { &smaller, &wider })
    {
        gaussianUnsharpMaskColor(*destination, source, 0.65, 0.65);
        unsharpMaskColor(*destination, source, 2.0, 0.65);
        gaussianBlurColor(*destination, source, 3.0);
        for (int y = 0; y < destination->height; ++y)
            for (int x = 0; x < destination->width; ++x)
                ASSERT_EQ(destination->getPixel(x, y), 0u);
    }
    // Here the sizes agree but there are no pixels; the call has to return without touching
    // memory.
    gaussianUnsharpMaskColor(empty, empty, 0.65, 0.65);

    SxImageAlphaByte mask(12, 9), smallMask(5, 5);
    fillRandom(mask, 7);
    unsharpMaskAlpha(smallMask, mask, 2.0, 0.7);
    for (int i = 0; i < 25; ++i)
        ASSERT_EQ(smallMask.data[i], 0);
}

TEST(GaussianBlur, SpreadsAnImpulseSymmetrically)
{
    // Rows and columns are rounded separately, so only the mirror symmetries hold exactly.
    for (double sigma : { 0.0, 0.65, 3.0, 10.0 })
    {
        // An odd size gives a true centre, with 30 pixels on either side, so column x mirrors to
        // 60 − x.
        const int size = 61, centre = 30;
        SxImageRgbaBytes image(size, size);
        image.setPixel(packed::make(255, 255, 255, 255), centre, centre);
        gaussianBlurColor(image, image, sigma);
        EXPECT_LT(packed::alpha(image.getPixel(centre, centre)), 255) << sigma;
        // The diagonal neighbour gets a share only when both the row and the column pass have run.
        // Sigma 0 is included, so it too must blur.
        EXPECT_GT(packed::alpha(image.getPixel(centre + 1, centre + 1)), 0) << sigma;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const PackedColor pixel = image.getPixel(x, y);
                ASSERT_EQ(image.getPixel(size - 1 - x, y), pixel) << sigma << " at " << x << ", " << y;
                ASSERT_EQ(image.getPixel(x, size - 1 - y), pixel) << sigma << " at " << x << ", " << y;
                if (x > centre)
                {
                    // Alpha may not rise on the way out from the centre. Checking the right half
                    // is enough, as the mirror test covers the left.
                    ASSERT_LE(packed::alpha(pixel), packed::alpha(image.getPixel(x - 1, y))) << sigma;
                }
            }
    }
}

TEST(UnsharpMask, ALargeImageSharpensByTheFormulaAsASmallOneDoes)
{
    // Large enough for the lookup table: every byte is source + amount · (source − blur),
    // truncated and clamped, for amounts with fractions, overshoot and a negative one, on the
    // plain road and in the wide lanes, into another image and over the source itself. Rows of
    // 1320 bytes end in a part of sixteen.
    SxImageRgbaBytes source(330, 220), blurred(330, 220), sharpened(330, 220);
    fillRandom(source, 5);
    // The reference blur: unsharpMaskColor multiplies its radius by 1.75, so 3.0 there means a box
    // radius of 5.25 here.
    boxBlurColor(source, blurred, 3.0f * 1.75f);
    for (const bool wide : { false, true })
        for (const bool inPlace : { false, true })
            for (double amount : { 0.75, 0.995 * 0.37, 3.5, -0.4 })
            {
                sx::allowWideLanes(wide);
                if (inPlace)
                {
                    // Refilled on each round, because the round before left sharpened pixels in
                    // this image.
                    copyPixels(sharpened, source);
                    unsharpMaskColor(sharpened, sharpened, 3.0, amount);
                }
                else
                    unsharpMaskColor(sharpened, source, 3.0, amount);
                // Switched back before the comparison, since a failing ASSERT leaves the test at
                // once and would otherwise leave the lanes off for later tests.
                sx::allowWideLanes(true);
                const uint8_t* s = source.getLinePointer(0);
                const uint8_t* b = blurred.getLinePointer(0);
                const uint8_t* out = sharpened.getLinePointer(0);
                // Runs over all rows as one block of 330 · 4 = 1320 bytes each, which relies on
                // rows without padding.
                for (size_t i = 0; i < (size_t) 330 * 220 * 4; ++i)
                {
                    // With source 200 and blur 180, amount 0.75 gives 215, and 3.5 gives 270, held
                    // at 255. The cast cuts before the clamp: 10 against 13 at 0.75 is 7.75, so 7.
                    const int expected = std::clamp((int) ((double) s[i] + amount * ((int) s[i] - (int) b[i])), 0, 255);
                    ASSERT_EQ(out[i], expected) << amount << " at byte " << i << (wide ? " wide" : "")
                                                << (inPlace ? " in place" : "");
                }
            }
}
