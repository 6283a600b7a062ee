#include "GPUImageAnisotropicSmooth.h"
#include "GPUStructureTensorPasses.h"
#include "GPUTiles.h"
#include "GpuTestSupport.h"
#include "shaders/StructureTensorShaderSources.h"
#include <cmath>
#include <random>

namespace
{
    using AnisotropicSmoothTest = SharedContextTest;

    // Opaque grey bands of the period along x (vertical) or y (horizontal), with noise.
    HeldImage noisyBands(int width, int height, bool horizontal, int period, unsigned seed, int noiseAmplitude = 40)
    {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> noise(-noiseAmplitude, noiseAmplitude);
        return makeTestImage(width, height, [&](int x, int y, uint8_t* p) {
            const int across = horizontal ? y : x;
            const int band = (across / period) % 2 == 0 ? 70 : 185;
            p[0] = 255;
            p[1] = p[2] = p[3] = (uint8_t) std::clamp(band + noise(random), 0, 255);
        });
    }

    double varianceOf(const std::vector<double>& values)
    {
        double mean = 0.0, squares = 0.0;
        for (const double v : values)
            mean += v;
        mean /= (double) values.size();
        for (const double v : values)
            squares += (v - mean) * (v - mean);
        return squares / (double) values.size();
    }

    // The mean variance of the red byte along each line in the stripes' direction, and the
    // variance of the lines' means across them; the borders are left out.
    struct StripeVariances
    {
        double along = 0.0, across = 0.0;
    };

    StripeVariances stripeVariances(const SxImageRgbaBytes& image, bool horizontal)
    {
        const int lines = horizontal ? image.height : image.width;
        const int length = horizontal ? image.width : image.height;
        const int border = 20;
        StripeVariances result;
        std::vector<double> means;
        for (int line = border; line < lines - border; ++line)
        {
            std::vector<double> values;
            for (int i = border; i < length - border; ++i)
            {
                const int x = horizontal ? i : line, y = horizontal ? line : i;
                values.push_back(image.getLinePointer(y)[x * 4 + 1]);
            }
            result.along += varianceOf(values);
            double mean = 0.0;
            for (const double v : values)
                mean += v / (double) values.size();
            means.push_back(mean);
        }
        result.along /= (double) means.size();
        result.across = varianceOf(means);
        return result;
    }

    // The largest mean difference of the bytes of one column between two images of one size.
    double largestColumnMeanDifference(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        double largest = 0.0;
        for (int x = 0; x < a.width; ++x)
        {
            double sum = 0.0;
            for (int y = 0; y < a.height; ++y)
                for (int channel = 0; channel < 4; ++channel)
                    sum += std::abs(a.getLinePointer(y)[x * 4 + channel] - b.getLinePointer(y)[x * 4 + channel]);
            largest = std::max(largest, sum / (4.0 * a.height));
        }
        return largest;
    }

    HeldImage fieldOf(const SxImageRgbaBytes& image, bool keepFullSize)
    {
        HeldImage field(image.clone());
        gpuStructureTensorField(*field, 0.0f, 6.0f, keepFullSize);
        return field;
    }
}

TEST(AnisotropicSmoothText, TheBakedNumbersFollowTheirTextRules)
{
    const std::pair<float, const char*> lengths[] = {
        { 0.4f, "1" }, { 7.5f, "7" }, { 3.5f, "3" }, { 1.0f, "1" }, { -2.0f, "1" },
        { std::nanf(""), "1" }, { INFINITY, "64" }, { 1.0e9f, "64" },
    };
    for (const auto& [length, text] : lengths)
        EXPECT_EQ(bakedStrokeLengthText(length), juce::String(text)) << "length " << length;

    const std::pair<float, const char*> scales[] = {
        { 0.5f, "0.50" }, { 3.90625f, "3.91" }, { 1.0f, "1.00" }, { 0.0f, "0.00" }, { -1.0f, "0.00" },
        { std::nanf(""), "0.00" }, { INFINITY, "100.00" }, { 1.0e30f, "100.00" },
    };
    for (const auto& [scale, text] : scales)
        EXPECT_EQ(bakedDocumentScaleText(scale), juce::String(text)) << "scale " << scale;

    const auto source = anisotropicSmoothFragmentShaderSource(0.4f, 0.5f);
    EXPECT_TRUE(source.contains("const int strokeSteps = 1;"));
    EXPECT_TRUE(source.contains("const float docScale = 0.50;"));
    EXPECT_FALSE(source.contains("HARD_CODED_LENGTH"));
    EXPECT_FALSE(source.contains("DOC_SCALE"));
    EXPECT_TRUE(source.contains("vec3 rgb2hsv(vec3 c)"));
}

// A number that is not finite or a huge length must still give a program that builds and a
// loop of bounded length.
TEST_F(AnisotropicSmoothTest, ExtremeNumbersStillBuildABoundedProgram)
{
    const HeldImage orientation(new SxImageRgbaBytes(8, 8));
    const std::pair<float, float> extremes[] = {
        { std::nanf(""), std::nanf("") }, { 1.0e9f, 1.0e30f }, { INFINITY, -INFINITY }, { -5.0f, 0.0f },
    };
    for (const auto& [length, scale] : extremes)
    {
        const auto source = anisotropicSmoothFragmentShaderSource(length, scale);
        EXPECT_FALSE(source.containsIgnoreCase("nan") || source.containsIgnoreCase("inf")) << length << ", " << scale;
        GPUImageAnisotropicSmooth filter;
        filter.setTensorImage(*orientation, length, scale);
        ASSERT_NE(filter.getProgram(), nullptr);
        EXPECT_TRUE(filter.getProgram()->isLinked()) << length << ", " << scale;
        filter.cleanup();
    }

    auto image = makePatternImage(64, 40);
    const auto before = bytesOf(*image);
    HeldImage field(image->clone());
    gpuStructureTensorField(*field, 0.0f, 2.0f, true);
    gpuAnisotropicSmooth(*image, *field, 1.0e9f, 1.0e30f, 1);
    EXPECT_EQ(image->width, 64);
    EXPECT_NE(bytesOf(*image), before);
}

TEST_F(AnisotropicSmoothTest, TheProgramCacheIsSharedOnlyForTheSameText)
{
    const HeldImage orientation(new SxImageRgbaBytes(8, 8));
    auto build = [&](float length, float scale) {
        auto filter = std::make_unique<GPUImageAnisotropicSmooth>();
        filter->useProgramCache = true;
        filter->checkCachedSource = true;
        filter->setTensorImage(*orientation, length, scale);
        return filter;
    };
    auto first = build(7.5f, 2.0f);
    auto sameText = build(7.9f, 2.001f); // "7" and "2.00" again
    EXPECT_EQ(first->getProgram(), sameText->getProgram());
    auto otherLength = build(3.5f, 2.0f);
    EXPECT_NE(otherLength->getProgram(), first->getProgram());
    auto otherScale = build(3.5f, 2.01f);
    EXPECT_NE(otherScale->getProgram(), otherLength->getProgram());
    for (auto* filter : { first.get(), sameText.get(), otherLength.get(), otherScale.get() })
        filter->cleanup();
}

TEST_F(AnisotropicSmoothTest, SmoothingEvensOutAlongTheStripesAndKeepsThemApart)
{
    for (const bool horizontal : { true, false })
    {
        auto image = noisyBands(200, 200, horizontal, 12, 5);
        const auto field = fieldOf(*image, true);
        const auto before = stripeVariances(*image, horizontal);
        gpuAnisotropicSmooth(*image, *field, 7.5f, 1.0f, 2);
        const auto after = stripeVariances(*image, horizontal);
        EXPECT_EQ(image->width, 200);
        EXPECT_LT(after.along, before.along * 0.3) << (horizontal ? "horizontal" : "vertical");
        EXPECT_GT(after.across, before.across * 0.85) << (horizontal ? "horizontal" : "vertical");
        EXPECT_EQ(image->getLinePointer(100)[100 * 4], 255);
    }
}

TEST_F(AnisotropicSmoothTest, AFieldOfAnotherSizeIsMappedOntoTheImage)
{
    // The field at the working size (1000 × 750 here) steers a smoothing of the full image.
    auto image = noisyBands(1600, 1200, true, 40, 9);
    const auto field = fieldOf(*image, false);
    ASSERT_EQ(field->width, 1000);
    const auto before = stripeVariances(*image, true);
    gpuAnisotropicSmooth(*image, *field, 7.5f, 1600.0f / 1024.0f, 1);
    const auto after = stripeVariances(*image, true);
    EXPECT_EQ(image->width, 1600);
    EXPECT_EQ(image->height, 1200);
    EXPECT_LT(after.along, before.along * 0.5);
    EXPECT_GT(after.across, before.across * 0.85);
}

// The field is mapped onto the image by the scale of each axis, so a field of another aspect
// still has rows under every tile row.
TEST_F(AnisotropicSmoothTest, AFieldOfAnotherAspectStillSteersEveryTile)
{
    // Three tile rows over a field of 100 rows. Flow along x everywhere: doubled angle (1, 0),
    // full coherence.
    auto image = noisyBands(150, 4100, true, 12, 4);
    const auto field = makeTestImage(150, 100, [](int, int, uint8_t* p) { p[0] = 255, p[1] = 255, p[2] = 128, p[3] = 255; });
    auto rowVariance = [&](int y) {
        std::vector<double> values;
        for (int x = 20; x < 130; ++x)
            values.push_back(image->getLinePointer(y)[x * 4 + 1]);
        return varianceOf(values);
    };
    const int rowsOfEachTile[] = { 1000, 3000, 4050 };
    std::vector<double> before;
    for (const int y : rowsOfEachTile)
        before.push_back(rowVariance(y));
    gpuAnisotropicSmooth(*image, *field, 7.5f, 1.0f, 1);
    EXPECT_EQ(image->width, 150);
    EXPECT_EQ(image->height, 4100);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_LT(rowVariance(rowsOfEachTile[i]), before[i] * 0.5) << "row " << rowsOfEachTile[i];
}

// Tiles of 2000 and of 1300 pixels put their seams in different places: where they agree
// everywhere, every pixel has the value it has far from any seam, as in one whole tile. A
// seam shows as a column that differs all the way down; single pixels may differ a little,
// where a stroke that starts at another texture coordinate takes another bilinear sample.
TEST_F(AnisotropicSmoothTest, AWideImageInTilesEqualsItUntiled)
{
    // The flow runs along x, across the tile seams, and the smoothed picture steps from dark
    // to light 70 pixels left of the seam at 2000: ten iterations carry that step much further
    // than two strokes, so the overlap must grow with them. The field at half the size has
    // tiles and overlaps of half as many pixels. The fields are free of noise: the mapping of
    // a field tile onto an image tile is exact only to a fraction of a field pixel, and noisy
    // directions would turn that into differences at the step in either tiling.
    const auto original = makeTestImage(4100, 300, [](int x, int y, uint8_t* p) {
        p[0] = 255;
        p[1] = p[2] = p[3] = (uint8_t) ((x < 1930 ? 40 : 220) + (y % 7));
    });
    for (const int fieldWidth : { 4100, 2050 })
    {
        const auto field = fieldOf(*noisyBands(fieldWidth, fieldWidth * 300 / 4100, true, 15, 3, 0), true);
        for (const int iterations : { 1, 10 })
        {
            HeldImage usualTiles(original->clone()), otherTiles(original->clone());
            gpuAnisotropicSmooth(*usualTiles, *field, 7.5f, 4.0f, iterations);
            gpuAnisotropicSmooth(*otherTiles, *field, 7.5f, 4.0f, iterations, 1300);
            EXPECT_LE(largestColumnMeanDifference(*usualTiles, *otherTiles), 0.25)
                << "field " << fieldWidth << " wide, " << iterations << " iterations";
            EXPECT_NE(bytesOf(*usualTiles), bytesOf(*original));
        }
    }
}

// The field at a third of the size: each tile reads the field pixels under it at the exact
// scale, so its strokes follow the same directions as in the whole image.
TEST_F(AnisotropicSmoothTest, UnderALoweredTextureLimitTilesWithASmallerFieldEqualTheWholeImage)
{
    const auto original = noisyBands(1200, 700, false, 20, 8);
    const auto field = fieldOf(*noisyBands(400, 233, true, 9, 2, 10), true);
    for (const int iterations : { 1, 3 })
    {
        HeldImage whole(original->clone()), tiled(original->clone());
        ASSERT_TRUE(gpuAnisotropicSmooth(*whole, *field, 7.5f, 2.0f, iterations));
        {
            const ScopedReportedTextureLimit lowered(512);
            ASSERT_TRUE(gpuAnisotropicSmooth(*tiled, *field, 7.5f, 2.0f, iterations));
        }
        EXPECT_NE(bytesOf(*whole), bytesOf(*original));
        EXPECT_LE(largestColumnMeanDifference(*tiled, *whole), 0.05) << iterations << " iterations";
        // A stroke that starts at another texture coordinate may take another bilinear sample
        // of a noisy field: a few single pixels, never a seam.
        int differing = 0;
        const auto tiledBytes = bytesOf(*tiled), wholeBytes = bytesOf(*whole);
        for (size_t i = 0; i < tiledBytes.size(); ++i)
            differing += std::abs((int) tiledBytes[i] - (int) wholeBytes[i]) > 1 ? 1 : 0;
        EXPECT_LE(differing, (int) tiledBytes.size() / 10000) << iterations << " iterations";
    }
}

TEST(AnisotropicSmoothOverlap, CoversTwoStrokesOrEveryIteration)
{
    EXPECT_EQ(anisotropicSmoothOverlap(7.5f, 4.0f, 1), 60);  // two strokes: 2 × 7.5 × 4
    EXPECT_EQ(anisotropicSmoothOverlap(3.5f, 2.0f, 1), 14);
    EXPECT_EQ(anisotropicSmoothOverlap(7.5f, 4.0f, 5), 141); // 5 passes × 7 steps × 4 + 1
    EXPECT_EQ(anisotropicSmoothOverlap(std::nanf(""), std::nanf(""), 3), 1);
}
