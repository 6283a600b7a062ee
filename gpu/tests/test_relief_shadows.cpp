/*
 * Checks bump-map lighting and the shadows cast by a height plane, from single formulas and pixel
 * rules up to whole passes. TestLights stands in for the shading: the passes ask it for the number
 * of lights, their colours and the offset a shadow gets for a height. Plane supplies the heights,
 * and small images of one grey or a pattern receive the result. Tests that touch the GPU use the
 * shared-context fixture, while the formula and composite tests are plain functions of numbers.
 * Tiled runs may differ from untiled ones by one level per byte.
 */
#include "GPUBumpMapLighting.h"
#include "GPUImageShadowFilters.h"
#include "GPUReliefShadowPasses.h"
#include "GPUShadowLights.h"
#include "GpuTestSupport.h"
#include "SxImageAlphaByte.h"
#include <cmath>
#include <functional>
#include <vector>

namespace
{
    // Lights as the shading gives them: a shadow of height h falls (cos a, sin a) × t × h away.
    struct TestLight
    {
        float azimuthDegrees = 0.0f;
        float lengthPerHeight = 1.0f;
        // The colour is given as alpha, red, green, blue, so this is opaque black.
        GPUShadowLight shadow { packed::make(255, 0, 0, 0), 1.0f, 10.0f, 2.0f };
    };

    class TestLights : public GPUShadowLights
    {
    public:
        std::vector<TestLight> lights;
        // Records each index passed to getShadowOffset. It is mutable because that method is
        // const.
        mutable std::vector<int> askedIndices;

        int getShadowLightCount() const noexcept override { return (int) lights.size(); }
        // The index is used without a range check, so a pass has to bring it into 0 … size − 1
        // before it asks.
        GPUShadowLight getShadowLight(int index) const noexcept override { return lights[(size_t) index].shadow; }
        // Subtracts what the array already holds, so the caller has to pass zeros to get the plain
        // offset. From zeros, azimuth 90, length 2 and height 0.9 give about (0, 1.8); a second
        // call on the same array would give about (0, 0). An index out of range leaves the array
        // as it was.
        void getShadowOffset(float offset[2], float height, int index) const noexcept override
        {
            // The index is noted before the range check, so a request out of range is recorded
            // too.
            askedIndices.push_back(index);
            if (index < 0 || index >= (int) lights.size())
                return;
            const auto& l = lights[(size_t) index];
            const double a = l.azimuthDegrees * M_PI / 180.0;
            offset[0] = (float) (std::cos(a) * l.lengthPerHeight * height) - offset[0];
            offset[1] = (float) (std::sin(a) * l.lengthPerHeight * height) - offset[1];
        }
    };

    TestLights oneLight(float azimuth, float lengthPerHeight)
    {
        TestLights lights;
        TestLight light;
        light.azimuthDegrees = azimuth;
        light.lengthPerHeight = lengthPerHeight;
        lights.lights.push_back(light);
        return lights;
    }

    // Owns the heights and a FloatPlane that points into them, so it has to outlive each pass that
    // reads the plane. Moving it keeps the pointer valid, since the vector hands over its buffer.
    // A copy's plane would still point into the source's vector, so pass it by reference.
    struct Plane
    {
        std::vector<float> values;
        FloatPlane plane;
        Plane(int w, int h, const std::function<float(int, int)>& at) : values((size_t) w * (size_t) h), plane(nullptr, w, h)
        {
            // Heights are stored row by row, with x, y at y × w + x. The pointer is set once the
            // vector has its final size, as a later resize could move the buffer.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    values[(size_t) y * (size_t) w + (size_t) x] = at(x, y);
            plane.values = values.data();
        }
    };

    // A square of height 100 on a flat ground of 0.
    Plane raisedSquare(int w, int h, int left, int top, int side)
    {
        // The right and bottom limits are exclusive: left 30 and side 20 cover columns 30 to 49,
        // so column 50 is the first one beside the square.
        return Plane(w, h, [=](int x, int y) {
            return x >= left && x < left + side && y >= top && y < top + side ? 100.0f : 0.0f;
        });
    }

    HeldImage solidImage(int w, int h, uint8_t alpha, uint8_t grey)
    {
        return makeTestImage(w, h, [=](int, int, uint8_t* p) { p[0] = alpha; p[1] = p[2] = p[3] = grey; });
    }

    // How many pixels of a row, from x on in steps of dx, are darker than the grey they started at.
    int shadowRun(const SxImageRgbaBytes& image, int x, int y, int dx, uint8_t grey)
    {
        // Counting stops at the first pixel that is not darker, so a shadow that starts further
        // along gives 0. The bounds are tested before the pixel is read, which lets the run end at
        // either side of the image.
        int n = 0;
        for (; x >= 0 && x < image.width && image.getLinePointer(y)[x * 4 + 1] < grey; x += dx)
            ++n;
        return n;
    }

    // Pixels are stored as alpha, red, green, blue, so red is at offset 1. On a grey image it
    // serves as the brightness.
    int redAt(const SxImageRgbaBytes& image, int x, int y) { return image.getLinePointer(y)[x * 4 + 1]; }
}

TEST(BumpMapLightingValues, LightNormalAndHeightFollowTheirRules)
{
    // The elevation is scaled so that 360 would be a right angle: 55 becomes 13.75°. The azimuth
    // is turned by −90°, from −45° to −135°. The normal is then about (−0.687, −0.687, 0.238),
    // pointing left and up in image coordinates.
    const double beta = 55.0 / 360.0 * M_PI / 2.0, alpha = -135.0 * M_PI / 180.0;
    const auto n = bumpLightNormal(-45.0f, 55.0f);
    EXPECT_NEAR(n[0], std::cos(alpha) * std::cos(beta), 1e-6);
    EXPECT_NEAR(n[1], std::sin(alpha) * std::cos(beta), 1e-6);
    EXPECT_NEAR(n[2], std::sin(beta), 1e-6);
    // A height of 0 gives the finite value 10000 instead of a division by 0.
    EXPECT_FLOAT_EQ(bumpNormalizedHeight(800, 600, 0.0f), 10000.0f);
    // h = (2048 / 1024 + 1) × 0.5 × 2 = 3, 10 / 1.2
    EXPECT_NEAR(bumpNormalizedHeight(2048, 100, 2.0f), 10.0f / 1.2f, 1e-4);
}

class ReliefShadowTest : public SharedContextTest
{
};

TEST_F(ReliefShadowTest, BumpLightingBrightensTheFlankFacingTheLightAndKeepsFlatGround)
{
    // A vertical ridge at x = 32; the default light comes from the upper left.
    const int w = 64, h = 32;
    SxImageAlphaByte bump(w, h);
    // The ridge is 200 high at x 32 and drops by 20 per pixel, reaching 0 ten pixels away. The
    // probes at x 28 and 36 both have height 120, so the slope's direction alone tells them apart,
    // and x 4 lies on flat ground.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bump.getLinePointer(y)[x] = (uint8_t) std::max(0, 200 - 20 * std::abs(x - 32));
    auto image = solidImage(w, h, 255, 128);
    ASSERT_TRUE(gpuBumpMapLightingDefault(*image, bump, 1.0f, 30.0f, 1.0f, 1.0f));
    EXPECT_GT(redAt(*image, 28, 16), 140); // left flank faces the light
    EXPECT_LT(redAt(*image, 36, 16), 116);
    EXPECT_NEAR(redAt(*image, 4, 16), 128, 1);
    EXPECT_EQ(image->getLinePointer(16)[28 * 4], 255); // alpha kept
}

TEST_F(ReliefShadowTest, BumpLightingTiledEqualsUntiledForBothBumpSizes)
{
    const int w = 700, h = 420;
    // The second round uses a bump map of 350 × 210 for a 700 × 420 image, so the tiles also have
    // to find their place in a map of another size.
    for (int bumpW : { w, w / 2 })
    {
        const int bumpH = bumpW == w ? h : h / 2;
        SxImageAlphaByte bump(bumpW, bumpH);
        // The two terms reach at most 199 and 40, so the sum of 239 fits a byte without wrapping.
        for (int y = 0; y < bumpH; ++y)
            for (int x = 0; x < bumpW; ++x)
                bump.getLinePointer(y)[x] = (uint8_t) ((x * 37 + y * 11) % 200 + (x / 9 + y / 7) % 3 * 20);
        auto whole = makePatternImage(w, h);
        auto tiled = makePatternImage(w, h);
        ASSERT_TRUE(gpuBumpMapLighting(*whole, bump, 1.5f, 30.0f, 40.0f, 2.0f, 0.8f, 0.6f));
        ASSERT_TRUE(gpuBumpMapLighting(*tiled, bump, 1.5f, 30.0f, 40.0f, 2.0f, 0.8f, 0.6f, 300));
        EXPECT_LE(largestDifference(bytesOf(*whole), bytesOf(*tiled)), 1) << "bump width " << bumpW;
        // Two passes that did nothing would also agree with each other, so the result is compared
        // with the untouched pattern as well.
        EXPECT_NE(bytesOf(*whole), bytesOf(*makePatternImage(w, h))) << "the light changed nothing";
    }
}

TEST_F(ReliefShadowTest, DepthBytesSpanTheRangeAndAFlatPlaneGivesZeros)
{
    const auto lights = oneLight(0.0f, 1.0f);
    struct Case { const char* name; std::function<float(int, int)> at; int lowest, highest; };
    // The ramp runs from −3 to about 11.43, so negative heights have to map into the byte range
    // too. The flat plane has a height range of 0, which must not end in a division by 0.
    const Case cases[] = {
        { "ramp", [](int x, int) { return -3.0f + 0.37f * (float) x; }, 0, 254 },
        { "flat", [](int, int) { return 7.5f; }, 0, 0 },
    };
    for (const auto& c : cases)
    {
        Plane p(40, 3, c.at);
        GPUImageRenderShadowPaper filter;
        filter.setUpShadow(p.plane, lights, 0, 1.0f);
        // This is a reference into the filter, so the pixels are read before cleanup().
        const auto& depth = *filter.getDepthImage();
        EXPECT_EQ(depth.getLinePointer(1)[1], c.lowest) << c.name;
        // The depth is read from the red byte at both ends of the row. The alpha byte of the last
        // pixel stays 0.
        EXPECT_GE(depth.getLinePointer(1)[39 * 4 + 1], c.highest) << c.name;
        EXPECT_EQ(depth.getLinePointer(1)[39 * 4 + 0], 0) << c.name;
        filter.cleanup();
    }
    // The top of the range may land on 254 or 255. In the next line a third argument of 0 gives
    // byte 0, like the flat plane above.
    EXPECT_EQ(depthByteOf(10.0f, 0.0f, 10.0f) >= 254, true);
    EXPECT_EQ(depthByteOf(5.0f, 5.0f, 0.0f), 0);

    // The dual-depth scaler of a flat plane stays a number, its march one step per byte.
    Plane flat(20, 2, [](int, int) { return 1.0f; });
    GPUImageRenderShadowPaperDualDepth dual;
    dual.setUpShadow(flat.plane, flat.plane, lights, 0, 1.0f, 1.0f);
    EXPECT_TRUE(std::isfinite(dual.getDepthScaler()));
    EXPECT_GE(dual.getMarchLength(), 254);
    dual.cleanup();
}

TEST_F(ReliefShadowTest, ShadowDisplacementPassesTheIndexOnAndDropShadowGrowsWithThePlane)
{
    auto lights = oneLight(0.0f, 1.0f);
    // The second light points along +y and the first along +x. If index 0 were asked instead of 1,
    // the vertical displacement would be 0.
    lights.lights.push_back({ 90.0f, 2.0f, oneLight(0.0f, 1.0f).lights[0].shadow });
    Plane small(1024, 1, [](int x, int) { return (float) (x % 10); });
    Plane large(2048, 1, [](int x, int) { return (float) (x % 10); });
    GPUImageDropShadow a, b;
    a.setUpShadow(small.plane, lights, 1, 1.0f);
    b.setUpShadow(large.plane, lights, 1, 1.0f);
    EXPECT_EQ(lights.askedIndices, (std::vector<int> { 1, 1 }));
    // The heights span 0 to 9, so the expected value is 9 × 0.1 × 2 = 1.8. The plane twice as wide
    // gives twice that, 3.6, for the same heights.
    EXPECT_NEAR(a.getShadowDisplaceY(), 9.0f * 0.1f * 2.0f, 1e-4);
    EXPECT_NEAR(b.getShadowDisplaceY(), 2.0f * a.getShadowDisplaceY(), 1e-4);
    a.cleanup();
    b.cleanup();
}

TEST_F(ReliefShadowTest, PaperShadowFallsAwayFromTheLightAndLengthensAsItSinks)
{
    const int w = 120, h = 60;
    const auto square = raisedSquare(w, h, 30, 20, 20);
    int previous = 0;
    for (float length : { 0.2f, 0.5f })
    {
        auto lights = oneLight(0.0f, length); // shadows fall towards +x
        // A radius of 0 keeps the shadow's end sharp, so that counting darker pixels measures its
        // length.
        lights.lights[0].shadow.shadowRadius = 0.0f;
        auto image = solidImage(w, h, 255, 200);
        ASSERT_TRUE(gpuRenderShadowPaper(*image, square.plane, lights, 0, 1.0f));
        // Columns 30 to 49 belong to the square, so the run to the right starts at 50 and the one
        // to the left at 29. Row 30 passes through the middle of the square.
        const int right = shadowRun(*image, 50, 30, 1, 200);
        EXPECT_EQ(shadowRun(*image, 29, 30, -1, 200), 0) << "no shadow towards the light";
        // previous starts at 0, so the shorter light already has to cast at least one pixel, and
        // the longer one more than that.
        EXPECT_GT(right, previous) << "length " << length;
        previous = right;
    }
    EXPECT_GT(previous, 3);
}

TEST_F(ReliefShadowTest, ALightIndexPastTheEndOrNegativeUsesTheLastLight)
{
    TestLights lights = oneLight(0.0f, 0.4f);
    // The last light differs from the first in both direction and colour, so falling back to light
    // 0 would not match the expected image.
    lights.lights.push_back({ 90.0f, 0.4f, { packed::make(255, 200, 0, 0), 1.0f, 10.0f, 1.0f } });
    const auto square = raisedSquare(64, 64, 20, 20, 16);
    auto expected = solidImage(64, 64, 255, 250);
    ASSERT_TRUE(gpuRenderShadowPaper(*expected, square.plane, lights, 1, 1.0f));
    for (int index : { 2, 7, -1 })
    {
        auto image = solidImage(64, 64, 255, 250);
        ASSERT_TRUE(gpuRenderShadowPaper(*image, square.plane, lights, index, 1.0f));
        EXPECT_EQ(bytesOf(*image), bytesOf(*expected)) << index;
    }
}

TEST_F(ReliefShadowTest, PassesRefuseWhatTheyCannotCast)
{
    const TestLights none;
    const auto square = raisedSquare(32, 32, 8, 8, 8);
    // This plane is 16 wide against 32 for the image and the other plane. It serves as a
    // mismatched second plane for the dual-depth pass and as a mismatched relief for the drop
    // shadows.
    const auto other = raisedSquare(16, 32, 4, 4, 4);
    const auto lights = oneLight(0.0f, 1.0f);
    auto image = solidImage(32, 32, 128, 90);
    const auto before = bytesOf(*image);
    EXPECT_FALSE(gpuRenderShadowPaper(*image, square.plane, none, 0, 1.0f));
    EXPECT_FALSE(gpuRenderShadowPaperDualDepth(*image, square.plane, square.plane, none, 0, 1.0f));
    EXPECT_FALSE(gpuRenderShadowPaperDualDepth(*image, square.plane, other.plane, lights, 0, 1.0f));
    EXPECT_FALSE(gpuDropShadows(*image, square.plane, none, 1.0f, 1.0f));
    EXPECT_FALSE(gpuDropShadows(*image, other.plane, lights, 1.0f, 1.0f));
    // One image goes through all five calls, so this comparison catches a write by any of them.
    EXPECT_EQ(bytesOf(*image), before);
}

TEST(ReliefShadowComposites, PixelRulesTable)
{
    const PackedColor blue = packed::make(255, 0, 0, 255);
    struct Case { const char* name; bool beneath; uint8_t pixel[4]; int coverage, opacity; uint8_t expected[4]; };
    // Pixels are alpha, red, green, blue, and results are rounded down. Half over opaque leaves
    // 200 × 127 / 255 = 99 of red and adds 255 × 128 / 255 = 128 of blue. Beneath a transparent
    // pixel the alpha is 200 × 128 / 255 = 100, while the blue stays 255, so the colour is not
    // multiplied by alpha.
    const Case cases[] = {
        { "full coverage at full strength is the opaque shadow", false, { 40, 9, 9, 9 }, 255, 255, { 255, 0, 0, 255 } },
        { "no coverage leaves the pixel", false, { 40, 9, 9, 9 }, 0, 255, { 40, 9, 9, 9 } },
        { "half over opaque", false, { 255, 200, 100, 0 }, 255, 128, { 255, 99, 49, 128 } },
        { "opaque pixel keeps its colour beneath", true, { 255, 10, 20, 30 }, 255, 255, { 255, 10, 20, 30 } },
        { "transparent pixel takes the shadow with alpha g", true, { 0, 10, 20, 30 }, 200, 128, { 100, 0, 0, 255 } },
    };
    for (const auto& c : cases)
    {
        uint8_t p[4] = { c.pixel[0], c.pixel[1], c.pixel[2], c.pixel[3] };
        if (c.beneath)
            putShadowColourBeneath(p, blue, c.coverage, c.opacity);
        else
            compositeShadowColourOver(p, blue, c.coverage, c.opacity);
        // C++ arrays don't compare by content, so both pixels are copied into vectors of int.
        EXPECT_EQ(std::vector<int>(p, p + 4), std::vector<int>(c.expected, c.expected + 4)) << c.name;
    }
    struct Strength { float strength; int opacity; };
    // The strength is held to 0 … 1 and scaled without rounding up: 0.5 × 255 = 127.5 becomes 127.
    for (const auto& s : { Strength { 1.01f, 255 }, Strength { 2.0f, 255 }, Strength { -0.5f, 0 }, Strength { 0.5f, 127 } })
        EXPECT_EQ(shadowOpacityOf(s.strength), s.opacity) << s.strength;
}

TEST_F(ReliefShadowTest, DropShadowsGoBeneathTheImageTheSecondBeneathTheFirst)
{
    const int w = 160, h = 60;
    // An opaque square in a transparent image; its relief is flat, raised by the opaque pixels.
    auto image = makeTestImage(w, h, [](int x, int y, uint8_t* p) {
        const bool inside = x >= 30 && x < 50 && y >= 20 && y < 40;
        p[0] = inside ? 255 : 0;
        p[1] = p[2] = p[3] = inside ? 220 : 0;
    });
    Plane flat(w, h, [](int, int) { return 0.0f; });
    TestLights lights;
    // Both shadows fall towards +x, the red one with length 40 and the blue one with 100 per
    // height. They overlap near the square and separate further out.
    lights.lights.push_back({ 0.0f, 40.0f, { packed::make(255, 255, 0, 0), 1.0f, 60.0f, 0.0f } });
    lights.lights.push_back({ 0.0f, 100.0f, { packed::make(255, 0, 0, 255), 1.0f, 60.0f, 0.0f } });
    ASSERT_TRUE(gpuDropShadows(*image, flat.plane, lights, 1.0f, 0.0f));
    const uint8_t* inside = image->getLinePointer(30) + 40 * 4;
    EXPECT_EQ(std::vector<int>(inside, inside + 4), (std::vector<int> { 255, 220, 220, 220 }));
    // Just right of the square both shadows cover the pixel: the first (red) lies on top.
    const uint8_t* near = image->getLinePointer(30) + 51 * 4;
    EXPECT_GT(near[0], 200);
    EXPECT_GT(near[1], 200);
    EXPECT_LT(near[3], 60);
    // Further out only the longer, second shadow (blue) reaches.
    int x = 51;
    // Walks right until red is no longer strong, testing the bound before each read. The assertion
    // after it stops the test if red reached the edge, so the blue byte below is read inside the
    // row.
    while (x < w && image->getLinePointer(30)[x * 4 + 1] > 128)
        ++x;
    ASSERT_LT(x, w);
    EXPECT_GT(image->getLinePointer(30)[x * 4 + 3], 128) << x;
    // Towards the light nothing is cast.
    EXPECT_EQ(image->getLinePointer(30)[25 * 4], 0);
}

TEST_F(ReliefShadowTest, ShadowPassesTiledEqualUntiled)
{
    const int w = 640, h = 400;
    const Plane relief(w, h, [](int x, int y) {
        // Blocks of 40 × 50 pixels step through heights 0, 30 and 60, and a strip at x 301 to 339
        // adds 90, which gives many shadow edges across the image.
        return (float) ((x / 40 + y / 50) % 3) * 30.0f + (x > 300 && x < 340 ? 90.0f : 0.0f);
    });
    const Plane second(w, h, [](int x, int y) { return (float) ((x / 40 + y / 50) % 3) * 20.0f; });
    TestLights lights = oneLight(30.0f, 1.5f);
    lights.lights[0].shadow.shadowRadius = 12.0f;
    // The second light points almost the opposite way, so shadows cross tile borders from either
    // side.
    lights.lights.push_back({ 200.0f, 1.0f, { packed::make(255, 0, 90, 0), 0.7f, 20.0f, 8.0f } });
    // The passes draw into their image, so each run and the final comparison get a new one from
    // here. Cells of 60 pixels alternate between opaque and an alpha running through 0 … 255,
    // which exercises opaque, partly transparent and transparent pixels.
    auto alphaImage = [&] {
        return makeTestImage(w, h, [](int x, int y, uint8_t* p) {
            p[0] = (uint8_t) ((x / 60 + y / 60) % 2 ? 255 : (x + y) % 256);
            p[1] = (uint8_t) x;
            p[2] = (uint8_t) y;
            p[3] = 90;
        });
    };
    using Pass = std::function<bool(SxImageRgbaBytes&, int)>;
    struct Case { const char* name; Pass pass; };
    // The lambdas capture the planes and lights by reference and take the tile limit as an
    // argument, so one loop can run each pass whole and tiled.
    const Case cases[] = {
        { "paper", [&](SxImageRgbaBytes& i, int t) { return gpuRenderShadowPaper(i, relief.plane, lights, 0, 1.0f, t); } },
        { "dual", [&](SxImageRgbaBytes& i, int t) { return gpuRenderShadowPaperDualDepth(i, relief.plane, second.plane, lights, 1, 1.0f, t); } },
        { "drop", [&](SxImageRgbaBytes& i, int t) { return gpuDropShadows(i, relief.plane, lights, 1.0f, 1.0f, t); } },
    };
    for (const auto& c : cases)
    {
        auto whole = alphaImage();
        auto tiled = alphaImage();
        ASSERT_TRUE(c.pass(*whole, preferredTileEdge)) << c.name;
        ASSERT_TRUE(c.pass(*tiled, 300)) << c.name;
        EXPECT_NE(bytesOf(*whole), bytesOf(*alphaImage())) << c.name << ": nothing cast";
        EXPECT_LE(largestDifference(bytesOf(*whole), bytesOf(*tiled)), 1) << c.name;
    }
}
