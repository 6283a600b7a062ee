/*
 * Checks the wet wash at two levels: planWetWash's numbers on their own, and gpuWetAccumulate's
 * painted result on a shared context. The GPU tests build a region map whose ID plane picks
 * palette entries counted from 1, a flow tensor and a result image that starts black, then run
 * them through the wet helper. They look at the painted colours, at tiled against untiled output,
 * and at refused calls leaving the result as it was.
 */
#include "GPUWetAccumulate.h"
#include "GpuTestSupport.h"
#include "SxImageAlphaByte.h"
#include <cmath>
#include <limits>
#include <numeric>

namespace
{
    using HeldMask = SxHeldImage<SxImageAlphaByte>;

    HeldMask makePlane(int width, int height, const std::function<uint8_t(int, int)>& valueAt)
    {
        HeldMask plane(new SxImageAlphaByte(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                plane->getLinePointer(y)[x] = valueAt(x, y);
        return plane;
    }

    // The planes of a region map: lightness and edge lightness flat, the colour IDs from the
    // function.
    struct RegionMap
    {
        HeldMask lightness, ids, edge;
    };

    // With both lightness planes flat at 128, differences between regions come from the IDs and
    // the palette.
    RegionMap makeRegionMap(int width, int height, const std::function<uint8_t(int, int)>& idAt)
    {
        return { makePlane(width, height, [](int, int) { return (uint8_t) 128; }), makePlane(width, height, idAt),
                 makePlane(width, height, [](int, int) { return (uint8_t) 128; }) };
    }

    // A flow that turns with the position, so the wash leans differently across the image.
    HeldImage makeTensor(int width, int height)
    {
        return makeTestImage(width, height, [=](int x, int y, uint8_t* p) {
            // The angle makes one full turn from the top left corner to the bottom right one; 128
            // ± 120 keeps both components within 8 … 248, so no byte wraps.
            const double angle = 2.0 * (x + y) / (double) (width + height) * 3.14159;
            p[0] = 255, p[1] = (uint8_t) (128 + 120 * std::cos(angle)), p[2] = (uint8_t) (128 + 120 * std::sin(angle));
            p[3] = 200;
        });
    }

    // Holds the other wash settings fixed, so two calls differ only in what the test passes.
    bool wet(SxImageRgbaBytes& result, const SxImageRgbaBytes& tensor, const RegionMap& map,
             const std::vector<PackedColor>& palette, float passWeight = 0.0f, int tileLimit = wetAccumulateTileEdge)
    {
        return gpuWetAccumulate(result, tensor, *map.lightness, *map.ids, *map.edge, palette, passWeight, 0.5f, 0.5f, 0,
                                1.0f, tileLimit);
    }

    HeldImage blackImage(int width, int height)
    {
        return makeTestImage(width, height, [](int, int, uint8_t* p) { p[0] = 255, p[1] = p[2] = p[3] = 0; });
    }

    const PackedColor red = packed::make(255, 220, 30, 30), blue = packed::make(255, 30, 60, 220);

    class WetAccumulate : public SharedContextTest
    {
    };
}

TEST(WetWashPlan, PassCountsSigmaAndScaleFollowThePaletteAndTheBoost)
{
    struct Case
    {
        size_t entries;
        float weight;
        int boost;
        int draws;
        float a;
    };
    // One entry, a = 0: 255 × 0.7 × 0.25 = 44.625 passes, k = 0 … 44. The boost counts only at 1.
    for (const Case c : { Case { 1, 0.0f, 0, 45, 0.0f }, Case { 1, 0.0f, 1, 112, 0.5f }, Case { 1, 0.0f, 2, 45, 0.0f },
                          Case { 1, 0.0f, -1, 45, 0.0f }, Case { 2, 0.0f, 0, 23, 0.0f }, Case { 12, 1.0f, 0, 10, 0.5f },
                          Case { 0, 1.0f, 0, 0, 0.5f } })
    {
        const auto plan = planWetWash(c.entries, c.weight, 0.0f, c.boost, 0.5f, 2.0f);
        EXPECT_EQ(plan.drawCount(), c.draws) << c.entries << " entries, boost " << c.boost;
        EXPECT_FLOAT_EQ(plan.a, c.a);
    }
    const auto plan = planWetWash(1, 1.0f, 1.0f, 0, 0.25f, 2.0f);
    EXPECT_NEAR(plan.sigma, (0.125f + 0.75f) * 12.0f / 255.0f + 6.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(plan.documentScale, (0.25f + 0.35f) * 1.75f * 2.0f, 1e-6f);
}

TEST_F(WetAccumulate, EmptyPaletteGivesWhite)
{
    const auto map = makeRegionMap(50, 40, [](int, int) { return (uint8_t) 1; });
    // Starting from black proves that the call writes the white itself; the IDs name an entry that
    // the empty palette does not have.
    auto result = blackImage(50, 40);
    ASSERT_TRUE(wet(*result, *makeTensor(50, 40), map, {}));
    const auto bytes = bytesOf(*result);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 255; }));
}

TEST_F(WetAccumulate, EachColourPaintsItsRegionWhateverTheParityBefore)
{
    // Two entries give 23 wash passes each: the first colour ends on the other framebuffer.
    const auto map = makeRegionMap(120, 60, [](int x, int) { return (uint8_t) (x < 60 ? 1 : 2); });
    auto result = blackImage(120, 60);
    ASSERT_TRUE(wet(*result, *makeTensor(120, 60), map, { red, blue }));
    // Both samples lie about 40 pixels from the border at x = 60, away from any mixing of the two
    // colours.
    const PackedColor left = result->getPixel(20, 30), right = result->getPixel(100, 30);
    // The limits lie between the two colours' channels (red 220 against 30, blue 30 against 220),
    // so swapped regions fail, and so does one left black or white.
    EXPECT_GT(packed::red(left), 150);
    EXPECT_LT(packed::blue(left), 80);
    EXPECT_GT(packed::blue(right), 150);
    EXPECT_LT(packed::red(right), 80);
    EXPECT_EQ(packed::alpha(left), 255);
}

TEST_F(WetAccumulate, TiledEqualsUntiledAtTileLimit300)
{
    // Oblique regions cross every tile border; the tensor is half the size, so each tile reads
    // its own part of it.
    const auto map = makeRegionMap(640, 340, [](int x, int y) { return (uint8_t) (1 + (x + 2 * y) / 41 % 3); });
    const auto tensor = makeTensor(320, 170);
    const std::vector<PackedColor> palette { red, blue, packed::make(255, 240, 220, 90) };
    auto whole = blackImage(640, 340), tiled = blackImage(640, 340);
    ASSERT_TRUE(wet(*whole, *tensor, map, palette));
    // A limit of 300 is below both sides of the 640 × 340 image, so it is split along x and y.
    ASSERT_TRUE(wet(*tiled, *tensor, map, palette, 0.0f, 300));
    // Rounding of texture coordinates only: a byte or two at a few pixels.
    EXPECT_LE(largestDifference(bytesOf(*whole), bytesOf(*tiled)), 3);
}

TEST_F(WetAccumulate, RefusesWhatItCannotPaintAndLeavesTheResult)
{
    const auto map = makeRegionMap(30, 20, [](int, int) { return (uint8_t) 1; });
    // One column narrower than the map's other planes, to stand in for the IDs.
    const auto smallPlane = makePlane(29, 20, [](int, int) { return (uint8_t) 1; });
    const auto tensor = makeTensor(30, 20);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto result = blackImage(30, 20);
    // Compared once, after the last refused call, so a write by any of the calls between shows up.
    const auto before = bytesOf(*result);
    EXPECT_FALSE(wet(*result, *tensor, map, std::vector<PackedColor>(256, red)));
    // Called directly, because the wet helper takes its planes from one RegionMap and fixes the
    // later settings.
    EXPECT_FALSE(gpuWetAccumulate(*result, *tensor, *map.lightness, *smallPlane, *map.edge, { red }, 0, 0, 0, 0, 1));
    EXPECT_FALSE(gpuWetAccumulate(*result, SxImageRgbaBytes(), *map.lightness, *map.ids, *map.edge, { red }, 0, 0, 0, 0, 1));
    // The bad value goes in as the pass weight.
    for (const float bad : { nan, std::numeric_limits<float>::infinity() })
        EXPECT_FALSE(gpuWetAccumulate(*result, *tensor, *map.lightness, *map.ids, *map.edge, { red }, bad, 0, 0, 0, 1));
    EXPECT_FALSE(gpuWetAccumulate(*result, *tensor, *map.lightness, *map.ids, *map.edge, { red }, 0, 0, 0, 0, 0.0f));
    EXPECT_EQ(bytesOf(*result), before);
}
