/*
 * Runs the bilateral, motion, box, unsharp and flow-guided passes on small computed pictures and
 * compares bytes with an untouched original. Pixels are four bytes with alpha first, so colour
 * loops start at byte 1. Tests that draw use the shared GL context fixture, while those that read
 * only settings or shader text are plain tests. A drawing test copies its picture, lets a pass
 * change the copy in place, then checks it against the picture, often adding a check that
 * something did change. The tiling tests hand a pass and its tile limit to
 * expectTiledEqualsUntiled, which needs the pass to give the same picture however it is cut.
 */
#include "GPUFlowSmoothAndSharpen.h"
#include "GPUImageBilateralFilters.h"
#include "GPUImageMotionBlur.h"
#include "GPUSingleChainPasses.h"
#include "GPUStructureTensorPasses.h"
#include "GPUTiledPassRunner.h"
#include "GpuTestSupport.h"
#include "shaders/BilateralMotionShaderSources.h"
#include <cmath>
#include <limits>

namespace
{
    using BilateralMotionTest = SharedContextTest;

    // Every ordered comparison with NaN is false, so a bound written as a plain "less than" test
    // lets it through. That is why it gets cases of its own beside the negative and huge values.
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float pi = juce::MathConstants<float>::pi;

    // The clone goes straight into a holder, so a test can let a pass overwrite the copy and still
    // have the first picture to compare with.
    HeldImage copyOf(const SxImageRgbaBytes& image) { return HeldImage(image.clone()); }

    // The multiplications are done in uint32_t, where overflow wraps by definition; in int it
    // would be undefined for larger coordinates. The value depends on the position alone, so each
    // run sees the same noise.
    uint32_t hashOf(int x, int y) { return ((uint32_t) x * 73856093u) ^ ((uint32_t) y * 19349663u); }

    // Dark on the left, light on the right, each side with noise of ±8 levels; the alpha byte
    // carries the edge as an edge map (0 left, 255 right).
    HeldImage noisyStep(int width, int height)
    {
        // The noise term runs from -8 to 8, so the sides hold 52 to 68 and 182 to 198 and the cast
        // to a byte never wraps. Hashing x * 3 + c with c from 1 to 3 gives every channel of every
        // column a number of its own, so the channels do not share their noise.
        return makeTestImage(width, height, [=](int x, int y, uint8_t* p) {
            const bool right = x >= width / 2;
            const int base = right ? 190 : 60;
            p[0] = right ? 255 : 0;
            for (int c = 1; c < 4; ++c)
                p[c] = (uint8_t) (base + (int) (hashOf(x * 3 + c, y) % 17) - 8);
        });
    }

    // Alpha and red are the same ramp across, green is a ramp down, and blue is noise from 80 to
    // 175. The varying alpha lets a test tell a pass that keeps alpha from one that writes 255.
    // Taking at least 1 as the divisor keeps a picture one pixel wide or high from dividing by
    // zero.
    HeldImage photoLike(int width, int height)
    {
        return makeTestImage(width, height, [=](int x, int y, uint8_t* p) {
            p[0] = (uint8_t) (x * 255 / std::max(width - 1, 1));
            p[1] = (uint8_t) (x * 255 / std::max(width - 1, 1));
            p[2] = (uint8_t) (y * 255 / std::max(height - 1, 1));
            p[3] = (uint8_t) (128 + (int) (hashOf(x, y) % 96) - 48);
        });
    }

    // Mean and spread of one channel over a column band.
    struct BandStats
    {
        double mean = 0.0, deviation = 0.0;
    };
    // The band runs from firstColumn up to but not including endColumn, over all rows. It must
    // hold at least one pixel: with n at 0 the mean would be 0 / 0.
    BandStats statsOf(const SxImageRgbaBytes& image, int firstColumn, int endColumn, int channel)
    {
        double sum = 0.0, squares = 0.0;
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = firstColumn; x < endColumn; ++x, ++n)
            {
                const double v = image.getLinePointer(y)[x * 4 + channel];
                sum += v;
                squares += v * v;
            }
        const double mean = sum / n;
        // Rounding can make the mean of squares a hair smaller than the squared mean on an even
        // band. The floor at 0 keeps the square root from turning that into NaN.
        return { mean, std::sqrt(std::max(0.0, squares / n - mean * mean)) };
    }

    template <typename Filter>
    bool runOne(SxImageRgbaBytes& image, Filter& filter)
    {
        // The filter is passed as both ends of the chain because it stands alone. An overlap of 0
        // is enough here since the pictures are far smaller than 4000 a side and fit in one tile;
        // a filter that reads neighbours would need a real overlap once the picture is split.
        const bool ran = runFilterChainInTiles(image, filter, filter, 0.0f, 4000);
        // The result is kept in a variable so that the cleanup also happens after a failed run.
        // Anything that needs the filter's textures afterwards must therefore not go through this
        // helper.
        filter.cleanup();
        return ran;
    }
}

TEST_F(BilateralMotionTest, SeparableFilterAtRadiusZeroReturnsTheInputWithOpaqueAlpha)
{
    const auto picture = photoLike(40, 30);
    auto image = copyOf(*picture);
    GPUImageBilateralFilter filter;
    filter.initializeOutputTextureIfNeeded();
    filter.setRadius(0.0f);
    filter.setRangeSigma(0.3f);
    ASSERT_TRUE(runOne(*image, filter));
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
        {
            const uint8_t* in = picture->getLinePointer(y) + x * 4;
            const uint8_t* out = image->getLinePointer(y) + x * 4;
            // The input's alpha is a ramp from 0 to 255, so a constant 255 shows that this filter
            // writes alpha itself and does not carry it over. The colours may be off by one level
            // from rounding.
            ASSERT_EQ(out[0], 255) << x << "," << y;
            for (int c = 1; c < 4; ++c)
                ASSERT_LE(std::abs(out[c] - in[c]), 1) << x << "," << y;
        }
}

// Only setters and getters are called, so this needs no GL context and no output texture. Values
// out of range are pulled to the nearest bound: 1.0e9 to the largest radius, -3 to 0, a pass count
// of 0 to 1.
TEST(BilateralSettings, SettersKeepValuesBoundedAndRangeZeroSendsTheOffset)
{
    // Range 0 maps to a small positive sigma, not to 0.
    EXPECT_FLOAT_EQ(bilateralRangeSigma(0.0f), 0.005f);
    GPUImageBilateralFilter separable;
    separable.setRadius(1.0e9f);
    EXPECT_EQ(separable.getRadius(), largestBilateralRadius);
    separable.setRadius(notANumber);
    EXPECT_EQ(separable.getRadius(), largestBilateralRadius);
    separable.setRadius(-3.0f);
    EXPECT_EQ(separable.getRadius(), 0);
    separable.setBlurMultiplier(notANumber);
    EXPECT_EQ(separable.getBlurMultiplier(), 1.0f);

    GPUImageSinglePassBilateralFilter window;
    window.setPassCount(1000000);
    EXPECT_EQ(window.getPassCount(), largestBilateralPassCount);
    window.setPassCount(0);
    EXPECT_EQ(window.getPassCount(), 1);
}

TEST(BilateralSettings, ZavedizHalvesTheSecondHalfOfItsPassesAndCartoonWidensOddOnes)
{
    struct Case
    {
        int passCount, pass;
        float multiplier, rangeSigma;
    };
    // The filter is given the raw range 2, but rangeSigmaForPass reports the mapped sigma, so the
    // expected values have to go through the same mapping.
    const float sigma = bilateralRangeSigma(2.0f);
    // With multiplier 2, an odd pass takes 1.25 times as much and a pass in the second half takes
    // half. Of four passes that gives 2, 2 × 1.25 = 2.5, 2 × 0.5 = 1 and 2 × 0.5 × 1.25 = 1.25.
    // The sigma is halved in the second half but does not change on odd passes. A single pass
    // counts as first half.
    const Case zavediz[] = {
        { 1, 0, 2.0f, sigma },
        { 4, 0, 2.0f, sigma },
        { 4, 1, 2.5f, sigma },
        { 4, 2, 1.0f, sigma * 0.5f },
        { 4, 3, 1.25f, sigma * 0.5f },
        { 2, 1, 1.25f, sigma * 0.5f },
    };
    for (const Case& c : zavediz)
    {
        GPUImageZavedizBilateralFilter filter;
        filter.setBlurMultiplier(2.0f);
        filter.setRangeSigma(2.0f);
        filter.setPassCount(c.passCount);
        EXPECT_FLOAT_EQ(filter.blurMultiplierForPass(c.pass), c.multiplier) << c.passCount << " passes, pass " << c.pass;
        EXPECT_FLOAT_EQ(filter.rangeSigmaForPass(c.pass), c.rangeSigma) << c.passCount << " passes, pass " << c.pass;
    }
    GPUImageCartoonBilateralFilter cartoon;
    cartoon.setBlurMultiplier(2.0f);
    cartoon.setPassCount(4);
    // Pass 2 of 4 lies in the second half and still has the full multiplier, so this filter shares
    // the widening of odd passes but not the halving.
    EXPECT_FLOAT_EQ(cartoon.blurMultiplierForPass(2), 2.0f);
    EXPECT_FLOAT_EQ(cartoon.blurMultiplierForPass(3), 2.5f);
}

TEST_F(BilateralMotionTest, PassCountsOneAndTwoEndInTheFirstAndSecondFramebuffer)
{
    for (int passes : { 1, 2, 3 })
    {
        auto image = noisyStep(24, 16);
        GPUImageSinglePassBilateralFilter filter;
        filter.initializeOutputTextureIfNeeded();
        filter.setPassCount(passes);
        // Called directly and not through runOne, because runOne cleans the filter up and the
        // textures must still exist for the comparison below.
        ASSERT_TRUE(runFilterChainInTiles(*image, filter, filter, 0.0f, 4000)) << passes;
        // The passes draw alternately into two framebuffers, starting with the output one. Passes
        // 1 and 3 therefore end in the output texture and pass 2 in the second; reading the wrong
        // one would give the picture of the pass before.
        EXPECT_EQ(filter.resultTexture(), passes % 2 == 0 ? filter.getSecondTexture() : filter.getOutputTexture())
            << passes;
        filter.cleanup();
    }
}

TEST_F(BilateralMotionTest, BilateralPassesSmoothEachSideAndKeepTheStepEdge)
{
    struct Case
    {
        const char* name;
        std::function<bool(SxImageRgbaBytes&)> run;
    };
    const Case cases[] = {
        { "separable", [](SxImageRgbaBytes& i) { return gpuBilateralBlurImage(i, 8.0f, 0.5f, 1.0f); } },
        { "separable, multiplier 0.5", [](SxImageRgbaBytes& i) { return gpuBilateralBlurImage(i, 12.0f, 0.5f, 0.5f); } },
        { "two-dimensional, two passes", [](SxImageRgbaBytes& i) { return gpuSinglePassBilateralImage(i, 5.0f, 0.5f, 0.5f, 2); } },
        { "edge-guided", [](SxImageRgbaBytes& i) { return gpuBilateralEdgeImage(i, 5.0f, 0.2f, 1.0f, 1); } },
    };
    const auto picture = noisyStep(64, 32);
    const int half = picture->width / 2;
    // The step lies between columns 31 and 32. Leaving out four columns on each side of it keeps
    // the bands, 0 to 27 and 36 to 63, wholly on one level, so their deviation is noise alone.
    const auto leftBefore = statsOf(*picture, 0, half - 4, 2), rightBefore = statsOf(*picture, half + 4, 64, 2);
    for (const Case& c : cases)
    {
        auto image = copyOf(*picture);
        ASSERT_TRUE(c.run(*image)) << c.name;
        // Away from the image's border, which clamps the window.
        const auto left = statsOf(*image, 4, half - 4, 2), right = statsOf(*image, half + 4, 60, 2);
        // Even noise over 17 levels has a deviation of about 4.9, so a filter has to bring it
        // below about 2.9 to pass.
        EXPECT_LT(left.deviation, leftBefore.deviation * 0.6) << c.name;
        EXPECT_LT(right.deviation, rightBefore.deviation * 0.6) << c.name;
        // The columns beside the edge keep their own side's level.
        EXPECT_NEAR(statsOf(*image, half - 2, half - 1, 2).mean, leftBefore.mean, 8.0) << c.name;
        // Single columns are measured, 30 on the left and 33 on the right. A blur that ignored the
        // step would mix 60 with 190 and move these means by far more than the 8 levels allowed.
        EXPECT_NEAR(statsOf(*image, half + 1, half + 2, 2).mean, rightBefore.mean, 8.0) << c.name;
    }
}

// In contrast to the separable filter, this one must return alpha byte for byte, which the ramp in
// the picture's alpha makes a real check. Colours may fall freely but rise by no more than one
// level of rounding.
TEST_F(BilateralMotionTest, EdgeFilterKeepsAlphaAndNeverBrightens)
{
    const auto picture = photoLike(48, 36);
    auto image = copyOf(*picture);
    ASSERT_TRUE(gpuBilateralEdgeImage(*image, 5.0f, 0.5f, 1.0f, 2));
    // A pass that drew the picture unchanged would meet both limits in the loop, so changed bytes
    // are counted and at least one is required.
    int changed = 0;
    for (size_t i = 0; i < bytesOf(*image).size(); i += 4)
    {
        ASSERT_EQ(image->data[i], picture->data[i]) << "alpha at byte " << i;
        for (size_t c = 1; c < 4; ++c)
        {
            ASSERT_LE(image->data[i + c], picture->data[i + c] + 1) << "byte " << i + c;
            changed += image->data[i + c] != picture->data[i + c];
        }
    }
    EXPECT_GT(changed, 0);
}

// The length is part of the shader's text and not a uniform, so another length means another
// source. Two decimals are written even for whole numbers, 7 as 7.00, which also keeps the literal
// a GLSL float. Variants outside 0 to 3, here 7 and -1, give the body of variant 0.
TEST(MotionBlurShaders, LengthIsBakedWithTwoDecimalsAndUnknownVariantsTakeTheDefault)
{
    const auto seven = motionBlurFragmentShaderSource(7.0f, 0);
    EXPECT_TRUE(seven.contains("blurLength = 7.00;"));
    EXPECT_FALSE(seven.contains("HARD_CODED_LENGTH"));
    EXPECT_TRUE(motionBlurFragmentShaderSource(12.5f, 1).contains("12.50"));
    EXPECT_EQ(motionBlurFragmentBody(0), motionBlurFragmentBody(7));
    EXPECT_EQ(motionBlurFragmentBody(0), motionBlurFragmentBody(-1));
    for (int variant : { 1, 2, 3 })
        EXPECT_NE(motionBlurFragmentBody(variant), motionBlurFragmentBody(0)) << variant;
}

TEST_F(BilateralMotionTest, MotionBlurOfADotIsALineAlongTheAngle)
{
    struct Case
    {
        const char* name;
        float angle;
        int variant;
        int dx, dy; // a step along the expected line in image rows (downwards)
    };
    // Angles turn anticlockwise as seen, while image rows count downwards, so a quarter turn is a
    // step of (0, -1) and an eighth is (1, -1). Between them the cases use all four variants, and
    // the full turn must land on the horizontal again.
    const Case cases[] = {
        { "horizontal", 0.0f, 0, 1, 0 },
        { "vertical", pi / 2.0f, 0, 0, -1 },
        { "diagonal", pi / 4.0f, 1, 1, -1 },
        { "a full turn on", 2.0f * pi, 3, 1, 0 },
        { "a trail, on one side only", 0.0f, 2, 1, 0 },
    };
    // An odd size gives the dot a true centre, and points four pixels away lie well inside the
    // picture, out of reach of the border.
    const int size = 41, centre = 20;
    const auto dot = makeTestImage(size, size, [=](int x, int y, uint8_t* p) {
        p[0] = 255;
        p[1] = p[2] = p[3] = (x == centre && y == centre) ? 255 : 0;
    });
    auto at = [&](const SxImageRgbaBytes& image, int x, int y) { return (int) image.getLinePointer(y)[x * 4 + 1]; };
    for (const Case& c : cases)
    {
        auto image = copyOf(*dot);
        ASSERT_TRUE(gpuMotionBlurImage(*image, 12.0f, c.angle, c.variant)) << c.name;
        // Lit along the line, dark across it.
        EXPECT_GT(at(*image, centre + 4 * c.dx, centre + 4 * c.dy), 0) << c.name;
        // (dy, -dx) and its negative are the step turned by a right angle. For the diagonal the
        // lit point is (24, 16), and the two that must stay dark are (16, 16) and (24, 24).
        EXPECT_EQ(at(*image, centre + 4 * c.dy, centre - 4 * c.dx), 0) << c.name;
        EXPECT_EQ(at(*image, centre - 4 * c.dy, centre + 4 * c.dx), 0) << c.name;
        EXPECT_LT(at(*image, centre, centre), 255) << c.name;
        const bool trail = c.variant == 2;
        // The point opposite the lit one is dark for variant 2 and lit for the others, and
        // comparing the two conditions checks both directions at once.
        EXPECT_EQ(at(*image, centre - 4 * c.dx, centre - 4 * c.dy) == 0, trail) << c.name;
    }
}

TEST_F(BilateralMotionTest, AnglesAFullTurnApartAndIterationsZeroAndOneAgree)
{
    const auto picture = photoLike(40, 30);
    auto blurred = [&](float angle, int iterations) {
        auto image = copyOf(*picture);
        GPUImageMotionBlur filter;
        filter.setUpMotionBlur(9.0f, 0);
        filter.setAngle(angle);
        filter.setIterations(iterations);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a lambda that
        // returns the bytes cannot do.
        EXPECT_TRUE(runOne(*image, filter));
        return bytesOf(*image);
    };
    const auto once = blurred(0.7f, 1);
    // Adding a full turn in float rounds the angle slightly differently, and still every byte has
    // to agree.
    EXPECT_EQ(blurred(0.7f + 2.0f * pi, 1), once);
    EXPECT_EQ(blurred(0.7f, 0), once);
    // Two iterations must differ from one, or the equality of 0 and 1 would also hold for a filter
    // that ignores the count.
    EXPECT_NE(blurred(0.7f, 2), once);
    EXPECT_NE(once, bytesOf(*picture));
}

namespace
{
    // The int is the tile limit. The tiling tests pass it on, while the lambdas for bad and huge
    // arguments ignore it and run with the default.
    struct PassCase
    {
        const char* name;
        std::function<bool(SxImageRgbaBytes&, int)> run;
    };

    // The tensor angles of the image at another size.
    HeldImage tensorFieldFor(const SxImageRgbaBytes& image, int width, int height)
    {
        auto field = copyOf(image);
        // Resized before the tensors are computed, so the angles are those of the picture at the
        // field's own size. Interpolating finished angles would be wrong where they wrap round.
        field->resize(width, height, ResampleQuality::bilinear);
        EXPECT_TRUE(gpuStructureTensorField(*field, 1.0f, 4.0f, true));
        return field;
    }

    // Parameters near the largest reach they allow on this picture.
    void expectEachTiledEqualsUntiled(const std::vector<PassCase>& cases, int width = 340, int height = 310)
    {
        const auto picture = photoLike(width, height);
        for (const auto& c : cases)
            expectTiledEqualsUntiled(*picture, c.name, c.run);
    }
}

TEST_F(BilateralMotionTest, TiledEqualsUntiledForTheBilateralPasses)
{
    expectEachTiledEqualsUntiled({
        { "separable", [](SxImageRgbaBytes& i, int l) { return gpuBilateralBlurImage(i, 20.0f, 0.4f, 2.0f, l); } },
        { "two-dimensional", [](SxImageRgbaBytes& i, int l) { return gpuSinglePassBilateralImage(i, 5.0f, 0.4f, 1.0f, 2, l); } },
        { "edge-guided", [](SxImageRgbaBytes& i, int l) { return gpuBilateralEdgeImage(i, 5.0f, 0.3f, 2.0f, 1, l); } },
    }, 312, 304);
}

TEST_F(BilateralMotionTest, TiledEqualsUntiledForTheBlurSharpeningAndLabPasses)
{
    expectEachTiledEqualsUntiled({
        { "box blur", [](SxImageRgbaBytes& i, int l) { return gpuBoxBlurImage(i, 12.0f, 3.0f, 2, l); } },
        { "box blur, radius below 1", [](SxImageRgbaBytes& i, int l) { return gpuBoxBlurImage(i, 0.5f, 4.0f, 1, l); } },
        { "motion blur, trail", [](SxImageRgbaBytes& i, int l) { return gpuMotionBlurImage(i, 60.0f, 0.4f, 2, l); } },
        { "motion blur", [](SxImageRgbaBytes& i, int l) { return gpuMotionBlurImage(i, 40.0f, 2.0f, 0, l); } },
        { "unsharp mask", [](SxImageRgbaBytes& i, int l) { return gpuUnsharpMaskImage(i, 8.0f, 1.5f, l); } },
        { "Lab unsharp mask", [](SxImageRgbaBytes& i, int l) { return gpuLabUnsharpMaskImage(i, 6.0f, 1.5f, 0.5f, 0.5f, l); } },
        { "Lab to RGB", [](SxImageRgbaBytes& i, int l) { return gpuLabToRgb(i, l); } },
    });
}

TEST_F(BilateralMotionTest, BadArgumentsLeaveTheImageAndReturnFalse)
{
    const auto picture = photoLike(30, 20);
    const auto narrower = photoLike(29, 20);
    // An ordinary picture serves as the tensor field, since both flow cases must be refused before
    // its values matter.
    const auto tensors = photoLike(15, 10);
    const PassCase cases[] = {
        { "bilateral, NaN radius", [](SxImageRgbaBytes& i, int) { return gpuBilateralBlurImage(i, notANumber, 0.4f, 1.0f); } },
        { "bilateral, negative radius", [](SxImageRgbaBytes& i, int) { return gpuBilateralBlurImage(i, -1.0f, 0.4f, 1.0f); } },
        { "bilateral, negative multiplier", [](SxImageRgbaBytes& i, int) { return gpuBilateralBlurImage(i, 4.0f, 0.4f, -1.0f); } },
        { "window, NaN range", [](SxImageRgbaBytes& i, int) { return gpuSinglePassBilateralImage(i, 4.0f, notANumber, 1.0f, 1); } },
        { "edge, infinite multiplier",
          [](SxImageRgbaBytes& i, int) { return gpuBilateralEdgeImage(i, 4.0f, 0.4f, std::numeric_limits<float>::infinity(), 1); } },
        { "box, negative spacing", [](SxImageRgbaBytes& i, int) { return gpuBoxBlurImage(i, 4.0f, -2.0f, 1); } },
        { "motion, NaN angle", [](SxImageRgbaBytes& i, int) { return gpuMotionBlurImage(i, 10.0f, notANumber, 0); } },
        { "motion, negative length", [](SxImageRgbaBytes& i, int) { return gpuMotionBlurImage(i, -10.0f, 0.0f, 0); } },
        { "unsharp, NaN intensity", [](SxImageRgbaBytes& i, int) { return gpuUnsharpMaskImage(i, 4.0f, notANumber); } },
        { "Lab unsharp, negative blur", [](SxImageRgbaBytes& i, int) { return gpuLabUnsharpMaskImage(i, -4.0f, 1.0f, 0.0f, 0.0f); } },
        { "flow, a source smaller than the destination", [&](SxImageRgbaBytes& i, int) {
             // The source is one column short, 29 against 30, with valid numbers everywhere else,
             // so only the size can be the cause of the refusal. The next case has a fitting
             // source and only the length is NaN.
             return gpuFlowSmoothAndSharpen(i, *narrower, *tensors, 4.0f, 4.0f, 0.0f, 2.0f, 1.0f, 2.0f, 1.0f, 1.0f);
         } },
        { "flow, NaN length", [&](SxImageRgbaBytes& i, int) {
             return gpuFlowSmoothAndSharpen(i, *picture, *tensors, notANumber, 4.0f, 0.0f, 2.0f, 1.0f, 2.0f, 1.0f, 1.0f);
         } },
    };
    for (const PassCase& c : cases)
    {
        auto image = copyOf(*picture);
        EXPECT_FALSE(c.run(*image, 0)) << c.name;
        // Returning false is half of the rule: a refused call must not have drawn into the image
        // either, so callers can go on using it.
        EXPECT_EQ(bytesOf(*image), bytesOf(*picture)) << c.name;
    }
    SxImageRgbaBytes empty;
    EXPECT_FALSE(gpuBilateralBlurImage(empty, 4.0f, 0.4f, 1.0f));
    EXPECT_FALSE(gpuLabToRgb(empty));
}

// Finite values that are too large are cut down and the pass runs, whereas NaN, infinite and
// negative ones are refused. With 1 << 30 passes actually drawn the test would not end in any
// useful time, so finishing is part of the check.
TEST_F(BilateralMotionTest, HugeRadiiLengthsAndCountsAreBoundedAndStillRun)
{
    const auto picture = photoLike(24, 16);
    const PassCase cases[] = {
        { "separable radius", [](SxImageRgbaBytes& i, int) { return gpuBilateralBlurImage(i, 1.0e9f, 0.4f, 1.0e9f); } },
        { "window passes", [](SxImageRgbaBytes& i, int) { return gpuSinglePassBilateralImage(i, 1.0e9f, 1.0e9f, 1.0f, 1 << 30); } },
        { "box blur", [](SxImageRgbaBytes& i, int) { return gpuBoxBlurImage(i, 1.0e9f, 1.0e9f, 1 << 30); } },
        { "motion length", [](SxImageRgbaBytes& i, int) { return gpuMotionBlurImage(i, 1.0e9f, 1.0f, 0); } },
        { "unsharp blur", [](SxImageRgbaBytes& i, int) { return gpuUnsharpMaskImage(i, 1.0e9f, 1.0f); } },
    };
    for (const PassCase& c : cases)
    {
        auto image = copyOf(*picture);
        EXPECT_TRUE(c.run(*image, 0)) << c.name;
    }
}

TEST_F(BilateralMotionTest, FlowPassWritesTheDestinationFromTheSourceAndLeavesTheSource)
{
    const auto picture = photoLike(120, 90);
    // The picture is 120 × 90 and the field 60 × 30, a factor of 2 across and 3 down, so the pass
    // has to scale each axis separately.
    const auto tensors = tensorFieldFor(*picture, 60, 30);
    const auto source = copyOf(*picture);
    auto destination = photoLike(120, 90);
    // Starting from zero makes pixels the pass did not write stand out as black.
    std::fill(destination->data, destination->data + destination->getNumBytes(), (uint8_t) 0);
    ASSERT_TRUE(gpuFlowSmoothAndSharpen(*destination, *source, *tensors, 6.0f, 8.0f, 0.5f, 2.0f, 1.0f, 3.0f, 1.0f, 1.0f));
    EXPECT_EQ(bytesOf(*source), bytesOf(*picture));
    // Smoothed and sharpened, yet still the picture: no part left black or far from it.
    int farOff = 0;
    // Steps through the red bytes only. Red reaches 62 at column 29, so from there on a pixel left
    // black differs by more than 60 and is counted.
    for (size_t i = 1; i < bytesOf(*destination).size(); i += 4)
        farOff += std::abs((int) destination->data[i] - (int) picture->data[i]) > 60;
    EXPECT_EQ(farOff, 0);
    EXPECT_GT(largestDifference(bytesOf(*destination), bytesOf(*picture)), 0);
}

// A smooth picture: the chain's 8-bit Lab round trip turns a one-level difference of a noisy,
// saturated pixel into several levels, which would hide what this checks.
TEST_F(BilateralMotionTest, FlowPassTiledEqualsUntiledWithATensorFieldOfAnotherAspect)
{
    const auto picture = makeTestImage(420, 330, [](int x, int y, uint8_t* p) {
        p[0] = 255;
        // The colours stay between 40 and 210, and blue between 68 and 188, clear of the saturated
        // ends.
        p[1] = (uint8_t) (40 + x * 170 / 419);
        p[2] = (uint8_t) (40 + y * 170 / 329);
        p[3] = (uint8_t) (128 + 60 * std::sin(x * 0.05) * std::cos(y * 0.07));
    });
    const auto tensors = tensorFieldFor(*picture, 210, 110);
    // The source is the fixed picture and not the destination, so both runs read the same input
    // whatever the destination held before.
    auto run = [&](SxImageRgbaBytes& destination, int limit) {
        return gpuFlowSmoothAndSharpen(destination, *picture, *tensors, 6.0f, 10.0f, 0.3f, 3.0f, 1.0f, 4.0f, 1.0f, 1.0f,
                                       limit);
    };
    expectTiledEqualsUntiled(*picture, "flow chain", run);
}
