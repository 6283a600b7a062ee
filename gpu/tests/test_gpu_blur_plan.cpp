#include "GPUGaussianBlurPlan.h"
#include "shaders/BlurShaderSources.h"
#include <gtest/gtest.h>
#include <limits>

namespace
{
    using Kind = GPUBlurStageKind;
    const char* nameOf(Kind kind)
    {
        switch (kind)
        {
            case Kind::fractional: return "fractional";
            case Kind::box: return "box";
            case Kind::eightTap: return "eight-tap";
            case Kind::twelveTap: return "twelve-tap";
        }
        return "?";
    }
}

TEST(GPUGaussianBlurPlan, TheSizeOfTheBlurChoosesItsStages)
{
    struct Case
    {
        float sigma;
        std::vector<GPUBlurStage> stages;
    };
    const Case cases[] = {
        { 3.0f, { { Kind::fractional, 1.5f, 2 } } },
        { 0.0f, { { Kind::fractional, 0.0f, 2 } } },
        { -5.0f, { { Kind::fractional, -2.5f, 2 } } },
        { std::numeric_limits<float>::quiet_NaN(), { { Kind::fractional, 0.0f, 2 } } },
        { 3.2f, { { Kind::box, 1.6f, 2 } } },
        { 24.0f, { { Kind::box, 12.0f, 2 } } },
        { 24.2f, { { Kind::eightTap, 1.21f, 2 }, { Kind::eightTap, 1.0f, 2 } } },
        { 175.0f, { { Kind::eightTap, 8.75f, 2 }, { Kind::eightTap, 1.0f, 2 } } },
        { 350.0f, { { Kind::eightTap, 12.25f, 4 }, { Kind::twelveTap, 1.0f, 3 } } },
    };
    for (const auto& c : cases)
    {
        const auto stages = planGaussianBlur(c.sigma, 2);
        ASSERT_EQ(stages.size(), c.stages.size()) << "sigma " << c.sigma;
        for (size_t i = 0; i < stages.size(); ++i)
        {
            EXPECT_EQ(nameOf(stages[i].kind), nameOf(c.stages[i].kind)) << "sigma " << c.sigma << ", stage " << i;
            EXPECT_NEAR(stages[i].size, c.stages[i].size, 1e-5f) << "sigma " << c.sigma << ", stage " << i;
            EXPECT_EQ(stages[i].passCount, c.stages[i].passCount) << "sigma " << c.sigma << ", stage " << i;
        }
    }
}

TEST(GPUGaussianBlurPlan, TheBoxBlurWeighsItsOutermostPairByTheFractionOfTheRadiusItCovers)
{
    struct Case
    {
        float radius;
        int pairs;
        float edgeWeight;
    };
    const Case cases[] = {
        { 1.6f, 1, 0.8f }, // sigma 3.2
        { 3.0f, 2, 0.5f },
        { 12.0f, 6, 1.0f }, // sigma 24
        { 20.0f, 6, 1.0f }, // radii above 12 are capped
    };
    for (const auto& c : cases)
    {
        const auto weights = boxBlurWeights(c.radius);
        EXPECT_EQ(weights.pairs, c.pairs) << c.radius;
        EXPECT_NEAR(weights.edgeWeight, c.edgeWeight, 1e-5f) << c.radius;
        EXPECT_NEAR(weights.divisor, 0.5f + 2.0f * (float) (c.pairs - 1) + 2.0f * c.edgeWeight, 1e-5f) << c.radius;
    }
}

TEST(GPUGaussianBlurPlan, GeneratedNumbersAreFixedPointWithSixDigits)
{
    EXPECT_EQ(glslNumber(0.8f), "0.800000");
    EXPECT_EQ(glslNumber(2.1f), "2.100000");
    EXPECT_EQ(glslNumber(-1.5f), "-1.500000");
    // sigma 3.2: one pair at 1.5 texels weighing 0.8, divided by 0.5 + 1.6.
    const auto source = boxBlurFragmentShaderSource(1.6f, false);
    EXPECT_TRUE(source.contains("1.500000 * texelOffset")) << source;
    EXPECT_TRUE(source.contains("* 0.800000")) << source;
    EXPECT_TRUE(source.contains("/ 2.100000")) << source;
}

TEST(GPUGaussianBlurPlan, TheReachCoversEveryPassOfEveryStage)
{
    struct Case
    {
        float sigma;
        int reach;
    };
    // Two passes per stage unless the plan says otherwise; each stage adds one.
    const Case cases[] = {
        { 0.5f, 3 },  // fractional 0.25: a tap between texels reads the next one, 2 × 1 + 1
        { 0.9f, 3 },  // floor(2 sigma) = 1 would miss the second pass
        { 2.0f, 3 },  // fractional 1.0
        { 3.0f, 5 },  // fractional 1.5, on the threshold: 2 × 2 + 1
        { 3.2f, 5 },  // box, one pair at 1.5: 2 × 2 + 1
        { 24.0f, 25 }, // box, six pairs, farthest at 11.5
        { 24.2f, 2 * 10 + 1 + 2 * 8 + 1 }, // eight-tap at 7.5 × 1.21, then at 7.5
        { 350.0f, 4 * 92 + 1 + 3 * 12 + 1 }, // spread 12.25 four times, twelve-tap at 11.5 three times
        { 0.0f, 1 },
        { -1.0f, 3 }, // a negative sigma blurs like its magnitude
        { std::numeric_limits<float>::quiet_NaN(), 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(reachOf(planGaussianBlur(c.sigma, 2)), c.reach) << "sigma " << c.sigma;
}
