/*
 * Tests curve geometry on small shapes whose results can be worked out by hand: sampling into
 * points and polylines, smoothing handles, thinning and splitting anchors, and moving whole anchor
 * lists. Most curves come from corner() and curveOf(), so their edges are straight and lengths
 * follow from the coordinates. The sampling functions append to the path they are given.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "SxBezierCurve.h"
#include "SxGeometry.h"

namespace
{
    // A corner anchor: both handles on the point.
    BezierAnchor corner(float x, float y) { return BezierAnchor(PathPoint(x, y)); }

    SxBezierCurve curveOf(std::vector<BezierAnchor> anchors, bool closed)
    {
        SxBezierCurve curve;
        curve.anchors = std::move(anchors);
        curve.closed = closed;
        return curve;
    }

    SxBezierCurve closedSquare(float side)
    {
        return curveOf({ corner(0, 0), corner(side, 0), corner(side, side), corner(0, side) }, true);
    }

    float polylineLength(const Path& p)
    {
        float length = 0.0f;
        for (int i = 1; i < p.size(); ++i)
            length += distanceBetween(p[i - 1], p[i]);
        return length;
    }
}

// With both handles on the ends, a side is covered as 10 · (3t² − 2t³), so samples are not evenly
// spaced. The cut falls on the first sample at or past 15: one side plus 6.48 (t = 0.6) gives
// 16.48. The next polyline takes the remaining 3.52, a whole side and 3.52 (t = 0.4), 17.04. The
// last 6.48 of the perimeter is too short and is dropped.
TEST(BezierCurve, ClosedSquareCutsIntoTwoPolylines)
{
    std::vector<Path> polylines;
    closedSquare(10.0f).sampleIntoPolylines(polylines, 15.0f, 5.0f);
    ASSERT_EQ(polylines.size(), 2u);
    EXPECT_NEAR(polylineLength(polylines[0]), 16.48f, 1.0e-3f);
    EXPECT_NEAR(polylineLength(polylines[1]), 17.04f, 1.0e-3f);
    // Each new polyline starts on the point where the last one was cut.
    EXPECT_EQ(polylines[1][0], polylines[0].getLast());
}

TEST(BezierCurve, CurvesShorterThanTheLengthGiveNoPolyline)
{
    std::vector<Path> polylines;
    closedSquare(3.0f).sampleIntoPolylines(polylines, 15.0f, 5.0f);
    EXPECT_TRUE(polylines.empty());
}

TEST(BezierCurve, CurvesOfFewerThanTwoAnchorsSampleToNothing)
{
    // The last curve is closed and its outgoing handle lies 90 away, so treating its single anchor
    // as a segment would produce a loop with real length.
    for (const SxBezierCurve& curve : { curveOf({}, false), curveOf({}, true), curveOf({ corner(4, 4) }, false),
                                        curveOf({ BezierAnchor(PathPoint(0, 0), PathPoint(0, 0), PathPoint(90, 0)) }, true) })
    {
        std::vector<Path> polylines;
        Path points, smooth;
        curve.sampleIntoPolylines(polylines, 1.0f, 5.0f);
        curve.samplePoints(points, 10.0f);
        curve.sampleSmoothThroughAnchors(smooth, 10.0f);
        EXPECT_TRUE(polylines.empty());
        EXPECT_TRUE(points.isEmpty());
        EXPECT_TRUE(smooth.isEmpty());
    }
}

TEST(BezierCurve, SingleAnchorSegmentRunsFromAnchorThroughItsOutgoingHandle)
{
    const BezierAnchor a(PathPoint(1, 2), PathPoint(-5, -5), PathPoint(9, 3));
    // The next anchor is the same one, yet p2 is the anchor and not its incoming handle (-5, -5).
    const BezierSegment s = curveOf({ a }, true).getSegment(0);
    EXPECT_EQ(s.p0, a.mAnchor);
    EXPECT_EQ(s.p1, a.mHandle2);
    EXPECT_EQ(s.p2, a.mAnchor);
    EXPECT_EQ(s.p3, a.mAnchor);
}

TEST(BezierCurve, SamplePointsCountsAndClosing)
{
    Path open;
    // A segment cut into 100 steps gives 101 points, both ends included. The closed curve has two
    // segments and so 202 points, with the shared anchor appearing twice.
    curveOf({ corner(0, 0), corner(10, 0) }, false).samplePoints(open, 100.0f);
    EXPECT_EQ(open.size(), 101);

    // The last piece ends on anchor 0, so nothing is added to close it.
    Path closed;
    closed.add(PathPoint(-1, -1)); // appending keeps what was there
    curveOf({ corner(0, 0), corner(10, 0) }, true).samplePoints(closed, 100.0f);
    EXPECT_EQ(closed.size(), 1 + 202);
    EXPECT_EQ(closed.getLast().x, 0.0f);
}

TEST(BezierCurve, SmoothHandlesFollowTheNeighbourDirection)
{
    SxBezierCurve curve = curveOf({ corner(0, 0), corner(10, 10), corner(20, 0) }, false);
    const SxBezierCurve before = curve;
    curve.smoothHandles(0.0f);
    EXPECT_EQ(curve.anchors[1].mHandle1, before.anchors[1].mHandle1);

    // Neighbour distance is √200 ≈ 14.14, so the handles lie 7.07 to either side of x = 10, at
    // about 2.93 and 17.07.
    curve.smoothHandles(1.0f);
    const BezierAnchor& a = curve.anchors[1];
    // Parallel to anchor 0 → anchor 2 (the x axis), each half the distance to its neighbour.
    const float half = std::sqrt(200.0f) * 0.5f;
    EXPECT_FLOAT_EQ(a.mHandle1.x, 10.0f - half);
    EXPECT_FLOAT_EQ(a.mHandle1.y, 10.0f);
    EXPECT_FLOAT_EQ(a.mHandle2.x, 10.0f + half);
    EXPECT_FLOAT_EQ(a.mHandle2.y, 10.0f);
    EXPECT_EQ(curve.anchors[0].mHandle2, before.anchors[0].mHandle2); // end anchors untouched
}

TEST(BezierCurve, SmoothHandlesKeepHandlesWhenTheNeighboursCoincide)
{
    const BezierAnchor middle(PathPoint(5, 5), PathPoint(4, 5), PathPoint(6, 5));
    // Both neighbours stand on (0, 0), which leaves no direction to align the handles with. The
    // middle handles start off their anchor so that any change would show.
    SxBezierCurve curve = curveOf({ corner(0, 0), middle, corner(0, 0) }, false);
    curve.smoothHandles(1.0f);
    EXPECT_EQ(curve.anchors[1].mHandle1, middle.mHandle1);
    EXPECT_EQ(curve.anchors[1].mHandle2, middle.mHandle2);
}

TEST(BezierCurve, ThinningKeepsFirstAndLast)
{
    SxBezierCurve curve = curveOf({ corner(0, 0), corner(1, 0), corner(5, 0), corner(6, 0) }, false);
    // The anchor at 1 is closer than 4 to the first and goes; 5 is far enough and stays. 6 is just
    // 1 further on but stays as the last.
    curve.thinAnchors(4.0f);
    ASSERT_EQ(curve.anchors.size(), 3u);
    EXPECT_EQ(curve.anchors[1].mAnchor.x, 5.0f);
    EXPECT_EQ(curve.anchors[2].mAnchor.x, 6.0f);

    SxBezierCurve pair = curveOf({ corner(0, 0), corner(1, 0) }, false);
    pair.thinAnchors(100.0f);
    EXPECT_EQ(pair.anchors.size(), 2u);
}

TEST(BezierCurve, SplitByLengthRestartsOnTheCutAnchor)
{
    const std::vector<BezierAnchor> line { corner(0, 0), corner(6, 0), corner(12, 0), corner(14, 0) };
    // Lengths add up to 6, then 12, which passes 10, so the cut falls on x = 12 and that anchor
    // belongs to both pieces. The rest is just 2 long and is still returned, unlike a short rest
    // in sampleIntoPolylines.
    const std::vector<SxBezierCurve> pieces = splitAnchorsByLength(line, 10.0f);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].anchors.size(), 3u);
    EXPECT_EQ(pieces[1].anchors.front().mAnchor.x, 12.0f);
    EXPECT_EQ(pieces[1].anchors.back().mAnchor.x, 14.0f);
    EXPECT_FALSE(pieces[1].closed);
    EXPECT_TRUE(pieces[1].positivePath);
    EXPECT_TRUE(splitAnchorsByLength({}, 10.0f).empty());
}

TEST(BezierCurve, SmoothCurvePassesThroughTheAnchorsAndClosesOnTheFirst)
{
    Path open;
    curveOf({ corner(0, 0), corner(10, 5), corner(20, 0) }, false).sampleSmoothThroughAnchors(open, 4.0f);
    ASSERT_EQ(open.size(), 2 * 5);
    EXPECT_EQ(open[4].x, 10.0f);
    EXPECT_EQ(open[4].y, 5.0f);
    EXPECT_EQ(open.getLast().x, 20.0f);

    Path closed;
    closedSquare(10.0f).sampleSmoothThroughAnchors(closed, 4.0f);
    ASSERT_EQ(closed.size(), 4 * 5);
    EXPECT_NEAR(closed.getLast().x, 0.0f, 1.0e-5f);
    EXPECT_NEAR(closed.getLast().y, 0.0f, 1.0e-5f);
}

TEST(BezierAnchors, BoundsCentreTranslateAndRotate)
{
    std::vector<BezierAnchor> anchors { BezierAnchor(PathPoint(6000, 0), PathPoint(-900, 0), PathPoint(6000, 0)),
                                        BezierAnchor(PathPoint(8000, 0), PathPoint(8000, 0), PathPoint(99999, 0)) };
    // The first anchor's incoming and the last one's outgoing handle shape nothing.
    EXPECT_EQ(anchorsBoundsCentre(anchors).x, 7000.0f);

    // Translation moves the handles the bounds ignored as well: -900 becomes -899.
    translateAnchors(anchors, PathPoint(1, 2));
    EXPECT_EQ(anchors[0].mHandle1, PathPoint(-899, 2));

    std::vector<BezierAnchor> one { corner(3, 1) };
    // The offset from the centre is (2, 0); a quarter turn makes it (0, 2), the factor 2 makes it
    // (0, 4), and adding the centre gives (1, 5).
    rotateAnchors(one, M_PI / 2.0, PathPoint(1, 1), 2.0f);
    EXPECT_NEAR(one[0].mAnchor.x, 1.0f, 1.0e-5f);
    EXPECT_NEAR(one[0].mAnchor.y, 5.0f, 1.0e-5f);
}
