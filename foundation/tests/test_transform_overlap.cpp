/*
 * Checks how two turned rectangles meet: whether they overlap, and the upright box around their
 * common area. Each pair is tested for overlap in both orders, since the answer must not depend on
 * which one is asked. The two results can differ: a rectangle of no size inside another overlaps
 * it, yet the bounds are empty.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "SxTransform.h"

namespace
{
    SxTransform makeTransform(PathPoint centre, double angle, PathPoint size)
    {
        SxTransform t(centre, angle, size);
        t.updateCorners();
        return t;
    }

    void expectBoundsNear(const SxRectF& actual, const SxRectF& expected, const char* what)
    {
        EXPECT_NEAR(actual.left, expected.left, 1e-3f) << what;
        EXPECT_NEAR(actual.top, expected.top, 1e-3f) << what;
        EXPECT_NEAR(actual.right, expected.right, 1e-3f) << what;
        EXPECT_NEAR(actual.bottom, expected.bottom, 1e-3f) << what;
    }
}

TEST(TransformOverlap, IntersectionBoundsAndOverlapOfPairs)
{
    // Half the diagonal of a 100 × 100 square, about 70.7: how far its tips reach once it is
    // turned by 45 degrees.
    const float diamondReach = 50.0f * std::sqrt(2.0f);
    const SxTransform square = makeTransform({ 0, 0 }, 0.0, { 100, 100 });
    // The turned case starts at 60 − 70.7 = −10.7, its left tip. Its upper and lower tips pass ±50
    // too, so the square limits the other three sides. A shared edge is no overlap here, unlike
    // the corner touch that intersectsRect accepts.
    const struct { const char* what; SxTransform other; bool overlaps; SxRectF bounds; } cases[] = {
        { "shifted by half", makeTransform({ 50, 50 }, 0.0, { 100, 100 }), true, { 0, 0, 50, 50 } },
        // A diamond cut by the square's right half: its tip beyond x = 50 is cut off.
        { "turned, partly over", makeTransform({ 60, 0 }, M_PI / 4.0, { 100, 100 }), true,
          { 60.0f - diamondReach, -50, 50, 50 } },
        { "apart", makeTransform({ 300, 0 }, 0.0, { 100, 100 }), false, SxRectF::empty() },
        { "sharing an edge only", makeTransform({ 100, 0 }, 0.0, { 100, 100 }), false, SxRectF::empty() },
        { "of no size, outside", makeTransform({ 300, 0 }, 0.0, { 0, 0 }), false, SxRectF::empty() },
        // Held by its corners although the two share no area.
        { "of no size, inside", makeTransform({ 10, 10 }, 0.0, { 0, 0 }), true, SxRectF::empty() },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(square.overlaps(c.other), c.overlaps) << c.what;
        EXPECT_EQ(c.other.overlaps(square), c.overlaps) << c.what;
        const SxRectF bounds = square.getIntersectionBounds(c.other);
        // An empty result is checked for being empty alone; its coordinates are not compared.
        if (c.bounds.isEmpty())
            EXPECT_TRUE(bounds.isEmpty()) << c.what;
        else
            expectBoundsNear(bounds, c.bounds, c.what);
    }
}

TEST(TransformOverlap, AQuadInsideAnotherIsBoundedByItsOwnCorners)
{
    const SxTransform outer = makeTransform({ 0, 0 }, 0.0, { 100, 100 });
    // Turned by 0.3, it reaches about 12.5 from its centre, well inside the outer ±50, so nothing
    // is cut off.
    const SxTransform inner = makeTransform({ 10, -10 }, 0.3, { 20, 20 });
    // Starts empty and grows to take in each corner.
    SxRectF expected;
    for (const auto& corner : inner.corners)
        expected.expandToIncludePoint(corner);
    expectBoundsNear(outer.getIntersectionBounds(inner), expected, "inner quad");
    EXPECT_TRUE(outer.overlaps(inner));
}
