/*
 * Tests the reduction of images to a few colours: extracting a palette, remapping pixels to it,
 * and cutting channels to a number of levels. A palette from extractPalette is in internal light,
 * the form remapToGivenPalette expects, while the palettes returned by remapToPalette and
 * quantizeAndRemapImage hold the colours as they stand in the pixels. Remapping works in place, so
 * tests keep a copy of what they compare with. Random images come from fixed seeds, so a failure
 * can be repeated.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <set>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxPaletteReduction.h"
#include "SxSmartPtr.h"

namespace
{
    PackedColor argb(int a, int r, int g, int b)
    {
        return packed::make((uint8_t) a, (uint8_t) r, (uint8_t) g, (uint8_t) b);
    }

    // A plain sum without weights for the channels, so pure red and pure green of equal strength
    // count as equally bright.
    int brightness(PackedColor c) { return packed::red(c) + packed::green(c) + packed::blue(c); }

    void fillRandom(SxImageRgbaBytes& image, unsigned seed)
    {
        std::mt19937 random(seed);
        // Every byte is random, alpha included, so these images contain partly transparent pixels.
        for (size_t i = 0; i < image.getNumBytes(); ++i)
            image.data[i] = (uint8_t) random();
    }

    bool samePixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return a.getNumBytes() == b.getNumBytes() && std::equal(a.data, a.data + a.getNumBytes(), b.data);
    }

    // Alpha is the low byte of a packed colour, so the OR makes each colour opaque. Palette
    // entries have alpha 255, and without this a remapped pixel that kept its own alpha would not
    // be found among them.
    std::set<PackedColor> opaqueColoursOf(const SxImageRgbaBytes& image)
    {
        std::set<PackedColor> colours;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                colours.insert(image.getPixel(x, y) | 0xffu);
        return colours;
    }

    // Black with one white pixel in an odd column: a half-width nearest drawing skips it.
    SxImageRgbaBytes blackWithLoneWhite(int width, int height)
    {
        SxImageRgbaBytes image(width, height);
        image.fill(argb(255, 0, 0, 0));
        image.setPixel(argb(255, 255, 255, 255), 1, 0);
        return image;
    }
}

TEST(PaletteReduction, FlatMidGreyComesBackInInternalLight)
{
    SxImageRgbaBytes grey(40, 30);
    grey.fill(argb(255, 128, 128, 128));
    const SxImageRgbaBytes before(grey);

    const auto palette = extractPalette(grey, 8, false, 3);

    // Eight colours were allowed but only one exists: the palette is not filled up with
    // duplicates.
    ASSERT_EQ(palette.size(), 1u);
    EXPECT_EQ(palette[0], argb(255, 110, 110, 110));
    EXPECT_TRUE(samePixels(grey, before));
}

TEST(PaletteReduction, BrightnessSortSwapsOnlyStrictlyDarker)
{
    // Sums 5, 5 and 3: the 3 comes first, the two 5s end up curved by the exchange sort.
    std::vector<PackedColor> palette { argb(255, 5, 0, 0), argb(255, 0, 5, 0), argb(255, 1, 1, 1) };
    // Traced: (5, 0, 0) against (0, 5, 0) is a tie and stays, then against (1, 1, 1) it is swapped
    // to the end. The last pair ties again, so the two 5s finish in reverse. A stable sort would
    // keep their order and fail here.
    sortPaletteByBrightness(palette);
    EXPECT_EQ(palette, (std::vector<PackedColor> { argb(255, 1, 1, 1), argb(255, 0, 5, 0), argb(255, 5, 0, 0) }));
}

TEST(PaletteReduction, SortedExtractionIsAscending)
{
    SxImageRgbaBytes image(64, 64);
    fillRandom(image, 7);
    const auto palette = extractPalette(image, 12, true, 3);
    // Needs two entries, or the loop below would compare nothing and pass.
    ASSERT_GE(palette.size(), 2u);
    EXPECT_LE(palette.size(), 12u);
    for (size_t i = 1; i < palette.size(); ++i)
        EXPECT_LE(brightness(palette[i - 1]), brightness(palette[i]));
    for (PackedColor c : palette)
        EXPECT_EQ(packed::alpha(c), 255);
}

TEST(PaletteReduction, FullSizeBelowFiveHundredDrawingFromFiveHundred)
{
    const auto white = argb(255, 255, 255, 255);
    // The two widths lie on either side of the limit. At 499 the image is searched at full size
    // and the white pixel in column 1 is found; at 500 the half-width drawing steps over that
    // column, so white is missing.
    const auto small = extractPalette(blackWithLoneWhite(499, 10), 2, false, 3);
    const auto large = extractPalette(blackWithLoneWhite(500, 10), 2, false, 3);

    EXPECT_NE(std::find(small.begin(), small.end(), white), small.end());
    EXPECT_EQ(std::find(large.begin(), large.end(), white), large.end());
}

TEST(PaletteReduction, APixelChangeToTheSearchPictureFindsThePaletteOfTheChangedImage)
{
    // Each colour's channels swapped and curved: a change of each pixel on its own and not
    // linear, as a saturation is (a linear one would pass through a blended drawing too).
    const auto curved = [](SxImageRgbaBytes& image) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const PackedColor c = image.getPixel(x, y);
                image.setPixel(argb(packed::alpha(c), packed::blue(c), packed::green(c) * packed::green(c) / 255, 255 - packed::red(c)), x, y);
            }
    };
    struct Case { int width, height; };
    for (const Case c : { Case { 499, 10 }, Case { 500, 10 }, Case { 640, 480 } })
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        SxImageRgbaBytes image(c.width, c.height);
        fillRandom(image, (unsigned) c.width);
        // The search copy is taken before the change, and then copy and image are changed alike.
        // This is equivalent only because the copy holds picked pixels, not blended ones.
        const SxHeldImage<SxImageRgbaBytes> search(paletteSearchCopy(image));
        ASSERT_NE(search, nullptr);
        // Widths 500 and 640 both give 250, so the copy has a fixed width rather than half the
        // image's; 499 is kept as it is.
        EXPECT_EQ(search->width, c.width >= 500 ? 250 : c.width);
        curved(image);
        curved(*search);
        // The copy is less than 500 wide, so extracting from it does not shrink it a second time.
        EXPECT_EQ(extractPalette(*search, 12, false, 3), extractPalette(image, 12, false, 3));
    }
}

TEST(PaletteReduction, RemapKeepsAlphaAndLeavesSampleAlone)
{
    for (const bool dither : { false, true })
    {
        SxImageRgbaBytes target(50, 40);
        fillRandom(target, 3);
        const SxImageRgbaBytes before(target);
        SxImageRgbaBytes sample(30, 30);
        fillRandom(sample, 4);
        const SxImageRgbaBytes sampleBefore(sample);

        const auto palette = remapToPalette(target, 6, dither, sample);

        ASSERT_FALSE(palette.empty());
        EXPECT_LE(palette.size(), 6u);
        EXPECT_TRUE(samePixels(sample, sampleBefore));
        const std::set<PackedColor> allowed(palette.begin(), palette.end());
        // Alpha is the first of a pixel's four bytes, hence the step of 4. It must survive both
        // with and without dithering.
        for (size_t i = 0; i < target.getNumBytes(); i += 4)
            EXPECT_EQ(target.data[i], before.data[i]) << "alpha of pixel " << i / 4;
        // The returned colours match the pixels exactly, so this palette is not in internal light
        // as one from extractPalette would be.
        for (PackedColor c : opaqueColoursOf(target))
            EXPECT_TRUE(allowed.count(c)) << std::hex << c;
    }
}

TEST(PaletteReduction, QuantizeWritesPaletteIndices)
{
    SxImageRgbaBytes image(20, 20);
    fillRandom(image, 11);
    SxImageAlphaByte indices(20, 20);

    const auto palette = quantizeAndRemapImage(image, 4, false, &indices);

    ASSERT_FALSE(palette.empty());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
        {
            // The index image is read as one run of bytes, 20 to a row. The index is checked
            // against the palette size before it is used, so a bad one stops the test instead of
            // reading past the end.
            const uint8_t index = indices.data[y * 20 + x];
            ASSERT_LT(index, palette.size());
            EXPECT_EQ(image.getPixel(x, y) | 0xffu, palette[index]);
        }
}

TEST(PaletteReduction, GreyMaskKeepsAtMostTheAskedLevels)
{
    SxImageAlphaByte mask(32, 32);
    // 1024 pixels run through the 256 greys four times, so the mask starts with every level.
    for (int i = 0; i < 32 * 32; ++i)
        mask.data[i] = (uint8_t) (i % 256);
    posterizeGrayByPalette(mask, 3, false);
    EXPECT_LE(std::set<uint8_t>(mask.data, mask.data + 32 * 32).size(), 3u);
}

TEST(PaletteReduction, ExtractedPaletteMapsBackToImageColours)
{
    SxImageRgbaBytes image(30, 10);
    const PackedColor colours[] = { argb(255, 200, 30, 60), argb(255, 20, 120, 220), argb(255, 240, 240, 90) };
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 10; ++y)
            image.setPixel(colours[x / 10], x, y);
    // The stripes are 10 pixels wide, so x / 10 picks the colour. Eight were allowed and exactly
    // three must come back.
    const auto palette = extractPalette(image, 8, false, 3);
    ASSERT_EQ(palette.size(), 3u);

    SxImageRgbaBytes remapped(image);
    remapToGivenPalette(remapped, palette, false);

    // One level of difference is allowed for the way into internal light and back, which rounds to
    // bytes.
    for (size_t i = 0; i < image.getNumBytes(); ++i)
        EXPECT_NEAR(remapped.data[i], image.data[i], 1) << "byte " << i;
}

// The palette comes back in internal light (mid grey as 110); remapping with it brings each
// colour back exactly, not a level low, wherever the internal form keeps neighbouring levels
// apart (from about 76 up).
TEST(PaletteReduction, InternalLightPaletteMapsBackToItsOwnColours)
{
    SxImageRgbaBytes image(40, 10);
    const PackedColor colours[] = { argb(255, 128, 128, 128), argb(255, 200, 128, 90), argb(255, 90, 220, 160),
                                    argb(255, 255, 100, 130) };
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 10; ++y)
            image.setPixel(colours[x / 10], x, y);
    const auto palette = extractPalette(image, 8, false, 3);
    ASSERT_EQ(palette.size(), 4u);
    // Searched for rather than indexed, because the unsorted palette promises no order. Finding
    // 110 confirms that the palette is in internal light, so the exact match below includes the
    // way back.
    EXPECT_NE(std::find(palette.begin(), palette.end(), argb(255, 110, 110, 110)), palette.end());

    SxImageRgbaBytes remapped(image);
    remapToGivenPalette(remapped, palette, false);
    EXPECT_TRUE(samePixels(remapped, image));
}

TEST(PaletteReduction, GivenPaletteUsesOnlyItsColours)
{
    SxImageRgbaBytes image(40, 40);
    fillRandom(image, 5);
    const std::vector<PackedColor> palette { argb(255, 0, 0, 0), argb(255, 255, 255, 255), argb(255, 180, 20, 20) };
    remapToGivenPalette(image, palette, false);
    // Out of internal light the colours are 0, 255 and about 221/40/40.
    EXPECT_LE(opaqueColoursOf(image).size(), 3u);

    SxImageRgbaBytes single(16, 16);
    fillRandom(single, 8);
    // With a single entry every pixel must take that colour, however far away it is.
    remapToGivenPalette(single, { argb(255, 90, 90, 90) }, false);
    EXPECT_EQ(opaqueColoursOf(single).size(), 1u);

    SxImageRgbaBytes untouched(8, 8);
    fillRandom(untouched, 6);
    const SxImageRgbaBytes before(untouched);
    // An empty palette leaves the image alone, even with dithering asked for; there is no nearest
    // colour to choose.
    remapToGivenPalette(untouched, {}, true);
    EXPECT_TRUE(samePixels(untouched, before));
}

TEST(PosterizeLevels, TwoLevelsLeaveOnlyBlackAndFull)
{
    for (const bool dither : { false, true })
    {
        SxImageRgbaBytes image(37, 23);
        fillRandom(image, 9);
        posterizeLevels(image, 2, dither);
        // The check runs over every byte, so alpha is cut to 0 or 255 as well.
        for (size_t i = 0; i < image.getNumBytes(); ++i)
            ASSERT_TRUE(image.data[i] == 0 || image.data[i] == 255) << "byte " << i;
        for (size_t i = 0; i < image.getNumBytes(); i += 4)
        {
            // A pixel whose alpha became 0 must have its colour bytes at 0 too: colour may not
            // remain under full transparency.
            if (image.data[i] == 0)
            {
                EXPECT_EQ(image.data[i + 1] | image.data[i + 2] | image.data[i + 3], 0);
            }
        }
    }
}

TEST(PosterizeLevels, KeepsAtMostTheAskedLevelsPerImage)
{
    // 300 is more than a byte can hold, so the limit for it is min(300, 256) = 256.
    for (const int levels : { 3, 5, 16, 300 })
    {
        SxImageRgbaBytes image(64, 64);
        fillRandom(image, (unsigned) levels);
        posterizeLevels(image, levels, false);
        // The set gathers the values of the four channels together, so they must share one set of
        // levels. The top level has to be 255, or full white and full opacity would be lost.
        const std::set<uint8_t> values(image.data, image.data + image.getNumBytes());
        EXPECT_LE(values.size(), (size_t) std::min(levels, 256)) << levels;
        EXPECT_TRUE(values.count(255)) << levels;
    }
}
