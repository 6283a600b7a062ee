/*
 * Runs clipPolygons on small shapes with known results, on degenerate and malformed input, under a
 * memory limit, and on random shapes. Polygon owns the contours for the length of a test, and
 * resultArea reduces a result to one number while checking that hole flags and contour directions
 * agree. The fixed cases also compare contour counts and vertices, which an area cannot show. The
 * random cases have no expected shape; they check that the areas of the four operations fit
 * together, or that they match a count of grid cells.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>
#include "SxPolygonClipper.h"

namespace
{
    using Points = std::vector<ClipVertex>;

    // A polygon that releases itself.
    struct Polygon
    {
        ClipPolygon p;

        Polygon() = default;
        Polygon(std::initializer_list<Points> outlines)
        {
            for (const auto& outline : outlines)
                add(outline, false);
        }
        // Two copies would hold the same contours, and each destructor would free them.
        Polygon(const Polygon&) = delete;
        Polygon& operator=(const Polygon&) = delete;
        ~Polygon() { freeClipPolygon(p); }

        // ASSERT_TRUE can only be used in a function that returns void, so the check sits here and
        // not in the constructor. A failure ends this call only, and the test goes on. The
        // const_cast is needed because ClipContour holds a pointer to non-const vertices.
        void add(const Points& outline, bool hole)
        {
            ClipContour contour { (int) outline.size(), const_cast<ClipVertex*>(outline.data()) };
            ASSERT_TRUE(addContour(p, contour, hole));
        }
    };

    // The vertex order gives a positive signedArea, the direction that resultArea expects of an
    // outline.
    Points square(double left, double top, double size)
    {
        return { { left, top }, { left + size, top }, { left + size, top + size }, { left, top + size } };
    }

    // Shoelace formula: the cross products of neighbouring vertices add up to twice the area, with
    // a sign for the direction. The unit square gives 0 + 1 + 1 + 0 = 2, halved to 1. The modulo
    // joins the last vertex to the first; with no vertices the loop does not run and the area is
    // 0.
    double signedArea(const ClipContour& contour)
    {
        double twice = 0.0;
        for (int i = 0; i < contour.vertexCount; ++i)
        {
            const auto& a = contour.vertices[i];
            const auto& b = contour.vertices[(i + 1) % contour.vertexCount];
            twice += a.x * b.y - a.y * b.x;
        }
        return twice * 0.5;
    }

    // The covered area of a clipper result; every hole flag must agree with its contour's
    // direction, or the caller could not tell outlines from holes.
    double resultArea(const ClipPolygon& polygon)
    {
        double area = 0.0;
        for (int c = 0; c < polygon.contourCount; ++c)
        {
            const double a = signedArea(polygon.contours[c]);
            EXPECT_EQ(polygon.holeFlags[c] != 0, a < 0.0) << "contour " << c;
            EXPECT_GE(polygon.contours[c].vertexCount, 3);
            // Holes have negative areas, so a plain sum takes them away: a 4 × 4 outline with a 2
            // × 2 hole gives 16 - 4 = 12.
            area += a;
        }
        return area;
    }

    double clippedArea(int operation, const ClipPolygon& subject, const ClipPolygon& clip)
    {
        Polygon result;
        // Only an EXPECT is possible here because the function returns a value. After a failure
        // the area of whatever the result holds is still computed.
        EXPECT_TRUE(clipPolygons(operation, subject, clip, result.p));
        return resultArea(result.p);
    }

    // The clipper may start a contour at any vertex, so order is ignored. A set also swallows
    // repeated vertices, which is why a test that cares about them checks vertexCount as well.
    // Coordinates must match exactly.
    std::set<std::pair<double, double>> vertexSet(const ClipContour& contour)
    {
        std::set<std::pair<double, double>> set;
        for (int i = 0; i < contour.vertexCount; ++i)
            set.insert({ contour.vertices[i].x, contour.vertices[i].y });
        return set;
    }
}

TEST(PolygonClipper, OverlappingSquaresIntersectToTheirOverlap)
{
    const Polygon a { square(0, 0, 2) }, b { square(1, 1, 2) };
    Polygon result;
    ASSERT_TRUE(clipPolygons(ClipOperation::intersection, a.p, b.p, result.p));

    ASSERT_EQ(result.p.contourCount, 1);
    EXPECT_EQ(result.p.holeFlags[0], 0);
    ASSERT_EQ(result.p.contours[0].vertexCount, 4);
    const std::set<std::pair<double, double>> overlap { { 1, 1 }, { 2, 1 }, { 2, 2 }, { 1, 2 } };
    EXPECT_EQ(vertexSet(result.p.contours[0]), overlap);
}

TEST(PolygonClipper, EachOperationOnOverlappingSquaresCoversTheExpectedArea)
{
    const Polygon a { square(0, 0, 2) }, b { square(1, 1, 2) };
    // The squares cover 4 each and share 1: united 4 + 4 - 1 = 7, difference 4 - 1 = 3, exclusive
    // or 7 - 1 = 6.
    const struct { int operation; double area; int contours; } cases[] = {
        { ClipOperation::intersection, 1.0, 1 },
        { ClipOperation::unite, 7.0, 1 },
        { ClipOperation::difference, 3.0, 1 },
        // The two L shapes touch at two corners and come out as separate contours.
        { ClipOperation::exclusiveOr, 6.0, 2 },
    };
    for (const auto& c : cases)
    {
        Polygon result;
        ASSERT_TRUE(clipPolygons(c.operation, a.p, b.p, result.p));
        EXPECT_DOUBLE_EQ(resultArea(result.p), c.area) << "operation " << c.operation;
        EXPECT_EQ(result.p.contourCount, c.contours) << "operation " << c.operation;
    }
}

TEST(PolygonClipper, UnionOfDisjointSquaresKeepsTwoOutlines)
{
    const Polygon a { square(0, 0, 1) }, b { square(5, 5, 1) };
    Polygon result;
    ASSERT_TRUE(clipPolygons(ClipOperation::unite, a.p, b.p, result.p));
    ASSERT_EQ(result.p.contourCount, 2);
    EXPECT_EQ(result.p.holeFlags[0] + result.p.holeFlags[1], 0);
    EXPECT_DOUBLE_EQ(resultArea(result.p), 2.0);
}

TEST(PolygonClipper, DifferenceWithAnInnerSquareMakesAHole)
{
    const Polygon outer { square(0, 0, 4) }, inner { square(1, 1, 2) };
    Polygon result;
    ASSERT_TRUE(clipPolygons(ClipOperation::difference, outer.p, inner.p, result.p));

    ASSERT_EQ(result.p.contourCount, 2);
    // The order of the contours is left open. If the first is not the hole, the second is assumed
    // to be, and the next two checks confirm it.
    const int hole = result.p.holeFlags[0] != 0 ? 0 : 1;
    EXPECT_NE(result.p.holeFlags[hole], 0);
    EXPECT_EQ(result.p.holeFlags[1 - hole], 0);
    // The temporary square lives until the end of the whole expression, long enough for vertexSet
    // to read it through the pointer.
    EXPECT_EQ(vertexSet(result.p.contours[hole]), vertexSet({ 4, square(1, 1, 2).data() }));
    EXPECT_EQ(vertexSet(result.p.contours[1 - hole]), vertexSet({ 4, square(0, 0, 4).data() }));
    EXPECT_DOUBLE_EQ(resultArea(result.p), 12.0);
}

TEST(PolygonClipper, HolesOfAnInputAreLeftOpen)
{
    // A 4 × 4 frame with a 2 × 2 hole, cut by a bar across the middle.
    Polygon frame { square(0, 0, 4) };
    frame.add(square(1, 1, 2), true);
    const Polygon bar { { { -1, 1.5 }, { 5, 1.5 }, { 5, 2.5 }, { -1, 2.5 } } };

    // The frame covers 16 - 4 = 12. The bar meets it in two 1 × 1 pieces, left and right of the
    // hole, giving 2. The union adds the bar's two ends outside the frame and its 2 × 1 stretch
    // inside the hole, giving 16, and the difference is 12 - 2 = 10.
    EXPECT_DOUBLE_EQ(clippedArea(ClipOperation::intersection, frame.p, bar.p), 2.0);
    EXPECT_DOUBLE_EQ(clippedArea(ClipOperation::unite, frame.p, bar.p), 12.0 + 2.0 + 2.0);
    EXPECT_DOUBLE_EQ(clippedArea(ClipOperation::difference, frame.p, bar.p), 10.0);
}

TEST(PolygonClipper, EmptyAndDegenerateInputs)
{
    const Polygon none, unit { square(0, 0, 1) }, same { square(0, 0, 1) };
    // All vertices on one horizontal line, and a contour that retraces itself.
    const Polygon flat { { { 0, 0.5 }, { 0.5, 0.5 }, { 2, 0.5 } } };
    const Polygon retraced { { { 0, 0 }, { 1, 1 }, { 0, 0 }, { 1, 1 } } };
    const Polygon twoPoints { { { 0, 0 }, { 1, 1 } } };
    const Polygon touching { square(1, 1, 1) }, sharingEdge { square(1, 0, 1) };

    // The table refers to the polygons instead of holding them, since Polygon cannot be copied;
    // they are declared before it and outlive it.
    const struct { const char* what; int operation; const Polygon& a; const Polygon& b; int contours; double area; } cases[] = {
        { "intersection with nothing", ClipOperation::intersection, unit, none, 0, 0.0 },
        { "nothing intersected", ClipOperation::intersection, none, unit, 0, 0.0 },
        { "nothing minus a square", ClipOperation::difference, none, unit, 0, 0.0 },
        { "nothing and nothing", ClipOperation::unite, none, none, 0, 0.0 },
        { "square minus nothing", ClipOperation::difference, unit, none, 1, 1.0 },
        { "square united with nothing", ClipOperation::unite, unit, none, 1, 1.0 },
        { "nothing united with a square", ClipOperation::unite, none, unit, 1, 1.0 },
        { "square minus itself", ClipOperation::difference, unit, same, 0, 0.0 },
        { "square xor itself", ClipOperation::exclusiveOr, unit, same, 0, 0.0 },
        { "square with itself", ClipOperation::unite, unit, same, 1, 1.0 },
        { "flat contour", ClipOperation::unite, flat, none, 0, 0.0 },
        { "flat contour across a square", ClipOperation::unite, flat, unit, 1, 1.0 },
        { "retraced contour", ClipOperation::exclusiveOr, retraced, unit, 1, 1.0 },
        { "two-point contour", ClipOperation::unite, twoPoints, none, 0, 0.0 },
        { "corner-touching squares meet in a point", ClipOperation::intersection, unit, touching, 0, 0.0 },
        { "corner-touching squares stay two", ClipOperation::unite, unit, touching, 2, 2.0 },
        { "edge-sharing squares meet in a line", ClipOperation::intersection, unit, sharingEdge, 0, 0.0 },
        { "edge-sharing squares merge", ClipOperation::unite, unit, sharingEdge, 1, 2.0 },
    };
    for (const auto& c : cases)
    {
        Polygon result;
        ASSERT_TRUE(clipPolygons(c.operation, c.a.p, c.b.p, result.p)) << c.what;
        EXPECT_EQ(result.p.contourCount, c.contours) << c.what;
        EXPECT_DOUBLE_EQ(resultArea(result.p), c.area) << c.what;
    }

    Polygon merged;
    // The area of 2 would be the same with extra vertices left at (1, 0) and (1, 1), so the vertex
    // count is checked separately.
    ASSERT_TRUE(clipPolygons(ClipOperation::unite, unit.p, sharingEdge.p, merged.p));
    EXPECT_EQ(merged.p.contours[0].vertexCount, 4) << "the shared edge's ends lie on straight lines";
}

TEST(PolygonClipper, SelfIntersectingContourFillsByEvenOdd)
{
    // A bow tie: two triangles of area 1 meeting at (1, 1).
    const Polygon bowTie { { { 0, 0 }, { 2, 2 }, { 2, 0 }, { 0, 2 } } };
    const Polygon none;
    Polygon result;
    // The halves wind in opposite directions, so the input's own signed area is 0. The result must
    // be two outlines of area 1 each, both turned the positive way.
    ASSERT_TRUE(clipPolygons(ClipOperation::unite, bowTie.p, none.p, result.p));
    EXPECT_EQ(result.p.contourCount, 2);
    EXPECT_DOUBLE_EQ(resultArea(result.p), 2.0);
}

// The result is the first operand in one call and the second in the other, so the clipper must be
// done with both inputs before it replaces the result. The L shape of 3 and the square of 4 do not
// overlap, which gives 7.
TEST(PolygonClipper, ResultMayReplaceTheSubject)
{
    Polygon shape { square(0, 0, 2) };
    const Polygon other { square(1, 1, 2) };
    ASSERT_TRUE(clipPolygons(ClipOperation::difference, shape.p, other.p, shape.p));
    EXPECT_DOUBLE_EQ(resultArea(shape.p), 3.0);
    ASSERT_TRUE(clipPolygons(ClipOperation::unite, other.p, shape.p, shape.p));
    EXPECT_DOUBLE_EQ(resultArea(shape.p), 7.0);
}

TEST(PolygonClipper, MalformedRequestsFailAndLeaveAnEmptyResult)
{
    const Polygon unit { square(0, 0, 1) };
    // Starts with a contour, so the empty result below shows that a failed call clears what was
    // there.
    Polygon result { square(5, 5, 1) };
    EXPECT_FALSE(clipPolygons(7, unit.p, unit.p, result.p));
    EXPECT_EQ(result.p.contourCount, 0);

    // 1e200 is finite, but a product of two such coordinates exceeds the range of a double.
    for (const double bad : { (double) NAN, (double) INFINITY, 1.0e200 })
    {
        Polygon broken { { { 0, 0 }, { bad, 1 }, { 1, 0 } } };
        EXPECT_FALSE(clipPolygons(ClipOperation::unite, unit.p, broken.p, result.p)) << bad;
        EXPECT_EQ(result.p.contourCount, 0) << bad;
    }

    ClipPolygon target {};
    // A negative count and a missing vertex array are both refused, and the target stays empty, so
    // there is nothing to free.
    EXPECT_FALSE(addContour(target, { -1, nullptr }, false));
    EXPECT_FALSE(addContour(target, { 3, nullptr }, false));
    EXPECT_EQ(target.contourCount, 0);
}

TEST(PolygonClipperDeathTest, RunningOutOfMemoryIsReportedToTheCaller)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under an address-space limit";
#endif
    // A polygon far larger than the memory left to the process: the clipper must answer
    // false rather than end the process.
    const auto runOutOfMemory = []
    {
        // Two doubles a vertex make at least 64 MB for the ring, twice the 32 MB of headroom
        // allowed below.
        const int count = 4'000'000;
        Points ring((size_t) count);
        for (int i = 0; i < count; ++i)
        {
            const double angle = 2.0 * M_PI * i / count;
            ring[(size_t) i] = { std::cos(angle), std::sin(angle) };
        }
        Polygon big;
        big.add(ring, false);
        // Swapping with an empty vector releases the storage, whereas clear() would keep the
        // capacity and leave it in the process.
        Points().swap(ring);

        long pages = 0, resident = 0;
        std::ifstream("/proc/self/statm") >> pages >> resident;
        const rlim_t headroom = 32u << 20;
        // The first number in statm is the size of the whole address space in pages. The limit is
        // set to that plus the headroom, after the input exists, so it is the clipper that runs
        // into it.
        const rlimit limit { (rlim_t) pages * (rlim_t) getpagesize() + headroom, RLIM_INFINITY };
        setrlimit(RLIMIT_AS, &limit);

        const Polygon none;
        Polygon result;
        const bool succeeded = clipPolygons(ClipOperation::unite, big.p, none.p, result.p);
        // Leaves at once, without destructors or exit handlers, which might need memory
        // themselves. Code 3 stands for the expected false and 1 for an unexpected success; a
        // crash by signal matches neither.
        std::_Exit(succeeded ? 1 : 3);
    };
    // The statement runs in a child process, so the address-space limit does not reach the other
    // tests.
    EXPECT_EXIT(runOutOfMemory(), testing::ExitedWithCode(3), "");
}

//==============================================================================
namespace
{
    // A simple outline around a centre: one vertex in each of `count` equal sectors, at most
    // 0.8 of the way round it, so the outline keeps its edges at least 0.11·radius from the
    // centre once count ≥ 6.
    Points randomStar(std::mt19937& random, double cx, double cy, double radius, int count)
    {
        // An offset below 0.8 leaves at least a fifth of a sector between neighbours, so the
        // angles always increase. With six sectors neighbours are at most 1.8 × 60 = 108 degrees
        // apart, and an edge between two vertices at the least reach passes 0.2 × cos 54°, about
        // 0.118 radii, from the centre.
        std::uniform_real_distribution<double> offset(0.0, 0.8), reach(0.2, 1.0);
        Points outline;
        for (int i = 0; i < count; ++i)
        {
            const double a = (i + offset(random)) * 2.0 * M_PI / count, r = radius * reach(random);
            outline.push_back({ cx + r * std::cos(a), cy + r * std::sin(a) });
        }
        return outline;
    }

    double shoelace(const Points& outline) { return signedArea({ (int) outline.size(), const_cast<ClipVertex*>(outline.data()) }); }
}

TEST(PolygonClipperProperty, UnionAreaIsTheSumLessTheIntersection)
{
    // A fixed seed, so a trial number in a failure message leads back to the same shapes.
    std::mt19937 random(20261226);
    std::uniform_real_distribution<double> place(-50.0, 50.0), size(10.0, 60.0);
    std::uniform_int_distribution<int> vertices(6, 24);
    for (int trial = 0; trial < 300; ++trial)
    {
        Polygon a, b;
        double areaA = 0.0, areaB = 0.0;
        for (auto* target : { &a, &b })
        {
            const double cx = place(random), cy = place(random), radius = size(random);
            const auto outline = randomStar(random, cx, cy, radius, vertices(random));
            target->add(outline, false);
            double area = std::abs(shoelace(outline));
            // Every third shape gets a hole, well inside the outline.
            if (trial % 3 == 0)
            {
                // The hole reaches at most 0.1 radii from the shared centre, inside the 0.11 that
                // the outline's edges keep clear with six or more vertices. It therefore never
                // crosses the outline, and its area can simply be subtracted.
                const auto hole = randomStar(random, cx, cy, radius * 0.1, vertices(random));
                target->add(hole, true);
                area -= std::abs(shoelace(hole));
            }
            (target == &a ? areaA : areaB) = area;
        }

        const double both = clippedArea(ClipOperation::intersection, a.p, b.p);
        const double either = clippedArea(ClipOperation::unite, a.p, b.p);
        // Scales with the shapes, since rounding errors in an area grow with the area.
        const double tolerance = 1e-9 * (areaA + areaB);
        // What both shapes cover is counted twice in the sum and taken off once. The difference
        // and the exclusive or below follow from the same two measured areas.
        ASSERT_NEAR(either, areaA + areaB - both, tolerance) << "trial " << trial;
        ASSERT_NEAR(clippedArea(ClipOperation::difference, a.p, b.p), areaA - both, tolerance) << "trial " << trial;
        ASSERT_NEAR(clippedArea(ClipOperation::exclusiveOr, a.p, b.p), either - both, tolerance) << "trial " << trial;
    }
}

TEST(PolygonClipperProperty, CellSetsWithSharedEdgesAndCornersGiveExactCellCounts)
{
    // Random sets of unit cells, one contour each, so the polygons share edges and corners
    // everywhere; the grid is turned so no edge lies on an axis.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> turn(0.0, 2.0 * M_PI);
    std::bernoulli_distribution filled(0.45);
    constexpr int side = 6;
    for (int trial = 0; trial < 60; ++trial)
    {
        // The first trial keeps the grid straight, so its edges are horizontal and vertical; the
        // later ones turn it.
        const double angle = trial == 0 ? 0.0 : turn(random);
        const double c = std::cos(angle), s = std::sin(angle);
        // Turns the grid point, enlarges it 13 times and shifts it. Neighbouring cells pass the
        // same whole numbers for a common corner and so get identical coordinates; corners that
        // differed by a rounding step would not really be shared.
        const auto place = [&](double x, double y) { return ClipVertex { 100.0 + 13.0 * (x * c - y * s), 40.0 + 13.0 * (x * s + y * c) }; };

        Polygon a, b;
        int inA = 0, inB = 0, inBoth = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                // Both draws are made for each cell, so a cell can fall in one set, in both or in
                // neither.
                const bool ca = filled(random), cb = filled(random);
                const Points cell { place(x, y), place(x + 1, y), place(x + 1, y + 1), place(x, y + 1) };
                if (ca) a.add(cell, false);
                if (cb) b.add(cell, false);
                inA += ca;
                inB += cb;
                inBoth += ca && cb;
            }

        // A cell covers 169, and the tolerance is a billionth of the whole 36-cell grid, about
        // 6e-6, far below the area of a single cell.
        const double cell = 13.0 * 13.0, tolerance = 1e-9 * cell * side * side;
        EXPECT_NEAR(clippedArea(ClipOperation::intersection, a.p, b.p), cell * inBoth, tolerance) << "trial " << trial;
        EXPECT_NEAR(clippedArea(ClipOperation::unite, a.p, b.p), cell * (inA + inB - inBoth), tolerance) << "trial " << trial;
        EXPECT_NEAR(clippedArea(ClipOperation::difference, a.p, b.p), cell * (inA - inBoth), tolerance) << "trial " << trial;
        // Cells in both sets drop out of each side, hence twice. With 10 and 12 cells and 4 in
        // common, the union has 18, the difference 6 and the exclusive or 14.
        EXPECT_NEAR(clippedArea(ClipOperation::exclusiveOr, a.p, b.p), cell * (inA + inB - 2 * inBoth), tolerance) << "trial " << trial;
    }
}
