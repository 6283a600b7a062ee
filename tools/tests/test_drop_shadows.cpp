/*
 * Casts shadows from small hand-built shapes and compares the resulting pixels with values worked
 * out by arithmetic. A shape mask, or an image's own alpha, is blurred by a radius, moved by an
 * offset, coloured and composited into a target that the drawing call changes in place. For that
 * reason the tests keep an untouched copy wherever they need the old pixels. Random pictures come
 * from fixed seeds, so a failure repeats exactly. The last test also takes in the relief lighting
 * passes and checks that splitting the rows over threads changes no byte.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include "SxDropShadows.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxReliefLighting.h"
#include "SxRowBands.h"

namespace
{
    constexpr PackedColor transparent = 0;

    // The rectangle's edges are inclusive, hence the − 1: left 8 and side 6 fill columns 8 to 13.
    // The tests count on the pixels outside it being 0.
    SxImageAlphaByte squareShape(int width, int height, int left, int top, int side)
    {
        SxImageAlphaByte shape(width, height);
        shape.fillRect(SxRectF((float) left, (float) top, (float) (left + side - 1), (float) (top + side - 1)), 255);
        return shape;
    }

    SxImageRgbaBytes filledImage(int width, int height, PackedColor colour)
    {
        SxImageRgbaBytes image(width, height);
        image.fill(colour);
        return image;
    }

    bool samePixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        // The sizes are compared first, so b holds as many bytes as the range read from it.
        return a.width == b.width && a.height == b.height && std::equal(a.data, a.data + a.getNumBytes(), b.data);
    }

    // An exact total also shows that nothing else was drawn: if one pixel of alpha 128 is
    // expected, a sum of 128 rules out stray pixels elsewhere.
    int alphaSum(const SxImageRgbaBytes& image)
    {
        int sum = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                sum += packed::alpha(image.getPixel(x, y));
        return sum;
    }
}

// A radius of 1.9 must leave the edges hard, and the offset is cut toward zero: 3.7 becomes 3 and
// −2.9 becomes −2. Rounding would give 4 and −3, and flooring would give −3 for y. The square at 8
// to 13 therefore lands on columns 11 to 16 and rows 6 to 11.
TEST(DropShadow, SmallRadiusIsSharpAndOffsetByWholePixels)
{
    const SxImageAlphaByte shape = squareShape(32, 32, 8, 8, 6);
    SxImageRgbaBytes target = filledImage(32, 32, transparent);
    drawDropShadow(target, shape, packed::make(255, 10, 20, 30), 1.9f, 3.7f, -2.9f, nullptr);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const bool inside = x >= 11 && x <= 16 && y >= 6 && y <= 11; // moved by (3, −2)
            EXPECT_EQ(target.getPixel(x, y), inside ? packed::make(255, 10, 20, 30) : transparent) << x << ", " << y;
        }
}

// Two groups of inputs: those that must leave each byte of a random picture as it was, and those
// that may draw but must stay within a bound on the total alpha.
TEST(DropShadow, OpacityAreasAndUnusableInputsChangeNothingOrStayInside)
{
    const SxImageAlphaByte shape = squareShape(24, 20, 4, 4, 10);
    SxImageRgbaBytes picture(24, 20);
    std::mt19937 random(5);
    for (size_t i = 0; i < picture.getNumBytes(); ++i)
        picture.data[i] = (uint8_t) random();

    // The area reaches drawDropShadow only when useArea is set. Otherwise a null pointer is
    // passed, so the {} in those rows is never read as an area.
    struct Case
    {
        const char* name;
        PackedColor colour;
        float radius, offsetX, offsetY;
        SxRectF area;
        bool useArea;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Case unchanged[] = {
        { "opacity 0", packed::make(0, 0, 0, 0), 8.0f, 3.0f, 3.0f, {}, false },
        { "left past right", packed::make(255, 0, 0, 0), 8.0f, 3.0f, 3.0f, { 10.0f, 0.0f, 5.0f, 19.0f }, true },
        { "top past bottom", packed::make(255, 0, 0, 0), 8.0f, 3.0f, 3.0f, { 0.0f, 10.0f, 23.0f, 5.0f }, true },
        { "the empty area", packed::make(255, 0, 0, 0), 8.0f, 3.0f, 3.0f, SxRectF::empty(), true },
        { "NaN area", packed::make(255, 0, 0, 0), 8.0f, 3.0f, 3.0f, { nan, 0.0f, 5.0f, 5.0f }, true },
    };
    for (const Case& c : unchanged)
    {
        // A fresh copy for each case, so that a change made by one case cannot show up in the
        // next.
        SxImageRgbaBytes target(picture);
        drawDropShadow(target, shape, c.colour, c.radius, c.offsetX, c.offsetY, c.useArea ? &c.area : nullptr);
        EXPECT_TRUE(samePixels(target, picture)) << c.name;
    }

    // Radii and offsets from a damaged preset draw something sane and read nothing outside.
    const Case held[] = {
        { "infinite radius", packed::make(255, 0, 0, 0), inf, 3.0f, 3.0f, {}, false },
        { "NaN radius", packed::make(255, 0, 0, 0), nan, 3.0f, 3.0f, {}, false },
        { "huge radius", packed::make(255, 0, 0, 0), 1.0e9f, 3.0f, 3.0f, {}, false },
        { "negative radius", packed::make(255, 0, 0, 0), -50.0f, 3.0f, 3.0f, {}, false },
        { "NaN offset", packed::make(255, 0, 0, 0), 4.0f, nan, 3.0f, {}, false },
        { "huge offset", packed::make(255, 0, 0, 0), 4.0f, 1.0e12f, -1.0e12f, {}, false },
        { "area larger than the shape", packed::make(255, 0, 0, 0), 4.0f, 1.0f, 1.0f, { -50.0f, -50.0f, 500.0f, 500.0f }, true },
    };
    for (const Case& c : held)
    {
        SxImageRgbaBytes target = filledImage(40, 30, transparent); // the shape is smaller than the target
        drawDropShadow(target, shape, c.colour, c.radius, c.offsetX, c.offsetY, c.useArea ? &c.area : nullptr);
        // The bound is the alpha of a fully opaque shadow the size of the 24 × 20 shape, 122,400.
        // The 40 × 30 target could hold 306,000, so a shadow smeared over the whole target would
        // fail.
        EXPECT_LE(alphaSum(target), 255 * 24 * 20) << c.name;
    }
}

// Since edges are inclusive, a rectangle of four zeros is one pixel wide and high, unlike
// SxRectF::empty() above, which draws nothing. Even with radius 8 that single pixel keeps its full
// alpha of 128 and lands at the offset, (5, 3).
TEST(DropShadow, AllZeroAreaUsesOnlyTheFirstShapePixel)
{
    SxImageAlphaByte shape(16, 16);
    std::fill(shape.data, shape.data + 16 * 16, (uint8_t) 255);
    SxImageRgbaBytes target = filledImage(16, 16, transparent);
    const SxRectF zero(0.0f, 0.0f, 0.0f, 0.0f);
    drawDropShadow(target, shape, packed::make(128, 1, 2, 3), 8.0f, 5.0f, 3.0f, &zero);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(target.getPixel(x, y), x == 5 && y == 3 ? packed::make(128, 1, 2, 3) : transparent) << x << ", " << y;

    // An area that the offset moves onto (0, 0) is that one pixel too, not the whole shape.
    SxImageRgbaBytes moved = filledImage(16, 16, transparent);
    // This area is given in target coordinates: 2 − 2 = 0 on both axes, so it reads shape pixel
    // (0, 0) and the shadow appears at (2, 2). If the moved rectangle were mistaken for "no area",
    // the whole opaque shape would be cast and the sum would far exceed 128.
    const SxRectF one(2.0f, 2.0f, 2.0f, 2.0f);
    drawDropShadow(moved, shape, packed::make(128, 1, 2, 3), 0.0f, 2.0f, 2.0f, &one);
    EXPECT_EQ(alphaSum(moved), 128);
    EXPECT_EQ(moved.getPixel(2, 2), packed::make(128, 1, 2, 3));
}

TEST(DropShadow, OffsetFarBeyondTheBlurCastsTheWholeSquare)
{
    // The square lies near the shape's top-left corner; an offset of 3 × radius moves its shadow
    // well past the grown area's edge, which once cut the shadow off there.
    constexpr float radius = 8.0f;
    // Three times the radius. The square covers 2 to 11, so its moved core covers 26 to 35, well
    // clear of where the unmoved blur lies.
    constexpr int shift = 24;
    const SxImageAlphaByte shape = squareShape(80, 80, 2, 2, 10);
    SxImageRgbaBytes still = filledImage(80, 80, transparent), moved = filledImage(80, 80, transparent);
    const PackedColor black = packed::make(200, 0, 0, 0);
    drawDropShadow(still, shape, black, radius, 0.0f, 0.0f, nullptr);
    drawDropShadow(moved, shape, black, radius, (float) shift, (float) shift, nullptr);

    // Column 14 is three pixels past the square's last column, 11. Without this check two
    // unblurred shadows could pass the comparison below.
    EXPECT_GT(packed::alpha(still.getPixel(14, 6)), 0) << "the shadow is blurred past the square";
    // Only pixels whose moved partner still lies on the target are compared, which is x and y from
    // 0 to 55. ASSERT stops at the first mismatch instead of reporting up to 3,136 of them.
    for (int y = 0; y + shift < 80; ++y)
        for (int x = 0; x + shift < 80; ++x)
            ASSERT_EQ(packed::alpha(moved.getPixel(x + shift, y + shift)), packed::alpha(still.getPixel(x, y)))
                << x << ", " << y;
    // The loop skips the first 24 rows and columns of moved and the last 24 of still. Equal totals
    // show that those strips hold the same amount of alpha.
    EXPECT_EQ(alphaSum(moved), alphaSum(still));
}

// A 1 × 1 opaque shape with radius and offset 0 takes blur and movement out, so only the blend of
// one shadow colour over one pixel is tested.
TEST(DropShadow, CompositesOverByTheStraightAlphaRule)
{
    struct Case
    {
        PackedColor pixel, shadow, expected;
    };
    // In the second row the pixel keeps 128 · 127 / 255 ≈ 64 of its alpha under the shadow, so
    // alpha is 128 + 64 = 192 and red is 200 · 64 / 192 = 66, truncated. In the third row the red
    // of a fully transparent pixel must not leak into the result. In the last one 51 / 255 is a
    // fifth, so 200 falls to 160.
    const Case cases[] = {
        { packed::make(255, 200, 100, 0), packed::make(255, 0, 0, 0), packed::make(255, 0, 0, 0) },
        { packed::make(128, 200, 0, 0), packed::make(128, 0, 0, 0), packed::make(192, 66, 0, 0) },
        { packed::make(0, 200, 0, 0), packed::make(100, 0, 90, 0), packed::make(100, 0, 90, 0) },
        { packed::make(255, 200, 200, 200), packed::make(51, 0, 0, 0), packed::make(255, 160, 160, 160) },
    };
    SxImageAlphaByte shape(1, 1);
    shape.data[0] = 255;
    for (const Case& c : cases)
    {
        SxImageRgbaBytes target = filledImage(1, 1, c.pixel);
        drawDropShadow(target, shape, c.shadow, 0.0f, 0.0f, 0.0f, nullptr);
        EXPECT_EQ(target.getPixel(0, 0), c.expected);
    }
}

// The image casts its own shadow and then hides it: the shadow shows fully where alpha is 0,
// partly under half-transparent pixels and not at all under opaque ones.
TEST(ShadowBehindImage, OpaquePixelsStayAndTransparentOnesTakeTheShadow)
{
    // An opaque block, a half-transparent column beside it and transparent pixels round both.
    SxImageRgbaBytes target = filledImage(20, 12, transparent);
    for (int y = 2; y < 8; ++y)
        for (int x = 2; x < 8; ++x)
            target.setPixel(packed::make(255, 90, 91, 92), x, y);
    // With an offset of 3 the block's columns 2 to 7 cast onto 5 to 10, so this column receives
    // the shadow of column 7 while casting its own onto column 13.
    for (int y = 2; y < 8; ++y)
        target.setPixel(packed::make(128, 200, 0, 0), 10, y);
    // The image is both the caster and the target, so the alpha that cast the shadow has to be
    // read from a copy made before the call.
    const SxImageRgbaBytes before(target);

    const PackedColor shadow = packed::make(200, 10, 20, 30);
    drawShadowBehindImage(target, shadow, 1.0f, 3.0f, 0.0f);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
        {
            const PackedColor was = before.getPixel(x, y), now = target.getPixel(x, y);
            // The x < 3 test also keeps the x − 3 below from going negative.
            if (packed::alpha(was) == 255 || x < 3) // nothing casts onto the first three columns
                EXPECT_EQ(now, was) << x << ", " << y;
            else if (packed::alpha(was) == 0)
            {
                const int cast = packed::alpha(before.getPixel(x - 3, y));
                // Integer form of cast · 200 / 255, rounded to nearest: a cast of 255 gives 200,
                // and the half-transparent column's 128 gives 100.
                const int sa = (cast * 200 + 128 + ((cast * 200 + 128) >> 8)) >> 8;
                EXPECT_EQ(now, packed::make((uint8_t) sa, 10, 20, 30)) << x << ", " << y;
            }
        }
    // Under the half-transparent column lies the shadow of the block's column 7: w = 127 · 200 / 255.
    EXPECT_EQ(target.getPixel(10, 4), packed::make(128 + 100, (uint8_t) ((200 * 128 + 10 * 100) / 228), 8, 13));
}

// A target pixel reads the shape at its own position plus the origin less the offset. The shape's
// second lit pixel, at (0, 0), shows up only if that sum has a wrong sign.
TEST(PlacedShadow, ReadsTheShapeAtTheOriginLessTheOffset)
{
    SxImageAlphaByte shape(20, 20);
    shape.getLinePointer(10)[10] = 255;
    shape.getLinePointer(0)[0] = 255;
    const PackedColor shadow = packed::make(255, 5, 6, 7);

    struct Case
    {
        const char* name;
        PathPoint origin;
        float offsetX, offsetY;
        int litX, litY;
    };
    // Whole shift: 7 + 5 − 2 = 10 and 6 + 5 − 1 = 10, the lit shape pixel. Fractions: 5 + 5.5 =
    // 10.5 and 6 + 4.25 = 10.25, and both are cut to 10.
    const Case cases[] = {
        { "whole shift", PathPoint(5.0f, 5.0f), 2.0f, 1.0f, 7, 6 },
        { "fractions truncate toward zero", PathPoint(5.5f, 4.25f), 0.0f, 0.0f, 5, 6 },
    };
    for (const Case& c : cases)
    {
        SxImageRgbaBytes target = filledImage(16, 16, transparent);
        drawPlacedShadow(target, shape, shadow, 0.0f, c.offsetX, c.offsetY, c.origin);
        EXPECT_EQ(target.getPixel(c.litX, c.litY), shadow) << c.name;
        EXPECT_EQ(alphaSum(target), 255) << c.name << ": shape (0, 0) lies off the target";
    }

    // Just left of and above the shape, truncation still reads its first column and row.
    SxImageRgbaBytes target = filledImage(4, 4, transparent);
    // Target pixel 0 reads position 0 + 0 − 0.5 = −0.5. Truncation makes that 0, whereas flooring
    // would make it −1, outside the shape.
    drawPlacedShadow(target, shape, shadow, 0.0f, 0.5f, 0.5f, PathPoint(0.0f, 0.0f));
    EXPECT_EQ(target.getPixel(0, 0), shadow);
}

TEST(CopyAlphaChannelToMask, TakesTheImageSizeAndItsAlpha)
{
    SxImageRgbaBytes image(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(packed::make((uint8_t) (x * 30 + y), 1, 2, 3), x, y);
    // The mask starts with another width and height and only 33 bytes, fewer than the 35 pixels of
    // the image, so the copy has to resize it. The 9s would reveal stale contents.
    SxImageAlphaByte mask(3, 11);
    std::fill(mask.data, mask.data + 33, (uint8_t) 9);
    copyAlphaChannelToMask(mask, image);
    // The sizes are asserted because the loop below would otherwise read past a mask that was not
    // resized. The value x · 30 + y differs for each pixel and peaks at 184, within a byte.
    ASSERT_EQ(mask.width, 7);
    ASSERT_EQ(mask.height, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(mask.getLinePointer(y)[x], x * 30 + y);
}

// Each pass runs once with the default threads and once held to a single one, and the bytes must
// be identical. A pass that reads rows another band has already changed, or restarts its blur at a
// band edge, would differ here.
TEST(ReliefAndShadowPasses, BandSplitMatchesOneThread)
{
    // Large enough for several row bands; a half-transparent picture so every composite branch runs.
    constexpr int w = 400, h = 500;
    SxImageRgbaBytes picture(w, h);
    std::mt19937 random(8);
    for (size_t i = 0; i < picture.getNumBytes(); ++i)
        picture.data[i] = (uint8_t) random();
    SxImageAlphaByte heights(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            heights.getLinePointer(y)[x] = (uint8_t) ((x * 3 + y * 5) % 256);
    const SxImageAlphaByte shape = squareShape(w, h, 40, 60, 200);

    const std::pair<const char*, std::function<void(SxImageRgbaBytes&)>> passes[] = {
        { "relief", [&](SxImageRgbaBytes& im) { applyReliefLighting(im, heights, &shape, 0.8f, -45.0f, 55.0f, 30.0f, 0.0f, 0.35f, nullptr); } },
        { "emboss", [&](SxImageRgbaBytes& im) { applyEmbossShading(im, heights, 1.0f, 135.0f, 45.0f, 20.0f, 30.0f); } },
        { "shading map", [&](SxImageRgbaBytes& im) {
              // The map is built inside the pass, so each of the two runs makes its own and the
              // mask builder is compared along with the pass that applies it.
              SxImageAlphaByte map(w, h);
              makeReliefShadingMask(map, heights, 1.0f, -45.0f, 55.0f, 30.0f, nullptr);
              applyShadingMask(im, map, 0.7f, nullptr);
          } },
        { "drop shadow", [&](SxImageRgbaBytes& im) { drawDropShadow(im, shape, packed::make(150, 0, 0, 0), 12.0f, 9.0f, 7.0f, nullptr); } },
        { "behind", [&](SxImageRgbaBytes& im) { drawShadowBehindImage(im, packed::make(150, 0, 0, 0), 12.0f, 9.0f, 7.0f); } },
        { "placed", [&](SxImageRgbaBytes& im) { drawPlacedShadow(im, shape, packed::make(150, 0, 0, 0), 12.0f, 9.0f, 7.0f, PathPoint(3.5f, 2.0f)); } },
    };
    for (const auto& [name, pass] : passes)
    {
        SxImageRgbaBytes split(picture), single(picture);
        pass(split);
        sx::runWithThreadLimit(1, [&] { pass(single); });
        EXPECT_TRUE(samePixels(split, single)) << name;
        // Two runs that both did nothing would also be equal, so the pass must have changed the
        // picture too.
        EXPECT_FALSE(samePixels(split, picture)) << name << " left the picture as it was";
    }
}
