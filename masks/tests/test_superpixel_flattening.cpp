/*
 * Checks the reduction of a picture to superpixels of one colour, with and without a palette, and
 * the two painters that fill superpixels in place. The flattening writes into a separate result
 * and leaves its source alone; asked for more than one colour, it also fills the palette and
 * stores entry numbers in the alpha channel. Flatness is judged by segmenting the same picture
 * again with the same settings, so the tests depend on the segmentation being repeatable.
 */
#include <gtest/gtest.h>
#include <map>
#include <set>
#include "SuperpixelTestSupport.h"
#include "SxSEEDSRevised.h"
#include "SxSLIC.h"
#include "SxSuperpixelFlattening.h"
#include "SxSuperpixelLabels.h"

namespace
{
    constexpr const char* photographPath = "/usr/share/backgrounds/mate/nature/LadyBird.jpg";

    // Every label's pixels hold one colour.
    bool regionsAreFlat(const std::vector<int32_t>& labels, const SxImageRgbaBytes& image)
    {
        std::map<int32_t, uint32_t> colourOf;
        for (size_t i = 0; i < labels.size(); ++i)
        {
            const uint8_t* p = image.data + i * 4;
            const uint32_t rgb = (uint32_t) p[1] << 16 | (uint32_t) p[2] << 8 | p[3];
            // emplace does not overwrite: the first pixel of a label stores its colour, and later
            // ones are compared with it. Two labels may share a colour, and alpha is not looked
            // at.
            if (!colourOf.emplace(labels[i], rgb).second && colourOf[labels[i]] != rgb)
                return false;
        }
        return true;
    }
}

TEST(SuperpixelFlattening, OneColourKeepsThePaletteAndTheSourceAlpha)
{
    auto photo = sptest::blockPicture(160, 120, 23);
    // The alpha values run from 0 to 250 and start over. As 251 is no divisor or multiple of the
    // width 160, neighbouring rows differ, and alpha copied from the wrong row would show.
    for (size_t i = 0; i < photo->getNumBytes(); i += 4)
        photo->data[i] = (uint8_t) (i / 4 % 251);
    const SxHeldImage<SxImageRgbaBytes> before(photo->clone());
    // A marker that must survive: with one colour asked for, the palette passed in is neither
    // cleared nor filled.
    std::vector<PackedColor> palette = { 0x12345678u };
    SxHeldImage<SxImageRgbaBytes> result;
    flattenSuperpixelsToPalette(*photo, result, 160, 120, palette, 48, 1);
    EXPECT_EQ(palette, std::vector<PackedColor> { 0x12345678u });
    ASSERT_EQ(result->width, 160);
    EXPECT_TRUE(sptest::sameImage(*photo, *before));
    for (size_t i = 0; i < photo->getNumBytes(); i += 4)
        ASSERT_EQ(result->data[i], photo->data[i]) << i;
    // Mean colours, one per superpixel.
    EXPECT_TRUE(regionsAreFlat(computeSuperpixelLabels(*photo, 48), *result));
}

TEST(SuperpixelFlattening, PaletteNumbersSitInAlpha)
{
    const auto photo = sptest::blockPicture(160, 120, 23);
    std::vector<PackedColor> palette;
    SxHeldImage<SxImageRgbaBytes> result;
    flattenSuperpixelsToPalette(*photo, result, 160, 120, palette, 48, 8);
    ASSERT_GE(palette.size(), 2u);
    // Eight colours were asked for, and the fixed white in front makes nine. Behind it the entries
    // run from bright to dark.
    ASSERT_LE(palette.size(), 9u);
    EXPECT_EQ(palette[0], packed::make(255, 255, 255, 255));
    for (size_t i = 1; i < palette.size(); ++i)
        EXPECT_GE(perceivedBrightness(palette[i - 1]), perceivedBrightness(palette[i])) << i;
    for (size_t i = 0; i < result->getNumBytes(); i += 4)
    {
        // Alpha holds the entry number plus 1, so 1 stands for entry 0. An alpha of 0 would give
        // -1 and fail the next check.
        const int entry = result->data[i] - 1;
        ASSERT_GE(entry, 0) << i;
        ASSERT_LT(entry, (int) palette.size()) << i;
        const PackedColor c = palette[(size_t) entry];
        ASSERT_EQ(result->data[i + 1], packed::red(c)) << i;
        ASSERT_EQ(result->data[i + 3], packed::blue(c)) << i;
    }
}

TEST(SuperpixelFlattening, PureWhiteTakesTheFirstWhite)
{
    SxImageRgbaBytes white(64, 48);
    white.fill(packed::make(255, 255, 255, 255));
    std::vector<PackedColor> palette;
    SxHeldImage<SxImageRgbaBytes> result;
    flattenSuperpixelsToPalette(white, result, 64, 48, palette, 12, 8);
    // White is in the palette twice, as the fixed first entry and as the colour found in the
    // picture. The pixels must refer to the first, hence alpha 1 below.
    EXPECT_GE(std::count(palette.begin(), palette.end(), packed::make(255, 255, 255, 255)), 2);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(result->getPixel(x, y), packed::make(1, 255, 255, 255)) << x << "," << y;
}

TEST(SuperpixelFlattening, OutputSizeIsTruncatedAndTheHookSeesTheMeanImage)
{
    const auto photo = sptest::blockPicture(320, 240, 31);
    std::vector<PackedColor> palette;
    SxHeldImage<SxImageRgbaBytes> result;
    int hookCalls = 0;
    // The fractions are cut off, giving 640 × 480. The hook runs once on the image at source size,
    // before enlargement, so what it paints reaches the last pixel of the result.
    flattenSuperpixelsToPalette(*photo, result, 640.7f, 480.2f, palette, 60, 1, [&](SxImageRgbaBytes* image) {
        ++hookCalls;
        EXPECT_EQ(image->width, 320);
        image->fill(packed::make(200, 1, 2, 3));
    });
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(result->width, 640);
    EXPECT_EQ(result->height, 480);
    EXPECT_EQ(result->getPixel(639, 479), packed::make(200, 1, 2, 3));
}

TEST(SuperpixelFlattening, PaintersFillEachSuperpixelWithOneColour)
{
    const auto photo = sptest::blockPicture(160, 120, 23);
    for (const bool random : { false, true })
    {
        SxHeldImage<SxImageRgbaBytes> painted(photo->clone());
        // The value 77 goes into the copy alone, so it can be recognised after painting: the
        // painters must keep alpha.
        for (size_t i = 0; i < painted->getNumBytes(); i += 4)
            painted->data[i] = 77;
        if (random)
            paintSuperpixelsRandom(*painted, 48, 2, 5, 1, 0.1f, 0.25f);
        else
            paintSuperpixelsMean(*painted, 48, 2, 5, 1, 0.1f, 0.25f);
        // Repeats the segmentation inside the painters with their settings; their third argument,
        // 2, is the number of iterations given to iterate. initialize has to come before iterate,
        // and the labels are read last.
        SEEDSRevisedMeanPixels seeds(*photo, 48, 5, 1, 0.1f, 0.25f);
        seeds.initialize();
        seeds.iterate(2);
        const std::vector<int32_t> labels(seeds.getLabels(), seeds.getLabels() + 160 * 120);
        EXPECT_TRUE(regionsAreFlat(labels, *painted)) << random;
        EXPECT_EQ(painted->data[0], 77) << random;
    }
}

TEST(SuperpixelFlattening, PhotographArtefacts)
{
    const auto photo = sptest::loadPhotograph(photographPath, 480);
    if (photo == nullptr)
        GTEST_SKIP() << photographPath << " is missing: install the Debian package mate-backgrounds";
    std::vector<PackedColor> palette;
    SxHeldImage<SxImageRgbaBytes> flat;
    flattenSuperpixelsToPalette(*photo, flat, (float) photo->width, (float) photo->height, palette, 400, 8);
    EXPECT_LE(palette.size(), 9u);
    std::set<uint8_t> numbers;
    for (size_t i = 0; i < flat->getNumBytes(); i += 4)
        numbers.insert(flat->data[i]);
    EXPECT_GE(numbers.size(), 4u);
    sptest::writeArtefact(*flat, "superpixels-flattened-8-colours.png");

    // The painting overwrites its image, so it gets a copy; the photograph is needed again for the
    // outlines.
    SxHeldImage<SxImageRgbaBytes> random(photo->clone());
    SLIC slic;
    slic.paintRandomColors(*random, 400);
    // The outlines of the SLIC cut over the photograph beside the random colours.
    std::vector<uint32_t> words((size_t) photo->width * (size_t) photo->height);
    for (size_t i = 0; i < words.size(); ++i)
    {
        const uint8_t* p = photo->data + i * 4;
        words[i] = (uint32_t) p[1] << 16 | (uint32_t) p[2] << 8 | p[3];
    }
    std::vector<int32_t> labels(words.size());
    int count = 0;
    slic.segmentForCount(words.data(), photo->width, photo->height, labels.data(), count, 400);
    EXPECT_GT(count, 200);
    // The outlines are drawn into the words that served as input, so this has to follow the
    // segmentation.
    SLIC::drawContours(words.data(), labels.data(), photo->width, photo->height, 0xFFFF00);
    // The left half keeps the random colours, and the right half is replaced by the outlined
    // photograph. The words carry no alpha, so 255 is put in.
    for (size_t i = 0; i < words.size(); ++i)
        reinterpret_cast<PackedColor*>(random->data)[i] = i % (size_t) photo->width < (size_t) photo->width / 2
            ? reinterpret_cast<PackedColor*>(random->data)[i]
            : packed::make(255, (uint8_t) (words[i] >> 16), (uint8_t) (words[i] >> 8), (uint8_t) words[i]);
    sptest::writeArtefact(*random, "superpixels-slic-random-and-contours.png");
}
