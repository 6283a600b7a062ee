/*
 * Checks the ellipse geometry first and then the mask rendered from it. The geometry tests compare
 * handles, distances and rescaled values with figures worked out by hand. The mask tests render
 * into a mask, read single bytes back through at and let expectLevel absorb the dither. The last
 * two go after the dither itself: the same bytes at either thread limit, other bytes for another
 * seed, and its spread and mean along a ring.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "SxGeometry.h"
#include "SxImageAlphaByte.h"
#include "SxRowBands.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    // update() comes last because it caches trigonometry derived from angle; an angle assigned
    // after it would leave the cache behind.
    EllipseShape makeEllipse(PathPoint centre, PathPoint radii, double angle, double hardness)
    {
        EllipseShape e;
        e.centre = centre;
        e.radii = radii;
        e.angle = angle;
        e.hardness = hardness;
        e.update();
        return e;
    }

    uint8_t at(const SxImageAlphaByte& mask, int x, int y) { return mask.getLinePointer(y)[x]; }

    // The dither moves a level by at most 1.5 before truncation.
    void expectLevel(uint8_t actual, float level, const char* what)
    {
        // A level of 127.5 admits bytes 126 to 129, level 0 admits 0 and 1, and level 255 admits
        // 253 to 255. The lower margin is wider because truncation can only take away.
        EXPECT_GE((float) actual, std::max(0.0f, level - 2.0f)) << what;
        EXPECT_LE((float) actual, std::min(255.0f, level + 1.5f)) << what;
    }
}

TEST(EllipseShape, BoundingBoxAndHandles)
{
    const EllipseShape e = makeEllipse({ 50, 50 }, { 10, 5 }, 0.0, 0.0);
    // The right and bottom edges name the last pixel inside: 50 + 10 − 1 = 59 and 50 + 5 − 1 = 54.
    EXPECT_EQ(e.getBoundingBox(), SxRectF(40, 45, 59, 54));

    struct Case { int index; float x, y; };
    // Handles 0 to 3 run top, right, bottom, left with y pointing down; the indices 4 and −1 give
    // the origin instead of failing.
    const Case cases[] = { { 0, 50, 45 }, { 1, 60, 50 }, { 2, 50, 55 }, { 3, 40, 50 }, { 4, 0, 0 }, { -1, 0, 0 } };
    for (const auto& c : cases)
    {
        const PathPoint p = e.getHandlePoint(c.index);
        EXPECT_FLOAT_EQ(p.x, c.x) << "handle " << c.index;
        EXPECT_FLOAT_EQ(p.y, c.y) << "handle " << c.index;
    }

    // A quarter turn carries handle 1 from (10, 0) to (0, 10), so a positive angle turns the x
    // axis towards the y axis.
    const EllipseShape turned = makeEllipse({ 0, 0 }, { 10, 5 }, juce::MathConstants<double>::halfPi, 0.0);
    const PathPoint handle = turned.getHandlePoint(1);
    EXPECT_NEAR(handle.x, 0.0f, 1e-5f);
    EXPECT_NEAR(handle.y, 10.0f, 1e-5f);
    EXPECT_EQ(handle.z, 1.0f);
}

TEST(EllipseShape, DistanceAndContainment)
{
    const EllipseShape e = makeEllipse({ 50, 50 }, { 10, 5 }, 0.3, 0.5);
    EXPECT_DOUBLE_EQ(e.normalizedDistance({ 50, 50 }), 0.0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(e.normalizedDistance(e.getHandlePoint(i)), 1.0, 1e-5) << "handle " << i << " on the rim";
    EXPECT_TRUE(e.contains({ 50, 50 }));
    EXPECT_TRUE(e.contains(e.mapFromEllipseSpace({ 0.99f, 0.0f })));
    EXPECT_FALSE(e.contains(e.mapFromEllipseSpace({ 1.01f, 0.0f })));

    const PathPoint unit = e.mapToEllipseSpace(e.mapFromEllipseSpace({ 0.3f, -0.4f }));
    EXPECT_NEAR(unit.x, 0.3f, 1e-5f);
    EXPECT_NEAR(unit.y, -0.4f, 1e-5f);
}

TEST(EllipseShape, RescaleMovesTheCentreAndScalesTheRadii)
{
    EllipseShape e = makeEllipse({ 500, 500 }, { 100, 50 }, 0.0, 0.0);
    // The new size comes first, the old size second. Stretching scales the axes separately: x by
    // 2000 / 1000 = 2 and y by 1000 / 1000 = 1.
    e.rescale({ 2000, 1000 }, { 1000, 1000 }, FitMode::stretch);
    EXPECT_EQ(e.centre, PathPoint(1000, 500));
    EXPECT_EQ(e.radii, PathPoint(200, 50));

    EllipseShape centred = makeEllipse({ 500, 500 }, { 100, 50 }, 0.0, 0.0);
    // The fit ratio is the smaller one, min(2, 1) = 1, and the spare width of 1000 is split
    // evenly, so the centre moves to 500 · 1 + 500 = 1000.
    centred.rescale({ 2000, 1000 }, { 1000, 1000 }, FitMode::fitAndCentre);
    EXPECT_EQ(centred.centre, PathPoint(1000, 500));
    EXPECT_EQ(centred.radii, PathPoint(100, 50)) << "radii take the fit ratio, no centring offset";
}

TEST(RenderEllipseMask, LevelsByHardnessAndInvert)
{
    // Radius 20 × 20 at (50, 50): the pixel (50 + 20·d, 50) lies at normalised distance d.
    struct Case { double hardness; bool invert; float distance; float level; };
    // The ramp runs from the core to the rim as t = (distance − hardness) / (1 − hardness):
    // hardness 0.5 at distance 0.75 gives t = 0.5. At hardness 1 that divisor is zero, so the last
    // rows pin down a plain step at the rim.
    const Case cases[] = {
        { 0.0, false, 0.0f, 0.0f },
        { 0.0, false, 0.5f, 127.5f },   // t = 0.5, g = 0.5
        { 0.0, false, 2.0f, 255.0f },
        { 0.5, false, 0.25f, 0.0f },    // inside the flat core
        { 0.5, false, 0.75f, 127.5f },  // halfway up the ramp
        { 0.5, false, 1.5f, 255.0f },
        { 0.5, true, 0.25f, 255.0f },
        { 0.5, true, 0.75f, 127.5f },
        { 0.5, true, 1.5f, 0.0f },
        { 1.0, false, 0.5f, 0.0f },     // no ramp at all
        { 1.0, false, 1.0f, 255.0f },   // exactly on the rim counts as outside
        { 1.0, true, 1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        EllipseShape e;
        e.centre = { 50, 50 };
        e.radii = { 20, 20 };
        e.hardness = c.hardness;
        SxImageAlphaByte mask(120, 100);
        renderEllipseMask(e, mask, c.invert, false);
        const int x = 50 + (int) (20.0f * c.distance);
        expectLevel(at(mask, x, 50), c.level, ("hardness " + std::to_string(c.hardness) + " distance "
                                               + std::to_string(c.distance) + (c.invert ? " inverted" : "")).c_str());
    }
}

TEST(RenderEllipseMask, FarOutsideIsOpaqueWithoutInvertAndClearWithIt)
{
    for (bool invert : { false, true })
    {
        EllipseShape e = makeEllipse({ 50, 50 }, { 10, 5 }, 0.0, 0.0);
        SxImageAlphaByte mask(100, 100);
        renderEllipseMask(e, mask, invert, false);
        for (auto [x, y] : { std::pair { 0, 0 }, { 99, 99 }, { 50, 90 }, { 90, 50 } })
            expectLevel(at(mask, x, y), invert ? 0.0f : 255.0f, invert ? "inverted" : "plain");
    }
}

TEST(RenderEllipseMask, BoxOnlyWritesJustTheBoundingBox)
{
    EllipseShape e = makeEllipse({ 50, 50 }, { 10, 5 }, 0.0, 0.0);
    SxImageAlphaByte mask(100, 100);
    // 77 marks untouched pixels: a stray inverted write outside the box would put a level near 0
    // there.
    std::memset(mask.data, 77, 100 * 100);
    renderEllipseMask(e, mask, true, true);

    const SxRectF box = e.getBoundingBox();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
        {
            const bool inBox = x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
            if (!inBox)
            {
                ASSERT_EQ(at(mask, x, y), 77) << x << ", " << y;
            }
        }
    expectLevel(at(mask, 50, 50), 255.0f, "centre, inverted");
    // (40, 45) maps to (−1, −1) in ellipse space, √2 from the centre, so it lies within the box
    // but beyond the rim.
    expectLevel(at(mask, 40, 45), 0.0f, "box corner, outside the ellipse");

    // A box that misses the mask leaves every pixel alone.
    EllipseShape away = makeEllipse({ 500, 500 }, { 10, 5 }, 0.0, 0.0);
    renderEllipseMask(away, mask, false, true);
    EXPECT_EQ(at(mask, 0, 0), 77);
    EXPECT_EQ(at(mask, 99, 99), 77);
}

TEST(RenderEllipseMask, RefreshesTheCachedTrigonometry)
{
    EllipseShape e = makeEllipse({ 50, 50 }, { 30, 5 }, 0.0, 0.9);
    e.angle = juce::MathConstants<double>::halfPi; // set without update: the renderer updates
    SxImageAlphaByte mask(100, 100);
    renderEllipseMask(e, mask, true, false);
    // 25 pixels along the turned axis are 25 / 30 = 0.83, inside the core of 0.9; across it, 25 /
    // 5 = 5 lies far outside. A stale angle of 0 would swap the two results.
    expectLevel(at(mask, 50, 75), 255.0f, "along the turned long axis");
    expectLevel(at(mask, 75, 50), 0.0f, "across it");
}

TEST(RenderEllipseMask, TheMaskIsTheSameOnOneThreadAndOnManyAndDependsOnlyOnTheSeed)
{
    // Tall enough for several row bands, turned and soft so most pixels carry the dither.
    EllipseShape e = makeEllipse({ 160, 300 }, { 140, 260 }, 0.4, 0.2);
    // Each call renders into a fresh mask prefilled with 9, so pixels that a box-only render
    // leaves alone still compare equal between runs.
    const auto maskOf = [&](uint32_t seed, bool boxOnly, int threads) {
        SxImageAlphaByte mask(320, 640);
        std::memset(mask.data, 9, 320 * 640);
        sx::runWithThreadLimit(threads, [&] { renderEllipseMask(e, mask, true, boxOnly, seed); });
        return std::vector<uint8_t>(mask.data, mask.data + 320 * 640);
    };
    for (bool boxOnly : { false, true })
    {
        const auto one = maskOf(0, boxOnly, 1);
        EXPECT_EQ(maskOf(0, boxOnly, 15), one) << (boxOnly ? "box only" : "whole mask");
        EXPECT_EQ(maskOf(0, boxOnly, 15), one) << "a second render repeats the first";
        EXPECT_NE(maskOf(1, boxOnly, 15), one) << "another seed, another dither";
    }
}

TEST(RenderEllipseMask, TheDitherSpreadsALevelAcrossItsNeighbours)
{
    // Halfway up the ramp everywhere along a ring the levels spread over ±1.5 around 127.5,
    // evenly enough that their mean stays there: a dither, not a bias.
    EllipseShape e = makeEllipse({ 200, 200 }, { 180, 180 }, 0.0, 0.0);
    SxImageAlphaByte mask(400, 400);
    renderEllipseMask(e, mask, false, false);
    double sum = 0.0;
    int count = 0, lowest = 255, highest = 0;
    for (int i = 0; i < 2000; ++i)
    {
        // 2000 steps of 0.0031415 make one full turn at half the radius. Rounding to whole pixels
        // moves a sample slightly off the ring, so its expected level is worked out from the pixel
        // itself.
        const double theta = i * 0.0031415;
        const int x = 200 + (int) std::lround(90.0 * std::cos(theta)), y = 200 + (int) std::lround(90.0 * std::sin(theta));
        const double level = 255.0 * e.normalizedDistance({ (float) x, (float) y });
        const double ramp = std::clamp(level / 255.0, 0.0, 1.0);
        const double expected = 255.0 * ramp * ramp * (3.0 - 2.0 * ramp);
        // Truncating a level moved by up to 1.5 changes its whole part by −2 to 2: 127.0 − 1.5
        // gives 125, and 127.9 + 1.5 gives 129.
        const int offset = (int) at(mask, x, y) - (int) std::floor(expected);
        sum += offset;
        lowest = std::min(lowest, offset);
        highest = std::max(highest, offset);
        ++count;
    }
    EXPECT_GE(lowest, -2);
    EXPECT_LE(highest, 2);
    EXPECT_LT(highest - lowest, 5);
    EXPECT_GE(highest - lowest, 2) << "the levels vary";
    EXPECT_NEAR(sum / count, 0.0, 0.6);
}
