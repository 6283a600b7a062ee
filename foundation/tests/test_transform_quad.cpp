/*
 * Checks the mapping between a free four-cornered shape and the unit square, using corners
 * numbered as in an unturned rectangle: 0 and 2 along u, 0 and 1 along v. An irregular quad, a
 * parallelogram and a square are tried in turn. Moving a corner calls for updateMapping before the
 * next mapping, whereas a new outputScale works at once.
 */
#include <gtest/gtest.h>
#include "SxQuadTransform.h"

namespace
{
    // Takes the point by value because the mapping overwrites it; the quad's own corners can be
    // passed without being changed.
    void expectMapsTo(const SxQuadTransform& quad, PathPoint p, float u, float v, const std::string& what)
    {
        quad.mapToUnitSquare(p.x, p.y);
        EXPECT_NEAR(p.x, u, 1e-5f) << what;
        EXPECT_NEAR(p.y, v, 1e-5f) << what;
    }
}

TEST(QuadTransform, MapsTheCornersOfAnIrregularQuad)
{
    // Corner 3 in the frame of the edge 0 → 2 is (u3, v3) = (2, 3), corner 1 is (0, 1), so
    // k = 3 and corner 3 maps to u = 1, v = k / (1 + (k − 1)(u3 − u1·k)) = 0.6.
    SxQuadTransform quad({ 0, 0 }, { 0, 10 }, { 10, 0 }, { 20, 30 });
    expectMapsTo(quad, quad.corners[0], 0, 0, "corner 0");
    expectMapsTo(quad, quad.corners[1], 0, 1, "corner 1");
    expectMapsTo(quad, quad.corners[2], 1, 0, "corner 2");
    expectMapsTo(quad, quad.corners[3], 1, 0.6f, "corner 3");

    quad.outputScale = PathPoint(2, 3);
    expectMapsTo(quad, quad.corners[1], 0, 3, "corner 1, scaled output");
    // The scale multiplies the result: (1 · 2, 0.6 · 3) = (2, 1.8).
    expectMapsTo(quad, quad.corners[3], 2, 1.8f, "corner 3, scaled output");

    float u = 2, v = 3;
    // The input is in scaled units, so (2, 3) stands for (1, 1) and gives corner 3. That corner
    // maps to (2, 1.8) the other way, so an irregular quad has no exact round trip.
    quad.mapFromUnitSquare(u, v);
    EXPECT_NEAR(u, 20, 1e-4f);
    EXPECT_NEAR(v, 30, 1e-4f);
}

TEST(QuadTransform, ParallelogramMapsExactlyBothWays)
{
    // Corner 3 is corner 1 plus corner 2, which makes the shape a parallelogram, and here the
    // round trip is exact.
    const SxQuadTransform quad({ 0, 0 }, { 5, 10 }, { 10, 0 }, { 15, 10 });
    expectMapsTo(quad, quad.corners[3], 1, 1, "corner 3");
    for (float u0 : { 0.25f, 0.5f, 0.9f })
        for (float v0 : { 0.1f, 0.6f })
        {
            float x = u0, y = v0;
            quad.mapFromUnitSquare(x, y);
            expectMapsTo(quad, { x, y }, u0, v0, "interior point");
        }
}

TEST(QuadTransform, CornersCentreAndRebuild)
{
    SxQuadTransform quad({ 0, 0, 2 }, { 0, 10 }, { 10, 0 }, { 20, 30 });
    const PathPoint centre = quad.getCentre();
    // The mean of the four corners: (0 + 0 + 10 + 20) / 4 = 7.5.
    EXPECT_FLOAT_EQ(centre.x, 7.5f);
    EXPECT_FLOAT_EQ(centre.y, 10.0f);
    EXPECT_EQ(centre.z, 2.0f) << "z from corner 0";

    quad.setCorner(3, { 10, 10 });
    EXPECT_EQ(quad.getCorner(3), PathPoint(10, 10));
    quad.updateMapping();
    expectMapsTo(quad, { 10, 10 }, 1, 1, "after updateMapping");
    expectMapsTo(quad, { 5, 5 }, 0.5f, 0.5f, "centre of the square");

    EXPECT_TRUE(quad.boxContainsPoint({ 5, 5 }));
    // The point (11, 5) was within the box while corner 3 was at (20, 30), so this shows the box
    // follows the moved corner.
    EXPECT_FALSE(quad.boxContainsPoint({ 11, 5 }));
}
