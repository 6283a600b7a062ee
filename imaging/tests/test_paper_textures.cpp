/*
 * Runs the noise, tile, paper and grain functions on small masks and compares the bytes with
 * worked values or with a second run. Where a flatMask serves as the texture, tiling cannot change
 * the outcome, so one probed pixel stands for the whole picture. The grain paper tests share a
 * cache and a build counter that outlive a single test, so they compare counts relative to a
 * starting value. The last test replaces the resource pack source and resets it before it ends.
 */
#include <gtest/gtest.h>
#include "foundation/SxResourcePack.h"
#include <thread>
#include <vector>
#include "ImagingTestImages.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxPaperTextures.h"

namespace
{
    SxImageAlphaByte flatMask(int w, int h, uint8_t v)
    {
        SxImageAlphaByte m(w, h);
        std::fill(m.data, m.data + (size_t) w * (size_t) h, v);
        return m;
    }
}

TEST(FractalNoiseFill, OneSeedOnePicture)
{
    SxImageAlphaByte a(64, 48), b(64, 48), c(64, 48);
    fillFractalNoise(a, 6.0f, 1.0f, 11);
    fillFractalNoise(b, 6.0f, 1.0f, 11);
    fillFractalNoise(c, 6.0f, 1.0f, 12);
    EXPECT_TRUE(testimages::samePixels(a, b));
    EXPECT_FALSE(testimages::samePixels(a, c));

    // A nearly flat picture could still pass both comparisons above, so the spread between darkest
    // and brightest byte is checked as well.
    const auto [low, high] = std::minmax_element(a.data, a.data + 64 * 48);
    EXPECT_GT(*high - *low, 40) << "the noise should vary across the mask";
}

TEST(ResizedTile, NoneAtTheTexturesOwnSizeElseTheTextureResized)
{
    SxImageAlphaByte texture(40, 30);
    testimages::fillRandom(texture, 5);
    struct Case
    {
        float scale;
        int width, height; // 0: the texture is its own tile
    };
    // A scale that only rounds back to the texture's size keeps it too; none shrinks it to nothing.
    const Case cases[] = { { 1.0f, 0, 0 }, { 1.01f, 0, 0 }, { 0.5f, 20, 15 }, { 1.5f, 60, 45 }, { 0.0f, 1, 1 } };
    for (const Case& c : cases)
        for (const int quality : { (int) ResampleQuality::bilinear, (int) ResampleQuality::areaAverage })
        {
            // Scale 1.01 asks for 40.4 × 30.3, which rounds back to 40 × 30, so the result is null
            // and the texture serves as the tile. Scale 0 is held at 1 × 1.
            const SxHeldImage<SxImageAlphaByte> tile = resizedTile(texture, c.scale, quality);
            if (c.width == 0)
            {
                EXPECT_EQ(tile, nullptr) << c.scale;
                continue;
            }
            ASSERT_NE(tile, nullptr) << c.scale;
            SxImageAlphaByte expected(texture);
            expected.resize(c.width, c.height, quality);
            EXPECT_TRUE(testimages::samePixels(*tile, expected)) << c.scale << " quality " << quality;
        }
}

TEST(PaperTexture, SoftAndHardThresholds)
{
    struct Case
    {
        uint8_t paper;
        float strength;
        bool soft;
        int alpha; // of a pixel with alpha 200
    };
    // c is (1 − strength) · 255 cut to a whole number, so strength 0.5 gives 127. The soft form
    // stretches the range above c to 0–255 and scales alpha by it: 191 gives 127, and 200 · 127 /
    // 255 = 99.6 is cut to 99. The hard form divides by c, so 254 gives 1, and 200 · 1 / 255 is
    // cut to 0.
    const Case cases[] {
        { 255, 1.0f, true, 200 },   // c = 0: the paper value itself
        { 100, 1.0f, true, 78 },    // 200 · 100/255
        { 100, 0.5f, true, 0 },     // below c = 127
        { 191, 0.5f, true, 99 },    // b = (191 − 127) / 128 · 255 = 127
        { 100, 1.0f, false, 200 },  // hard at full strength passes whole
        { 100, 0.5f, false, 0 },    // below the threshold
        { 254, 0.5f, false, 0 },    // (254 − 127) / 127 = 1 of 255
        { 100, 0.0f, true, 200 },   // strength 0: no paper
    };
    for (const Case& c : cases)
    {
        SxImageRgbaBytes source(4, 3), destination(4, 3);
        source.fill(packed::make(200, 10, 20, 30));
        applyPaperTextureToAlpha(source, destination, flatMask(2, 2, c.paper), 1.0f, c.strength, c.soft);
        // Only alpha may change: the colour channels keep their values even where alpha drops to
        // 0.
        const PackedColor p = destination.getPixel(1, 1);
        EXPECT_EQ(packed::alpha(p), c.alpha) << (int) c.paper << " " << c.strength << " " << c.soft;
        EXPECT_EQ(packed::red(p), 10);
        EXPECT_EQ(packed::blue(p), 30);
    }
}

TEST(PaperTexture, TiledAtThePaperScaleInPlace)
{
    // A 2 × 1 paper of black and white, doubled: two columns hidden, two shown.
    SxImageAlphaByte paper(2, 1);
    paper.data[0] = 0;
    paper.data[1] = 255;
    SxImageRgbaBytes image(8, 2);
    image.fill(packed::make(255, 50, 50, 50));
    // The doubled tile is 4 pixels wide, so column 4 wraps to tile column 0 and is hidden again,
    // while column 3 falls on the white half.
    applyPaperTextureToAlpha(image, image, paper, 2.0f, 1.0f, true);
    EXPECT_EQ(packed::alpha(image.getPixel(0, 1)), 0);
    EXPECT_EQ(packed::alpha(image.getPixel(3, 1)), 255);
    EXPECT_EQ(packed::alpha(image.getPixel(4, 0)), 0);
}

TEST(PaperTexture, ModulateMaskByTexture)
{
    struct Case
    {
        uint8_t texture;
        float gain;
        float amount;
        int value; // of a mask value 200
    };
    // The mask is scaled by h / 255, then mixed with its old value by the amount: for texture 0 at
    // amount 0.5 that is 0.5 · 200 + 0.5 · 0 = 100.
    const Case cases[] {
        { 255, 0.75f, 1.0f, 200 }, // h = 255: unchanged
        { 0, 0.75f, 1.0f, 0 },     // no texture, no mask
        { 0, 0.75f, 0.5f, 100 },   // half mixed
        { 128, 0.25f, 1.0f, 50 },  // h = 64: 64/255 · 200
        { 0, 0.75f, 0.0f, 200 },   // amount 0 keeps the mask
    };
    for (const Case& c : cases)
    {
        SxImageAlphaByte mask = flatMask(5, 5, 200);
        modulateMaskByTexture(mask, flatMask(3, 3, c.texture), 1.0f, c.gain, true, c.amount);
        EXPECT_EQ(mask.getLinePointer(2)[2], c.value) << (int) c.texture << " " << c.amount;
    }

    // The curve form ignores the gain.
    SxImageAlphaByte a = flatMask(5, 5, 200), b = flatMask(5, 5, 200);
    modulateMaskByTexture(a, flatMask(3, 3, 150), 1.0f, 0.0f, false, 1.0f);
    modulateMaskByTexture(b, flatMask(3, 3, 150), 1.0f, 3.0f, false, 1.0f);
    EXPECT_TRUE(testimages::samePixels(a, b));
    // Equal results alone would also come from two untouched masks, so this shows that the curve
    // did darken.
    EXPECT_LT(a.data[0], 200);
}

TEST(GrainPaper, MadeOnceThenCopied)
{
    SxImageAlphaByte first(96, 64), second(96, 64);
    makeGrainPaperMask(first, 3, 1.0f);
    // Read after the first call, because earlier tests may have built papers already and that call
    // may or may not build one itself.
    const int builds = grainPaperBuildCount();
    makeGrainPaperMask(second, 3, 1.0f);
    EXPECT_EQ(grainPaperBuildCount(), builds);
    EXPECT_TRUE(testimages::samePixels(first, second));

    // Another size, or another seed, is another paper.
    SxImageAlphaByte wider(100, 64), reseeded(96, 64);
    makeGrainPaperMask(wider, 3, 1.0f);
    makeGrainPaperMask(reseeded, 4, 1.0f);
    // Each call differs from the first paper in one property, width or seed, so each must add
    // exactly one build.
    EXPECT_EQ(grainPaperBuildCount(), builds + 2);
    EXPECT_FALSE(testimages::samePixels(first, reseeded));
}

TEST(GrainPaper, TwoThreadsGetTheSamePaper)
{
    SxImageAlphaByte reference(80, 60);
    // Made before the threads start, and only read by them afterwards.
    makeGrainPaperMask(reference, 21, 0.8f);

    // Each thread asks for two sizes in turn, so the cache is replaced while the other reads it.
    const auto work = [&reference](SxImageAlphaByte& out, bool& allEqual) {
        // The flags start false outside and turn true only here, so a thread that never ran its
        // work would fail the test. After one mismatch the flag stays false.
        allEqual = true;
        for (int i = 0; i < 6; ++i)
        {
            SxImageAlphaByte other(40, 30);
            makeGrainPaperMask(other, 21, 0.8f);
            makeGrainPaperMask(out, 21, 0.8f);
            allEqual = allEqual && testimages::samePixels(out, reference);
        }
    };
    SxImageAlphaByte a(80, 60), b(80, 60);
    bool aEqual = false, bEqual = false;
    // Each thread writes its own mask and flag, so these need no lock; they are read only after
    // join. std::ref is needed because std::thread would otherwise copy its arguments.
    std::thread t1(work, std::ref(a), std::ref(aEqual));
    std::thread t2(work, std::ref(b), std::ref(bEqual));
    t1.join();
    t2.join();
    EXPECT_TRUE(aEqual);
    EXPECT_TRUE(bEqual);
}

TEST(GrainTexture, MissingPackLeavesTheMask)
{
    setResourcePackStreamSource([] { return std::unique_ptr<juce::InputStream>(); });
    SxImageAlphaByte mask = flatMask(8, 8, 77);
    tileGrainTexture(mask, 1, 1.0f);
    EXPECT_EQ(mask.data[0], 77);
    EXPECT_EQ(mask.data[63], 77);
    // The source set above outlives the test, so it is replaced by an empty function here. The
    // checks before it are EXPECT, not ASSERT, so a failure still reaches this line.
    setResourcePackStreamSource({});
}
