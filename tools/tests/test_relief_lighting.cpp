/*
 * Turns small made-up height maps into light and shade on RGBA pictures and checks the bytes that
 * come out. Relief lighting runs either in one call or in two stages, through a shading mask or a
 * facing that is made first and applied afterwards; the facing must give the same bytes as the
 * single call. The emboss has its own tests, with its own formula, border and one-pixel shift.
 * Expected values come from formulas worked out beside the checks or from a second way to the same
 * picture. The switch for wide lanes outlives the test that flips it, so that test turns it on
 * again at its end.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxLight.h"
#include "SxReliefLighting.h"
#include "SxShading.h"
#include "SxWideLanes.h"

namespace
{
    void fillRandom(SxImageRgbaBytes& image, unsigned seed)
    {
        // The standard fixes the sequence of mt19937 for a given seed, so a failure repeats with
        // the same bytes. The alpha bytes are random as well.
        std::mt19937 random(seed);
        for (size_t i = 0; i < image.getNumBytes(); ++i)
            image.data[i] = (uint8_t) random();
    }

    // Height rising to the right in a single step at column 10.
    SxImageAlphaByte stepMap(int width, int height)
    {
        // Columns 0 to 9 are not written and rely on a new map starting at 0. A map no wider than
        // 10 has no step.
        SxImageAlphaByte map(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 10; x < width; ++x)
                map.getLinePointer(y)[x] = 200;
        return map;
    }

    // Heights that change from column to column only.
    SxImageAlphaByte columnMap(int width, int height)
    {
        SxImageAlphaByte map(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                map.getLinePointer(y)[x] = (uint8_t) ((x * 37) % 251);
        // 37 and 251 have no common factor, so neighbouring columns never have equal heights: 0,
        // 37, 74 and so on up to 222, then 259 − 251 = 8. Each kernel that fits into the map
        // therefore sees a slope.
        return map;
    }

    SxImageAlphaByte filledMap(int width, int height, uint8_t value)
    {
        SxImageAlphaByte map(width, height);
        // The fill runs over one block of width · height bytes and so counts on rows that follow
        // each other without padding.
        std::fill(map.data, map.data + (size_t) width * (size_t) height, value);
        return map;
    }

    bool samePixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return a.width == b.width && a.height == b.height && std::equal(a.data, a.data + a.getNumBytes(), b.data);
    }
}

TEST(ReliefLighting, FlatHeightMapLeavesTheImage)
{
    for (const float scale : { 1.0f, 0.7f })
    {
        SxImageRgbaBytes image(24, 18);
        fillRandom(image, 1);
        const SxImageRgbaBytes before(image);
        SxImageAlphaByte flat(24, 18);
        std::fill(flat.data, flat.data + 24 * 18, (uint8_t) 90);
        // The highlight is switched on here on purpose. A level normal differs from the light's
        // own height term by 0, so neither the plain term nor the squared one may change a byte,
        // at scale 1 or with the map tiled at 0.7.
        applyReliefLighting(image, flat, nullptr, scale, -45.0f, 55.0f, 30.0f, 0.0f, 0.35f, nullptr);
        EXPECT_TRUE(std::equal(image.data, image.data + image.getNumBytes(), before.data)) << scale;
    }
}

TEST(ReliefLighting, SlopesShadeAndFullMaskKeepsOnlyBrightness)
{
    SxImageRgbaBytes image(24, 8);
    image.fill(packed::make(200, 128, 128, 128));
    const SxImageAlphaByte map = stepMap(24, 8);
    applyReliefLighting(image, map, nullptr, 1.0f, -45.0f, 55.0f, 30.0f, 0.0f, 0.0f, nullptr);
    // The step is seen by the columns whose kernel straddles it; one side is lit, the other not.
    EXPECT_NE(packed::red(image.getPixel(9, 4)), 128);
    EXPECT_EQ(packed::red(image.getPixel(2, 4)), 128);
    EXPECT_EQ(packed::alpha(image.getPixel(9, 4)), 200);

    SxImageRgbaBytes masked(24, 8);
    masked.fill(packed::make(255, 100, 100, 100));
    SxImageAlphaByte full(24, 8);
    // A mask value of 255 holds the relief back completely instead of letting it through. If it
    // worked the other way round, the columns beside the step would differ from the rest.
    std::fill(full.data, full.data + 24 * 8, (uint8_t) 255);
    applyReliefLighting(masked, map, &full, 1.0f, -45.0f, 55.0f, 30.0f, 0.1f, 0.35f, nullptr);
    for (int x = 0; x < 24; ++x)
        EXPECT_EQ(packed::red(masked.getPixel(x, 4)), 125) << x; // 100 + trunc(25.5)
}

TEST(Shading, ShadowOffsetFollowsTheAzimuth)
{
    SxShading shading;
    // The list is emptied first so that the new light gets index 0, the one asked for below.
    shading.clearLights();
    shading.lights.push_back(std::make_unique<SxLight>(0.25f, 0.5f, packed::make(255, 255, 255, 255))); // light from below
    float offset[2] = { 0.0f, 0.0f };
    shading.getShadowOffset(offset, 4.0f, 0);
    EXPECT_NEAR(offset[0], 0.0f, 1e-4f);
    // fraction 0.35 + 0.65 · 0.5 = 0.675: t = tan(0.325 · π/2)
    EXPECT_NEAR(offset[1], 4.0f * std::tan(0.325f * 3.141592f / 2.0f), 1e-4f);

    float untouched[2] = { 1.0f, 2.0f };
    // The list has one light, so index 3 does not exist. The offset is then left as it was, so a
    // caller has to set it beforehand.
    shading.getShadowOffset(untouched, 4.0f, 3);
    EXPECT_EQ(untouched[0], 1.0f);
    EXPECT_EQ(untouched[1], 2.0f);
}

TEST(ReliefLighting, LastTwoColumnsGetNoHorizontalGradient)
{
    // Column-only heights: no vertical gradient anywhere, so a pixel changes only where its
    // kernel sees a horizontal one.
    const SxImageAlphaByte map = columnMap(20, 6);
    SxImageRgbaBytes image(20, 6);
    image.fill(packed::make(255, 128, 128, 128));
    applyReliefLighting(image, map, nullptr, 1.0f, -45.0f, 55.0f, 30.0f, 0.0f, 0.35f, nullptr);
    // The output starts at 7, so a 128 found later must have been written and cannot be a
    // leftover.
    SxImageAlphaByte shading = filledMap(20, 6, 7);
    makeReliefShadingMask(shading, map, 1.0f, -45.0f, 55.0f, 30.0f, nullptr);
    for (int y = 0; y < 6; ++y)
    {
        // The kernel reaches two columns to the right: from column 17 it ends at 19, the last one.
        // From 18 and 19 it would run off the map, so these two count as level.
        EXPECT_NE(packed::red(image.getPixel(17, y)), 128) << y; // third from the right still sees one
        for (const int x : { 18, 19 })
        {
            EXPECT_EQ(image.getPixel(x, y), packed::make(255, 128, 128, 128)) << x << ", " << y;
            EXPECT_EQ(shading.getLinePointer(y)[x], 128) << x << ", " << y;
        }
    }
}

TEST(ReliefLighting, HighlightAddsTheSquaredTermOnLitSlopesOnly)
{
    // The light of azimuth −45, elevation 55: a normal tilted toward it is lit, one tilted away not.
    SxLight light(0.0f, 0.0f, packed::make(255, 255, 255, 255));
    // The azimuth is turned back by a quarter, −45 − 90 = −135 degrees. The elevation is taken as
    // a share of 360 within a quarter turn, so 55 becomes 90 · 55 / 360 = 13.75 degrees, a much
    // lower light than the number suggests.
    const double a = 2.0 * M_PI * (-135.0 / 360.0), e = M_PI / 2.0 * (55.0 / 360.0);
    // A vector of length 1, about (−0.687, −0.687, 0.238). With y running downward, it points to
    // the upper left.
    light.direction = { (float) (std::cos(a) * std::cos(e)), (float) (std::sin(a) * std::cos(e)), (float) std::sin(e) };
    EXPECT_NEAR(std::asin(light.direction[2]) * 180.0 / M_PI, 13.75, 1e-4);

    const auto unit = [](float x, float y) {
        const float length = std::sqrt(x * x + y * y + 1.0f);
        return std::array<float, 3> { x / length, y / length, 1.0f / length };
    };
    const auto shaded = [&](const std::array<float, 3>& normal, float highlight) {
        // Byte 0 is alpha and must survive. The colours start at 100, which leaves room to go both
        // brighter and darker without clipping.
        uint8_t pixel[4] = { 9, 100, 100, 100 };
        shadeReliefPixel(pixel, normal, 1.0f, light, 0.0f, highlight);
        EXPECT_EQ(pixel[0], 9);
        return (int) pixel[1];
    };
    // Tilted a little toward the light, and as much away from it.
    const std::array<float, 3> lit = unit(0.1f * light.direction[0], 0.1f * light.direction[1]);
    const std::array<float, 3> away = unit(-0.1f * light.direction[0], -0.1f * light.direction[1]);
    // The light on the tilted normal less the light on a level one, so level ground counts as 0.
    // Here it is about 0.330 − 0.238 = 0.093.
    const double d = lit[0] * light.direction[0] + lit[1] * light.direction[1] + lit[2] * light.direction[2]
                   - light.direction[2];
    // At 0.05 the squared term would still add 255 · 16 · 0.0025 · 0.35 ≈ 3.6, clearly more than
    // the tolerance of 1 below.
    ASSERT_GT(d, 0.05);
    EXPECT_NEAR(shaded(lit, 0.0f), 100 + 255.0 * d, 1.0);
    // With d ≈ 0.093 the plain term adds about 24 and the squared one about 12, so the pixel goes
    // from 100 to about 136.
    EXPECT_NEAR(shaded(lit, 0.35f), 100 + 255.0 * d + 255.0 * 16.0 * d * d * 0.35, 1.0);

    // For the tilt away d is about −0.095. Its square is positive and would brighten the shaded
    // side, so the highlight must be left out for negative values.
    EXPECT_EQ(shaded(away, 0.35f), shaded(away, 0.0f));
    EXPECT_LT(shaded(away, 0.0f), 100);
}

TEST(ReliefLighting, WideLanesLightAsThePlainRoad)
{
    // The call also reports whether the lanes can be used. If not, both runs would take the plain
    // road and the comparison would prove nothing.
    if (!sx::allowWideLanes(true))
        GTEST_SKIP() << "no 256-bit lanes on this processor";
    // Widths round eight pixels and the last three columns, a map of the image's size and one
    // tiled smaller, with and without mask, highlight, brightness and area; random maps slope
    // steeply, so bytes clip at both ends.
    struct Case
    {
        int width, height;
        bool masked, smallMap;
        float depth, brightness, highlight;
        bool withArea;
    };
    const Case cases[] = {
        { 1, 1, false, false, 30.0f, 0.0f, 0.0f, false },  { 10, 3, false, false, 30.0f, 0.0f, 0.35f, false },
        { 11, 4, true, false, 55.0f, 0.0f, 0.0f, false },   { 12, 5, false, false, 12.0f, 0.1f, 0.0f, false },
        { 13, 2, true, false, 30.0f, 0.0f, 0.35f, false },  { 37, 9, false, true, 30.0f, -0.05f, 0.0f, false },
        { 64, 7, true, false, 300.0f, 0.0f, 0.35f, false }, { 67, 6, false, false, 0.001f, 0.0f, 0.35f, true },
        { 90, 5, true, true, 25.0f, 0.02f, 0.35f, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << (c.masked ? " masked" : "")
                                          << (c.smallMap ? " tiled" : "") << " highlight " << c.highlight);
        SxImageRgbaBytes source(c.width, c.height);
        fillRandom(source, (unsigned) c.width * 31u + (unsigned) c.height);
        // The small map is 7 by 5 pixels, so it repeats many times across the wider pictures.
        SxImageRgbaBytes noise((c.smallMap ? 7 : c.width), (c.smallMap ? 5 : c.height));
        fillRandom(noise, (unsigned) c.width + 7u);
        SxImageAlphaByte map(noise.width, noise.height), mask(c.width, c.height);
        for (int y = 0; y < noise.height; ++y)
            for (int x = 0; x < noise.width; ++x)
                map.getLinePointer(y)[x] = noise.getLinePointer(y)[x * 4 + 1];
        // The mask takes its values from the source picture, so the weights vary from pixel to
        // pixel instead of being only 0 or 255.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                mask.getLinePointer(y)[x] = source.getLinePointer(y)[x * 4 + 2];
        // Two columns and one row are kept out on each side, so the lanes have to start and stop
        // at places that are not multiples of eight. Cases without an area pass null instead.
        const SxRectF area(2.0f, 1.0f, (float) c.width - 3.0f, (float) c.height - 2.0f);
        const auto lit = [&](bool wide) {
            // The switch must be set before the lighting runs, as this call decides which road is
            // taken.
            sx::allowWideLanes(wide);
            SxImageRgbaBytes image(c.width, c.height);
            image.copyPixelsFrom(source);
            applyReliefLighting(image, map, c.masked ? &mask : nullptr, c.smallMap ? 0.75f : 1.0f, -45.0f, 55.0f,
                                c.depth, c.brightness, c.highlight, c.withArea ? &area : nullptr);
            return image;
        };
        // The two are initialised in the order written, so the plain run is finished before the
        // wide one begins.
        const SxImageRgbaBytes plain = lit(false), wide = lit(true);
        // Fails when the plain run changed nothing, since two idle runs would agree. Nearly flat
        // relief (depth 0.001) and very narrow pictures are excused, as they may well stay
        // unchanged.
        EXPECT_FALSE(samePixels(plain, source) && c.depth > 1.0f && c.width > 3);
        EXPECT_TRUE(samePixels(plain, wide));
    }
    sx::allowWideLanes(true);
}

TEST(ReliefShadingMask, FlatIs128AndSlopesMoveAwayFromIt)
{
    SxImageAlphaByte flatOut = filledMap(16, 12, 0);
    // The output starts at 0, so each 128 has to be written by the call.
    makeReliefShadingMask(flatOut, filledMap(16, 12, 77), 1.0f, -45.0f, 55.0f, 30.0f, nullptr);
    EXPECT_TRUE(std::all_of(flatOut.data, flatOut.data + 16 * 12, [](uint8_t v) { return v == 128; }));

    // A step up to the right: the kernel sees it on the two columns left of it. The light comes
    // from the upper left, which a slope rising to the right faces.
    SxImageAlphaByte out = filledMap(24, 8, 0);
    // The edges are inclusive: columns 2 to 12 and rows 2 to 5. Column 13 and row 1 are the first
    // places outside.
    const SxRectF area(2.0f, 2.0f, 12.0f, 5.0f);
    makeReliefShadingMask(out, stepMap(24, 8), 1.0f, -45.0f, 55.0f, 30.0f, &area);
    EXPECT_GT(out.getLinePointer(3)[9], 128);
    EXPECT_EQ(out.getLinePointer(3)[4], 128);
    EXPECT_EQ(out.getLinePointer(3)[13], 0) << "outside the area the output keeps its bytes";
    EXPECT_EQ(out.getLinePointer(1)[9], 0);

    // The map applied: flat adds a little (128 against 127), the lit slope brightens.
    SxImageRgbaBytes image(24, 8);
    image.fill(packed::make(255, 100, 100, 100));
    applyShadingMask(image, out, 0.5f, &area);
    EXPECT_EQ(packed::red(image.getPixel(4, 3)), 101); // (128 − 127) · 0.5 · 2
    EXPECT_GT(packed::red(image.getPixel(9, 3)), 100);
    // Column 20 lies outside the area. Without the area its mask byte of 0 would have darkened it,
    // since level ground is 128 and not 0.
    EXPECT_EQ(packed::red(image.getPixel(20, 3)), 100);
}

TEST(ReliefShadingMask, ApplyShadingMaskAreasAndSizes)
{
    // A mask of 255 lies 128 above the neutral 127, so strength 0.25 adds 128 · 0.25 · 2 = 64.
    SxImageAlphaByte shading = filledMap(10, 10, 255);
    struct Case
    {
        const char* name;
        SxRectF area;
        bool useArea;
        float strength;
        // The inside pixel is chosen at the far corner of each area, where an edge that is off by
        // one shows first. An outsideX of −1 means that there is nothing outside to check.
        int expectedInside, insideX, insideY;
        int outsideX, outsideY;
    };
    const Case cases[] = {
        { "whole image", {}, false, 0.25f, 100 + 64, 9, 9, -1, -1 },
        { "fractional edges are truncated", { 2.7f, 2.2f, 4.9f, 4.5f }, true, 0.25f, 164, 4, 4, 5, 4 },
        { "area past the image is clipped", { 5.0f, 5.0f, 40.0f, 40.0f }, true, 0.25f, 164, 9, 9, 4, 4 },
        { "strong shading clamps", {}, false, 2.0f, 255, 0, 0, -1, -1 },
        { "negative strength darkens and clamps", {}, false, -2.0f, 0, 3, 3, -1, -1 },
    };
    for (const Case& c : cases)
    {
        SxImageRgbaBytes image(10, 10);
        image.fill(packed::make(200, 100, 100, 100));
        applyShadingMask(image, shading, c.strength, c.useArea ? &c.area : nullptr);
        EXPECT_EQ(packed::green(image.getPixel(c.insideX, c.insideY)), c.expectedInside) << c.name;
        EXPECT_EQ(packed::alpha(image.getPixel(c.insideX, c.insideY)), 200) << c.name;
        if (c.outsideX >= 0)
        {
            EXPECT_EQ(packed::green(image.getPixel(c.outsideX, c.outsideY)), 100) << c.name;
        }
    }

    SxImageRgbaBytes image(12, 10);
    fillRandom(image, 4);
    const SxImageRgbaBytes before(image);
    applyShadingMask(image, shading, 1.0f, nullptr); // another size: ignored
    EXPECT_TRUE(samePixels(image, before));
}

namespace
{
    // The colour trunc(channel · shade / (sin e · 255)) of the emboss for a shade.
    int embossed(int channel, int shade, double elevationDegrees)
    {
        // At 45 degrees level ground has the shade trunc(0.7071 · 255.9) = 180, and 120 becomes
        // trunc(120 · 180 / 180.3) = 119. The elevation must be above 0, because its sine is the
        // divisor.
        const double v = channel * shade / (std::sin(elevationDegrees * M_PI / 180.0) * 255.0);
        return std::clamp((int) v, 0, 255);
    }
}

TEST(EmbossShading, FlatMapScalesByTheIntegerLightAndLeavesTheBorder)
{
    SxImageRgbaBytes image(12, 9);
    fillRandom(image, 7);
    const SxImageRgbaBytes before(image);
    applyEmbossShading(image, filledMap(5, 5, 90), 1.0f, 30.0f, 40.0f, 10.0f, 20.0f);
    // The light's z part is cut to a whole number before use: sin 40° · 255.9 ≈ 164.5 gives 164.
    // The expected values have to truncate at the same place.
    const int lz = (int) (std::sin(40.0 * M_PI / 180.0) * 255.9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
        {
            const PackedColor was = before.getPixel(x, y), now = image.getPixel(x, y);
            // Of 12 columns the last two are left, and of 9 rows the first and the last two.
            // Column 0 is written, because the output moves one pixel to the left.
            const bool written = x <= 9 && y >= 1 && y <= 6;
            EXPECT_EQ(packed::alpha(now), packed::alpha(was));
            EXPECT_EQ(packed::green(now), written ? embossed(packed::green(was), lz, 40.0) : packed::green(was))
                << x << ", " << y;
        }
}

TEST(EmbossShading, OutputIsShiftedOnePixelLeft)
{
    // A step at map column 10 gives Nx ≠ 0 at map columns 9 and 10, written to columns 8 and 9.
    SxImageRgbaBytes image(20, 8);
    image.fill(packed::make(255, 120, 120, 120));
    applyEmbossShading(image, stepMap(20, 8), 1.0f, 0.0f, 45.0f, 20.0f, 0.0f);
    // Level ground does not keep the 120 either: it comes out as 119, so the columns beside the
    // step are compared with this value and not with the input.
    const int flat = embossed(120, (int) (std::sin(M_PI / 4.0) * 255.9), 45.0);
    EXPECT_EQ(packed::red(image.getPixel(7, 3)), flat);
    EXPECT_NE(packed::red(image.getPixel(8, 3)), flat);
    EXPECT_NE(packed::red(image.getPixel(9, 3)), flat);
    EXPECT_EQ(packed::red(image.getPixel(10, 3)), flat);
}

TEST(EmbossShading, BackShadeIsHeldToAByte)
{
    // Azimuth 0 lights from +x; the step rises to the right (Nx < 0), so its slope faces away.
    struct Case
    {
        float backShade;
        int expected;
    };
    // The back shade is multiplied by the sine of the elevation and then held between 0 and 255.
    // At 60 degrees, 100 gives the shade 86 and the pixel 46; 5000 would give 4330, is held at 255
    // and gives 138; −300 ends at 0.
    const Case cases[] = { { -300.0f, 0 }, { 100.0f, embossed(120, (int) (std::sin(M_PI / 3.0) * 100.0), 60.0) },
                           { 5000.0f, embossed(120, 255, 60.0) } };
    for (const Case& c : cases)
    {
        SxImageRgbaBytes image(20, 8);
        image.fill(packed::make(255, 120, 120, 120));
        // Column 8 gets its shade from map column 9, the left side of the step, because of the
        // shift.
        applyEmbossShading(image, stepMap(20, 8), 1.0f, 0.0f, 60.0f, 2000.0f, c.backShade);
        EXPECT_EQ(packed::red(image.getPixel(8, 3)), c.expected) << c.backShade;
    }
}

TEST(EmbossShading, LeavesShortImagesAndHorizonLights)
{
    struct Case
    {
        const char* name;
        int height;
        float elevation;
    };
    // Rows 1 to height − 3 are written, and for a height of 3 that range is empty. At elevation 0
    // the sine used as divisor is 0, so the picture has to be left alone.
    const Case cases[] = { { "three rows", 3, 45.0f }, { "horizon", 8, 0.0f } };
    for (const Case& c : cases)
    {
        SxImageRgbaBytes image(16, c.height);
        fillRandom(image, 9);
        const SxImageRgbaBytes before(image);
        applyEmbossShading(image, stepMap(16, c.height), 1.0f, 10.0f, c.elevation, 20.0f, 50.0f);
        EXPECT_TRUE(samePixels(image, before)) << c.name;
    }
}

TEST(EmbossShading, SameSizeMapReadsAsItsTiling)
{
    // The emboss reads a map of the image's size at scale 1 as it stands; the tiling it stands
    // for is the identity there, bilinear taps at whole positions.
    SxImageAlphaByte map(37, 23);
    std::mt19937 random(2);
    for (int i = 0; i < 37 * 23; ++i)
        map.data[i] = (uint8_t) random();
    SxImageAlphaByte tiled(37, 23);
    tileTextureIntoAlphaImage(tiled, map, 1.0f, SxRectF(0.0f, 0.0f, 0.0f, 0.0f));
    // The map is random, so a shift by one pixel or a blend of neighbours would show at once.
    // Equal bytes are what allows the emboss to skip the tiling.
    EXPECT_TRUE(std::equal(map.data, map.data + 37 * 23, tiled.data));
}

// A facing made once lights as the relief does from its height map: a tiled map, the highlight,
// a brightness and a steep relief all give the same bytes; a picture of another size is left.
TEST(ReliefFacing, LightsAsTheReliefFromItsHeightMap)
{
    struct Case
    {
        const char* name;
        // A side of 0 stands for a map of the photo's own size; any other value gives a square map
        // that is tiled.
        int mapSide;
        float scale, depth, brightness, highlight;
    };
    const Case cases[] = {
        { "plain", 0, 1.0f, 3.0f, 0.0f, 0.0f },
        { "highlight", 0, 1.0f, 20.0f, 0.0f, 0.35f },
        { "brightness", 0, 1.0f, 5.0f, 0.1f, 0.0f },
        { "tiled", 23, 0.75f, 2.0f, 0.0f, 0.35f },
        { "steep", 0, 1.0f, 400.0f, -0.05f, 1.0f },
    };
    SxImageRgbaBytes photo(61, 47);
    fillRandom(photo, 4);
    for (const Case& c : cases)
    {
        SxImageRgbaBytes noise(c.mapSide > 0 ? c.mapSide : photo.width, c.mapSide > 0 ? c.mapSide : photo.height);
        fillRandom(noise, 9);
        const SxImageAlphaByte map(noise);
        SxImageRgbaBytes expected(photo), lit(photo);
        applyReliefLighting(expected, map, nullptr, c.scale, -45.0f, 55.0f, c.depth, c.brightness, c.highlight, nullptr);
        const SxHeldImage<SxReliefFacing> facing(
            makeReliefFacing(map, photo.width, photo.height, c.scale, -45.0f, 55.0f, c.depth));
        // The facing is dereferenced just below, so a null result has to end the test here.
        ASSERT_NE(facing, nullptr) << c.name;
        // Scale, angles and depth are fixed when the facing is made; brightness and highlight are
        // given only now, so one facing can serve several values of them.
        applyReliefFacing(lit, *facing, c.brightness, c.highlight);
        EXPECT_TRUE(samePixels(expected, lit)) << c.name;
        // Equality alone would also hold if neither way had touched the photo.
        EXPECT_FALSE(samePixels(photo, lit)) << c.name;
    }

    const SxHeldImage<SxReliefFacing> facing(makeReliefFacing(filledMap(8, 8, 3), 8, 8, 1.0f, -45.0f, 55.0f, 3.0f));
    SxImageRgbaBytes other(photo);
    // The map is level, so it is the brightness of 0.5 that would show if a facing of 8 by 8 were
    // applied to the larger photo.
    applyReliefFacing(other, *facing, 0.5f, 0.0f);
    EXPECT_TRUE(samePixels(photo, other));
    // An empty map or a width of 0 gives null instead of an empty facing, so callers have to check
    // the result before using it.
    EXPECT_EQ(makeReliefFacing(SxImageAlphaByte(), 8, 8, 1.0f, -45.0f, 55.0f, 3.0f), nullptr);
    EXPECT_EQ(makeReliefFacing(filledMap(8, 8, 3), 0, 8, 1.0f, -45.0f, 55.0f, 3.0f), nullptr);
}
