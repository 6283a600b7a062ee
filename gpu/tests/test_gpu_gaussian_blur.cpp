/*
 * Checks the Gaussian blur on both of its roads, a chain of GPU filters and CPU code working from
 * a plan for the same sigma. The fixture reports a renderer that is not llvmpipe, which keeps
 * gpuGaussianBlurImage on the GPU; the tests of the CPU road either call it directly or report
 * llvmpipe. Most results are judged by what a blur must keep, such as uniform colour, symmetry and
 * seamless tiles, and not against stored images. Tolerances of a level or more allow for rounding
 * to 8 bits in the passes.
 */
#include "GPUImageBoxBlur.h"
#include "GPUImageGaussianBlur.h"
#include "GPUImageTapBlurFilters.h"
#include "GPUGaussianBlurOnCpu.h"
#include "GPURendererPolicy.h"
#include "GPUTiles.h"
#include "SxRowBands.h"
#include "GpuTestSupport.h"
#include "SxImageAlphaByte.h"
#include <cmath>
#include <typeinfo>

namespace
{
    // The GPU road whatever the renderer: on llvmpipe the blur would otherwise take the CPU's.
    class GaussianBlurTest : public SharedContextTest
    {
        // A member and not a local in each test, so the reported name is in force from before
        // SetUp until the fixture is destroyed.
        const ScopedReportedRenderer hardware { "a renderer under test" };
    };

    HeldImage noiseImage(int width, int height)
    {
        return makeTestImage(width, height, [](int x, int y, uint8_t* p) {
            // The products are unsigned, so they wrap instead of overflowing, and the same
            // coordinates give the same pixel on every run. Pixel (0, 0) is four zero bytes; pixel
            // (1, 0) has h = 73856093, which gives the bytes 93, 244, 102 and 4.
            const auto h = ((uint32_t) x * 73856093u) ^ ((uint32_t) y * 19349663u);
            p[0] = (uint8_t) h, p[1] = (uint8_t) (h >> 8), p[2] = (uint8_t) (h >> 16), p[3] = (uint8_t) (h >> 24);
        });
    }

    // One sigma per kind of stage: fractional, box, two eight-tap, eight-tap then twelve-tap.
    constexpr float sigmaOfEachKind[] = { 2.0f, 8.0f, 40.0f, 200.0f };

    // Channels count in memory order: 0 is alpha, 1 red, 2 green and 3 blue.
    uint8_t byteAt(const SxImageRgbaBytes& image, int x, int y, int channel)
    {
        return image.getLinePointer(y)[x * 4 + channel];
    }

    // Opaque black with a centred bright square in the red byte.
    HeldImage squareImage(int edge, int squareEdge)
    {
        // Both bounds are inclusive. Edge 61 with a square of 5 gives 28 to 32 around centre 30.
        // The two sizes must both be odd or both even, or the square sits off centre and the
        // symmetry test would blame the blur.
        const int low = (edge - squareEdge) / 2, high = low + squareEdge - 1;
        return makeTestImage(edge, edge, [=](int x, int y, uint8_t* p) {
            const bool inside = x >= low && x <= high && y >= low && y <= high;
            p[0] = 255;
            p[1] = inside ? 255 : 0;
            p[2] = p[3] = 0;
        });
    }
}

TEST_F(GaussianBlurTest, TheGroupBuildsTheStagesTheSigmaCallsFor)
{
    struct Case
    {
        float sigma;
        std::vector<const std::type_info*> classes;
    };
    // The sigmas 3.0 and 3.2 lie on either side of the change from the fractional to the plain box
    // blur, 24.0 and 24.2 on either side of the change from one stage to two.
    const Case cases[] = {
        { 3.0f, { &typeid(GPUImageFractionalBoxBlurFilter) } },
        { 3.2f, { &typeid(GPUImageBoxBlur) } },
        { 24.0f, { &typeid(GPUImageBoxBlur) } },
        { 24.2f, { &typeid(GPUImageBox8BlurFilter), &typeid(GPUImageBox8BlurFilter) } },
        { 350.0f, { &typeid(GPUImageBox8BlurFilter), &typeid(GPUImageBox12BlurFilter) } },
    };
    for (const auto& c : cases)
    {
        GPUImageGaussianBlur blur;
        blur.setBlurSigma(c.sigma, 2, false);
        // Has to be an assertion that stops the test, because the loop below uses the filter index
        // to read classes as well.
        ASSERT_EQ(blur.filterCount(), (int) c.classes.size()) << "sigma " << c.sigma;
        for (int i = 0; i < blur.filterCount(); ++i)
            EXPECT_EQ(typeid(*blur.filterAtIndex(i)), *c.classes[(size_t) i]) << "sigma " << c.sigma << ", filter " << i;
        ASSERT_EQ(blur.getInitialFilters().size(), 1u);
        EXPECT_EQ(blur.getInitialFilters().front(), blur.filterAtIndex(0));
        EXPECT_EQ(blur.getTerminalFilter(), blur.filterAtIndex(blur.filterCount() - 1));
        if (blur.filterCount() == 2)
        {
            // Only the first filter is an initial filter, so the second gets its input through
            // this link alone.
            EXPECT_EQ(blur.filterAtIndex(0)->getTarget(0), blur.filterAtIndex(1));
        }
        blur.cleanup();
        EXPECT_EQ(blur.filterCount(), 0);
    }

    GPUImageGaussianBlur large;
    large.setBlurSigma(350.0f, 2, false);
    const auto* spread = dynamic_cast<GPUImageBox8BlurFilter*>(large.filterAtIndex(0));
    const auto* smoothing = dynamic_cast<GPUImageBox12BlurFilter*>(large.filterAtIndex(1));
    // Stops the test before the getters below are called through a null pointer.
    ASSERT_TRUE(spread != nullptr && smoothing != nullptr);
    EXPECT_NEAR(spread->getTapScale(), 12.25f, 1e-4f);
    EXPECT_EQ(spread->getPassCount(), 4);
    EXPECT_EQ(smoothing->getPassCount(), 3);
    large.cleanup();
}

TEST_F(GaussianBlurTest, ANamedGroupSharesItsBoxBlurProgramWhileTheRadiusStays)
{
    GPUImageGaussianBlur first, second, other;
    // The name has to be set before setBlurSigma, which creates the filters and names them after
    // the group: "Softening" followed by the class name gives the name checked below.
    for (auto* blur : { &first, &second, &other })
        blur->programName = "Softening";
    first.setBlurSigma(8.0f, 2, false);
    second.setBlurSigma(8.0f, 2, false);
    const auto* box = dynamic_cast<GPUImageBoxBlur*>(first.filterAtIndex(0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->programName, "SofteningGPUImageBoxBlur");
    // The two groups own separate filter objects; what they share is the compiled program.
    EXPECT_EQ(first.filterAtIndex(0) != second.filterAtIndex(0), true);
    EXPECT_EQ(dynamic_cast<GPUImageBoxBlur*>(second.filterAtIndex(0))->getProgram(), box->getProgram());
    other.setBlurSigma(10.0f, 2, false);
    // Same name but another radius: the cache must not hand out the program built for sigma 8.
    EXPECT_NE(dynamic_cast<GPUImageBoxBlur*>(other.filterAtIndex(0))->getProgram(), box->getProgram());
    for (auto* blur : { &first, &second, &other })
        blur->cleanup();
}

TEST_F(GaussianBlurTest, AUniformImageStaysUniform)
{
    // Alpha comes first. At 255 it is no smaller than any colour byte, so the same pixel is valid
    // premultiplied and not.
    const uint8_t colour[4] = { 255, 200, 120, 30 };
    for (const bool premultiplied : { false, true })
        for (const float sigma : sigmaOfEachKind)
        {
            // At sigma 200 the blur reaches far beyond 64 × 48 pixels. Samples outside the image
            // must repeat its edge, since black ones would darken the result, and the weights must
            // add up to one.
            auto image = makeTestImage(64, 48, [&](int, int, uint8_t* p) { std::copy(colour, colour + 4, p); });
            const auto before = bytesOf(*image);
            ASSERT_TRUE(gpuGaussianBlurImage(*image, sigma, premultiplied));
            EXPECT_LE(largestDifference(bytesOf(*image), before), 1) << "sigma " << sigma << ", premultiplied " << premultiplied;
        }
}

TEST_F(GaussianBlurTest, TheResponseToACentredSquareIsSymmetricAndSpread)
{
    // Odd, so that there is a single centre pixel, 30, and column x mirrors to 60 - x.
    const int edge = 61;
    for (const float sigma : sigmaOfEachKind)
    {
        // Small enough for the blur to reach its centre, large enough to survive 8-bit passes.
        const int squareEdge = sigma < 5.0f ? 1 : sigma < 20.0f ? 5 : 21;
        auto image = squareImage(edge, squareEdge);
        ASSERT_TRUE(gpuGaussianBlurImage(*image, sigma, false));

        int asymmetry = 0;
        for (int y = 0; y < edge; ++y)
            for (int x = 0; x < edge; ++x)
            {
                const int v = byteAt(*image, x, y, 1);
                // Compares each pixel with its left-right mirror, its top-bottom mirror and its
                // transposed partner. The last would show a horizontal pass that spreads
                // differently from the vertical one.
                asymmetry = std::max({ asymmetry, std::abs(v - byteAt(*image, edge - 1 - x, y, 1)),
                                       std::abs(v - byteAt(*image, x, edge - 1 - y, 1)),
                                       std::abs(v - byteAt(*image, y, x, 1)) });
            }
        EXPECT_LE(asymmetry, 1) << "sigma " << sigma;
        const int centre = edge / 2;
        EXPECT_LT(byteAt(*image, centre, centre, 1), 255) << "sigma " << sigma;
        // Looks two pixels beyond the square: with a square of 5 the centre is 30, the last bright
        // column 32 and the sampled one 34.
        EXPECT_GT(byteAt(*image, centre + squareEdge / 2 + 2, centre, 1), 0) << "sigma " << sigma;
        // Equality is allowed because a wide blur can be so flat that both pixels round to the
        // same byte.
        EXPECT_GE(byteAt(*image, centre, centre, 1), byteAt(*image, centre + squareEdge, centre, 1)) << "sigma " << sigma;
    }
}

TEST_F(GaussianBlurTest, PremultipliedBlursAverageOnlyWhatIsThereAndLeaveTransparentAloneTransparent)
{
    // Opaque red on the left half, fully transparent (all bytes 0) on the right.
    for (const float sigma : sigmaOfEachKind)
    {
        auto image = makeTestImage(40, 8, [](int x, int, uint8_t* p) {
            const bool opaque = x < 20;
            p[0] = p[1] = opaque ? 255 : 0;
            p[2] = p[3] = 0;
        });
        // An ordinary blur would mix red and empty pixels around columns 19 and 20. In this mode
        // alpha has to come back exactly, and red within one level.
        ASSERT_TRUE(gpuGaussianBlurImage(*image, sigma, true));
        for (int x = 0; x < 40; ++x)
        {
            const bool opaque = x < 20;
            // Opaque pixels by the edge keep their red: transparent neighbours weigh nothing.
            EXPECT_EQ(byteAt(*image, x, 4, 0), opaque ? 255 : 0) << "sigma " << sigma << ", x " << x;
            EXPECT_NEAR(byteAt(*image, x, 4, 1), opaque ? 255 : 0, 1) << "sigma " << sigma << ", x " << x;
            EXPECT_EQ(byteAt(*image, x, 4, 2), 0) << "sigma " << sigma << ", x " << x;
        }
    }

    // Here all the weights are zero, so there is nothing to average. The result must still be zero
    // bytes and not whatever a division by zero leaves.
    auto clear = makeTestImage(9, 3, [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = p[3] = 0; });
    ASSERT_TRUE(gpuGaussianBlurImage(*clear, 4.0f, true));
    EXPECT_EQ(bytesOf(*clear), std::vector<uint8_t>(9 * 3 * 4, 0));
}

TEST_F(GaussianBlurTest, TiledBlurShowsNoSeamWhereTwoTilesMeet)
{
    // Two tiles side by side, meeting at column 2000; the crop around the seam fits one tile.
    const auto original = makePatternImage(2100, 24);
    HeldImage tiled(original->clone());
    ASSERT_TRUE(gpuGaussianBlurImage(*tiled, 8.0f, false));

    // The crop covers columns 1800 to 2099. Its left edge is cut out of the image but lies 150
    // pixels from the first compared column, too far to matter at sigma 8; its right edge is the
    // image's own.
    const int cropLeft = 1800, cropWidth = 300;
    HeldImage crop(new SxImageRgbaBytes(cropWidth, 24));
    // The rectangle names its last column and row, not one past them: 1800 to 2099 is 300 columns.
    blitPixelRect(*crop, *original, { (float) cropLeft, 0, 2099, 23 }, SxRectF::ofImage(cropWidth, 24));
    ASSERT_TRUE(gpuGaussianBlurImage(*crop, 8.0f, false));

    int largest = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 1950; x < 2050; ++x)
            for (int channel = 0; channel < 4; ++channel)
                largest = std::max(largest, std::abs(byteAt(*tiled, x, y, channel) - byteAt(*crop, x - cropLeft, y, channel)));
    EXPECT_LE(largest, 1);
}

TEST_F(GaussianBlurTest, SmallSigmasInTilesEqualTheWholeImage)
{
    // Sharp noise, so that a tile that reads too few neighbours differs at its seams; a
    // lowered texture limit makes a 600-pixel image several tiles.
    const auto original = noiseImage(600, 90);
    for (const float sigma : { 0.5f, 0.9f, 3.0f, 8.0f })
    {
        HeldImage whole(original->clone());
        ASSERT_TRUE(gpuGaussianBlurImage(*whole, sigma, false)) << "sigma " << sigma;
        HeldImage tiled(original->clone());
        {
            // The limit is lowered in a block of its own, after the whole image has been blurred,
            // so only the second call is split into tiles.
            const ScopedReportedTextureLimit lowered(128);
            ASSERT_TRUE(gpuGaussianBlurImage(*tiled, sigma, false)) << "sigma " << sigma;
        }
        // Without this, a blur that did nothing on either path would pass the comparison below.
        EXPECT_NE(bytesOf(*whole), bytesOf(*original)) << "sigma " << sigma;
        EXPECT_LE(largestDifference(bytesOf(*tiled), bytesOf(*whole)), 1) << "sigma " << sigma;
    }
}

TEST_F(GaussianBlurTest, ZeroSigmaGivesTheImageBackAndNaNIsRefused)
{
    const auto original = makePatternImage(12, 9);
    HeldImage image(original->clone());
    // A sigma of zero counts as success with nothing to do, while NaN is reported as a failure.
    // NaN compares false with everything, so a test such as sigma <= 0 alone would let it through.
    ASSERT_TRUE(gpuGaussianBlurImage(*image, 0.0f, false));
    EXPECT_EQ(bytesOf(*image), bytesOf(*original));
    EXPECT_FALSE(gpuGaussianBlurImage(*image, std::nanf(""), false));
    EXPECT_EQ(bytesOf(*image), bytesOf(*original));
}

TEST_F(GaussianBlurTest, AMaskIsBlurredThroughItsOwnBytes)
{
    SxHeldImage<SxImageAlphaByte> mask(new SxImageAlphaByte(21, 21));
    std::fill(mask->data, mask->data + 21 * 21, (uint8_t) 0);
    // A 5 × 5 square centred on (10, 10). Columns 5 and 15, checked below, both lie three pixels
    // outside it and must receive the same amount.
    for (int y = 8; y <= 12; ++y)
        for (int x = 8; x <= 12; ++x)
            mask->data[y * 21 + x] = 250;
    ASSERT_TRUE(gpuGaussianBlurMask(*mask, 4.0f, false));
    EXPECT_LT(mask->data[10 * 21 + 10], 250);
    EXPECT_GT(mask->data[10 * 21 + 15], 0);
    EXPECT_NEAR(mask->data[10 * 21 + 5], mask->data[10 * 21 + 15], 1);
}

// The CPU road must give what the GPU gives, so that choosing it by renderer changes nothing
// the user can see. Every texel read is rounded to 8 bits as llvmpipe's filtering rounds it;
// what is left is how the GPU forms its texture coordinates and rounds its float sums, which
// moves single bytes of sharp noise by a few levels and the average by a fraction of one.
TEST_F(GaussianBlurTest, TheCpuRoadGivesTheGpuResult)
{
    const auto noise = noiseImage(160, 120);
    // Opaque, transparent and half-covered pixels for the premultiplied variant.
    const auto covered = makeTestImage(160, 120, [](int x, int y, uint8_t* p) {
        // The last row has alpha 238, so y * 2 fits a byte. Scaling by alpha below keeps every
        // colour at or below its alpha, as premultiplied pixels require: at x = 100, y = 50 and c
        // = 1 the raw value 154 with alpha 100 becomes 60.
        const uint8_t alpha = x < 50 ? 255 : x < 100 ? 0 : (uint8_t) (y * 2);
        p[0] = alpha;
        for (int c = 1; c < 4; ++c)
            p[c] = (uint8_t) (((x * 37 + y * 11 * c) & 255) * alpha / 255);
    });
    for (const bool premultiplied : { false, true })
        for (const float sigma : { 0.5f, 2.0f, 3.0f, 8.0f, 24.0f, 40.0f, 200.0f })
        {
            const auto& original = premultiplied ? covered : noise;
            HeldImage onGpu(original->clone()), onCpu(original->clone());
            ASSERT_TRUE(gpuGaussianBlurImage(*onGpu, sigma, premultiplied));
            // Calls the CPU code directly with its plan, so the renderer the fixture reports has
            // no influence here.
            blurAsPlannedOnCpu(*onCpu, planGaussianBlur(sigma, 2), premultiplied);
            const auto gpu = bytesOf(*onGpu), cpu = bytesOf(*onCpu);
            // The average catches what the largest difference cannot: a result one level too
            // bright everywhere stays within 4, but averages 1.0 and fails the limit of 0.5.
            double total = 0.0;
            for (size_t i = 0; i < gpu.size(); ++i)
                total += std::abs((int) gpu[i] - (int) cpu[i]);
            const auto name = "sigma " + std::to_string(sigma) + (premultiplied ? ", premultiplied" : "");
            EXPECT_LE(largestDifference(cpu, gpu), 4) << name;
            EXPECT_LE(total / (double) gpu.size(), 0.5) << name;
        }
}

// Uses plain TEST without the fixture, because the CPU road needs no GL context.
TEST(GaussianBlurRoad, TheCpuRoadIsTheSameOnOneThreadAndOnAll)
{
    const auto original = noiseImage(300, 700);
    for (const bool premultiplied : { false, true })
        for (const float sigma : { 2.0f, 24.0f, 200.0f })
        {
            HeldImage one(original->clone()), all(original->clone());
            sx::runWithThreadLimit(1, [&] { blurAsPlannedOnCpu(*one, planGaussianBlur(sigma, 2), premultiplied); });
            blurAsPlannedOnCpu(*all, planGaussianBlur(sigma, 2), premultiplied);
            // Compared exactly, without tolerance: how the rows are divided among threads must not
            // affect a single byte.
            EXPECT_EQ(bytesOf(*one), bytesOf(*all)) << "sigma " << sigma << ", premultiplied " << premultiplied;
        }
}

TEST(GaussianBlurRoad, OnLlvmpipeTheBlurRunsOnTheCpuAndNeedsNoContext)
{
    // This thread gives up its context and another one holds it, so a blur that needs GL cannot
    // get it here. Success under the llvmpipe name then proves that no context was used.
    GPUImageOpenGLESContext::detachFromThread();
    ContextHeldByAnotherThread heldElsewhere;
    ASSERT_TRUE(heldElsewhere.isHeld());
    const auto original = makePatternImage(40, 30);
    {
        const ScopedReportedRenderer software("llvmpipe (LLVM 15.0.6, 256 bits)");
        HeldImage image(original->clone());
        EXPECT_TRUE(gpuGaussianBlurImage(*image, 4.0f, false));
        EXPECT_NE(bytesOf(*image), bytesOf(*original));
    }
    {
        const ScopedReportedRenderer hardware("a renderer under test");
        HeldImage image(original->clone());
        // The same situation on the GPU road has to end in a refusal that leaves the image as it
        // was, not half blurred.
        EXPECT_FALSE(gpuGaussianBlurImage(*image, 4.0f, false));
        EXPECT_EQ(bytesOf(*image), bytesOf(*original));
    }
}

TEST(GPURendererPolicy, OnlyLlvmpipeSendsTheBlurToTheCpu)
{
    struct Case
    {
        const char* renderer;
        GPUPass pass;
        bool cpu;
    };
    // The name is found inside a longer string and in any letter case. The choice is made per
    // pass: the same llvmpipe string leaves the other two passes on the GPU.
    const Case cases[] = {
        { "llvmpipe (LLVM 15.0.6, 256 bits)", GPUPass::gaussianBlur, true },
        { "LLVMPIPE", GPUPass::gaussianBlur, true },
        { "llvmpipe (LLVM 15.0.6, 256 bits)", GPUPass::structureTensorField, false },
        { "llvmpipe (LLVM 15.0.6, 256 bits)", GPUPass::anisotropicSmooth, false },
        { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", GPUPass::gaussianBlur, false },
        { "", GPUPass::gaussianBlur, false }, // no context: the GPU road, which then refuses
    };
    for (const auto& c : cases)
        EXPECT_EQ(preferCpuForPass(c.pass, c.renderer), c.cpu) << c.renderer << ", pass " << (int) c.pass;
}
