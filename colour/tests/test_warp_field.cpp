/*
 * Checks both halves of the warp: reading a field to bend an image, and writing a field with dabs
 * and strokes. The image tests fill a source with a pattern, mostly give the whole field one
 * displacement, and compare pixels after the warp. The dab and stroke tests start from a known
 * field and read single entries back. An entry says where a pixel reads from, relative to itself,
 * so a positive dx fetches colour from the right.
 */
#include <gtest/gtest.h>
#include <vector>
#include "SxBrush.h"
#include "SxImageRgbaBytes.h"
#include "SxWarpField.h"

namespace
{
    void fillPattern(SxImageRgbaBytes& image)
    {
        // The widest image filled here has 24 columns, so x * 9 reaches 207 and does not wrap: two
        // pixels of one row differ, and a shift by one column shows.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                image.setPixel(packed::make(255, (uint8_t) (x * 9), (uint8_t) (y * 7), (uint8_t) ((x * y) & 0xff)), x, y);
    }

    // A hard tip: full strength everywhere inside its radius.
    void makeSolidBrush(SxBrush& brush, float size)
    {
        brush.size = size;
        brush.softness = 0.0f;
        brush.opacity = 1.0f;
        brush.updateBrushImage();
    }

    void fillField(DisplacementField& field, float dx, float dy)
    {
        // Entries lie as dx, dy pairs, hence the step of two.
        for (size_t i = 0; i < field.data.size(); i += 2)
        {
            field.data[i] = dx;
            field.data[i + 1] = dy;
        }
    }
}

TEST(WarpField, ZeroFieldIsTheIdentity)
{
    SxImageRgbaBytes source(24, 16), destination(24, 16);
    fillPattern(source);
    const DisplacementField field(24, 16);
    warpImageByField(destination, source, field, 1.0f);
    EXPECT_TRUE(destination.isEqualTo(source));
}

TEST(WarpField, RegionLimitsTheWarp)
{
    SxImageRgbaBytes source(24, 16), destination(24, 16);
    fillPattern(source);
    const PackedColor untouched = packed::make(255, 1, 2, 3);
    destination.fill(untouched);
    DisplacementField field(24, 16);
    fillField(field, 1.0f, 0.0f);

    // Both corners belong to the region: (4, 2) and (9, 5) are warped, while (3, 2) and (10, 6)
    // keep the fill colour.
    const SxRectF region(4.0f, 2.0f, 9.0f, 5.0f);
    warpImageByField(destination, source, field, 1.0f, &region);
    EXPECT_EQ(destination.getPixel(4, 2), source.getPixel(5, 2));
    EXPECT_EQ(destination.getPixel(9, 5), source.getPixel(10, 5));
    EXPECT_EQ(destination.getPixel(3, 2), untouched);
    EXPECT_EQ(destination.getPixel(10, 6), untouched);
}

TEST(WarpField, InPlaceWarpReadsTheUnchangedImage)
{
    SxImageRgbaBytes image(12, 8), expected(12, 8), source(12, 8);
    fillPattern(source);
    image.copyPixelsFrom(source);
    DisplacementField field(12, 8);
    fillField(field, 1.0f, 0.0f);
    // The reference is warped from a separate source; the next call, with one image at both ends,
    // must give the same pixels.
    warpImageByField(expected, source, field, 1.0f);
    warpImageByField(image, image, field, 1.0f);
    EXPECT_TRUE(image.isEqualTo(expected));
}

TEST(WarpField, DisplacementOutsideTheSourceKeepsThePixel)
{
    SxImageRgbaBytes source(10, 10), destination(10, 10);
    fillPattern(source);
    DisplacementField field(10, 10);
    // Columns 0 … 9 would read from -50 … -41, all left of the image. Clamping to the edge would
    // repeat column 0 and fail the comparison.
    fillField(field, -50.0f, 0.0f);
    warpImageByField(destination, source, field, 1.0f);
    EXPECT_TRUE(destination.isEqualTo(source));
}

TEST(WarpField, MismatchedSizesChangeNothing)
{
    SxImageRgbaBytes source(10, 10), destination(10, 10);
    fillPattern(source);
    const DisplacementField field(5, 5);
    warpImageByField(destination, source, field, 1.0f);
    // (3, 3) lies inside the 5 × 5 field too, so even a warp of just the shared corner would show
    // here.
    EXPECT_EQ(destination.getPixel(3, 3), 0u);
}

TEST(WarpField, DabModesAtTheTipCentre)
{
    struct Case
    {
        int32_t mode;
        float startDx;
        float expectedDx; // at (13, 10), three pixels right of a dab centred on (10, 10)
    };
    const Case cases[] {
        { warpRelax, 4.0f, 2.0f },      // halved
        { warpPush, 4.0f, 4.0f },       // one point: no movement, no push
        { warpExpand, 0.0f, -0.3f },    // -0.1 × the offset
        { warpContract, 0.0f, 0.3f },   // +0.1 × the offset
    };
    // The tip's radius is 10, so the pixel at offset 3 gets full strength. Expand makes it read
    // 0.3 nearer the centre, contract 0.3 further out.
    for (const Case& c : cases)
    {
        SxBrush brush;
        makeSolidBrush(brush, 20.0f);
        DisplacementField field(20, 20);
        fillField(field, c.startDx, 0.0f);
        const PathPoint centre(10.0f, 10.0f);
        applyWarpDab(field, centre, centre, 1.0f, brush, c.mode);
        EXPECT_NEAR(field.at(13, 10)[0], c.expectedDx, 1e-5f) << c.mode;
        EXPECT_NEAR(field.at(13, 10)[1], 0.0f, 1e-5f) << c.mode;
    }
}

TEST(WarpField, PushMovesContentAlongTheStroke)
{
    DisplacementField field(40, 20);
    WarpStroke stroke;
    stroke.points = { PathPoint(10.0f, 10.0f), PathPoint(30.0f, 10.0f) };
    stroke.diameter = 12.0f;
    stroke.mode = warpPush;
    stroke.strength = 1.0f;
    paintWarpStrokes(field, { stroke });

    // Pixels behind the stroke's head now take their colour from further back.
    EXPECT_LT(field.at(28, 10)[0], -0.5f);
    EXPECT_NEAR(field.at(28, 10)[1], 0.0f, 1e-4f);
    // About 11 pixels from the stroke's start and beyond the radius of 6, so the entry stays
    // exactly 0.
    EXPECT_EQ(field.at(5, 0)[0], 0.0f);
}

TEST(WarpField, TwistsTurnOppositeWays)
{
    const auto twistAt = [](int32_t mode) {
        SxBrush brush;
        makeSolidBrush(brush, 20.0f);
        DisplacementField field(20, 20);
        const PathPoint centre(10.0f, 10.0f);
        applyWarpDab(field, centre, centre, 1.0f, brush, mode);
        // The offset from the centre is (4, 0), so a turn shows in dy.
        return field.at(14, 10)[1];
    };
    const float left = twistAt(warpTwistLeft), right = twistAt(warpTwistRight);
    // Two zeros would pass the next check, so a twist without effect is ruled out first.
    EXPECT_NE(left, 0.0f);
    EXPECT_NEAR(left, -right, 1e-4f);
}
