/*
 * Checks what the shapes write into pixels: a transformed image, coverage and border masks, a
 * polyline and a soft ellipse. Each test draws into a small image and reads back single pixels,
 * chosen inside, on and outside the shape. Some masks are drawn into twice or filled beforehand,
 * so that the checks also tell pixels written as 0 from pixels left alone.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "SxGeometry.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxTransform.h"

namespace
{
    SxTransform makeTransform(PathPoint centre, double angle, PathPoint size)
    {
        SxTransform t(centre, angle, size);
        t.updateCorners();
        return t;
    }

    // The point must lie inside the mask.
    uint8_t at(const SxImageAlphaByte& mask, int x, int y) { return mask.getLinePointer(y)[x]; }
}

TEST(TransformDrawing, DrawImageFillsExactlyTheQuad)
{
    SxImageRgbaBytes source(4, 4);
    // With one flat colour the result does not depend on which source pixel is sampled, so the
    // test is about the shape of the quad.
    source.fill(packed::make(255, 200, 10, 20));
    SxImageRgbaBytes destination(40, 40);
    makeTransform({ 15, 15 }, 0.0, { 10, 10 }).drawImage(destination, source, ResampleQuality::nearest, false, 1.0f);

    int drawn = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const PackedColor p = destination.getPixel(x, y);
            // Centre 15 and size 10 span 10 to 20, with the far edge left out: 10 · 10 = 100
            // pixels.
            const bool inside = x >= 10 && x < 20 && y >= 10 && y < 20;
            EXPECT_EQ(p, inside ? packed::make(255, 200, 10, 20) : 0u) << x << ", " << y;
            drawn += p != 0 ? 1 : 0;
        }
    EXPECT_EQ(drawn, 100);
}

TEST(TransformDrawing, CoverageAndBorderIntoMasks)
{
    const SxTransform t = makeTransform({ 50, 50 }, 0.0, { 100, 100 });
    SxImageAlphaByte coverage(120, 120);
    t.fillCoverage(coverage, 255);
    EXPECT_EQ(at(coverage, 50, 50), 255);
    EXPECT_EQ(at(coverage, 110, 50), 0);

    // The band is 0.08 · 100 = 8 pixels wide, then falls over one pixel.
    SxImageAlphaByte border(120, 120);
    // The 7 marks untouched pixels: (115, 115), outside the quad, keeps it, while the middle at
    // (50, 50) is overwritten with 0.
    std::memset(border.data, 7, 120 * 120);
    t.drawBorder(border, 1.0f);
    struct Case { int x, y; uint8_t value; };
    const Case cases[] = { { 4, 50, 255 }, { 8, 50, 255 }, { 9, 50, 0 }, { 50, 50, 0 }, { 50, 95, 255 }, { 115, 115, 7 } };
    for (const auto& c : cases)
        EXPECT_EQ(at(border, c.x, c.y), c.value) << c.x << ", " << c.y;

    // Drawn over the earlier border without clearing, so the 0 at (4, 50) means that the old 255
    // was wiped.
    t.drawBorder(border, 0.05f);
    EXPECT_EQ(at(border, 4, 50), 0) << "no border at all for small amounts";
}

TEST(GeometryDrawing, PolylineDrawsEverySegment)
{
    Path path;
    for (PathPoint p : { PathPoint(2, 2), PathPoint(12, 2), PathPoint(12, 12) })
        path.add(p);
    SxImageAlphaByte mask(20, 20);
    drawPolylineAlpha(path, mask);
    EXPECT_EQ(at(mask, 7, 2), 255) << "first segment";
    EXPECT_EQ(at(mask, 12, 7), 255) << "second segment";
    // A closing line from (12, 12) back to (2, 2) would run through this pixel, so 0 shows that
    // the path stays open and unfilled.
    EXPECT_EQ(at(mask, 7, 7), 0);
}

TEST(GeometryDrawing, EllipseOutlineAndFill)
{
    EllipseShape e;
    e.centre = { 30, 30 };
    e.radii = { 20, 10 };
    e.hardness = 0.5;
    // Called once the fields are set and before the first drawing.
    e.update();

    SxImageAlphaByte outline(60, 60);
    e.drawOutlineAlpha(outline, false);
    // The right end of the ellipse, 30 + 20; the next check reads its top, 30 − 10.
    EXPECT_EQ(at(outline, 50, 30), 255);
    EXPECT_EQ(at(outline, 30, 20), 255);
    EXPECT_EQ(at(outline, 30, 30), 0);
    e.drawOutlineAlpha(outline, true);
    EXPECT_EQ(at(outline, 50, 30), 0) << "erased";

    SxImageRgbaBytes image(60, 60);
    const PackedColor blue = packed::make(255, 0, 0, 255);
    e.fillColor(image, blue);
    EXPECT_EQ(image.getPixel(30, 30), blue) << "opaque over the core";
    EXPECT_EQ(image.getPixel(5, 5), 0u) << "nothing outside";
    // This pixel lies 15 / 20 = 0.75 of the way to the rim, beyond the hardness of 0.5.
    EXPECT_GT(packed::alpha(image.getPixel(45, 30)), 0); // on the ramp: partly covered
    EXPECT_LT(packed::alpha(image.getPixel(45, 30)), 255);
}
