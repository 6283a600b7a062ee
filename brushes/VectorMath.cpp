/*
 * Implements the small vector, quaternion, plane, ray and box operations as free functions on
 * plain structs. Those that produce a struct write it through the first pointer and return that
 * pointer, so calls can be nested; results are built completely before they are stored, which lets
 * out be one of the inputs. Matrices are column-major and multiply column vectors, with the
 * translation in the last column. Quaternions keep the scalar part in w, and the rotation
 * functions expect unit length.
 */
#include "MatrixMath.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

// Vectors, quaternions, planes, 2-D rays and boxes (declared in MatrixMath.h).

namespace
{
    // The z component of the 3-D cross product: (1, 0) with (0, 1) gives 1, swapping the two flips
    // the sign, and parallel vectors give 0.
    float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

    // The widening matters for horizontal and vertical segments, whose two ends share a
    // coordinate: the range between them is empty, and a strict test without the tolerance would
    // reject every point.
    bool insideWidened(float v, float a, float b)
    {
        return v > std::min(a, b) - approximateTolerance && v < std::max(a, b) + approximateTolerance;
    }

    bool insideBox(Vec2 p, Vec2 a, Vec2 b) { return insideWidened(p.x, a.x, b.x) && insideWidened(p.y, a.y, b.y); }
}

// ---- Vec2 ----

Vec2* fillVec2(Vec2* out, float x, float y) { return &(*out = { x, y }); }
float lengthVec2(const Vec2* v) { return std::sqrt(lengthSquaredVec2(v)); }
float lengthSquaredVec2(const Vec2* v) { return v->x * v->x + v->y * v->y; }
// The length must not be zero: 0 / 0 would fill the result with NaN. The same holds for the Vec3,
// Vec4, quaternion and plane versions.
Vec2* normalizeVec2(Vec2* out, const Vec2* v)
{
    const float l = lengthVec2(v);
    return &(*out = { v->x / l, v->y / l });
}
Vec2* addVec2(Vec2* out, const Vec2* a, const Vec2* b) { return &(*out = { a->x + b->x, a->y + b->y }); }
Vec2* subtractVec2(Vec2* out, const Vec2* a, const Vec2* b) { return &(*out = { a->x - b->x, a->y - b->y }); }
float dotVec2(const Vec2* a, const Vec2* b) { return a->x * b->x + a->y * b->y; }
Vec2* scaleVec2(Vec2* out, const Vec2* v, float s) { return &(*out = { v->x * s, v->y * s }); }
// Treats v as a point with a third coordinate of 1, so a[6] and a[7] are the translation: an
// identity matrix with 5 and 2 there takes (1, 1) to (6, 3). The bottom row is not used and there
// is no perspective divide.
Vec2* transformVec2(Vec2* out, const Vec2* v, const Matrix3* m)
{
    const float* a = m->m;
    return &(*out = { a[0] * v->x + a[3] * v->y + a[6], a[1] * v->x + a[4] * v->y + a[7] });
}
bool approximatelyEqualVec2(const Vec2* a, const Vec2* b)
{
    return approximatelyEqual(a->x, b->x) && approximatelyEqual(a->y, b->y);
}

// ---- Vec3 ----

Vec3* fillVec3(Vec3* out, float x, float y, float z) { return &(*out = { x, y, z }); }
float lengthVec3(const Vec3* v) { return std::sqrt(lengthSquaredVec3(v)); }
float lengthSquaredVec3(const Vec3* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }
Vec3* normalizeVec3(Vec3* out, const Vec3* v)
{
    const float l = lengthVec3(v);
    return &(*out = { v->x / l, v->y / l, v->z / l });
}
// Follows the right-hand rule, x × y = z, so swapping a and b reverses the result.
Vec3* crossVec3(Vec3* out, const Vec3* a, const Vec3* b)
{
    return &(*out = { a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x });
}
float dotVec3(const Vec3* a, const Vec3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }
Vec3* addVec3(Vec3* out, const Vec3* a, const Vec3* b) { return &(*out = { a->x + b->x, a->y + b->y, a->z + b->z }); }
Vec3* subtractVec3(Vec3* out, const Vec3* a, const Vec3* b)
{
    return &(*out = { a->x - b->x, a->y - b->y, a->z - b->z });
}
Vec3* scaleVec3(Vec3* out, const Vec3* v, float s) { return &(*out = { v->x * s, v->y * s, v->z * s }); }

// Transforms a point, w = 1, so the translation applies. The resulting w is dropped without a
// divide, which suits affine matrices; for a projection use transformCoordVec3.
Vec3* transformVec3(Vec3* out, const Vec3* v, const Matrix4* m)
{
    const Vec4 p { v->x, v->y, v->z, 1.0f };
    Vec4 r;
    transformVec4(&r, &p, m);
    return &(*out = { r.x, r.y, r.z });
}

// With w = 0 the translation has no effect. The matrix is used as it is and the result is not
// renormalised, so surface normals stay perpendicular only under rotation and uniform scale.
Vec3* transformNormalVec3(Vec3* out, const Vec3* v, const Matrix4* m)
{
    const Vec4 p { v->x, v->y, v->z, 0.0f };
    Vec4 r;
    transformVec4(&r, &p, m);
    return &(*out = { r.x, r.y, r.z });
}

// Divides by the resulting w, as a projection needs; a point whose w comes out as 0 has no finite
// image.
Vec3* transformCoordVec3(Vec3* out, const Vec3* v, const Matrix4* m)
{
    const Vec4 p { v->x, v->y, v->z, 1.0f };
    Vec4 r;
    transformVec4(&r, &p, m);
    return &(*out = { r.x / r.w, r.y / r.w, r.z / r.w });
}

// Undoes rotation and translation in reverse order: the translation is subtracted first, then the
// rotation is turned back. With a quarter turn about z and a translation of (5, 0, 0), the point
// (1, 0, 0) goes to (5, 1, 0); here that becomes (0, 1, 0) and then (1, 0, 0) again.
Vec3* inverseTransformVec3(Vec3* out, const Vec3* v, const Matrix4* m)
{
    const Vec3 shifted { v->x - m->m[12], v->y - m->m[13], v->z - m->m[14] };
    return inverseTransformNormalVec3(out, &shifted, m);
}

Vec3* inverseTransformNormalVec3(Vec3* out, const Vec3* v, const Matrix4* m)
{
    // Column c of the 3 × 3 part dotted with v is row c of its transpose times v.
    const float* a = m->m;
    // The transpose is the inverse only for a pure rotation. With a uniform scale of 2, going
    // there and back would return 4 times the input.
    return &(*out = { a[0] * v->x + a[1] * v->y + a[2] * v->z, a[4] * v->x + a[5] * v->y + a[6] * v->z,
                      a[8] * v->x + a[9] * v->y + a[10] * v->z });
}

bool approximatelyEqualVec3(const Vec3* a, const Vec3* b)
{
    return approximatelyEqual(a->x, b->x) && approximatelyEqual(a->y, b->y) && approximatelyEqual(a->z, b->z);
}
Vec3* assignVec3(Vec3* out, const Vec3* v)
{
    if (out != v)
        *out = *v;
    return out;
}
Vec3* zeroVec3(Vec3* out) { return &(*out = { 0.0f, 0.0f, 0.0f }); }

// ---- Vec4 ----

Vec4* fillVec4(Vec4* out, float x, float y, float z, float w) { return &(*out = { x, y, z, w }); }
Vec4* addVec4(Vec4* out, const Vec4* a, const Vec4* b)
{
    return &(*out = { a->x + b->x, a->y + b->y, a->z + b->z, a->w + b->w });
}
Vec4* subtractVec4(Vec4* out, const Vec4* a, const Vec4* b)
{
    return &(*out = { a->x - b->x, a->y - b->y, a->z - b->z, a->w - b->w });
}
float dotVec4(const Vec4* a, const Vec4* b) { return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w; }
float lengthVec4(const Vec4* v) { return std::sqrt(lengthSquaredVec4(v)); }
float lengthSquaredVec4(const Vec4* v) { return dotVec4(v, v); }
Vec4* normalizeVec4(Vec4* out, const Vec4* v)
{
    const float l = lengthVec4(v);
    return &(*out = { v->x / l, v->y / l, v->z / l, v->w / l });
}
// The length counts w too: (0, 0, 3, 4) resized to 10 becomes (0, 0, 6, 8). A negative length also
// reverses the direction.
Vec4* resizeVec4(Vec4* out, const Vec4* v, float length)
{
    normalizeVec4(out, v);
    return &(*out = { out->x * length, out->y * length, out->z * length, out->w * length });
}
// Element (row, column) sits at 4 · column + row, so a[12] to a[14] are the translation and take
// part in proportion to w. The Vec3 transforms above rely on this through their choice of w.
Vec4* transformVec4(Vec4* out, const Vec4* v, const Matrix4* m)
{
    const float* a = m->m;
    return &(*out = { a[0] * v->x + a[4] * v->y + a[8] * v->z + a[12] * v->w,
                      a[1] * v->x + a[5] * v->y + a[9] * v->z + a[13] * v->w,
                      a[2] * v->x + a[6] * v->y + a[10] * v->z + a[14] * v->w,
                      a[3] * v->x + a[7] * v->y + a[11] * v->z + a[15] * v->w });
}
// Strides are in bytes, so the vectors may sit inside larger records: with a stride of 24, element
// 2 is read at byte 48. Working in place is fine when both strides are equal; otherwise a write
// may land on input not yet read. A count of 0 or less does nothing.
Vec4* transformVec4Array(Vec4* out, int outStride, const Vec4* v, int inStride, const Matrix4* m, int count)
{
    auto* to = reinterpret_cast<uint8_t*>(out);
    auto* from = reinterpret_cast<const uint8_t*>(v);
    // The index is widened before the multiplication so that large arrays do not overflow int.
    for (int i = 0; i < count; ++i)
        transformVec4(reinterpret_cast<Vec4*>(to + (ptrdiff_t) i * outStride),
                      reinterpret_cast<const Vec4*>(from + (ptrdiff_t) i * inStride), m);
    return out;
}
bool approximatelyEqualVec4(const Vec4* a, const Vec4* b)
{
    return approximatelyEqual(a->x, b->x) && approximatelyEqual(a->y, b->y) && approximatelyEqual(a->z, b->z)
           && approximatelyEqual(a->w, b->w);
}
Vec4* assignVec4(Vec4* out, const Vec4* v)
{
    if (out != v)
        *out = *v;
    return out;
}

// ---- Quaternion ----

Quaternion* identityQuaternion(Quaternion* out) { return &(*out = { 0.0f, 0.0f, 0.0f, 1.0f }); }
// An exact comparison: a product that is off by rounding fails it, and so does (0, 0, 0, −1),
// although that is the same rotation.
bool isIdentityQuaternion(const Quaternion* q) { return q->x == 0.0f && q->y == 0.0f && q->z == 0.0f && q->w == 1.0f; }
Quaternion* assignQuaternion(Quaternion* out, const Quaternion* q)
{
    if (out != q)
        *out = *q;
    return out;
}
Quaternion* fillQuaternion(Quaternion* out, float x, float y, float z, float w) { return &(*out = { x, y, z, w }); }
// For a unit quaternion this is the opposite rotation.
Quaternion* conjugateQuaternion(Quaternion* out, const Quaternion* q) { return &(*out = { -q->x, -q->y, -q->z, q->w }); }
float dotQuaternion(const Quaternion* a, const Quaternion* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}
float lengthQuaternion(const Quaternion* q) { return std::sqrt(lengthSquaredQuaternion(q)); }
float lengthSquaredQuaternion(const Quaternion* q) { return dotQuaternion(q, q); }
Quaternion* normalizeQuaternion(Quaternion* out, const Quaternion* q)
{
    const float l = lengthQuaternion(q);
    return &(*out = { q->x / l, q->y / l, q->z / l, q->w / l });
}
Quaternion* inverseQuaternion(Quaternion* out, const Quaternion* q)
{
    const float l = lengthQuaternion(q);
    // A quaternion of almost no length describes no rotation; it gives all zeros instead of a
    // division by nearly nothing.
    if (l <= approximateTolerance)
        return &(*out = { 0.0f, 0.0f, 0.0f, 0.0f });
    conjugateQuaternion(out, q);
    return scaleQuaternion(out, out, 1.0f / l);
}
// The product a·b applied to a vector rotates by b first and then by a, so the order of the
// arguments matters.
Quaternion* multiplyQuaternion(Quaternion* out, const Quaternion* a, const Quaternion* b)
{
    return &(*out = { a->w * b->x + a->x * b->w + a->y * b->z - a->z * b->y,
                      a->w * b->y + a->y * b->w + a->z * b->x - a->x * b->z,
                      a->w * b->z + a->z * b->w + a->x * b->y - a->y * b->x,
                      a->w * b->w - a->x * b->x - a->y * b->y - a->z * b->z });
}
Quaternion* addQuaternion(Quaternion* out, const Quaternion* a, const Quaternion* b)
{
    return &(*out = { a->x + b->x, a->y + b->y, a->z + b->z, a->w + b->w });
}
Quaternion* scaleQuaternion(Quaternion* out, const Quaternion* q, float s)
{
    return &(*out = { q->x * s, q->y * s, q->z * s, q->w * s });
}
// The angle is in radians and is halved, because a quaternion acts twice on the vector it rotates.
// A quarter turn about z gives (0, 0, 0.7071, 0.7071). The axis may have any length except zero.
Quaternion* rotationAxisQuaternion(Quaternion* out, const Vec3* axis, float angle)
{
    Vec3 unit;
    normalizeVec3(&unit, axis);
    const float s = std::sin(angle / 2.0f);
    return &(*out = { unit.x * s, unit.y * s, unit.z * s, std::cos(angle / 2.0f) });
}

// Expects a pure rotation matrix; scale in it would distort the square roots below.
Quaternion* rotationMatrixQuaternion(Quaternion* out, const Matrix3* m)
{
    // Element (r, c) at 3c + r; the largest of the four candidates keeps the root away from 0.
    const auto e = [m](int r, int c) { return m->m[3 * c + r]; };
    const float trace = e(0, 0) + e(1, 1) + e(2, 2);
    Quaternion q;
    if (trace > 0.0f)
    {
        // In each branch s is four times the component found from the diagonal, and the other
        // three come from sums or differences of mirrored elements divided by s. The identity has
        // trace 3, so s = 4 and w = 1.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = { (e(2, 1) - e(1, 2)) / s, (e(0, 2) - e(2, 0)) / s, (e(1, 0) - e(0, 1)) / s, 0.25f * s };
    }
    else if (e(0, 0) > e(1, 1) && e(0, 0) > e(2, 2))
    {
        // A half turn about x has the diagonal 1, −1, −1 and trace −1, where w is 0 and could not
        // be a divisor. Here s = 4 and the result is (1, 0, 0, 0).
        const float s = std::sqrt(1.0f + e(0, 0) - e(1, 1) - e(2, 2)) * 2.0f;
        q = { 0.25f * s, (e(0, 1) + e(1, 0)) / s, (e(0, 2) + e(2, 0)) / s, (e(2, 1) - e(1, 2)) / s };
    }
    else if (e(1, 1) > e(2, 2))
    {
        const float s = std::sqrt(1.0f + e(1, 1) - e(0, 0) - e(2, 2)) * 2.0f;
        q = { (e(0, 1) + e(1, 0)) / s, 0.25f * s, (e(1, 2) + e(2, 1)) / s, (e(0, 2) - e(2, 0)) / s };
    }
    else
    {
        const float s = std::sqrt(1.0f + e(2, 2) - e(0, 0) - e(1, 1)) * 2.0f;
        q = { (e(0, 2) + e(2, 0)) / s, (e(1, 2) + e(2, 1)) / s, 0.25f * s, (e(1, 0) - e(0, 1)) / s };
    }
    *out = q;
    return out;
}

// Yaw turns about y, pitch about x and roll about z. The product is yaw · pitch · roll, so a
// vector is rolled first, then pitched, then yawed. The final normalisation takes out the rounding
// left by the two products.
Quaternion* rotationYawPitchRollQuaternion(Quaternion* out, float yawDegrees, float pitchDegrees, float rollDegrees)
{
    const Vec3 xAxis { 1.0f, 0.0f, 0.0f }, yAxis { 0.0f, 1.0f, 0.0f }, zAxis { 0.0f, 0.0f, 1.0f };
    Quaternion yaw, pitch, roll;
    rotationAxisQuaternion(&yaw, &yAxis, degreesToRadians(yawDegrees));
    rotationAxisQuaternion(&pitch, &xAxis, degreesToRadians(pitchDegrees));
    rotationAxisQuaternion(&roll, &zAxis, degreesToRadians(rollDegrees));
    multiplyQuaternion(out, &yaw, &pitch);
    multiplyQuaternion(out, out, &roll);
    return normalizeQuaternion(out, out);
}

// Both inputs should be of unit length. From the identity to a quarter turn about z at t = 0.5,
// the cosine is 0.7071 and both weights are 0.3827 / 0.7071 = 0.5412, which gives z = 0.3827, an
// eighth of a turn.
Quaternion* slerpQuaternion(Quaternion* out, const Quaternion* a, const Quaternion* b, float t)
{
    if (a->x == b->x && a->y == b->y && a->z == b->z && a->w == b->w)
        return assignQuaternion(out, a);
    float cosine = dotQuaternion(a, b);
    Quaternion to = *b;
    if (cosine < 0.0f) // the shorter way round
    {
        cosine = -cosine;
        // q and −q are the same rotation, so negating the target changes the path but not where it
        // ends. At t = 1 the result may therefore be −b.
        scaleQuaternion(&to, &to, -1.0f);
    }
    float wa = 1.0f - t, wb = t;
    // Near-equal rotations keep the linear weights, as the sine would be close to 0 and the
    // quotients below inexact.
    if (cosine < 0.9999f)
    {
        const float angle = std::acos(cosine), sine = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    const Quaternion from = *a;
    return &(*out = { from.x * wa + to.x * wb, from.y * wa + to.y * wb, from.z * wa + to.z * wb, from.w * wa + to.w * wb });
}

void toAxisAngleQuaternion(const Quaternion* q, Vec3* axis, float* angle)
{
    const Vec3 part { q->x, q->y, q->z };
    // Without a vector part there is no axis to recover, so z with an angle of 0 is returned; that
    // also covers w = −1, a full turn.
    if (lengthVec3(&part) < approximateTolerance)
    {
        *axis = { 0.0f, 0.0f, 1.0f };
        *angle = 0.0f;
        return;
    }
    *angle = 2.0f * std::acos(std::clamp(q->w, -1.0f, 1.0f));
    // The angle runs from 0 to 2π: w = 0.7071 gives a quarter turn, and a negative w more than
    // half a turn. The clamp above is needed because rounding can leave w just past 1, where acos
    // gives NaN.
    normalizeVec3(axis, &part);
}

// The lengths of from and to do not matter, but neither may be zero. fallbackAxis may be null; it
// is read only when the two directions are opposite, and it should then be perpendicular to from,
// as it is used without a check.
Quaternion* rotationBetweenVec3(Quaternion* out, const Vec3* from, const Vec3* to, const Vec3* fallbackAxis)
{
    Vec3 a, b;
    normalizeVec3(&a, from);
    normalizeVec3(&b, to);
    const float d = dotVec3(&a, &b);
    if (d >= 1.0f)
        return identityQuaternion(out);
    // Opposite vectors have a cross product of nearly zero, so it cannot supply the axis, and s
    // below would be close to 0. Any axis perpendicular to from gives a valid half turn.
    if (d < -0.999999f)
    {
        Vec3 axis;
        if (fallbackAxis != nullptr && lengthSquaredVec3(fallbackAxis) >= approximateTolerance)
            normalizeVec3(&axis, fallbackAxis);
        else
        {
            const Vec3 xAxis { 1.0f, 0.0f, 0.0f }, yAxis { 0.0f, 1.0f, 0.0f };
            crossVec3(&axis, &xAxis, &a);
            // x × a vanishes when a lies along x; a cannot lie along y as well, so the second
            // choice works.
            if (lengthSquaredVec3(&axis) < approximateTolerance)
                crossVec3(&axis, &yAxis, &a);
            normalizeVec3(&axis, &axis);
        }
        return rotationAxisQuaternion(out, &axis, 3.14159265f);
    }
    // s is twice the cosine of half the angle, which gives the half-angle quaternion without
    // trigonometry. From x to y, d = 0, s = 1.4142 and the cross product is z, so the result is
    // (0, 0, 0.7071, 0.7071).
    const float s = std::sqrt((1.0f + d) * 2.0f);
    Vec3 c;
    crossVec3(&c, &a, &b);
    *out = { c.x / s, c.y / s, c.z / s, s * 0.5f };
    return normalizeQuaternion(out, out);
}

// Two cross products replace two quaternion products; this equals a rotation only for a unit q. A
// quarter turn about z takes (1, 0, 0) to (0, 1, 0).
Vec3* rotateVec3Quaternion(Vec3* out, const Quaternion* q, const Vec3* v)
{
    // v + 2w(u × v) + 2u × (u × v), u the vector part.
    const Vec3 u { q->x, q->y, q->z }, p = *v;
    Vec3 uv, uuv;
    crossVec3(&uv, &u, &p);
    crossVec3(&uuv, &u, &uv);
    return &(*out = { p.x + 2.0f * (q->w * uv.x + uuv.x), p.y + 2.0f * (q->w * uv.y + uuv.y),
                      p.z + 2.0f * (q->w * uv.z + uuv.z) });
}

// ---- Plane ----

float dotPlane(const Plane* p, const Vec4* v) { return p->a * v->x + p->b * v->y + p->c * v->z + p->d * v->w; }
// Zero on the plane and positive on the side the normal points to. It is a true distance only if
// the plane is normalised.
float dotCoordPlane(const Plane* p, const Vec3* v) { return p->a * v->x + p->b * v->y + p->c * v->z + p->d; }
float dotNormalPlane(const Plane* p, const Vec3* v) { return p->a * v->x + p->b * v->y + p->c * v->z; }
// d is chosen so that dotCoordPlane is 0 at the point. The normal is stored as given, so its
// length carries over into later dot products.
Plane* planeFromPointNormal(Plane* out, const Vec3* point, const Vec3* normal)
{
    return &(*out = { normal->x, normal->y, normal->z, -dotVec3(normal, point) });
}
// The normal points to the side from which p1, p2, p3 run anticlockwise: (0, 0, 0), (1, 0, 0), (0,
// 1, 0) give +z. Points on one line have no normal and must not be passed.
Plane* planeFromPoints(Plane* out, const Vec3* p1, const Vec3* p2, const Vec3* p3)
{
    Vec3 u, v, n;
    subtractVec3(&u, p2, p1);
    subtractVec3(&v, p3, p1);
    crossVec3(&n, &u, &v);
    normalizeVec3(&n, &n);
    return planeFromPointNormal(out, p1, &n);
}
Plane* normalizePlane(Plane* out, const Plane* p)
{
    // Only the normal sets the length, but d is divided too, or the plane would move: (0, 0, 2,
    // −4) becomes (0, 0, 1, −2), still z = 2.
    const float l = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
    return &(*out = { p->a / l, p->b / l, p->c / l, p->d / l });
}
int classifyPointPlane(const Plane* p, const Vec3* point)
{
    const float value = dotCoordPlane(p, point);
    // 0 is in front, 1 behind and 2 on the plane. The 0.001 band is a distance only for a
    // normalised plane.
    return value > 0.001f ? 0 : (value < -0.001f ? 1 : 2);
}

// ---- Ray2 ----

Vec2* segmentNormalVec2(Vec2* out, const Vec2* a, const Vec2* b)
{
    // The direction from a to b turned by +90 degrees: (0, 0) to (1, 0) gives (0, 1). Swapping the
    // ends flips the normal, and the ends must differ.
    const Vec2 n { -(b->y - a->y), b->x - a->x };
    return normalizeVec2(out, &n);
}

// The ray reaches only as far as its direction vector is long. For a start at (0, 0), direction
// (10, 0) and a segment from (4, −1) to (4, 1), the denominator is 20, t = 8 / 20 = 0.4 and the
// hit is (4, 0). Without a hit, the output is left untouched.
bool intersectRay2Segment(const Ray2* ray, const Vec2* a, const Vec2* b, Vec2* hit)
{
    const Vec2 s { b->x - a->x, b->y - a->y };
    const float denominator = cross2(ray->direction, s);
    // Parallel lines are refused, even where they lie on top of each other, since they have no
    // single crossing point.
    if (std::abs(denominator) < approximateTolerance)
        return false;
    const Vec2 toStart { a->x - ray->start.x, a->y - ray->start.y };
    const float t = cross2(toStart, s) / denominator;
    const Vec2 p { ray->start.x + t * ray->direction.x, ray->start.y + t * ray->direction.y };
    const Vec2 end { ray->start.x + ray->direction.x, ray->start.y + ray->direction.y };
    // p already lies on both lines, so comparing it with the two bounding boxes is enough to place
    // it within both lengths.
    if (! insideBox(p, *a, *b) || ! insideBox(p, ray->start, end))
        return false;
    *hit = p;
    return true;
}

// Tests the three edges and keeps the hit closest to the start of the ray; hits farther than 10000
// are ignored. The normal belongs to the edge hit, and its side depends on the order of the
// corners. hit and normal are written only when the result is true.
bool intersectRay2Triangle(const Ray2* ray, const Vec2* p1, const Vec2* p2, const Vec2* p3, Vec2* hit, Vec2* normal)
{
    const Vec2* corners[4] = { p1, p2, p3, p1 };
    float nearest = 10000.0f;
    bool found = false;
    for (int edge = 0; edge < 3; ++edge)
    {
        Vec2 p, offset;
        if (! intersectRay2Segment(ray, corners[edge], corners[edge + 1], &p))
            continue;
        const float distance = lengthVec2(subtractVec2(&offset, &p, &ray->start));
        // With <=, the later edge wins a tie, so a hit exactly on a shared corner may take its
        // normal from either edge by their order.
        if (distance <= nearest)
        {
            nearest = distance;
            *hit = p;
            segmentNormalVec2(normal, corners[edge], corners[edge + 1]);
            found = true;
        }
    }
    return found;
}

// ---- Aabb ----

bool containsPointAabb(const Aabb* box, const Vec3* point)
{
    // Points on the faces count as inside. A box whose min exceeds its max on some axis contains
    // nothing.
    return point->x >= box->min.x && point->x <= box->max.x && point->y >= box->min.y && point->y <= box->max.y
           && point->z >= box->min.z && point->z <= box->max.z;
}
Aabb* assignAabb(Aabb* out, const Aabb* box)
{
    if (out != box)
        *out = *box;
    return out;
}
