/*
 * Draws sine stripes into an 8-bit mask, hands it to flowLineMask and judges the same mask
 * afterwards, because the call writes its result over its input. A successful run is measured by
 * how well pixels agree with neighbours along and across the stripes; a failed run must leave the
 * bytes equal to a copy taken before it.
 */
#include "GPUFlowFieldPasses.h"
#include "GpuTestSupport.h"
#include "SxImageAlphaByte.h"
#include "SxOutlines.h"
#include <cmath>

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // Grey stripes along the angle (degrees from x towards y), a sine across them.
    SxHeldImage<SxImageAlphaByte> stripeMask(int edge, float degrees, float period)
    {
        SxHeldImage<SxImageAlphaByte> mask(new SxImageAlphaByte(edge, edge));
        const float angle = degrees * pi / 180.0f;
        for (int y = 0; y < edge; ++y)
            for (int x = 0; x < edge; ++x)
            {
                // Distance across the stripes: at 45 degrees a step of (1, 1) leaves it unchanged,
                // so the grey is constant along the angle. The sine below stays within 38 to 218,
                // which fits a byte.
                const float across = -(float) x * std::sin(angle) + (float) y * std::cos(angle);
                mask->data[y * edge + x] = (uint8_t) std::lround(128.0f + 90.0f * std::sin(2.0f * pi * across / period));
            }
        return mask;
    }

    std::vector<uint8_t> bytesOfMask(const SxImageAlphaByte& mask)
    {
        return std::vector<uint8_t>(mask.data, mask.data + (size_t) mask.width * (size_t) mask.height);
    }

    // How often a pixel of the inner area has the value of its neighbour `distance` pixels
    // away along the angle.
    float agreementAlong(const SxImageAlphaByte& mask, float degrees, int distance)
    {
        const float angle = degrees * pi / 180.0f;
        // Rounding to whole pixels changes the step slightly: 6 at 45 degrees becomes (4, 4),
        // about 5.7 pixels long.
        const int dx = (int) std::lround(std::cos(angle) * (float) distance);
        const int dy = (int) std::lround(std::sin(angle) * (float) distance);
        int same = 0, count = 0;
        // The border keeps the neighbour inside the mask for distances up to 40. Both sides must
        // exceed 80 pixels, or nothing is counted and the result is 0 / 0.
        for (int y = 40; y < mask.height - 40; ++y)
            for (int x = 40; x < mask.width - 40; ++x)
            {
                same += mask.data[y * mask.width + x] == mask.data[(y + dy) * mask.width + x + dx] ? 1 : 0;
                ++count;
            }
        return (float) same / (float) count;
    }

    class FlowFieldPassesTest : public SharedContextTest
    {
    protected:
        void TearDown() override
        {
            // Installed passes stay in place between calls, so they are removed before the next
            // test can find them.
            installFlowFieldPasses(nullptr);
            SharedContextTest::TearDown();
        }
    };
}

// The whole road on the renderer this machine has (llvmpipe, surfaceless): the field, both
// smoothings and the threshold give lines that run with the stripes.
TEST_F(FlowFieldPassesTest, DiagonalStripesGiveLinesAlongTheStripes)
{
    for (const float degrees : { 45.0f, 135.0f })
    {
        auto mask = stripeMask(400, degrees, 18.0f);
        installGpuFlowFieldPasses();
        ASSERT_TRUE(flowLineMask(*mask, 0.5f, 24.0f, 6.0f, false)) << degrees;

        const auto bytes = bytesOfMask(*mask);
        // Of 160000 pixels, more than 8000 and fewer than 112000 must be 255, which rules out an
        // empty or a filled mask.
        const auto lines = std::count(bytes.begin(), bytes.end(), (uint8_t) 255);
        EXPECT_GT(lines, (long) bytes.size() / 20) << degrees;
        EXPECT_LT(lines, (long) bytes.size() * 7 / 10) << degrees;
        const float along = agreementAlong(*mask, degrees, 6);
        const float across = agreementAlong(*mask, degrees + 90.0f, 6);
        EXPECT_GT(along, 0.95f) << degrees;
        EXPECT_LT(across, along - 0.25f) << degrees;
    }
}

TEST_F(FlowFieldPassesTest, WithoutInstalledPassesTheMaskIsLeftAndTheCallFails)
{
    installFlowFieldPasses(nullptr);
    auto mask = stripeMask(64, 45.0f, 10.0f);
    const auto before = bytesOfMask(*mask);
    EXPECT_FALSE(flowLineMask(*mask, 0.5f, 4.0f, 6.0f, false));
    EXPECT_EQ(bytesOfMask(*mask), before);
}

TEST(FlowFieldPassesContext, WithTheContextHeldElsewhereTheMaskIsLeftAndTheCallFails)
{
    // No fixture runs here, so any hold this thread still has is dropped first to let the helper
    // take the context.
    GPUImageOpenGLESContext::detachFromThread();
    ContextHeldByAnotherThread heldElsewhere;
    ASSERT_TRUE(heldElsewhere.isHeld());
    auto mask = stripeMask(200, 45.0f, 12.0f);
    const auto before = bytesOfMask(*mask);
    GPUFlowFieldPasses passes;
    for (const bool fullSize : { false, true })
    {
        EXPECT_FALSE(flowLineMask(*mask, 0.5f, 4.0f, 6.0f, fullSize, passes)) << fullSize;
        EXPECT_EQ(bytesOfMask(*mask), before) << fullSize;
    }
}
