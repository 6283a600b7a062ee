/*
 * Checks the geometry of a rectangle given by centre, angle and size: corners and handles, the
 * mapping to and from the unit square, coverage, dragging, hits against upright rectangles, and
 * moves between frames. The corners are derived data, so the tests set the three values, call
 * updateCorners and then ask their questions. Expected values are worked out by hand with y
 * pointing down, which puts corner 0 of an unturned rectangle at its top left. Tables of cases
 * share one loop, and the text passed along names the case that failed.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "SxGeometry.h"
#include "SxTransform.h"

namespace
{
    constexpr double halfPi = juce::MathConstants<double>::halfPi;

    // Refreshes the corners before handing the transform out, so that callers can read corners,
    // handles and mappings straight away. It returns by value, which counts on a copy keeping the
    // derived corners; CopiesCarryTheDerivedCorners checks that.
    SxTransform makeTransform(PathPoint centre, double angle, PathPoint size)
    {
        SxTransform t(centre, angle, size);
        t.updateCorners();
        return t;
    }

    // The default tolerance takes up the rounding of float trigonometry. Unturned cases with whole
    // or half coordinates can pass 0 to ask for an exact match.
    void expectNear(const PathPoint& actual, float x, float y, const std::string& what, float tolerance = 1e-3f)
    {
        EXPECT_NEAR(actual.x, x, tolerance) << what;
        EXPECT_NEAR(actual.y, y, tolerance) << what;
    }

    // Passed where a drag enlarges the rectangle or leaves it alone, so no lower limit on the size
    // comes into play.
    const PathPoint noMinimum { 0, 0 };
}

TEST(Transform, DefaultCornersAndBoundingBox)
{
    SxTransform t;
    t.updateCorners();
    const float expected[4][2] = { { -50, -50 }, { -50, 50 }, { 50, -50 }, { 50, 50 } };
    for (int i = 0; i < 4; ++i)
        expectNear(t.corners[i], expected[i][0], expected[i][1], "corner " + std::to_string(i), 0.0f);
    // The box counts whole pixels with its last column and row included: corners at −50 and 50
    // give a right and bottom of 49, not 50.
    EXPECT_EQ(t.getBoundingBox(), SxRectF(-50, -50, 49, 49));
}

TEST(Transform, CornerAndHandleNumbering)
{
    // Unturned: corners top-left, bottom-left, top-right, bottom-right; then the edge midpoints
    // top, bottom, left, right.
    const SxTransform t = makeTransform({ 10, 20 }, 0.0, { 100, 50 });
    // Half the size is (50, 25), so corner 0 is (10 − 50, 20 − 25) = (−40, −5). Handles 0 to 3 are
    // the corners themselves; handle 4 lies midway between corners 0 and 2, at (10, −5).
    const float expected[8][2] = { { -40, -5 }, { -40, 45 }, { 60, -5 }, { 60, 45 },
                                   { 10, -5 }, { 10, 45 }, { -40, 20 }, { 60, 20 } };
    for (int h = 0; h < 8; ++h)
        expectNear(t.getHandlePoint(h), expected[h][0], expected[h][1], "handle " + std::to_string(h), 0.0f);

    // A quarter turn.
    const SxTransform turned = makeTransform({ 0, 0 }, halfPi, { 100, 50 });
    // A positive angle turns counter-clockwise on a screen whose y points down: a quarter turn
    // takes (x, y) to (y, −x), so the unturned corner (−50, −25) lands on (−25, 50).
    expectNear(turned.corners[0], -25, 50, "corner 0");
    expectNear(turned.corners[1], 25, 50, "corner 1");
    expectNear(turned.corners[2], -25, -50, "corner 2");
    expectNear(turned.corners[3], 25, -50, "corner 3");
    expectNear(turned.getHandlePoint(4), -25, 0, "handle 4");
}

TEST(Transform, UnitSquareMappingOfATurnedRectangle)
{
    const SxTransform t = makeTransform({ 30, 40 }, 0.3, { 80, 30 });
    for (int i = 0; i < 4; ++i)
    {
        // The mapping overwrites its arguments, so it works on copies of the corner's coordinates.
        float u = t.corners[i].x, v = t.corners[i].y;
        t.mapToUnitSquare(u, v);
        // The corner number holds the unit coordinates: i / 2 is u and i % 2 is v. Corner 1 is
        // therefore (0, 1) and corner 2 is (1, 0).
        EXPECT_NEAR(u, (float) (i / 2), 1e-5f) << "corner " << i;
        EXPECT_NEAR(v, (float) (i % 2), 1e-5f) << "corner " << i;
    }

    float x = 0.5f, y = 0.5f;
    t.mapFromUnitSquare(x, y);
    EXPECT_NEAR(x, 30.0f, 1e-4f);
    EXPECT_NEAR(y, 40.0f, 1e-4f);

    for (float u0 : { 0.1f, 0.5f, 0.9f })
        for (float v0 : { 0.2f, 0.7f })
        {
            float u = u0, v = v0;
            t.mapFromUnitSquare(u, v);
            t.mapToUnitSquare(u, v);
            EXPECT_NEAR(u, u0, 1e-5f);
            EXPECT_NEAR(v, v0, 1e-5f);
        }
}

TEST(Transform, CoverageFallsOffWithinOnePixelOutside)
{
    const SxTransform t = makeTransform({ 0, 0 }, 0.0, { 100, 100 });
    struct Case { float x, y, soft, hard; };
    // Soft coverage is one minus the distance outside, taken for each axis and multiplied: 0.25
    // out on both gives 0.75 · 0.75 = 0.5625. Hard coverage is 1 or 0 over a half-open square, so
    // −50 belongs to it and 50 does not.
    const Case cases[] = {
        { 0, 0, 1, 1 },
        { 50.5f, 0, 0.5f, 0 },
        { 51.5f, 0, 0, 0 },
        { 0, -50.25f, 0.75f, 0 },
        { -50.25f, -50.25f, 0.5625f, 0 },
        { 50, 0, 1, 0 },   // on the far edge: outside the half-open square, but no distance out
        { 50, 50, 1, 0 },
        { -50, -50, 1, 1 },
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(t.getCoverage(c.x, c.y, true), c.soft, 1e-4f) << c.x << ", " << c.y;
        EXPECT_EQ(t.getCoverage(c.x, c.y, false), c.hard) << c.x << ", " << c.y;
    }
    // containsPoint goes with the soft coverage: a point half a pixel outside still counts as a
    // hit, though its hard coverage is 0.
    EXPECT_TRUE(t.containsPoint({ 50.5f, 0 }));
    EXPECT_FALSE(t.containsPoint({ 51.5f, 0 }));
}

TEST(Transform, ZeroSizeCoversNothing)
{
    // One side of zero is enough to cover nothing, and the points asked about include the centre
    // (10, 10) itself.
    for (PathPoint size : { PathPoint(0, 50), PathPoint(50, 0), PathPoint(0, 0) })
    {
        const SxTransform t = makeTransform({ 10, 10 }, 0.2, size);
        for (PathPoint p : { PathPoint(10, 10), PathPoint(11, 10), PathPoint(-100, 3) })
        {
            EXPECT_EQ(t.getCoverage(p.x, p.y, true), 0.0f);
            EXPECT_FALSE(t.containsPoint(p));
        }
    }
}

TEST(Transform, DragHandle)
{
    struct Case
    {
        const char* what;
        PathPoint size;
        int handle;
        PathPoint to;
        // For corners 0 to 3 the flag keeps the aspect ratio; for edges 4 to 7 it moves the
        // opposite edge as well, so the centre stays.
        bool flag, keepCentre;
        PathPoint minimum;
        PathPoint expectedSize, expectedCentre;
    };
    // Without a flag the opposite corner or edge is the anchor. Corner 3 dragged to (100, 100)
    // spans from −50 to 100, hence size 150 and centre 25. Dragged past its anchor it stops at the
    // minimum: −50 + 15 / 2 = −42.5. Keeping the centre still gives 150, not 200, so the corner
    // ends at 75, short of the pointer. With the aspect kept, the width of 300 sets the height to
    // 150. An edge ignores movement along itself, as with edge 6, and an unknown handle changes
    // nothing.
    const Case cases[] = {
        { "corner 3 outwards", { 100, 100 }, 3, { 100, 100 }, false, false, { 1, 1 }, { 150, 150 }, { 25, 25 } },
        { "corner 3 past corner 0", { 100, 100 }, 3, { -60, -60 }, false, false, { 15, 15 }, { 15, 15 }, { -42.5f, -42.5f } },
        { "corner 0 outwards", { 100, 100 }, 0, { -70, -60 }, false, false, noMinimum, { 120, 110 }, { -10, -5 } },
        { "corner 3 keeping the centre", { 100, 100 }, 3, { 100, 100 }, false, true, noMinimum, { 150, 150 }, { 0, 0 } },
        { "corner 3 keeping the aspect", { 200, 100 }, 3, { 200, 50 }, true, false, noMinimum, { 300, 150 }, { 50, 25 } },
        { "edge 7", { 100, 100 }, 7, { 70, 0 }, false, false, noMinimum, { 120, 100 }, { 10, 0 } },
        { "edge 7 symmetric", { 100, 100 }, 7, { 70, 0 }, true, false, noMinimum, { 140, 100 }, { 0, 0 } },
        { "edge 4", { 100, 100 }, 4, { 0, -80 }, false, false, noMinimum, { 100, 130 }, { 0, -15 } },
        { "edge 6", { 100, 100 }, 6, { -60, 30 }, false, false, noMinimum, { 110, 100 }, { -5, 0 } },
        { "edge 5 symmetric", { 100, 100 }, 5, { 0, 60 }, true, false, noMinimum, { 100, 120 }, { 0, 0 } },
        { "edge 7 symmetric past the centre", { 100, 100 }, 7, { -100, 0 }, true, false, { 10, 10 }, { 10, 100 }, { 0, 0 } },
        { "no such handle", { 100, 100 }, 8, { 500, 500 }, false, false, noMinimum, { 100, 100 }, { 0, 0 } },
    };
    for (const auto& c : cases)
    {
        SxTransform t = makeTransform({ 0, 0 }, 0.0, c.size);
        t.dragHandle(c.handle, c.to, c.flag, c.keepCentre, c.minimum);
        // Size and centre are what a drag changes directly, so these checks need no refreshed
        // corners.
        expectNear(t.scale, c.expectedSize.x, c.expectedSize.y, std::string(c.what) + ": size");
        expectNear(t.center, c.expectedCentre.x, c.expectedCentre.y, std::string(c.what) + ": centre");
    }
}

TEST(Transform, DraggingATurnedCornerOrEdgeKeepsTheOppositeInPlace)
{
    for (int handle = 0; handle < 8; ++handle)
    {
        SxTransform t = makeTransform({ 10, 10 }, 0.7, { 60, 40 });
        const int opposite[8] = { 3, 2, 1, 0, 5, 4, 7, 6 };
        // Taken before the drag, since this point is what the result is measured against.
        const PathPoint fixed = t.getHandlePoint(opposite[handle]);
        // Out by a quarter of the way from the opposite handle.
        const PathPoint from = t.getHandlePoint(handle);
        // Moving along the line between the two handles keeps an edge drag at right angles to its
        // edge. Any sideways part would be ignored, and the handle would then not end at the
        // target.
        const PathPoint to(from.x + (from.x - fixed.x) * 0.25f, from.y + (from.y - fixed.y) * 0.25f);
        t.dragHandle(handle, to, false, false, noMinimum);
        t.updateCorners();
        expectNear(t.getHandlePoint(opposite[handle]), fixed.x, fixed.y, "handle " + std::to_string(handle));
        expectNear(t.getHandlePoint(handle), to.x, to.y, "handle " + std::to_string(handle) + " follows");
    }
}

TEST(Transform, IntersectsRect)
{
    const SxTransform t = makeTransform({ 50, 50 }, 0.0, { 40, 40 }); // 30 … 70
    struct Case { const char* what; SxRectF rect; bool touches; };
    // The first two cases have one shape wholly inside the other, so no outlines cross. The band
    // is the reverse: no corner of either lies inside the other, and crossing edges alone give the
    // hit.
    const Case cases[] = {
        { "quad inside the rectangle", { 0, 0, 100, 100 }, true },
        { "rectangle inside the quad", { 40, 40, 60, 60 }, true },
        { "overlapping corner", { 60, 20, 100, 40 }, true },
        { "band through the middle", { 0, 45, 100, 55 }, true },
        { "apart", { 80, 80, 90, 90 }, false },
        { "empty", {}, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.intersectsRect(c.rect), c.touches) << c.what;

    // A diamond whose edges cut all four sides of the rectangle, with no corner of either
    // inside the other: the outlines touch.
    const SxTransform diamond = makeTransform({ 50, 50 }, juce::MathConstants<double>::pi / 4, { 40, 40 });
    // The diamond's tips reach 20 · √2 ≈ 28.3 from the centre, beyond the rectangle's sides at 20,
    // while the rectangle's corners lie 20 + 20 = 40 away counted along the axes, outside the
    // diamond.
    EXPECT_TRUE(diamond.intersectsRect({ 30, 30, 70, 70 }));
}

TEST(Transform, IntersectsRectAtTheOrigin)
{
    // A turned square whose one side runs from (−7.07, 7.07) to (7.07, −7.07): it meets the
    // rectangle only at its corner (0, 0), and a crossing there is a touch like any other.
    const float offset = -10.0f * std::sqrt(0.5f);
    const SxTransform touching = makeTransform({ offset, offset }, juce::MathConstants<double>::pi / 4, { 20, 20 });
    EXPECT_TRUE(touching.intersectsRect({ 0, 0, 10, 10 }));
    // With its corner moved to (1, 1), the rectangle is √2 away from the turned side, so the touch
    // is gone.
    EXPECT_FALSE(touching.intersectsRect({ 1, 1, 10, 10 }));

    // The all-zero rectangle is a point marquee at the origin: it touches what covers (0, 0).
    EXPECT_TRUE(makeTransform({ 0, 0 }, 0.3, { 10, 10 }).intersectsRect({ 0, 0, 0, 0 }));
    EXPECT_FALSE(makeTransform({ 50, 50 }, 0.3, { 10, 10 }).intersectsRect({ 0, 0, 0, 0 }));
}

TEST(Transform, RemapIntoAnotherFrame)
{
    const SxTransform square = makeTransform({ 500, 500 }, 0.0, { 1000, 1000 });
    const SxTransform wide = makeTransform({ 1000, 500 }, 0.0, { 2000, 1000 });

    SxTransform item = makeTransform({ 250, 250 }, 0.0, { 100, 50 });
    // The new frame comes first, the old one second. The item keeps its relative place: 250 / 1000
    // of a width of 2000 is 500, and its width doubles with the frame while its height stays.
    item.remap(wide, square);
    expectNear(item.center, 500, 250, "centre");
    expectNear(item.scale, 200, 50, "size");
    EXPECT_NEAR(item.orientation, 0.0, 1e-5);
    // Read without a call to updateCorners: remap has to leave the corners up to date itself.
    expectNear(item.corners[0], 400, 225, "corners updated");

    // In the same frame a turned item keeps its geometry, whichever side is longer.
    for (PathPoint size : { PathPoint(100, 50), PathPoint(50, 100) })
    {
        SxTransform turned = makeTransform({ 300, 400 }, 0.4, size);
        turned.remap(square, square);
        expectNear(turned.center, 300, 400, "turned centre");
        expectNear(turned.scale, size.x, size.y, "turned size");
        // Swapped sides with a further quarter turn would cover the same area, but the angle and
        // the order of the sides must come back as they were.
        EXPECT_NEAR(turned.orientation, 0.4, 1e-5);
    }
}

TEST(Transform, RescaleFollowsTheImageSize)
{
    struct Case { int mode; PathPoint centre, size; };
    // The image grows from 1000 × 1000 to 2000 × 1000, factors 2 and 1. Stretch uses each on its
    // own axis, fill the larger for both, fit the smaller for both. Centring then adds half the
    // spare width: 500 + (2000 − 1000) / 2 = 1000.
    const Case cases[] = {
        { FitMode::stretch, { 1000, 500 }, { 200, 100 } },
        { FitMode::fill, { 1000, 1000 }, { 200, 200 } },
        { FitMode::fit, { 500, 500 }, { 100, 100 } },
        { FitMode::fitAndCentre, { 1000, 500 }, { 100, 100 } },
    };
    for (const auto& c : cases)
    {
        SxTransform t({ 500, 500 }, 0.25, { 100, 100 });
        t.rescale({ 2000, 1000 }, { 1000, 1000 }, c.mode);
        expectNear(t.center, c.centre.x, c.centre.y, "centre, mode " + std::to_string(c.mode));
        expectNear(t.scale, c.size.x, c.size.y, "size, mode " + std::to_string(c.mode));
        // The angle stays exactly as it was in each mode, even when stretch scales the axes
        // differently.
        EXPECT_EQ(t.orientation, 0.25);
    }
}

TEST(Transform, CopiesCarryTheDerivedCorners)
{
    const SxTransform t = makeTransform({ 3, 4 }, 0.5, { 20, 10 });
    const SxTransform copy(t);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(copy.corners[i], t.corners[i]);
    float u = t.corners[3].x, v = t.corners[3].y;
    // The copy never had updateCorners called on it, so this shows that the mapping works from
    // what was copied.
    copy.mapToUnitSquare(u, v);
    EXPECT_NEAR(u, 1.0f, 1e-5f);
    EXPECT_NEAR(v, 1.0f, 1e-5f);
}
