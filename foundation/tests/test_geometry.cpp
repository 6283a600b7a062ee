/*
 * Holds the geometry helpers to results worked out by hand, and the shared random generator to
 * juce::Random. The geometry tests build short paths, rectangles and points, call one helper and
 * compare; several helpers change their argument in place, so those inputs are copies or locals.
 * The random tests set the seed of a generator that all callers share, so nothing else may draw
 * from it while they run.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <thread>
#include <vector>
#include "SxGeometry.h"
#include "SxSegment.h"
#include "SxSystemRandom.h"

namespace
{
    Path makePath(std::initializer_list<PathPoint> points)
    {
        Path path;
        for (const auto& p : points)
            path.add(p);
        return path;
    }

    // Compares x and y only; other members need a check of their own. The size is asserted first
    // so that the loop cannot index past the end, but a failed assertion leaves only this helper,
    // not the calling test.
    void expectPoints(const Path& actual, std::initializer_list<PathPoint> expected, float tolerance = 1e-4f)
    {
        ASSERT_EQ(actual.size(), (int) expected.size());
        int i = 0;
        for (const auto& e : expected)
        {
            EXPECT_NEAR(actual[i].x, e.x, tolerance) << "point " << i;
            EXPECT_NEAR(actual[i].y, e.y, tolerance) << "point " << i;
            ++i;
        }
    }
}

// The target size comes first, then the source, giving ratios of 2 across and 1 down. Stretch uses
// each on its own axis: (1000, 500). Fill takes the larger for both: (1000, 1000). Fit takes the
// smaller: (500, 500). Centring then adds half the spare width, (2000 - 1000) / 2 = 500, to x.
TEST(FitMode, PointOf1000SquareScaledTo2000By1000)
{
    struct Case { int mode; float x, y; };
    const Case cases[] = {
        { FitMode::stretch, 1000, 500 },
        { FitMode::fill, 1000, 1000 },
        { FitMode::fit, 500, 500 },
        { FitMode::fitAndCentre, 1000, 500 },
        { 0, 500, 500 },   // unknown modes leave the value
        { 5, 500, 500 },
    };
    for (const auto& c : cases)
    {
        PathPoint value(500, 500, 7);
        value.extra0 = 3;
        scaleByFitMode(value, { 2000, 1000 }, { 1000, 1000 }, c.mode);
        EXPECT_FLOAT_EQ(value.x, c.x) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(value.y, c.y) << "mode " << c.mode;
        EXPECT_EQ(value.z, 7.0f) << "only x and y change";
        EXPECT_EQ(value.extra0, 3.0f);
    }
}

// The fit ratio is 1, so the origin moves only by the centring offset of 500 while the size stays
// at 1000 by 1000.
TEST(FitMode, FitAndCentreCentresPointsButScalesSizesByTheFitRatio)
{
    PathPoint point(0, 0), size(1000, 1000);
    scaleByFitMode(point, { 2000, 1000 }, { 1000, 1000 }, FitMode::fitAndCentre);
    scaleSizeByFitMode(size, { 2000, 1000 }, { 1000, 1000 }, FitMode::fitAndCentre);
    EXPECT_EQ(point, PathPoint(500, 0));
    EXPECT_EQ(size, PathPoint(1000, 1000)) << "a size gains no centring offset";
}

// The curve spans the two middle values; the outer two only shape it, so they must not affect
// either end.
TEST(SmoothCurve, RunsFromP1ToP2)
{
    const float sets[][4] = { { 0, 1, 2, 3 }, { 5, -3, 10, 2 }, { 100, 200, 150, -50 }, { 0, 0, 0, 0 } };
    for (const auto& p : sets)
    {
        EXPECT_NEAR(interpolateSmoothCurve(0.0f, p[0], p[1], p[2], p[3]), p[1], 1e-4f);
        EXPECT_NEAR(interpolateSmoothCurve(1.0f, p[0], p[1], p[2], p[3]), p[2], 1e-4f);
    }
}

// For evenly spaced values the curve has to be a straight line: between 1 and 2 it gives 1 + t.
TEST(SmoothCurve, ReproducesEvenlySpacedValues)
{
    EXPECT_FLOAT_EQ(interpolateSmoothCurve(0.5f, 0, 1, 2, 3), 1.5f);
    for (float t : { 0.1f, 0.25f, 0.8f })
        EXPECT_NEAR(interpolateSmoothCurve(t, 0, 1, 2, 3), 1.0f + t, 1e-5f) << t;
}

// Distance is measured from the last point kept, and a distance equal to the spacing is enough. In
// the third case 3 is dropped, 6 is kept as it lies 6 from the start, and 9 is only 3 further but
// stays as the end.
TEST(DecimatePath, KeepsFirstSpacedAndLastPoints)
{
    struct Case { Path in; float spacing; std::initializer_list<PathPoint> out; };
    const Case cases[] = {
        { makePath({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 10, 0 } }), 5, { { 0, 0 }, { 10, 0 } } },
        { makePath({ { 0, 0 }, { 5, 0 }, { 6, 0 } }), 5, { { 0, 0 }, { 5, 0 }, { 6, 0 } } }, // last kept though close
        { makePath({ { 0, 0 }, { 3, 0 }, { 6, 0 }, { 9, 0 } }), 5, { { 0, 0 }, { 6, 0 }, { 9, 0 } } },
        { makePath({ { 4, 4 } }), 5, { { 4, 4 } } },
    };
    // Taken by value because decimatePath edits the path and the table is const.
    for (auto c : cases)
    {
        decimatePath(c.in, c.spacing);
        expectPoints(c.in, c.out);
    }
}

TEST(DecimatePath, CopiesKeptPointsWhole)
{
    PathPoint stroke(10, 0, 0.5f);
    stroke.extra2 = 9;
    // The point (1, 0) is too close and goes, so the stroke moves from index 2 to 1 and has to
    // bring its other members along.
    Path path = makePath({ { 0, 0 }, { 1, 0 }, stroke });
    decimatePath(path, 5);
    ASSERT_EQ(path.size(), 2);
    EXPECT_EQ(path[1], stroke);
}

TEST(ResamplePath, StepsExactlyTheSpacingAndEndsOnTheLastPoint)
{
    Path line = makePath({ { 0, 0 }, { 10, 0 } });
    // Steps land on 4 and 8; the 2 that remain are less than a step, so the last gap is shorter.
    expectPoints(resamplePath(line, 4), { { 0, 0 }, { 4, 0 }, { 8, 0 }, { 10, 0 } });

    // The walk cuts the inner corner: it goes on from (8, 0), not from (10, 0).
    Path corner = makePath({ { 0, 0 }, { 10, 0 }, { 10, 10 } });
    // From (8, 0) a step of 4 meets the second leg at y = sqrt(16 - 4), about 3.46, and the next
    // at 7.46. With the start, (4, 0), (8, 0) and the end point that makes six.
    const Path result = resamplePath(corner, 4);
    ASSERT_EQ(result.size(), 6);
    // Stops before the last gap, which is only about 2.54 long.
    for (int i = 1; i < result.size() - 1; ++i)
        EXPECT_NEAR(distanceBetween(result[i - 1], result[i]), 4.0f, 1e-4f) << i;
    EXPECT_EQ(result.getLast(), PathPoint(10, 10));
    for (const auto& p : result)
        EXPECT_NE(p, PathPoint(10, 0)) << "inner points of the thinned path are not copied";
}

// The argument is an in-out parameter: it is decimated at the same spacing before the walk, so a
// caller that still needs the full path has to keep a copy.
TEST(ResamplePath, ThinsTheCallersPath)
{
    Path path = makePath({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 10, 0 } });
    resamplePath(path, 5);
    expectPoints(path, { { 0, 0 }, { 10, 0 } });
}

// A step of zero makes no headway and an infinite end is never reached, so without a stop the walk
// would not finish. Just two points come back in both cases.
TEST(ResamplePath, ZeroSpacingOrInfiniteCoordinatesEndTheWalk)
{
    Path path = makePath({ { 0, 0 }, { 10, 0 } });
    EXPECT_EQ(resamplePath(path, 0.0f).size(), 2);
    Path far = makePath({ { 0, 0 }, { std::numeric_limits<float>::infinity(), 0 } });
    EXPECT_EQ(resamplePath(far, 1.0f).size(), 2);
}

TEST(RectGeometry, ExpandToIncludePoint)
{
    // A default rectangle holds no point yet, so the first one becomes both corners instead of
    // being joined with the origin.
    SxRectF rect;
    rect.expandToIncludePoint({ 3, 4 });
    EXPECT_EQ(rect, SxRectF(3, 4, 3, 4));
    rect.expandToIncludePoint({ 1, 10 });
    EXPECT_EQ(rect, SxRectF(1, 4, 3, 10));

    SxRectF zero(0, 0, 0, 0); // empty for its emptiness test, but not the empty value
    zero.expandToIncludePoint({ 5, 5 });
    EXPECT_EQ(zero, SxRectF(0, 0, 5, 5));
}

TEST(RectGeometry, ContainsPointInclusiveAndNothingWhenEmpty)
{
    const SxRectF rect(0, 0, 9, 9);
    struct Case { float x, y; bool inside; };
    const Case cases[] = { { 0, 0, true }, { 9, 9, true }, { 9.5f, 5, false }, { -0.1f, 5, false }, { 5, 10, false } };
    for (const auto& c : cases)
        EXPECT_EQ(rect.containsPoint({ c.x, c.y }), c.inside) << c.x << ", " << c.y;
    // Both rectangles count as empty, so even the point on their corner is outside, although edges
    // are otherwise inclusive.
    EXPECT_FALSE(SxRectF().containsPoint({ 0, 0 }));
    EXPECT_FALSE(SxRectF(0, 0, 0, 0).containsPoint({ 0, 0 }));
}

TEST(RectGeometry, IntersectsSegmentReportsTheFirstEdgeCrossed)
{
    const SxRectF rect(0, 0, 10, 10);
    // Receive the crossing point. They start at -1, which no expected crossing has, so an output
    // left unwritten fails the checks.
    float x = -1, y = -1;
    // Crosses the top and the bottom edge: top is tested first.
    ASSERT_TRUE(rect.intersectsSegment(SxSegment({ 5, -5 }, { 5, 15 }), x, y));
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(y, 0.0f);
    // Crosses only the right edge.
    ASSERT_TRUE(rect.intersectsSegment(SxSegment({ 5, 4 }, { 15, 4 }), x, y));
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 4.0f);
    // Wholly inside or outside: no edge crossed.
    EXPECT_FALSE(rect.intersectsSegment(SxSegment({ 2, 2 }, { 8, 8 }), x, y));
    EXPECT_FALSE(rect.intersectsSegment(SxSegment({ 20, 2 }, { 28, 8 }), x, y));
}

TEST(GeometryHelpers, VectorsAndLines)
{
    EXPECT_FLOAT_EQ(square(-3), 9);
    EXPECT_FLOAT_EQ(distanceBetween({ 0, 0 }, { 3, 4 }), 5);
    EXPECT_EQ(midpoint(PathPoint(0, 0, 5), PathPoint(4, 2, 5)), PathPoint(2, 1));
    // The flag picks the side: true turns (x, y) into (y, -x), false into (-y, x).
    EXPECT_EQ(perpendicular({ 1, 2 }, true), PathPoint(2, -1));
    EXPECT_EQ(perpendicular({ 1, 2 }, false), PathPoint(-2, 1));
    EXPECT_FLOAT_EQ(distanceToLine({ 5, 7 }, { 0, 2 }, { 10, 2 }), 5);

    PathPoint v(1, 0);
    // A positive angle turns the x axis towards the y axis. The comparison is approximate because
    // the float nearest to half pi has a cosine that is not quite zero.
    rotateVector(v, juce::MathConstants<float>::halfPi);
    EXPECT_NEAR(v.x, 0, 1e-6f);
    EXPECT_NEAR(v.y, 1, 1e-6f);

    PathPoint n(3, 0, 4);
    // The length takes in z: (3, 0, 4) has length 5, which gives 0.6 and 0.8.
    normalizeVector3(n);
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);
    PathPoint zero(0, 0, 0);
    normalizeVector3(zero);
    EXPECT_EQ(zero, PathPoint(0, 0, 0)) << "no NaN from a zero vector";
}

TEST(GeometryHelpers, ConvexPolygonsOverlap)
{
    const Path square = makePath({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } });
    const Path shifted = makePath({ { 5, 5 }, { 15, 5 }, { 15, 15 }, { 5, 15 } });
    const Path apart = makePath({ { 20, 0 }, { 30, 0 }, { 30, 10 }, { 20, 10 } });
    // A diamond whose bounding box overlaps the square but which lies beyond its corner.
    const Path diamond = makePath({ { 16, 10 }, { 22, 16 }, { 16, 22 }, { 10, 16 } });
    // The diamond shows why the axes of both polygons count. Along x and along y the two shapes
    // meet at 10, but along x + y the square ends at 20 and the diamond begins at 26, so only a
    // slanted edge of the diamond separates them.
    EXPECT_TRUE(convexPolygonsOverlap(square, shifted));
    EXPECT_FALSE(convexPolygonsOverlap(square, apart));
    EXPECT_FALSE(convexPolygonsOverlap(square, diamond));
}

TEST(GeometryHelpers, SubdivideAndSmoothResample)
{
    const Path line = makePath({ { 0, 0 }, { 9, 0 } });
    expectPoints(subdividePath(line, 3), { { 0, 0 }, { 3, 0 }, { 6, 0 }, { 9, 0 } });
    // The second argument is a number of parts, not a length: one part leaves the two ends, where
    // a step of 1 would give ten points.
    EXPECT_EQ(subdividePath(line, 1).size(), 2);

    Path curve = makePath({ { 0, 0 }, { 10, 0 }, { 20, 0 }, { 30, 0 }, { 40, 0 } });
    smoothResamplePath(curve);
    // A segment needs a neighbour on each side, so only 10 to 20 and 20 to 30 are sampled, with 20
    // points each. The path is replaced by these samples: it now starts at 10, and index 20 opens
    // the second segment.
    ASSERT_EQ(curve.size(), 40); // two inner segments
    EXPECT_NEAR(curve[0].x, 10, 1e-4f);
    EXPECT_NEAR(curve[20].x, 20, 1e-4f);

    // Three points make two segments, and each lacks an outer neighbour on one side.
    Path shortPath = makePath({ { 0, 0 }, { 10, 0 }, { 20, 0 } });
    smoothResamplePath(shortPath);
    EXPECT_EQ(shortPath.size(), 3) << "no inner segment: the path stays";
}

TEST(SystemRandom, ReproducesTheToolkitSequence)
{
    setSystemRandomSeed(1234);
    juce::Random reference(1234);
    for (int i = 0; i < 1000; ++i)
    {
        const float value = systemRandomFloat();
        // Exact equality, not a tolerance: the same seed has to give the very same floats. The
        // first mismatch ends the test, as the sequences would stay apart from there.
        ASSERT_EQ(value, reference.nextFloat()) << i;
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
    }
}

TEST(SystemRandom, ConcurrentDrawsShareOneSequence)
{
    constexpr int threads = 4, perThread = 5000;
    setSystemRandomSeed(99);
    // Sized before the threads start, so each one appends only to its own inner vector and the
    // generator is the only thing they share.
    std::vector<std::vector<float>> drawn(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&drawn, t] { for (int i = 0; i < perThread; ++i) drawn[(size_t) t].push_back(systemRandomFloat()); });
    for (auto& w : workers)
        w.join();

    std::vector<float> all, expected;
    for (const auto& d : drawn)
        all.insert(all.end(), d.begin(), d.end());
    juce::Random reference(99);
    for (int i = 0; i < threads * perThread; ++i)
        expected.push_back(reference.nextFloat());
    // Which thread gets which value depends on scheduling, so order is removed from both sides.
    // Among the 20000 values, one drawn twice or skipped by a race would still make the sorted
    // lists differ.
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected) << "every value of the sequence drawn exactly once";
}
