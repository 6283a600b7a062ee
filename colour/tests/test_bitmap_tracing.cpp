#include <gtest/gtest.h>
#include "SxBitmapTracing.h"
#include "SxImageAlphaByte.h"

namespace
{
    // A mask with a filled square of the value; size 24, square 6 … 17.
    SxImageAlphaByte squareMask(uint8_t value, int from = 6, int to = 17, int size = 24)
    {
        SxImageAlphaByte mask(size, size);
        for (int y = from; y <= to; ++y)
            for (int x = from; x <= to; ++x)
                mask.getLinePointer(y)[x] = value;
        return mask;
    }

    // A filled square of 255 with a square hole.
    SxImageAlphaByte ringMask()
    {
        SxImageAlphaByte mask = squareMask(255, 4, 27, 32);
        for (int y = 12; y <= 19; ++y)
            for (int x = 12; x <= 19; ++x)
                mask.getLinePointer(y)[x] = 0;
        return mask;
    }

    // Twice the signed area of the polygon through the curve's sampled points: its sign says
    // which way the outline turns.
    double signedArea(const SxBezierCurve& curve)
    {
        Path p;
        curve.samplePoints(p, 8.0f);
        double sum = 0.0;
        for (int i = 0; i < p.size(); ++i)
        {
            const PathPoint& a = p[i];
            const PathPoint& b = p[(i + 1) % p.size()];
            sum += (double) a.x * b.y - (double) b.x * a.y;
        }
        return sum;
    }

    std::vector<SxBezierCurve> traced(const SxImageAlphaByte& mask, int low = -1, int high = -1)
    {
        std::vector<SxBezierCurve> curves;
        EXPECT_EQ(traceMaskToBezierCurves(curves, mask, 0, low, high, 1.0f), TraceStatus::traced);
        return curves;
    }
}

TEST(BitmapTracing, EmptyMasksTraceToNothing)
{
    EXPECT_TRUE(traced(SxImageAlphaByte(30, 20)).empty());
    EXPECT_TRUE(traced(SxImageAlphaByte()).empty());
}

TEST(BitmapTracing, ThresholdAndRangeDecideWhichPixelsAreSet)
{
    struct Case { uint8_t value; int low, high; bool outlined; };
    // Masks narrower than a word of the bitmap and wide enough for whole words of it.
    for (const int size : { 24, 150 })
        for (const Case c : { Case { 75, -1, -1, false }, Case { 76, -1, -1, true }, Case { 24, 25, 256, false },
                              Case { 25, 25, 256, true }, Case { 255, 25, 256, true }, Case { 200, 10, 199, false },
                              Case { 0, -5, 36, true }, Case { 255, 218, 260, true }, Case { 217, 218, 260, false } })
        {
            const std::vector<SxBezierCurve> curves = traced(squareMask(c.value, 6, size - 7, size), c.low, c.high);
            ASSERT_EQ(curves.size(), c.outlined ? 1u : 0u) << (int) c.value << " in " << c.low << " … " << c.high << ", size " << size;
            if (c.value == 0 && c.outlined)
                continue; // the whole mask passes, square and all
            for (const SxBezierCurve& curve : curves)
                for (const auto& anchor : curve.anchors)
                {
                    EXPECT_GE(anchor.mAnchor.x, 6.0f) << size;
                    EXPECT_LE(anchor.mAnchor.x, (float) (size - 6)) << size;
                }
        }
}

TEST(BitmapTracing, CurvesStartOnACornerAnchorAndStayOpen)
{
    const std::vector<SxBezierCurve> curves = traced(squareMask(255));
    ASSERT_EQ(curves.size(), 1u);
    const SxBezierCurve& square = curves[0];
    EXPECT_FALSE(square.closed);
    EXPECT_TRUE(square.positivePath);
    ASSERT_GT(square.anchors.size(), 2u);
    const BezierAnchor& start = square.anchors.front();
    EXPECT_EQ(start.mHandle1, start.mAnchor);
    EXPECT_EQ(start.mHandle2, start.mAnchor);
    EXPECT_EQ(start.mAnchor.z, 1.0f);
    // The last anchor comes back to where the outline started.
    EXPECT_NEAR(square.anchors.back().mAnchor.x, start.mAnchor.x, 1.0e-4f);
    EXPECT_NEAR(square.anchors.back().mAnchor.y, start.mAnchor.y, 1.0e-4f);
    // Outlines run on pixel corners: the square covers columns 6 … 17.
    for (const BezierAnchor& a : square.anchors)
    {
        EXPECT_GE(a.mAnchor.x, 6.0f - 1.0e-3f);
        EXPECT_LE(a.mAnchor.x, 18.0f + 1.0e-3f);
    }
}

TEST(BitmapTracing, RingGivesAnOutlineAndAHoleOfOppositeTurn)
{
    std::vector<SxBezierCurve> curves { SxBezierCurve() }; // what was there stays in front
    ASSERT_EQ(traceMaskToBezierCurves(curves, ringMask(), 0, -1, -1, 1.0f), TraceStatus::traced);
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_TRUE(curves[0].anchors.empty());
    EXPECT_TRUE(curves[1].positivePath);
    EXPECT_FALSE(curves[2].positivePath);
    EXPECT_LT(signedArea(curves[1]) * signedArea(curves[2]), 0.0);
}

TEST(BitmapTracing, ClosedCurvesMarkHolesNegativeWhereverTheyStand)
{
    // The hole is the last path of the list: it must still read as a hole.
    std::vector<SxBezierCurve> curves;
    ASSERT_EQ(traceMaskToClosedCurves(curves, ringMask(), 0, -1, -1), TraceStatus::traced);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_TRUE(curves[0].closed);
    EXPECT_TRUE(curves[1].closed);
    EXPECT_TRUE(curves[0].positivePath);
    EXPECT_FALSE(curves[1].positivePath);
}

TEST(BitmapTracing, SmoothedOutlinesFillTheRingAndLeaveItsHole)
{
    SxImageAlphaByte filled(32, 32);
    ASSERT_EQ(smoothOutlinesInto(ringMask(), filled, 0, 25, 256, 0.3f), TraceStatus::traced);
    EXPECT_EQ(filled.getLinePointer(8)[16], 255);  // in the band
    EXPECT_EQ(filled.getLinePointer(16)[16], 0);   // in the hole
    EXPECT_EQ(filled.getLinePointer(1)[1], 0);     // outside
}

TEST(BitmapTracing, RangeTestLeavesTheBorderClear)
{
    // Set everywhere: the range test traces the inner pixels only, the threshold the whole mask.
    for (const int size : { 16, 130 })
    {
        SxImageAlphaByte full = squareMask(255, 0, size - 1, size);
        SxImageAlphaByte ranged(size, size), thresholded(size, size);
        ASSERT_EQ(smoothOutlinesInto(full, ranged, 0, 25, 256, 0.0f), TraceStatus::traced);
        ASSERT_EQ(smoothOutlinesInto(full, thresholded, 0, -1, -1, 0.0f), TraceStatus::traced);
        const int middle = size / 2;
        EXPECT_EQ(ranged.getLinePointer(0)[middle], 0) << size;
        // The border pixels left out, the outline runs a pixel further in on every side.
        EXPECT_EQ(ranged.getLinePointer(middle)[1], 0) << size;
        EXPECT_EQ(thresholded.getLinePointer(middle)[1], 255) << size;
        EXPECT_EQ(ranged.getLinePointer(middle)[size - 1], 0) << size;
        EXPECT_EQ(ranged.getLinePointer(middle)[middle], 255) << size;
        EXPECT_EQ(thresholded.getLinePointer(middle)[middle], 255) << size;
    }
}

TEST(BitmapTracing, ABitmapThatCannotBeAllocatedIsReportedNotEmpty)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator aborts on the request instead of failing it";
#endif
    // A mask claiming a size no bitmap can hold: the failure must not look like "no outline".
    SxImageAlphaByte mask = squareMask(255);
    const int realWidth = mask.width, realHeight = mask.height;
    mask.width = mask.height = 2000000000;
    std::vector<SxBezierCurve> curves;
    const TraceStatus status = traceMaskToBezierCurves(curves, mask, 0, -1, -1, 1.0f);
    mask.width = realWidth;
    mask.height = realHeight;
    EXPECT_EQ(status, TraceStatus::bitmapUnavailable);
    EXPECT_TRUE(curves.empty());
}

TEST(BitmapTracing, ManyPathsKeepTheTracersOrder)
{
    // A thousand specks, more than one task's share of paths: the tracer finds them row by row
    // from the mask's last row up, left to right, and the curves must come in that order.
    constexpr int columns = 40, rows = 26, pitch = 5;
    SxImageAlphaByte mask(columns * pitch, rows * pitch);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            mask.getLinePointer(y)[x] = x % pitch < 3 && y % pitch < 3 ? 255 : 0;
    for (const bool closed : { false, true })
    {
        std::vector<SxBezierCurve> curves;
        ASSERT_EQ(closed ? traceMaskToClosedCurves(curves, mask, 0, -1, -1) : traceMaskToBezierCurves(curves, mask, 0, -1, -1, 1.0f),
                  TraceStatus::traced);
        ASSERT_EQ(curves.size(), (size_t) (columns * rows));
        for (size_t i = 0; i < curves.size(); ++i)
        {
            ASSERT_FALSE(curves[i].anchors.empty());
            const PathPoint& p = curves[i].anchors.front().mAnchor;
            const int expected = (rows - 1 - (int) i / columns) * columns + (int) i % columns;
            EXPECT_EQ((int) p.y / pitch * columns + (int) p.x / pitch, expected) << "curve " << i << (closed ? " closed" : "");
        }
    }
}
