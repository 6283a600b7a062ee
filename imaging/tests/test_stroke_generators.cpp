/*
 * Checks the generators that turn a picture or mask into pencil strokes. Small synthetic pictures
 * of dark shapes on white, or masks with a single line, provide outlines whose position is known.
 * Mask segments are tested first, then free pencil marks, traced outlines and hatching. Most
 * generators involve chance, so the tests compare repeated runs and check properties of the
 * strokes instead of fixed coordinates. Pictures and masks with nothing to draw must give an empty
 * list.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxMaskSegments.h"
#include "SxPencilBrush.h"
#include "SxPencilMarks.h"
#include "SxStroke.h"
#include "SxStrokeGenerators.h"

namespace
{
    const PackedColor white = packed::make(255, 255, 255, 255);
    const PackedColor ink = packed::make(255, 20, 30, 40);

    // Dark shapes on white: a disc and a bar, the outlines every generator should find.
    SxImageRgbaBytes shapesImage(int w, int h)
    {
        // At 160 × 120 the disc has its centre at (48, 60) and radius 30, so it ends at x = 78,
        // while the bar covers x from 96 to 128. The gap keeps the two outlines apart.
        SxImageRgbaBytes image(w, h);
        image.fill(white);
        image.fillCircle(PathPoint((float) w * 0.3f, (float) h * 0.5f), (float) h * 0.25f, ink);
        SxRectF bar((float) w * 0.6f, (float) h * 0.2f, (float) w * 0.8f, (float) h * 0.8f);
        image.fillRect(bar, ink);
        return image;
    }

    SxImageAlphaByte lineMask(int w, int h)
    {
        SxImageAlphaByte mask(w, h);
        // Leaves 5 pixels free at both ends: in a 40 × 20 mask the line is row 10, columns 5 to
        // 34.
        for (int x = 5; x < w - 5; ++x)
            mask.getLinePointer(h / 2)[x] = 255;
        return mask;
    }

    void makeBrush(SxPencilBrush& brush, float size)
    {
        brush.size = size;
        brush.softness = 1.0f;
        brush.opacity = 1.0f;
        // Called last, so that the brush image is built from the values set above.
        brush.updateBrushImage();
    }

    bool sameStrokes(const std::vector<SxStroke>& a, const std::vector<SxStroke>& b)
    {
        // The sizes must agree before the loop, which indexes b by the length of a. Order counts,
        // and only points and colour are compared; diameter, softness and opacity may differ
        // unnoticed.
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].points != b[i].points || a[i].colour != b[i].colour)
                return false;
        return true;
    }

    PencilMarkSettings marks(int32_t kind)
    {
        PencilMarkSettings p;
        p.kind = kind;
        p.count = 60;
        p.seed = 9;
        p.length = 20.0f;
        p.spread = 0.5f;
        p.diameter = 3.0f;
        p.angleRange = 360.0f;
        return p;
    }
}

TEST(MaskSegments, LineThresholdWalk)
{
    const SxImageAlphaByte mask = lineMask(40, 20);
    EXPECT_TRUE(isLineAboveThreshold(PathPoint(10, 10), PathPoint(10, 10), 100, mask));
    // The line pixels are exactly 255, so a threshold of 255 passes only if equal values count as
    // above it. Both end points are included.
    EXPECT_TRUE(isLineAboveThreshold(PathPoint(5, 10), PathPoint(34, 10), 255, mask));
    EXPECT_FALSE(isLineAboveThreshold(PathPoint(4, 10), PathPoint(20, 10), 100, mask)) << "the first pixel is off the line";
    EXPECT_FALSE(isLineAboveThreshold(PathPoint(10, 10), PathPoint(20, 12), 100, mask));
    // The end x = 50 lies outside the 40-pixel mask; the walk has to answer false there and not
    // read past the row.
    EXPECT_FALSE(isLineAboveThreshold(PathPoint(10, 10), PathPoint(50, 10), 100, mask)) << "leaves the mask";
}

TEST(MaskSegments, StraightLineBecomesSegmentsAlongIt)
{
    // The line lies on a grid row (step 4), where seeds are taken.
    std::vector<SxSegment> segments;
    // The line is row 12, a multiple of the grid step 4, and covers columns 5 to 74. Being 70
    // pixels long, it has to be cut up, since the checks below allow no segment of 35 or more.
    extractMaskSegments(lineMask(80, 24), segments, 5.0f, 50.0f, 4.0f, 1.0f);
    ASSERT_FALSE(segments.empty());
    for (const SxSegment& s : segments)
    {
        EXPECT_EQ(s.mPt1.y, 12.0f);
        EXPECT_EQ(s.mPt2.y, 12.0f);
        const float length = std::abs(s.mPt2.x - s.mPt1.x);
        EXPECT_GT(length, 3.0f);
        EXPECT_LT(length, 35.0f);
    }
}

TEST(MaskSegments, NothingFromEmptyOrTinyLines)
{
    std::vector<SxSegment> segments;
    SxImageAlphaByte faint(30, 30);
    // 30 × 30 pixels at one byte each make 900.
    std::fill(faint.data, faint.data + 900, 100); // not above the line level
    extractMaskSegments(faint, segments, 5.0f, 50.0f, 4.0f, 1.0f);
    EXPECT_TRUE(segments.empty());

    // A 3 × 3 speck: every pixel within the minimum offset of the seed.
    SxImageAlphaByte speck(30, 30);
    for (int y = 12; y < 15; ++y)
        for (int x = 12; x < 15; ++x)
            speck.getLinePointer(y)[x] = 255;
    extractMaskSegments(speck, segments, 5.0f, 50.0f, 4.0f, 1.0f);
    EXPECT_TRUE(segments.empty());
}

TEST(PencilMarks, UnknownKindsGiveAnEmptyList)
{
    const SxImageRgbaBytes image = shapesImage(60, 40);
    for (int32_t kind : { -1, 2, 3, 6, 8, 10, 1000 })
    {
        // Starts with three strokes, so an empty result proves that the generator clears the list
        // even for a kind it does not know.
        std::vector<SxStroke> strokes(3);
        generatePencilStrokes(image, nullptr, marks(kind), strokes);
        EXPECT_TRUE(strokes.empty()) << kind;
    }
}

TEST(PencilMarks, KnownKindsMakeSeededMarks)
{
    const SxImageRgbaBytes image = shapesImage(60, 40);
    struct Case
    {
        int32_t kind;
        int pointsPerMark; // 0: any
    };
    for (const Case c : { Case { pencilGridLines, 2 }, Case { pencilRandomLines, 2 }, Case { pencilGridLoops, 0 },
                          Case { pencilGridArcs, 0 } })
    {
        std::vector<SxStroke> first, again, reseeded;
        PencilMarkSettings p = marks(c.kind);
        generatePencilStrokes(image, nullptr, p, first);
        generatePencilStrokes(image, nullptr, p, again);
        // The seed is the one setting that changes between the second and third run. Equal lists
        // before it and different lists after it show that the chance part depends on the seed and
        // not on earlier calls.
        p.seed = 10;
        generatePencilStrokes(image, nullptr, p, reseeded);

        ASSERT_FALSE(first.empty()) << c.kind;
        EXPECT_TRUE(sameStrokes(first, again)) << c.kind;
        EXPECT_FALSE(sameStrokes(first, reseeded)) << c.kind;
        for (const SxStroke& s : first)
        {
            if (c.pointsPerMark != 0)
            {
                EXPECT_EQ(s.points.size(), c.pointsPerMark) << c.kind;
            }
            EXPECT_EQ(s.diameter, 3.0f);
            EXPECT_EQ(s.softness, 1.0f);
        }
    }
}

TEST(PencilMarks, MaskRestrictsAndSetsOpacity)
{
    const SxImageRgbaBytes image = shapesImage(60, 40);
    PencilMarkSettings p = marks(pencilGridLines);
    // With a fixed colour, the check on the strokes does not depend on which picture pixel a mark
    // starts from.
    p.colourFromImage = false;
    p.fixedColour = ink;
    p.opacityFromMask = true;

    std::vector<SxStroke> strokes;
    SxImageAlphaByte closed(60, 40);
    generatePencilStrokes(image, &closed, p, strokes);
    EXPECT_TRUE(strokes.empty());

    SxImageAlphaByte half(60, 40);
    // 102 / 255 = 0.4, the opacity expected of each stroke below.
    std::fill(half.data, half.data + 60 * 40, 102);
    generatePencilStrokes(image, &half, p, strokes);
    ASSERT_FALSE(strokes.empty());
    for (const SxStroke& s : strokes)
    {
        EXPECT_FLOAT_EQ(s.opacity, 0.4f);
        EXPECT_EQ(s.colour, ink);
    }

    // Transparent colours are never drawn.
    p.fixedColour = packed::make(10, 0, 0, 0);
    generatePencilStrokes(image, nullptr, p, strokes);
    EXPECT_TRUE(strokes.empty());
}

TEST(TracedOutlines, EmptyTracedMaskGivesNoStrokes)
{
    // A black picture photocopies to a mask with nothing to trace; an empty grey mask likewise.
    SxImageRgbaBytes black(80, 60);
    black.fill(packed::make(255, 0, 0, 0));
    std::vector<SxStroke> strokes;
    traceJitteredOutlineStrokes(black, strokes, 2.0f, 0.5f, 10.0f);
    traceMaskStrokes(black, SxImageAlphaByte(80, 60), strokes, 2.0f, 0.5f, 10.0f);
    EXPECT_TRUE(strokes.empty());
}

TEST(TracedOutlines, ShapesGiveRepeatableStrokes)
{
    const SxImageRgbaBytes image = shapesImage(160, 120);
    SxImageAlphaByte mask(image);
    // The shapes are dark in the picture; inverting the mask makes them bright and the white paper
    // dark, so the tracer follows the shapes.
    mask.invert();

    const auto run = [&](int which) {
        // A fresh list per run keeps strokes of one generator out of the comparison with another.
        std::vector<SxStroke> strokes;
        if (which == 0)
            traceJitteredOutlineStrokes(image, strokes, 2.0f, 0.5f, 10.0f);
        else if (which == 1)
            tracePhotocopyOutlineStrokes(image, strokes, 8.0f, 2.0f, 0.5f, 10.0f);
        else
            traceMaskStrokes(image, mask, strokes, 2.0f, 0.5f, 10.0f);
        return strokes;
    };
    for (int which = 0; which < 3; ++which)
    {
        const std::vector<SxStroke> strokes = run(which);
        EXPECT_FALSE(strokes.empty()) << which;
        // These generators take no seed, yet a second run must repeat the first, so their jitter
        // may not depend on state left by earlier calls.
        EXPECT_TRUE(sameStrokes(strokes, run(which))) << which;
        for (const SxStroke& s : strokes)
            EXPECT_EQ(s.opacity, 1.0f);
    }
}

TEST(Hatching, ChainsFollowTheLines)
{
    const SxImageRgbaBytes image = shapesImage(200, 150);
    SxPencilBrush brush;
    makeBrush(brush, 4.0f);

    std::vector<SxStroke> fromPhotocopy, fromOutline, again;
    hatchStrokesFromPhotocopy(image, fromPhotocopy, 10, 5, 20.0f, brush);
    hatchStrokesFromOutline(image, fromOutline, 10, 5, brush, 0.2f);
    hatchStrokesFromOutline(image, again, 10, 5, brush, 0.2f);

    EXPECT_FALSE(fromPhotocopy.empty());
    ASSERT_FALSE(fromOutline.empty());
    EXPECT_TRUE(sameStrokes(fromOutline, again));
    for (const SxStroke& s : fromOutline)
    {
        EXPECT_EQ(s.diameter, 4.0f);
        EXPECT_EQ(s.softness, 1.0f);
    }

    SxImageRgbaBytes blank(100, 80);
    // Plain white has no outline to follow, so hatching must leave the list empty.
    blank.fill(white);
    std::vector<SxStroke> none;
    hatchStrokesFromOutline(blank, none, 10, 5, brush, 0.2f);
    EXPECT_TRUE(none.empty());
}
