/*
 * Checks the colour, contrast, sharpening and resize passes against results computed on the CPU: a
 * colour library for Lab, plain formulas for tone and a double-precision bilinear sampler for
 * resizing. Each drawing test fills a picture by formula, runs a pass on a copy in place and
 * compares bytes, with alpha as the first of four. Passes at zero strength must return the
 * picture, refused arguments must leave it as it was, and tiled runs must match untiled ones. The
 * last tests check the tile plan, the texture limit and the copying of red bytes into a mask,
 * mostly by plain arithmetic.
 */
#include "GPUImageColorConversion.h"
#include "GPUImageContrastFilters.h"
#include "GPUImageUnsharpMaskFilters.h"
#include "GPURendererPolicy.h"
#include "GPURgbToLab.h"
#include "GPUTiledPassRunner.h"
#include "GPUToneAndResizePasses.h"
#include "GpuTestSupport.h"
#include "SxImageAlphaByte.h"
#include "SxLabImages.h"
#include <cmath>
#include <limits>

namespace
{
    // The GPU road whatever the renderer: on llvmpipe the Lab conversion would take the CPU's.
    class ColourToneTest : public SharedContextTest
    {
        // Held as a member of the fixture, so it is in force from before the test body until the
        // test object is destroyed.
        const ScopedReportedRenderer hardware { "a renderer under test" };
    };

    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // In the byte order of a pixel, alpha first with weight 0. The other three add up to 1, so a
    // grey keeps its own level as its luminance.
    constexpr std::array<float, 4> defaultWeights { 0.0f, 0.2125f, 0.7154f, 0.0721f };

    // Every 17th level of red, green and blue in all combinations, alpha varying.
    HeldImage colourChart()
    {
        // Red steps with every column, green with every 16 columns and blue with the row, which
        // gives 16 × 16 × 16 = 4096 colours from 0 to 255. The 16 greys lie where all three
        // indices agree. Alpha wraps at 256 on purpose of the cast: column 255 of row 15 gives
        // 780, stored as 12.
        return makeTestImage(16 * 16, 16, [](int x, int y, uint8_t* p) {
            p[0] = (uint8_t) (x * 3 + y);
            p[1] = (uint8_t) ((x % 16) * 17);
            p[2] = (uint8_t) ((x / 16) * 17);
            p[3] = (uint8_t) (y * 17);
        });
    }

    HeldImage uniformImage(int width, int height, uint8_t a, uint8_t r, uint8_t g, uint8_t b)
    {
        // The arguments come in the order of the bytes, alpha first.
        return makeTestImage(width, height, [=](int, int, uint8_t* p) { p[0] = a, p[1] = r, p[2] = g, p[3] = b; });
    }

    // Smooth gradients with a little detail: resampling and blurs change it measurably.
    HeldImage photoLikeImage(int width, int height)
    {
        // Blue is noise from 96 to 159, well inside the byte range, and alpha is 255 throughout.
        // The hash is computed in unsigned arithmetic, where wrapping is defined.
        return makeTestImage(width, height, [=](int x, int y, uint8_t* p) {
            const auto h = ((uint32_t) x * 73856093u) ^ ((uint32_t) y * 19349663u);
            p[0] = 255;
            p[1] = (uint8_t) (x * 255 / std::max(width - 1, 1));
            p[2] = (uint8_t) (y * 255 / std::max(height - 1, 1));
            p[3] = (uint8_t) (128 + (int) (h % 64) - 32);
        });
    }

    HeldImage copyOf(const SxImageRgbaBytes& image) { return HeldImage(image.clone()); }

    // Runs one filter (or group) over the image in tiles of the limit.
    template <typename Filter>
    bool runFilter(SxImageRgbaBytes& image, Filter& filter, float overlap = 0.0f, int tileLimit = 4000)
    {
        // Overlap 0 suits filters that read only their own pixel, or pictures that fit in one
        // tile. A blur on a split picture needs at least its reach, or seams appear at the tile
        // edges. The cleanup follows whether or not the run succeeded.
        const bool ran = runFilterChainInTiles(image, filter, filter, overlap, tileLimit);
        filter.cleanup();
        return ran;
    }

    uint8_t byteAt(const SxImageRgbaBytes& image, int x, int y, int channel)
    {
        return image.getLinePointer(y)[x * 4 + channel];
    }

    // Every pixel of the image equals the first, byte for byte within the tolerance.
    bool isUniform(const SxImageRgbaBytes& image, int tolerance)
    {
        // All four channels are compared with pixel (0, 0), alpha included. This shows evenness
        // only, so the callers also check one byte for the level itself.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                for (int c = 0; c < 4; ++c)
                    if (std::abs((int) byteAt(image, x, y, c) - (int) byteAt(image, 0, 0, c)) > tolerance)
                        return false;
        return true;
    }

    // Linear interpolation at texel centres, edges clamped, as the GL sampler reads a texture.
    HeldImage bilinearReference(const SxImageRgbaBytes& source, int width, int height)
    {
        const double kx = (double) source.width / width, ky = (double) source.height / height;
        return makeTestImage(width, height, [&](int x, int y, uint8_t* p) {
            // Pixel centres lie at half coordinates, hence the 0.5 added before scaling and taken
            // off after. Halving puts pixel 0 at 0.5 × 2 - 0.5 = 0.5, midway between texels 0 and
            // 1. Doubling puts it at -0.25, which is clamped to texel 0.
            const double sx = std::clamp((x + 0.5) * kx - 0.5, 0.0, source.width - 1.0);
            const double sy = std::clamp((y + 0.5) * ky - 0.5, 0.0, source.height - 1.0);
            const int x0 = (int) sx, y0 = (int) sy;
            // At the last column or row there is no next texel, so it is paired with itself;
            // without the minimum the read would run past the image.
            const int x1 = std::min(x0 + 1, source.width - 1), y1 = std::min(y0 + 1, source.height - 1);
            const double fx = sx - x0, fy = sy - y0;
            for (int c = 0; c < 4; ++c)
            {
                const double top = byteAt(source, x0, y0, c) * (1 - fx) + byteAt(source, x1, y0, c) * fx;
                const double bottom = byteAt(source, x0, y1, c) * (1 - fx) + byteAt(source, x1, y1, c) * fx;
                p[c] = (uint8_t) std::lround(top * (1 - fy) + bottom * fy);
            }
        });
    }
}

TEST_F(ColourToneTest, LabMatchesTheColourLibraryAndComesBack)
{
    const auto chart = colourChart();
    SxImageRgbaBytes expected(chart->width, chart->height);
    // The colour library's bytes are the yardstick twice: for the conversion to Lab here, and
    // further down as the common input of both conversions back.
    convertToLabBytes(*chart, expected);

    auto lab = copyOf(*chart);
    ASSERT_TRUE(gpuRgbToLab(*lab));
    EXPECT_LE(largestDifference(bytesOf(*lab), bytesOf(expected)), 1);
    for (int x = 0; x < chart->width; ++x)
        ASSERT_EQ(byteAt(*lab, x, 3, 0), byteAt(*chart, x, 3, 0)) << "alpha kept at " << x;

    // The CPU conversion is held to the same one-level limit, so switching between the two roads
    // does not visibly change a picture.
    auto cpu = copyOf(*chart);
    cpuRgbToLab(*cpu);
    EXPECT_LE(largestDifference(bytesOf(*lab), bytesOf(*cpu)), 1);

    // Lab bytes hold a and b in whole units, too coarse to bring every colour back within two
    // levels (the colour library's own round trip is off by 30 on deep greens). So: the same
    // Lab bytes come back as through the colour library, the round trip is on the whole no
    // further off than the library's, and greys come back within two levels.
    SxImageRgbaBytes libraryBack(chart->width, chart->height);
    convertLabBytesToRgb(libraryBack, expected);
    GPUImageLabToRGBColorConversion back;
    back.initializeOutputTextureIfNeeded();
    // Starts from the library's Lab bytes and not from the GPU's, so that a difference can come
    // only from the way back.
    auto gpuBack = copyOf(expected);
    // Run without the helper, since the same filter is used again just below and the helper would
    // clean it up in between.
    ASSERT_TRUE(runFilterChainInTiles(*gpuBack, back, back, 0.0f, 4000));
    // Up to 3 only on greens beyond the gamut, where sRGB's steep foot magnifies float rounding.
    EXPECT_LE(largestDifference(bytesOf(*gpuBack), bytesOf(libraryBack)), 3);
    // From here on lab holds RGB again, having gone there and back on the GPU in place.
    ASSERT_TRUE(runFilter(*lab, back));
    double totalError = 0.0, libraryTotalError = 0.0;
    for (int y = 0; y < chart->height; ++y)
        for (int x = 0; x < chart->width; ++x)
        {
            const uint8_t* original = chart->getLinePointer(y) + x * 4;
            for (int c = 1; c < 4; ++c)
            {
                // Errors are summed over all colours and compared as totals, because a single
                // colour may well come out worse than the library's while the whole does not.
                totalError += std::abs(byteAt(*lab, x, y, c) - original[c]);
                libraryTotalError += std::abs(byteAt(libraryBack, x, y, c) - original[c]);
            }
            if (original[1] == original[2] && original[2] == original[3])
            {
                for (int c = 1; c < 4; ++c)
                    ASSERT_NEAR(byteAt(*lab, x, y, c), original[c], 2) << "grey " << (int) original[1];
            }
            ASSERT_EQ(byteAt(*lab, x, y, 0), original[0]) << "alpha kept at " << x << ", " << y;
        }
    EXPECT_LE(totalError, libraryTotalError);

    // The base conversion, with no colour space chosen, must hand back every byte exactly.
    GPUImageColorConversion passThrough;
    passThrough.initializeOutputTextureIfNeeded();
    auto same = copyOf(*chart);
    ASSERT_TRUE(runFilter(*same, passThrough));
    EXPECT_EQ(bytesOf(*same), bytesOf(*chart));
}

TEST_F(ColourToneTest, TheContrastFilterStretchesAboutMidGrey)
{
    // At contrast 2 a level becomes 2 × in - 127.5, clamped to a byte. So 128 gives 128.5, 64
    // gives 0.5, 63 gives -1.5 and ends at 0, and 192 gives 256.5 and ends at 255. Halves may
    // round either way, which the tolerance of one level allows for.
    struct Case { uint8_t in, out; };
    // 64 and 191 lie a hair off 0.25 and 0.75, so they land one level inside 0 and 255.
    const Case cases[] = { { 128, 129 }, { 127, 127 }, { 64, 1 }, { 63, 0 }, { 192, 255 }, { 0, 0 }, { 255, 255 } };
    for (const Case& c : cases)
    {
        auto image = uniformImage(3, 2, 77, c.in, c.in, c.in);
        GPUImageContrastFilter filter;
        filter.initializeOutputTextureIfNeeded();
        // No contrast is set in this test, so the table above holds only as long as the filter
        // starts out at 2.
        EXPECT_EQ(filter.getContrast(), 2.0f);
        ASSERT_TRUE(runFilter(*image, filter));
        EXPECT_NEAR(byteAt(*image, 1, 1, 1), c.out, 1) << (int) c.in;
        EXPECT_EQ(byteAt(*image, 1, 1, 0), 77) << "alpha kept for " << (int) c.in;
    }
}

TEST_F(ColourToneTest, UnsharpMaskKeepsTheImageAtNoIntensityAndUniformImagesUniform)
{
    const auto picture = photoLikeImage(90, 70);
    const float sigma = 4.0f;
    // The overlap is taken from the blur's own reach and so follows sigma if that is changed.
    const float overlap = (float) unsharpMaskReach(sigma);
    {
        auto image = copyOf(*picture);
        GPUImageUnsharpMaskFilter filter;
        // At intensity 0 nothing of the difference between picture and blur is added, and the
        // result must be exact, not merely close.
        filter.setUpFilters(sigma, 0.0f);
        ASSERT_TRUE(runFilter(*image, filter, overlap));
        EXPECT_EQ(bytesOf(*image), bytesOf(*picture));
    }
    {
        auto image = uniformImage(50, 40, 200, 30, 140, 220);
        GPUImageUnsharpMaskFilter filter;
        filter.setUpFilters(sigma, 3.0f);
        ASSERT_TRUE(runFilter(*image, filter, overlap));
        // The blur of an even picture is the picture, so there is no difference to amplify and
        // even intensity 3 must leave every byte alone. A kernel whose weights did not add up to 1
        // would show here.
        EXPECT_TRUE(isUniform(*image, 0));
        EXPECT_EQ(byteAt(*image, 7, 7, 2), 140);
    }
    // Sharpening changes the picture; one intensity for all channels gives the same result.
    auto single = copyOf(*picture), perChannel = copyOf(*picture);
    GPUImageUnsharpMaskFilter one;
    one.setUpFilters(sigma, 1.5f);
    ASSERT_TRUE(runFilter(*single, one, overlap));
    GPUImageUnsharpMaskChannelFilter three;
    three.setUpFilters(sigma, 1.5f, 1.5f, 1.5f);
    ASSERT_TRUE(runFilter(*perChannel, three, overlap));
    // Without this, two filters that both did nothing would pass the comparison that follows.
    EXPECT_GT(largestDifference(bytesOf(*single), bytesOf(*picture)), 4);
    EXPECT_LE(largestDifference(bytesOf(*single), bytesOf(*perChannel)), 1);
}

TEST_F(ColourToneTest, LocalContrastKeepsTheImageAtNoIntensityAndUniformImagesUniform)
{
    // Sides that are not multiples of 8: the small copy's last pixels cover less.
    const auto picture = photoLikeImage(203, 101);
    // 203 leaves 3 over when divided by 8, and 101 leaves 5.
    auto image = copyOf(*picture);
    ASSERT_TRUE(gpuLocalContrast(*image, 10.0f, 0.0f));
    EXPECT_EQ(bytesOf(*image), bytesOf(*picture));

    auto uniform = uniformImage(77, 45, 255, 90, 100, 110);
    ASSERT_TRUE(gpuLocalContrast(*uniform, 10.0f, 2.0f));
    EXPECT_TRUE(isUniform(*uniform, 0));
    EXPECT_EQ(byteAt(*uniform, 3, 3, 1), 90);

    // The image can be used again without a fresh copy, because the run at intensity 0 was just
    // shown to have left it equal to the picture.
    ASSERT_TRUE(gpuLocalContrast(*image, 10.0f, 1.0f));
    EXPECT_GT(largestDifference(bytesOf(*image), bytesOf(*picture)), 4);
}

TEST_F(ColourToneTest, SaturateContrastGammaAtZeroKeepsAndAtMinusOneSaturationGivesGrey)
{
    const auto chart = colourChart();
    auto image = copyOf(*chart);
    ASSERT_TRUE(gpuSaturateContrastGamma(*image, 0.0f, 0.0f, 0.0f, defaultWeights));
    EXPECT_LE(largestDifference(bytesOf(*image), bytesOf(*chart)), 1);

    ASSERT_TRUE(gpuSaturateContrastGamma(*image, -1.0f, 0.0f, 0.0f, defaultWeights));
    for (int x = 0; x < image->width; ++x)
    {
        // Computed from the chart in row 5, where blue is 5 × 17 = 85. Column 0 has no red or
        // green and gives 0.0721 × 85 = 6.1, so 6.
        const int luminance = (int) std::lround(0.2125 * byteAt(*chart, x, 5, 1) + 0.7154 * byteAt(*chart, x, 5, 2)
                                                + 0.0721 * byteAt(*chart, x, 5, 3));
        ASSERT_NEAR(byteAt(*image, x, 5, 1), luminance, 1) << x;
        // The level may be off by one from rounding, but the three channels must be exactly equal,
        // or the grey would have a tint.
        ASSERT_EQ(byteAt(*image, x, 5, 1), byteAt(*image, x, 5, 2)) << x;
        ASSERT_EQ(byteAt(*image, x, 5, 1), byteAt(*image, x, 5, 3)) << x;
        ASSERT_EQ(byteAt(*image, x, 5, 0), byteAt(*chart, x, 5, 0)) << "alpha kept at " << x;
    }

    // Gamma above 0 brightens a mid-grey, contrast above 0 darkens a dark grey.
    auto grey = uniformImage(4, 4, 255, 64, 64, 64);
    ASSERT_TRUE(gpuSaturateContrastGamma(*grey, 0.0f, 0.0f, 1.0f, defaultWeights));
    // Gamma 1 acts as a square root: 64 / 255 is about 0.251, its root about 0.501, which is level
    // 128.
    EXPECT_NEAR(byteAt(*grey, 0, 0, 1), (int) std::lround(255.0 * std::sqrt(64.0 / 255.0)), 1);
    auto dark = uniformImage(4, 4, 255, 64, 64, 64);
    ASSERT_TRUE(gpuSaturateContrastGamma(*dark, 0.0f, 1.0f, 0.0f, defaultWeights));
    // Contrast 1 doubles the distance from mid-grey, so 64 becomes 2 × 64 - 127.5 = 0.5, as in the
    // contrast filter at 2. The setting is thus an amount added to a factor of 1, and 0 changes
    // nothing.
    EXPECT_NEAR(byteAt(*dark, 0, 0, 1), 1, 1);
}

TEST_F(ColourToneTest, ResizeSamplesAsTheSamplerDoesInEveryDirection)
{
    struct Case
    {
        const char* name;
        int width, height, newWidth, newHeight, tileLimit;
    };
    // A tile limit of 300 forces a split on either the source or the destination side, so the
    // sampling positions must stay right across tile borders. The shrink from 997 to 333 has no
    // whole factor, and halving one axis alone shows that the two scales are kept apart.
    const Case cases[] = {
        { "halving, two source tiles across", 3000, 2000, 1500, 1000, resizeTileLimit },
        { "doubling", 400, 300, 800, 600, resizeTileLimit },
        { "doubling in tiles", 400, 300, 800, 600, 300 },
        { "only one axis halved, in tiles", 400, 400, 200, 400, 300 },
        { "the same size", 350, 250, 350, 250, 300 },
        { "an odd shrink in tiles", 997, 601, 333, 217, 300 },
    };
    for (const Case& c : cases)
    {
        const auto source = photoLikeImage(c.width, c.height);
        const auto expected = bilinearReference(*source, c.newWidth, c.newHeight);
        auto image = copyOf(*source);
        // Fractions are dropped and not rounded: 1500.7 has to give 1500 columns, as the two size
        // checks below require.
        ASSERT_TRUE(gpuResizeImage(*image, (float) c.newWidth + 0.7f, (float) c.newHeight + 0.2f, 1, c.tileLimit)) << c.name;
        ASSERT_EQ(image->width, c.newWidth) << c.name;
        ASSERT_EQ(image->height, c.newHeight) << c.name;
        // Two levels are allowed because a GL sampler may weigh texels with fewer fractional bits
        // than the doubles of the reference.
        EXPECT_LE(largestDifference(bytesOf(*image), bytesOf(*expected)), 2) << c.name;
    }
}

TEST_F(ColourToneTest, ResizeTypeTwoIsNearestOnlyWhenEnlarging)
{
    // A checkerboard of 0 and 255: nearest keeps only those two values, linear mixes them.
    const auto board = makeTestImage(8, 8, [](int x, int y, uint8_t* p) { p[0] = p[1] = p[2] = p[3] = ((x + y) % 2) * 255; });
    auto holdsOnlyExtremes = [](const SxImageRgbaBytes& image) {
        for (uint8_t b : bytesOf(image))
            if (b != 0 && b != 255)
                return false;
        return true;
    };
    struct Case { const char* name; int type; int size; bool nearest; };
    // Going from 8 to 20 puts pixel 1 at 1.5 × 0.4 - 0.5 = 0.1, between two texels, so linear
    // sampling has to produce a mixed value. Shrinking to 5 puts pixel 0 at 0.3 and mixes as well,
    // which shows that type 2 falls back to linear there.
    const Case cases[] = {
        { "type 2 enlarging", resizeNearestWhenEnlarging, 20, true },
        { "type 1 enlarging", 1, 20, false },
        { "type 2 shrinking", resizeNearestWhenEnlarging, 5, false },
        { "type 2 at the same size", resizeNearestWhenEnlarging, 8, true },
    };
    for (const Case& c : cases)
    {
        auto image = copyOf(*board);
        ASSERT_TRUE(gpuResizeImage(*image, (float) c.size, (float) c.size, c.type)) << c.name;
        // At the same size linear sampling hits texel centres, so it keeps the values too.
        EXPECT_EQ(holdsOnlyExtremes(*image), c.nearest) << c.name;
    }
}

TEST_F(ColourToneTest, PassesRefuseWhatTheyCannotDrawAndLeaveTheImage)
{
    const auto picture = photoLikeImage(30, 20);
    struct Case
    {
        const char* name;
        std::function<bool(SxImageRgbaBytes&)> run;
    };
    // Each case has one bad value among good ones, so the refusal can be traced to it. A width of
    // 0.5 is positive but drops to 0 pixels, and the NaN weight is refused although all three
    // strengths are 0.
    const Case cases[] = {
        { "resize to no width", [](SxImageRgbaBytes& i) { return gpuResizeImage(i, 0.5f, 10.0f, 1); } },
        { "resize to a negative height", [](SxImageRgbaBytes& i) { return gpuResizeImage(i, 10.0f, -4.0f, 1); } },
        { "resize to NaN", [](SxImageRgbaBytes& i) { return gpuResizeImage(i, notANumber, 10.0f, 1); } },
        { "resize to infinity", [](SxImageRgbaBytes& i) { return gpuResizeImage(i, 10.0f, infinity, 1); } },
        { "resize past the largest side", [](SxImageRgbaBytes& i) { return gpuResizeImage(i, 70000.0f, 10.0f, 1); } },
        { "resize with no tile limit", [](SxImageRgbaBytes& i) { return gpuResizeImage(i, 10.0f, 10.0f, 1, 0); } },
        { "local contrast of NaN radius", [](SxImageRgbaBytes& i) { return gpuLocalContrast(i, notANumber, 1.0f); } },
        { "local contrast of infinite intensity", [](SxImageRgbaBytes& i) { return gpuLocalContrast(i, 4.0f, infinity); } },
        { "saturation NaN",
          [](SxImageRgbaBytes& i) { return gpuSaturateContrastGamma(i, notANumber, 0.0f, 0.0f, defaultWeights); } },
        { "a weight NaN",
          [](SxImageRgbaBytes& i) { return gpuSaturateContrastGamma(i, 0.0f, 0.0f, 0.0f, std::array<float, 4> { 0.0f, notANumber, 0.5f, 0.5f }); } },
    };
    for (const Case& c : cases)
    {
        auto image = copyOf(*picture);
        EXPECT_FALSE(c.run(*image)) << c.name;
        // The size is checked besides the bytes, since a resize that failed halfway could have
        // changed it already.
        EXPECT_EQ(image->width, picture->width) << c.name;
        EXPECT_EQ(bytesOf(*image), bytesOf(*picture)) << c.name;
    }

    // A default-constructed image has no pixels to draw, and the passes must report that as a
    // refusal.
    SxImageRgbaBytes empty;
    EXPECT_FALSE(gpuRgbToLab(empty));
    EXPECT_FALSE(gpuResizeImage(empty, 4.0f, 4.0f, 1));
    EXPECT_FALSE(gpuLocalContrast(empty, 4.0f, 1.0f));
    EXPECT_FALSE(gpuSaturateContrastGamma(empty, 0.0f, 0.0f, 0.0f, defaultWeights));
}

TEST_F(ColourToneTest, TiledEqualsUntiledForEveryPass)
{
    struct Case
    {
        const char* name;
        std::function<bool(SxImageRgbaBytes&, int)> run;
    };
    const Case cases[] = {
        { "Lab", [](SxImageRgbaBytes& i, int limit) { return gpuRgbToLab(i, limit); } },
        { "saturation, contrast, gamma",
          [](SxImageRgbaBytes& i, int limit) { return gpuSaturateContrastGamma(i, 0.6f, 0.3f, -0.2f, defaultWeights, limit); } },
        { "local contrast", [](SxImageRgbaBytes& i, int limit) { return gpuLocalContrast(i, 40.0f, 1.5f, limit); } },
        { "resize down", [](SxImageRgbaBytes& i, int limit) { return gpuResizeImage(i, 451.0f, 277.0f, 1, limit); } },
        { "resize up, nearest", [](SxImageRgbaBytes& i, int limit) { return gpuResizeImage(i, 1373.0f, 941.0f, 2, limit); } },
    };
    // Both sides are prime, so no tile size divides them evenly and the last column and row of
    // tiles are narrower than the rest.
    const auto picture = photoLikeImage(701, 523);
    for (const Case& c : cases)
        expectTiledEqualsUntiled(*picture, c.name, c.run);
}

TEST(ResizeTiles, EveryTextureOfAResizeFitsTheLimit)
{
    struct Case
    {
        const char* name;
        int width, height, newWidth, newHeight, tileLimit, maxTexture;
    };
    // Either side can be the one that decides. In the first case a single tile could cover all
    // 2000 destination columns, but it would need 4000 source columns, twice the limit, so the
    // source forces the split. When doubling, the destination is the larger side and decides.
    const Case cases[] = {
        { "the non-uniform halving", 4000, 4000, 2000, 4000, 2000, 16384 },
        { "a reported limit of 512", 3000, 2000, 1500, 1000, 2000, 512 },
        { "doubling under 512", 1000, 700, 2000, 1400, 2000, 512 },
        { "an eighth under 512", 4000, 3000, 500, 375, 2000, 512 },
        { "a tile limit of 300", 701, 523, 451, 277, 300, 16384 },
    };
    for (const Case& c : cases)
    {
        const GPUSize source { (float) c.width, (float) c.height }, destination { (float) c.newWidth, (float) c.newHeight };
        const auto plan = planResizeTiles(source, destination, c.tileLimit, c.maxTexture);
        ASSERT_FALSE(plan.isRefused()) << c.name;
        // The smaller of the two limits counts: 512 wins over 2000, while 300 wins over 16384.
        const int limit = std::min(c.tileLimit, c.maxTexture);
        for (int column = 0; column < plan.counts.columns; ++column)
            for (int row = 0; row < plan.counts.rows; ++row)
            {
                const auto tile = plan.tile(column, row);
                // The part of the source that this tile samples. It becomes a texture as well, so
                // it has to obey the same limit as the tile.
                const auto under = secondaryTileFor(tile.outer, destination, source).rect;
                // Edges are inclusive, so a width is right - left + 1, and the last valid column
                // of the source is its width less 1.
                EXPECT_LE(tile.outer.right - tile.outer.left + 1, limit) << c.name;
                EXPECT_LE(tile.outer.bottom - tile.outer.top + 1, limit) << c.name;
                EXPECT_LE(under.right - under.left + 1, limit) << c.name;
                EXPECT_LE(under.bottom - under.top + 1, limit) << c.name;
                EXPECT_LE(under.right, c.width - 1) << c.name;
                EXPECT_LE(under.bottom, c.height - 1) << c.name;
            }
    }
    EXPECT_TRUE(planResizeTiles({ 100, 100 }, { 0, 0 }, 2000, 16384).isRefused());
    // One destination pixel already covers 8000 source columns. It cannot be divided further, so
    // no plan can keep within 2000 and the resize is refused.
    EXPECT_TRUE(planResizeTiles({ 8000, 10 }, { 1, 1 }, 2000, 16384).isRefused());
}

TEST_F(ColourToneTest, OneTextureFitsOnlyUpToTheReportedLimit)
{
    EXPECT_TRUE(fitsInOneTexture(2048));
    EXPECT_FALSE(fitsInOneTexture(0));
    // Lowers the reported limit for the rest of this test. The limit itself still fits and one
    // more does not, and 2048, accepted above, is now too large.
    const ScopedReportedTextureLimit lowered(1024);
    EXPECT_TRUE(fitsInOneTexture(1024));
    EXPECT_FALSE(fitsInOneTexture(1025));
    EXPECT_FALSE(fitsInOneTexture(2048));
}

TEST(RedBytesToMask, CopiesTheRedByteOfWhatLiesInsideAndSkipsTheRest)
{
    // A 4 × 3 buffer whose red byte is 10 × row + column.
    std::vector<uint8_t> buffer(4 * 3 * 4, 0);
    // Only byte 1 of each pixel is filled, so copying another channel would give zeros. The value
    // names its origin: 23 is row 2, column 3.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            buffer[(size_t) (y * 4 + x) * 4 + 1] = (uint8_t) (10 * y + x);
    auto maskBytes = [](const SxImageAlphaByte& m) { return std::vector<uint8_t>(m.data, m.data + m.width * m.height); };

    SxImageAlphaByte whole(6, 5);
    // 16 is the length of a buffer row in bytes, four pixels of four. The rectangle is left, top,
    // right, bottom with inclusive edges, so columns 2 to 5 and rows 1 to 3 take exactly the 4 × 3
    // buffer.
    copyRedBytesToAlpha(whole, buffer.data(), 16, { 2, 1, 5, 3 });
    EXPECT_EQ(whole.data[1 * 6 + 2], 0);
    EXPECT_EQ(whole.data[3 * 6 + 5], 23);
    EXPECT_EQ(whole.data[0], 0);

    SxImageAlphaByte withoutMargins(6, 5);
    copyRedBytesToAlphaWithMargins(withoutMargins, buffer.data(), 16, { 2, 1, 5, 3 }, { 0, 0, 0, 0 });
    EXPECT_EQ(maskBytes(withoutMargins), maskBytes(whole));

    SxImageAlphaByte inner(6, 5);
    // The margins are left, top, right, bottom too, and are cut from the rectangle while the
    // buffer keeps its place under it. Of four columns, 1 and 2 go, leaving buffer column 1 at
    // mask column 3; of three rows the top one goes. So 11 and 21 arrive at rows 2 and 3.
    copyRedBytesToAlphaWithMargins(inner, buffer.data(), 16, { 2, 1, 5, 3 }, { 1, 1, 2, 0 });
    EXPECT_EQ(inner.data[2 * 6 + 3], 11);
    EXPECT_EQ(inner.data[3 * 6 + 3], 21);
    EXPECT_EQ(inner.data[2 * 6 + 4], 0) << "the right margin stays out";
    EXPECT_EQ(inner.data[1 * 6 + 3], 0) << "the top margin stays out";

    SxImageAlphaByte onePixel(3, 3);
    // The pointer starts at pixel 5, which is row 1, column 1 of the buffer and holds 11. The row
    // length stays 16, as it describes the buffer and not the part copied.
    copyRedBytesToAlpha(onePixel, buffer.data() + 4 * 5, 16, { 1, 1, 1, 1 });
    EXPECT_EQ(onePixel.data[4], 11);
    EXPECT_EQ(std::count(onePixel.data, onePixel.data + 9, 0), 8);

    // Past the mask's edge: nothing written rather than memory outside it.
    SxImageAlphaByte small(4, 2);
    // The mask ends at column 3 and row 1, but the rectangle asks for column 4 and row 2. The
    // second call starts at column -1. In both cases the copy is dropped whole, not clipped, so
    // one count of eight zeros covers the two.
    copyRedBytesToAlpha(small, buffer.data(), 16, { 1, 0, 4, 2 });
    copyRedBytesToAlphaWithMargins(small, buffer.data(), 16, { -1, 0, 2, 2 }, { 0, 0, 0, 0 });
    EXPECT_EQ(std::count(small.data, small.data + 8, 0), 8);
}
