/*
 * Drives gpuWatercolorInfuse with small generated index images and compares the planes it returns
 * with expected bytes or with a second run. A pixel's alpha byte picks a palette entry counted
 * from 1, and 0 means no colour. The infuse helper runs one draw with a fixed seed, texelAt reads
 * one pixel of the three planes, and planesOf flattens them for comparing whole images. The
 * expected lightness comes from perceivedDarkness, which has a test of its own.
 */
#include "GPUAccumulationPair.h"
#include "GPUWatercolorInfuse.h"
#include "GpuTestSupport.h"
#include "SxImageAlphaByte.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace
{
    // Index bytes (alpha) of three regions: a disc (1), the right part (2) and a band along the
    // bottom (3); the rest carries no colour.
    HeldImage makeIndexImage(int width, int height)
    {
        return makeTestImage(width, height, [=](int x, int y, uint8_t* p) {
            p[1] = p[2] = p[3] = 0;
            // The first match wins. At 240 × 160 the disc has its centre at (72, 64) and radius
            // 48, the right part lies past x = 156 and the band below y = 136.
            p[0] = std::hypot(x - width * 0.3, y - height * 0.4) < height * 0.3 ? 1
                   : x > width * 0.65                                           ? 2
                   : y > height * 0.85                                          ? 3
                                                                                : 0;
        });
    }

    // Dark red, mid blue, light yellow: all draw fully at band 0.
    const std::vector<PackedColor> threeColours { packed::make(255, 200, 40, 30), packed::make(255, 20, 90, 200),
                                                  packed::make(255, 240, 230, 120) };

    // The tests fill this by position, so the order of the fields matters: { 0.5f } changes the
    // scale alone and leaves the rest at their defaults.
    struct Settings
    {
        float scaleMultiplier = 1.0f;
        int tileLimit = watercolorInfuseTileEdge;
        float band = 0.0f;
        float roughenSigma = 3.0f;
    };

    WatercolorInfuseMaps infuse(const SxImageRgbaBytes& index, const std::vector<PackedColor>& palette, Settings s = {})
    {
        WatercolorInfuseMaps maps;
        // EXPECT rather than ASSERT, since ASSERT needs a function that returns void; a failed
        // call is recorded and the maps are returned all the same.
        EXPECT_TRUE(gpuWatercolorInfuse(maps, index, palette, s.roughenSigma, s.band, 1.0f, false, s.scaleMultiplier, s.tileLimit));
        return maps;
    }

    // Joins the planes in a fixed order and leaves out a null one, so a missing plane shows as a
    // shorter vector.
    std::vector<uint8_t> planesOf(const WatercolorInfuseMaps& maps)
    {
        std::vector<uint8_t> all;
        for (const auto* plane : { maps.lightness.get(), maps.colourIndex.get(), maps.edgeLightness.get() })
            if (plane != nullptr)
                all.insert(all.end(), plane->data, plane->data + (size_t) plane->width * (size_t) plane->height);
        return all;
    }

    struct Texel
    {
        // Ints rather than bytes: a uint8_t would be streamed as a character in a failure message.
        int lightness, index, edge;
        bool operator==(const Texel& o) const { return lightness == o.lightness && index == o.index && edge == o.edge; }
    };
    std::ostream& operator<<(std::ostream& out, const Texel& t)
    {
        return out << "(" << t.lightness << ", " << t.index << ", " << t.edge << ")";
    }

    // Reads through all three plane pointers, so it needs maps that a successful draw has filled.
    Texel texelAt(const WatercolorInfuseMaps& maps, int x, int y)
    {
        return { maps.lightness->getLinePointer(y)[x], maps.colourIndex->getLinePointer(y)[x],
                 maps.edgeLightness->getLinePointer(y)[x] };
    }

    // The lightness byte a fully drawn colour should leave, rounded to nearest: grey 128 has
    // darkness 0.498 and gives 128.
    int lightnessByteOf(PackedColor colour)
    {
        return (int) std::lround((1.0f - perceivedDarkness((const uint8_t*) &colour)) * 255.0f);
    }

    class WatercolorInfuse : public SharedContextTest
    {
    };
}

TEST(PerceivedDarkness, WeighsTheChannelsAsTheEyeDoes)
{
    struct Case
    {
        PackedColor colour;
        float darkness;
    };
    // The weights 0.241, 0.691 and 0.068 add up to 1, which puts black at 1 and white at 0. White
    // comes with alpha 0 to show that alpha does not count. Pure green gives 1 − √0.691, about
    // 0.169.
    for (const Case c : { Case { packed::make(255, 0, 0, 0), 1.0f }, Case { packed::make(0, 255, 255, 255), 0.0f },
                          Case { packed::make(255, 255, 0, 0), 1.0f - std::sqrt(0.241f) },
                          Case { packed::make(255, 0, 255, 0), 1.0f - std::sqrt(0.691f) },
                          Case { packed::make(255, 0, 0, 255), 1.0f - std::sqrt(0.068f) } })
        EXPECT_NEAR(perceivedDarkness((const uint8_t*) &c.colour), c.darkness, 1e-6f);
}

TEST_F(WatercolorInfuse, RegionsTakeTheirColoursAndUnreachedPixelsStayCleared)
{
    const auto index = makeIndexImage(240, 160);
    const auto maps = infuse(*index, threeColours);
    // Deep inside each region, and far from all of them.
    EXPECT_EQ(texelAt(maps, 72, 64), (Texel { lightnessByteOf(threeColours[0]), 1, lightnessByteOf(threeColours[0]) }));
    EXPECT_EQ(texelAt(maps, 220, 40), (Texel { lightnessByteOf(threeColours[1]), 2, lightnessByteOf(threeColours[1]) }));
    EXPECT_EQ(texelAt(maps, 120, 155), (Texel { lightnessByteOf(threeColours[2]), 3, lightnessByteOf(threeColours[2]) }));
    // This pixel is about 33 pixels from the disc's rim and 16 columns from the right part, far
    // beyond the reach of a roughening sigma of 3.
    EXPECT_EQ(texelAt(maps, 140, 20), (Texel { 255, 0, 0 }));
    // An empty palette draws nothing at all.
    const auto empty = infuse(*index, {});
    for (int y = 0; y < 160; y += 13)
        for (int x = 0; x < 240; x += 17)
            ASSERT_EQ(texelAt(empty, x, y), (Texel { 255, 0, 0 })) << x << ", " << y;
}

TEST_F(WatercolorInfuse, LaterEntryWinsEveryPixelOfItsRegion)
{
    // Entry 1's roughened edge reaches into region 2; region 2, drawn later, takes all of it.
    const auto index = makeTestImage(120, 80, [](int x, int, uint8_t* p) { p[0] = x < 60 ? 1 : 2, p[1] = p[2] = p[3] = 0; });
    // Left of x = 60 nothing is checked, since entry 2's own roughened edge may reach in there.
    const auto maps = infuse(*index, { packed::make(255, 10, 10, 10), packed::make(255, 250, 250, 250) });
    for (int y = 0; y < 80; ++y)
        for (int x = 60; x < 120; ++x)
            ASSERT_EQ(maps.colourIndex->getLinePointer(y)[x], 2) << x << ", " << y;
}

TEST_F(WatercolorInfuse, MidDarkColoursInTheBandWriteOnlyTheEdgeInTheirPlainDraw)
{
    // A one-pixel line: too thin for the blurred, roughened region to reach, so only the plain
    // draw marks it.
    const auto index = makeTestImage(64, 64, [](int x, int, uint8_t* p) { p[0] = x == 32 ? 1 : 0, p[1] = p[2] = p[3] = 0; });
    struct Case
    {
        PackedColor colour;
        float band;
        bool edgeOnly;
    };
    const PackedColor grey = packed::make(255, 128, 128, 128); // darkness 0.498
    // Grey is drawn in full only at band 0; white and black lie outside the band at 0.5. White's
    // lightness byte equals the cleared 255, so there only the index 1 proves that it was drawn.
    for (const Case c : { Case { grey, 0.5f, true }, Case { grey, 0.0f, false }, Case { grey, 1.0f, true },
                          Case { packed::make(255, 255, 255, 255), 0.5f, false },
                          Case { packed::make(255, 0, 0, 0), 0.5f, false } })
    {
        const auto maps = infuse(*index, { c.colour }, { 1.0f, watercolorInfuseTileEdge, c.band });
        const int light = lightnessByteOf(c.colour);
        // An edge-only draw leaves lightness and index at their cleared values, 255 and 0.
        EXPECT_EQ(texelAt(maps, 32, 30), c.edgeOnly ? (Texel { 255, 0, light }) : (Texel { light, 1, light }))
            << "band " << c.band << " lightness " << light;
    }
}

TEST_F(WatercolorInfuse, TiledEqualsUntiledAtTileLimit300)
{
    // Oblique stripes of the three colours cross every tile border.
    const auto index = makeTestImage(700, 450, [](int x, int y, uint8_t* p) {
        // Division and remainder run left to right, so the stripes are 37 pixels wide along x and
        // take the values 1 to 3, never 0: at (100, 50), 200 / 37 = 5, 5 % 3 = 2, which gives 3.
        p[0] = (uint8_t) (1 + (x + 2 * y) / 37 % 3), p[1] = p[2] = p[3] = 0;
    });
    const auto whole = planesOf(infuse(*index, threeColours, { 1.0f, watercolorInfuseTileEdge, 0.0f, 8.0f }));
    const auto tiled = planesOf(infuse(*index, threeColours, { 1.0f, 300, 0.0f, 8.0f }));
    // Must stop the test on a mismatch: inner_product below reads as many bytes from tiled as
    // whole has.
    ASSERT_EQ(whole.size(), tiled.size());
    // Only the GPU's rounding of texture coordinates at a few roughened-edge pixels may differ;
    // a seam would differ along a whole tile border.
    const auto differing = std::inner_product(whole.begin(), whole.end(), tiled.begin(), 0, std::plus<>(),
                                              [](uint8_t a, uint8_t b) { return a != b ? 1 : 0; });
    // 24 of 945,000 bytes (700 × 450 × 3 planes); a seam down one vertical border could touch 450
    // pixels.
    EXPECT_LE(differing, 24);
}

TEST_F(WatercolorInfuse, AnotherScaleAtTheSameSizeRebuildsTheNoise)
{
    const auto index = makeIndexImage(200, 130);
    infuse(*index, threeColours, { 0.5f });
    const auto afterOtherScale = planesOf(infuse(*index, threeColours, { 2.0f }));
    // The other size in between is there to make the last run build its noise anew. Without it,
    // that run could reuse the noise of the run it is compared with, and a stale result would
    // match itself.
    infuse(*makeIndexImage(90, 60), threeColours, { 2.0f });
    const auto fresh = planesOf(infuse(*index, threeColours, { 2.0f }));
    EXPECT_EQ(afterOtherScale, fresh);
}

TEST_F(WatercolorInfuse, RefusesWhatItCannotDrawAndLeavesTheMaps)
{
    const auto index = makeIndexImage(40, 30);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        size_t paletteSize;
        float sigma, band, seed, scaleMultiplier;
    };
    // Each case spoils one argument of an otherwise accepted set. 256 entries are one too many,
    // because a byte index with 0 kept for no colour can name 255.
    for (const Case c : { Case { 256, 3.0f, 0.0f, 1.0f, 1.0f }, Case { 3, nan, 0.0f, 1.0f, 1.0f },
                          Case { 3, 3.0f, nan, 1.0f, 1.0f }, Case { 3, 3.0f, 0.0f, nan, 1.0f },
                          Case { 3, 3.0f, 0.0f, 1.0f, 0.0f }, Case { 3, 3.0f, 0.0f, 1.0f, -1.0f },
                          Case { 3, -2.0f, 0.0f, 1.0f, 1.0f } })
    {
        WatercolorInfuseMaps maps;
        EXPECT_FALSE(gpuWatercolorInfuse(maps, *index, std::vector<PackedColor>(c.paletteSize, threeColours[0]), c.sigma,
                                         c.band, c.seed, false, c.scaleMultiplier))
            << c.paletteSize << " entries";
        EXPECT_EQ(maps.lightness, nullptr);
    }
    WatercolorInfuseMaps maps;
    EXPECT_FALSE(gpuWatercolorInfuse(maps, SxImageRgbaBytes(), threeColours, 3.0f, 0.0f, 1.0f, false, 1.0f));
}
