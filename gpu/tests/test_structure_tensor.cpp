#include "GPUStructureTensorPasses.h"
#include "GPUTiles.h"
#include "GpuTestSupport.h"
#include <cmath>
#include <random>

namespace
{
    using StructureTensorTest = SharedContextTest;
    constexpr float pi = juce::MathConstants<float>::pi;

    // Opaque grey stripes running along the angle (degrees, from x towards y, downwards), a
    // sine across them with the period in pixels, plus optional noise.
    HeldImage stripes(int width, int height, float degrees, float period, int noise = 0, unsigned seed = 1)
    {
        const float angle = degrees * pi / 180.0f;
        const float acrossX = -std::sin(angle), acrossY = std::cos(angle);
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> jitter(-noise, noise);
        return makeTestImage(width, height, [&](int x, int y, uint8_t* p) {
            const float across = (float) x * acrossX + (float) y * acrossY;
            const int grey = (int) std::lround(128.0f + 90.0f * std::sin(2.0f * pi * across / period)) + jitter(random);
            p[0] = 255;
            p[1] = p[2] = p[3] = (uint8_t) std::clamp(grey, 0, 255);
        });
    }

    // Difference of two orientations, which have no sign: 0 … π/2.
    float orientationDifference(float a, float b)
    {
        const float d = std::fmod(std::abs(a - b), pi);
        return std::min(d, pi - d);
    }
}

TEST(StructureTensorSizes, TheWorkingSizeFitsTheImageInto1000PixelsAtItsAspect)
{
    struct Case
    {
        int width, height, expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        { 4000, 3000, 1000, 750 }, { 500, 400, 1000, 800 }, { 3000, 4000, 750, 1000 },
        { 1000, 1000, 1000, 1000 }, { 1, 5000, 1, 1000 }, { 0, 300, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto size = structureTensorWorkingSize(c.width, c.height);
        EXPECT_EQ(size.width, c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(size.height, c.expectedHeight) << c.width << " x " << c.height;
    }
}

TEST(StructureTensorSizes, TheTensorBlurSpreadsTapsUpTo1Point5ThenAddsPasses)
{
    struct Case
    {
        float blur, size;
        int passes;
    };
    const Case cases[] = {
        { 0.0f, 0.0f, 1 }, { 4.0f, 0.5f, 1 }, { 12.0f, 1.5f, 1 }, { 13.0f, 0.65f, 2 }, { 25.0f, 1.25f, 3 },
        // Numbers that are not finite or would add passes without end are held in range.
        { std::nanf(""), 0.0f, 1 }, { -3.0f, 0.0f, 1 }, { INFINITY, 0.0f, 1 }, { 1.0e9f, 12.5f, 26 },
    };
    for (const auto& c : cases)
    {
        const auto settings = tensorBlurSettings(c.blur);
        EXPECT_NEAR(settings.blurSize, c.size, 1e-6f) << "blur " << c.blur;
        EXPECT_EQ(settings.passCount, c.passes) << "blur " << c.blur;
    }
}

TEST_F(StructureTensorTest, TheFieldIsMadeAtTheWorkingSizeUnlessFullSizeIsKept)
{
    auto large = stripes(4000, 3000, 30.0f, 40.0f);
    gpuStructureTensorField(*large, 0.0f, 4.0f, false);
    EXPECT_EQ(large->width, 1000);
    EXPECT_EQ(large->height, 750);

    auto small = stripes(500, 400, 30.0f, 12.0f);
    gpuStructureTensorField(*small, 0.0f, 4.0f, false);
    EXPECT_EQ(small->width, 1000);
    EXPECT_EQ(small->height, 800);

    auto kept = stripes(500, 400, 30.0f, 12.0f);
    gpuStructureTensorField(*kept, 0.0f, 4.0f, true);
    EXPECT_EQ(kept->width, 500);
    EXPECT_EQ(kept->height, 400);
}

// Tolerance, away from the image border: 3 degrees at any pixel, 1 degree on average (the
// tensors are kept at 8 bits, and a sine sampled at an angle is not quite a sine).
TEST_F(StructureTensorTest, StripesDecodeToTheirDirection)
{
    constexpr float tolerance = 3.0f * pi / 180.0f, meanTolerance = 1.0f * pi / 180.0f;
    for (const float degrees : { 0.0f, 45.0f, 90.0f, 135.0f, 30.0f })
    {
        auto image = stripes(160, 160, degrees, 14.0f);
        gpuStructureTensorField(*image, 0.0f, 6.0f, true);
        float worst = 0.0f, total = 0.0f, leastCoherent = 1.0f;
        int undefined = 0, count = 0;
        for (int y = 16; y < 144; y += 3)
            for (int x = 16; x < 144; x += 3)
            {
                const auto flow = decodeFlowOrientation(image->getLinePointer(y) + x * 4);
                undefined += flow.defined ? 0 : 1;
                const float error = orientationDifference(flow.angle, degrees * pi / 180.0f);
                worst = std::max(worst, error);
                total += error;
                ++count;
                leastCoherent = std::min(leastCoherent, flow.coherence);
            }
        EXPECT_EQ(undefined, 0) << degrees << " degrees";
        EXPECT_LE(worst, tolerance) << degrees << " degrees";
        EXPECT_LE(total / (float) count, meanTolerance) << degrees << " degrees";
        EXPECT_GT(leastCoherent, 0.8f) << degrees << " degrees";
        EXPECT_EQ(image->getLinePointer(80)[80 * 4], 255);
    }
}

TEST_F(StructureTensorTest, AFlatImageHasNoDirection)
{
    auto flat = makeTestImage(64, 48, [](int, int, uint8_t* p) { p[0] = 255, p[1] = 90, p[2] = 90, p[3] = 90; });
    gpuStructureTensorField(*flat, 0.0f, 3.0f, true);
    for (const int y : { 0, 20, 47 })
        for (const int x : { 0, 31, 63 })
            EXPECT_FALSE(decodeFlowOrientation(flat->getLinePointer(y) + x * 4).defined) << x << ", " << y;
}

// 4100 pixels make three tile columns of 2000 or four of 1300, with their seams in different
// places: where the two agree everywhere, every pixel has the value it has far from any seam,
// as in one whole tile.
TEST_F(StructureTensorTest, AWideImageInTilesEqualsItUntiled)
{
    const auto original = stripes(4100, 300, 60.0f, 25.0f, 20);
    for (const float preBlur : { 0.0f, 1.5f })
    {
        HeldImage usualTiles(original->clone()), otherTiles(original->clone());
        gpuStructureTensorField(*usualTiles, preBlur, 8.0f, true);
        gpuStructureTensorField(*otherTiles, preBlur, 8.0f, true, 1300);
        EXPECT_LE(largestDifference(bytesOf(*usualTiles), bytesOf(*otherTiles)), 1) << "pre-blur " << preBlur;
    }
}

// Under a lowered texture limit the field comes in several tiles whose overlap must hold the
// pre-blur's reach as well as the tensor stages': a wide pre-blur with a small tensor blur
// shows a seam when it is left out.
TEST_F(StructureTensorTest, UnderALoweredTextureLimitTheFieldWithAPreBlurEqualsItUntiled)
{
    const auto original = stripes(1200, 500, 60.0f, 25.0f, 30);
    struct Case
    {
        float preBlur, tensorBlur;
    };
    for (const auto c : { Case { 20.0f, 2.0f }, Case { 1.5f, 8.0f }, Case { 0.5f, 0.0f } })
    {
        HeldImage whole(original->clone()), tiled(original->clone());
        ASSERT_TRUE(gpuStructureTensorField(*whole, c.preBlur, c.tensorBlur, true));
        {
            const ScopedReportedTextureLimit lowered(512);
            ASSERT_TRUE(gpuStructureTensorField(*tiled, c.preBlur, c.tensorBlur, true));
        }
        EXPECT_LE(largestDifference(bytesOf(*tiled), bytesOf(*whole)), 1)
            << "pre-blur " << c.preBlur << ", tensor blur " << c.tensorBlur;
    }
}

TEST(StructureTensorOverlap, CoversThePreBlurAndEveryTensorStage)
{
    // Tensors 1 × 1 + 1, smoothing passes × ceil(3 × blur size) + 1, the angles 1.
    EXPECT_EQ(structureTensorFieldOverlap(0.0f, 4.0f), 2 + 3 + 1);
    EXPECT_EQ(structureTensorFieldOverlap(0.0f, 25.0f), 2 + 3 * 4 + 1 + 1);
    // A pre-blur of sigma 20 is a box blur reaching 2 × 10 + 1.
    EXPECT_EQ(structureTensorFieldOverlap(20.0f, 4.0f), 21 + 2 + 3 + 1);
    EXPECT_EQ(structureTensorFieldOverlap(std::nanf(""), std::nanf("")), 2 + 1 + 1);
}

// Another thread holds the shared context: neither pass can run, and the caller must be told,
// with its image as it was (the field must not come back resized).
TEST(StructureTensorContext, WithTheContextHeldElsewhereBothPassesFailAndLeaveTheImage)
{
    GPUImageOpenGLESContext::detachFromThread();
    ContextHeldByAnotherThread heldElsewhere;
    ASSERT_TRUE(heldElsewhere.isHeld());

    const auto original = stripes(300, 200, 30.0f, 12.0f);
    for (const bool keepFullSize : { false, true })
    {
        HeldImage image(original->clone());
        EXPECT_FALSE(gpuStructureTensorField(*image, 1.0f, 4.0f, keepFullSize)) << keepFullSize;
        EXPECT_EQ(image->width, 300);
        EXPECT_EQ(image->height, 200);
        EXPECT_EQ(bytesOf(*image), bytesOf(*original));
    }
    HeldImage image(original->clone());
    const auto field = makeTestImage(30, 20, [](int, int, uint8_t* p) { p[0] = 255, p[1] = 255, p[2] = 128, p[3] = 255; });
    EXPECT_FALSE(gpuAnisotropicSmooth(*image, *field, 7.5f, 1.0f, 2));
    EXPECT_EQ(bytesOf(*image), bytesOf(*original));
}
