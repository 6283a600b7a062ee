/*
 * Checks the matrix, vector, quaternion, plane, ray and matrix-stack functions against numbers
 * worked out by hand or against a second route to the same result. Many of these functions write
 * through their first pointer and also return it, or null when there is no result, so calls can be
 * nested inside an expectation. Matrices are column-major and act on column vectors, which puts
 * the translation in elements 12 to 14. The mode stacks are global, so their test frees them at
 * its start and end; the other tests work on local objects.
 */
#include "MatrixMath.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>

namespace
{
    constexpr float halfTurn = 3.14159265f;

    // Takes the vector by value so that a braced literal can be passed and its address still
    // taken. The dereference relies on transformVec4 returning its output pointer.
    Vec4 times(const Matrix4& m, Vec4 v)
    {
        Vec4 out;
        return *transformVec4(&out, &v, &m);
    }

    // The tolerance is absolute, not relative. Tests with coordinates in the tens pass 1e-4, since
    // float rounding grows with the size of the numbers.
    void expectNear(Vec4 actual, Vec4 expected, float tolerance = 1e-5f)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
        EXPECT_NEAR(actual.w, expected.w, tolerance);
    }

    // Read by columns, the bottom row is 0 0 0 1 and the translation is (5, -1, 2). The
    // determinant is 23.5, so an inverse exists.
    Matrix4 sample()
    {
        // Needs row swaps: the first pivot candidate on the diagonal is 0.
        return { { 0.0f, 2.0f, 1.0f, 0.0f, 3.0f, 0.5f, 0.0f, 0.0f, 1.0f, 4.0f, -2.0f, 0.0f, 5.0f, -1.0f, 2.0f, 1.0f } };
    }
}

TEST(MatrixMath, RotationZOfZeroIsTheIdentityAndAQuarterTurnTakesXToY)
{
    Matrix4 identity, rotation;
    identityMatrix4(&identity);
    EXPECT_TRUE(isIdentityMatrix4(&identity));
    rotationZMatrix4(&rotation, 0.0f);
    // Float equality treats −0 and 0 as equal, so a byte comparison could not be used here.
    for (int i = 0; i < 16; ++i) // as numbers: −sin 0 is −0
        EXPECT_EQ(identity.m[i], rotation.m[i]) << i;

    rotationZMatrix4(&rotation, halfTurn / 2.0f);
    // Fixes the direction of positive angles: sine belongs in element 1, and a flipped sign would
    // send x to −y.
    expectNear(times(rotation, { 1.0f, 0.0f, 0.0f, 1.0f }), { 0.0f, 1.0f, 0.0f, 1.0f });
}

TEST(MatrixMath, OrthographicProjectionMapsTheTargetCornersOntoTheClipSquare)
{
    Matrix4 projection;
    orthographicMatrix4(&projection, 0.0f, 640.0f, 0.0f, 480.0f, -1.0f, 1.0f);
    expectNear(times(projection, { 0.0f, 0.0f, 0.0f, 1.0f }), { -1.0f, -1.0f, 0.0f, 1.0f });
    expectNear(times(projection, { 640.0f, 480.0f, 0.0f, 1.0f }), { 1.0f, 1.0f, 0.0f, 1.0f });
    // An off-centre point with different fractions on the two axes: 2 · 320 / 640 − 1 = 0 and 2 ·
    // 120 / 480 − 1 = −0.5. Swapped width and height would pass at the origin but fail here.
    expectNear(times(projection, { 320.0f, 120.0f, 0.0f, 1.0f }), { 0.0f, -0.5f, 0.0f, 1.0f });
}

TEST(MatrixMath, MultiplyMayWriteOverEitherInput)
{
    const Matrix4 a = sample();
    Matrix4 b, separate;
    rotationZMatrix4(&b, 0.7f);
    // Gives the second factor a translation as well, so its fourth column takes part in the
    // product.
    b.m[12] = 3.0f;
    // The product written to separate storage is the reference for both overlapping calls below.
    multiplyMatrix4(&separate, &a, &b);

    Matrix4 intoFirst = a;
    multiplyMatrix4(&intoFirst, &intoFirst, &b);
    // Compares bytes, so the overlapping call must give the same bits and not merely close values.
    // An element overwritten before its last use would change later sums.
    EXPECT_EQ(0, std::memcmp(intoFirst.m, separate.m, sizeof separate.m));
    Matrix4 intoSecond = b;
    multiplyMatrix4(&intoSecond, &a, &intoSecond);
    EXPECT_EQ(0, std::memcmp(intoSecond.m, separate.m, sizeof separate.m));

    // Column-major: element (row 1, column 0) of a × b is row 1 of a dotted with column 0 of b.
    EXPECT_FLOAT_EQ(separate.m[1], a.m[1] * b.m[0] + a.m[5] * b.m[1] + a.m[9] * b.m[2] + a.m[13] * b.m[3]);
}

TEST(MatrixMath, TurningAboutAPivotLeavesThePivotInPlace)
{
    const float px = 37.5f, py = -12.25f;
    Matrix4 there, turn, back, model;
    translationMatrix4(&there, px, py, 0.0f);
    rotationZMatrix4(&turn, 1.1f);
    translationMatrix4(&back, -px, -py, 0.0f);
    // The rightmost factor acts on the point first: back carries the pivot to the origin, turn
    // rotates there, and there carries it out again. The next call reuses model as input and
    // output, which depends on multiplication allowing that overlap.
    multiplyMatrix4(&model, &there, &turn);
    multiplyMatrix4(&model, &model, &back);
    expectNear(times(model, { px, py, 0.0f, 1.0f }), { px, py, 0.0f, 1.0f }, 1e-4f);
    // Any other point turns about it.
    const Vec4 moved = times(model, { px + 10.0f, py, 0.0f, 1.0f });
    // A point 10 to the right of the pivot ends near (42.04, −3.34). This rules out a model that
    // is simply the identity, which would also keep the pivot in place.
    expectNear(moved, { px + 10.0f * std::cos(1.1f), py + 10.0f * std::sin(1.1f), 0.0f, 1.0f }, 1e-4f);
}

TEST(MatrixMath, InverseUndoesTheMatrixAndASingularMatrixHasNone)
{
    const Matrix4 m = sample();
    Matrix4 inverse, product, identity;
    // Stops the test on null, because the product below needs a filled inverse.
    ASSERT_NE(nullptr, inverseMatrix4(&inverse, &m));
    multiplyMatrix4(&product, &m, &inverse);
    EXPECT_TRUE(approximatelyEqualMatrix4(&product, identityMatrix4(&identity)));

    Matrix4 singular = m;
    for (int row = 0; row < 4; ++row) // column 2 = column 0
        singular.m[8 + row] = singular.m[row];
    // Two equal columns make the determinant 0 whatever the other columns hold, and null is how
    // the function reports that.
    EXPECT_EQ(nullptr, inverseMatrix4(&inverse, &singular));

    Matrix3 m3 = { { 2.0f, 0.0f, 1.0f, 1.0f, 3.0f, 0.0f, 0.0f, 1.0f, 4.0f } }, inverse3, product3;
    // The 3×3 version takes the determinant from its caller instead of working it out; here it is
    // 25.
    ASSERT_NE(nullptr, inverseMatrix3(&inverse3, determinantMatrix3(&m3), &m3));
    multiplyMatrix3(&product3, &m3, &inverse3);
    // Reuses m3 to hold the identity, which is fine only because the product has already been
    // formed.
    EXPECT_TRUE(approximatelyEqualMatrix3(&product3, identityMatrix3(&m3)));
    // By now m3 is the identity, which has an inverse, so the null result comes from the zero
    // determinant passed in.
    EXPECT_EQ(nullptr, inverseMatrix3(&inverse3, 0.0f, &m3));
}

TEST(MatrixMath, QuaternionsAndMatricesAgreeOnARotation)
{
    // Deliberately not of unit length (about 2.29), so both constructions have to normalise it
    // themselves before they can agree.
    const Vec3 axis { 1.0f, 2.0f, -0.5f };
    const float angle = 0.9f;
    Quaternion q, back;
    Matrix3 fromQuaternion, fromAxis;
    rotationAxisQuaternion(&q, &axis, angle);
    rotationQuaternionMatrix3(&fromQuaternion, &q);
    rotationAxisAngleMatrix3(&fromAxis, &axis, angle);
    EXPECT_TRUE(approximatelyEqualMatrix3(&fromQuaternion, &fromAxis));

    rotationMatrixQuaternion(&back, &fromAxis);
    // A quaternion and its negative describe the same rotation, so a dot product of −1 is as good
    // as 1.
    EXPECT_NEAR(std::abs(dotQuaternion(&back, &q)), 1.0f, 1e-5f);

    Vec3 turnedAxis;
    float turnedAngle = 0.0f;
    toAxisAngleMatrix3(&fromAxis, &turnedAxis, &turnedAngle);
    EXPECT_NEAR(turnedAngle, angle, 1e-4f);
    Vec3 unit;
    // The axis comes back with unit length and must point the same way as the input; the reversed
    // axis with a negated angle would be the same rotation but fails here.
    EXPECT_TRUE(approximatelyEqualVec3(&turnedAxis, normalizeVec3(&unit, &axis)));

    const Vec3 v { 3.0f, -1.0f, 2.0f };
    Vec3 byQuaternion;
    rotateVec3Quaternion(&byQuaternion, &q, &v);
    Matrix4 m4;
    rotationQuaternionMatrix4(&m4, &q);
    Vec3 byMatrix;
    transformVec3(&byMatrix, &v, &m4);
    EXPECT_TRUE(approximatelyEqualVec3(&byQuaternion, &byMatrix));
}

TEST(MatrixMath, RotationBetweenVectorsTurnsOneOntoTheOtherEvenWhenOpposite)
{
    struct Case
    {
        const char* name;
        Vec3 from, to;
    };
    // The opposite pairs are the hard ones: their cross product is zero and gives no axis, so some
    // perpendicular one must be chosen. Trying both x and y catches a fallback built on a fixed
    // axis that happens to be parallel to the input.
    const Case cases[] = {
        { "quarter", { 1, 0, 0 }, { 0, 1, 0 } },
        { "unnormalised", { 0, 0, 2 }, { 3, 3, 0 } },
        { "same", { 0, 1, 0 }, { 0, 5, 0 } },
        { "opposite along x", { 1, 0, 0 }, { -1, 0, 0 } },
        { "opposite along y", { 0, 1, 0 }, { 0, -1, 0 } },
    };
    for (const auto& c : cases)
    {
        Quaternion q;
        Vec3 turned, expected;
        rotationBetweenVec3(&q, &c.from, &c.to, nullptr);
        // A rotation keeps length, so both ends are compared as unit vectors: (0, 0, 2) has to
        // land on (0.707, 0.707, 0). The rotation then reads and writes the same vector.
        normalizeVec3(&turned, &c.from);
        rotateVec3Quaternion(&turned, &q, &turned);
        normalizeVec3(&expected, &c.to);
        EXPECT_TRUE(approximatelyEqualVec3(&turned, &expected)) << c.name;
    }
}

TEST(MatrixMath, PlanesClassifyPointsAndFrustumPlanesBoundTheClipCube)
{
    // The three points lie in z = 1, and (b − a) × (c − a) points along +z, so their order decides
    // which side is the front.
    const Vec3 a { 0, 0, 1 }, b { 1, 0, 1 }, c { 0, 1, 1 };
    Plane p;
    planeFromPoints(&p, &a, &b, &c);
    const Vec3 above { 5, 5, 3 }, below { 0, 0, -1 }, on { 7, -2, 1 };
    // The codes are 0 in front, 1 behind and 2 on the plane. The point on the plane lies outside
    // the triangle, so the plane is treated as unbounded.
    EXPECT_EQ(0, classifyPointPlane(&p, &above));
    EXPECT_EQ(1, classifyPointPlane(&p, &below));
    EXPECT_EQ(2, classifyPointPlane(&p, &on));

    // With the identity as projection, plane 0 is x = −1 facing +x.
    Matrix4 identity;
    identityMatrix4(&identity);
    ASSERT_NE(nullptr, extractFrustumPlane(&p, &identity, 0));
    EXPECT_FLOAT_EQ(p.a, 1.0f);
    EXPECT_FLOAT_EQ(p.d, 1.0f);
    // Six planes bound the cube, numbered 0 to 5; the first number past them gives null.
    EXPECT_EQ(nullptr, extractFrustumPlane(&p, &identity, 6));
}

TEST(MatrixMath, RaysHitSegmentsInsideTheirExtentOnly)
{
    // Runs along the x axis from 0 to 10, so a crossing at 15 is a miss although the infinite line
    // would reach it.
    const Ray2 ray { { 0, 0 }, { 10, 0 } };
    const Vec2 a { 5, -1 }, b { 5, 1 }, far1 { 15, -1 }, far2 { 15, 1 };
    Vec2 hit;
    ASSERT_TRUE(intersectRay2Segment(&ray, &a, &b, &hit));
    EXPECT_FLOAT_EQ(hit.x, 5.0f);
    EXPECT_FALSE(intersectRay2Segment(&ray, &far1, &far2, &hit)) << "beyond the ray's end";
    const Vec2 p1 { 1, 0.5f }, p2 { 9, 0.5f };
    EXPECT_FALSE(intersectRay2Segment(&ray, &p1, &p2, &hit)) << "parallel";

    // The ray enters through the edge at x = 3 and also meets the corner at x = 8, so the result
    // depends on picking the nearest hit.
    const Vec2 t1 { 3, -2 }, t2 { 3, 2 }, t3 { 8, 0 };
    Vec2 normal;
    ASSERT_TRUE(intersectRay2Triangle(&ray, &t1, &t2, &t3, &hit, &normal));
    EXPECT_NEAR(hit.x, 3.0f, 1e-5f) << "the nearer edge";
    // Leaves the sign of the normal open and checks only that it lies along x.
    EXPECT_NEAR(std::abs(normal.x), 1.0f, 1e-5f);
}

TEST(MatrixMath, AStackGrowsAtItsThirtiethMatrixAndKeepsThemAll)
{
    MatrixStack stack;
    initMatrixStack(&stack);
    EXPECT_EQ(30, stack.capacity);
    for (int i = 0; i < 30; ++i)
    {
        Matrix4 m;
        // Each matrix carries its index as its x translation, so a lost or misplaced entry can be
        // recognised after the storage has grown.
        translationMatrix4(&m, (float) i, 0.0f, 0.0f);
        pushMatrixStack(&stack, &m);
    }
    // The thirtieth push already enlarges the storage, from 30 to 80, instead of waiting for a
    // thirty-first.
    EXPECT_EQ(80, stack.capacity);
    EXPECT_EQ(30, stack.count);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ((float) i, stack.storage[i].m[12]);
    // The top is a pointer into the storage, so it must follow when the storage moves.
    EXPECT_EQ(stack.storage + 29, stack.top);

    // Pushing the top itself copies it before the storage can move.
    for (int i = 0; i < 60; ++i)
        pushMatrixStack(&stack, stack.top);
    EXPECT_EQ(29.0f, stack.top->m[12]);
    releaseMatrixStack(&stack);
    EXPECT_EQ(0, stack.capacity);
}

TEST(MatrixMath, ModeStacksKeepTheirOwnTopsAndTheLastMatrixCannotBePopped)
{
    // Clears what earlier code may have left in the global stacks, so that the counts and
    // identities below hold.
    freeAllMatrixStacks();
    matrixMode(matrixModeProjection);
    translateMatrix(1.0f, 2.0f, 3.0f);
    pushMatrix();
    // Scales only the pushed copy. The first pop drops it, which is why element 0 of the
    // projection is 1 again later.
    scaleMatrix(2.0f, 2.0f, 2.0f);
    popMatrix();
    popMatrix(); // the last one stays
    popMatrix();
    EXPECT_EQ(1, currentMatrixStackCount());

    Matrix4 projection, modelView;
    getMatrix(matrixModeProjection, &projection);
    getMatrix(matrixModeModelView, &modelView);
    EXPECT_EQ(1.0f, projection.m[12]);
    EXPECT_EQ(1.0f, projection.m[0]);
    EXPECT_TRUE(isIdentityMatrix4(&modelView));

    matrixMode(0x1234); // not a mode: the projection stays selected
    // This angle is in degrees, unlike that of rotationZMatrix4. The turn is multiplied on the
    // right and so acts before the translation: (1, 0, 0) becomes (0, 1, 0), then (1, 3, 3).
    rotateMatrix(90.0f, 0.0f, 0.0f, 1.0f);
    getMatrix(matrixModeProjection, &projection);
    expectNear(times(projection, { 1.0f, 0.0f, 0.0f, 1.0f }), { 1.0f, 3.0f, 3.0f, 1.0f }, 1e-4f);
    freeAllMatrixStacks();
}
