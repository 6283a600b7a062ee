/*
 * Builds, combines, inverts and takes apart 3 x 3 and 4 x 4 float matrices for rendering. Storage
 * is column-major and points are column vectors, so a 4 x 4 translation sits in elements 12 to 14
 * and in a product the right-hand matrix acts first. The projections follow OpenGL's clip space,
 * with depth from -1 to 1. Matrix builders return their output pointer so calls can be nested; a
 * few return null for input they cannot handle and leave the output untouched.
 */
#include "MatrixMath.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

// Scalars, 3 × 3 and 4 × 4 matrices. Results are built in a local first, so an output may
// alias an input.

namespace
{
    // Row 0, column 3 is element 4 * 3 + 0 = 12, the x translation.
    float& at4(Matrix4& m, int row, int column) { return m.m[4 * column + row]; }
    float at4(const Matrix4& m, int row, int column) { return m.m[4 * column + row]; }
    float at3(const Matrix3& m, int row, int column) { return m.m[3 * column + row]; }

    Matrix4 identity4()
    {
        Matrix4 m;
        identityMatrix4(&m);
        return m;
    }

    Matrix3 identity3()
    {
        Matrix3 m;
        identityMatrix3(&m);
        return m;
    }

    template <size_t N>
    bool allApproximatelyEqual(const float (&a)[N], const float (&b)[N])
    {
        for (size_t i = 0; i < N; ++i)
            if (! approximatelyEqual(a[i], b[i]))
                return false;
        return true;
    }

    // The column-major rotation about a unit axis.
    void axisRotation(float (&r)[3][3], Vec3 axis, float angle)
    {
        // The axis came by value, so the caller's vector keeps its length. It must not be zero, as
        // it has no direction then.
        normalizeVec3(&axis, &axis);
        const float c = std::cos(angle), s = std::sin(angle), k = 1.0f - c;
        const float x = axis.x, y = axis.y, z = axis.z;
        // Indexed row first, unlike the matrices' storage, so callers copy it element by element.
        // For the z axis and 90 degrees, c = 0, s = 1 and k = 1 give the rows (0, -1, 0), (1, 0,
        // 0), (0, 0, 1), which take x to y.
        const float rows[3][3] = { { c + k * x * x, k * x * y - s * z, k * x * z + s * y },
                                   { k * x * y + s * z, c + k * y * y, k * y * z - s * x },
                                   { k * x * z - s * y, k * y * z + s * x, c + k * z * z } };
        std::memcpy(r, rows, sizeof rows);
    }

    Matrix4* fromRows3(Matrix4* out, const float (&r)[3][3])
    {
        Matrix4 m = identity4();
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                at4(m, row, column) = r[row][column];
        *out = m;
        return out;
    }

    // Takes the first three elements of the column and drops the fourth; normalising removes any
    // scale the matrix carries.
    Vec3 normalisedColumn(const Matrix4* m, int column)
    {
        Vec3 v { m->m[4 * column], m->m[4 * column + 1], m->m[4 * column + 2] };
        return *normalizeVec3(&v, &v);
    }
}

// ---- The renderer's operations ----

Matrix4* identityMatrix4(Matrix4* out)
{
    std::fill(std::begin(out->m), std::end(out->m), 0.0f);
    out->m[0] = out->m[5] = out->m[10] = out->m[15] = 1.0f;
    return out;
}

// Computes a times b, so a point is transformed by b first and then by a. The separate product
// lets out be a or b, which rotationPitchYawRollMatrix4 depends on.
Matrix4* multiplyMatrix4(Matrix4* out, const Matrix4* a, const Matrix4* b)
{
    Matrix4 product;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a->m[4 * k + r] * b->m[4 * c + k];
            product.m[4 * c + r] = sum;
        }
    *out = product;
    return out;
}

// Counter-clockwise in a y-up view: the first column becomes (cos, sin), so 90 degrees takes x to
// y.
Matrix4* rotationZMatrix4(Matrix4* out, float angle)
{
    identityMatrix4(out);
    const float c = std::cos(angle), s = std::sin(angle);
    out->m[0] = c;
    out->m[1] = s;
    out->m[4] = -s;
    out->m[5] = c;
    return out;
}

Matrix4* translationMatrix4(Matrix4* out, float x, float y, float z)
{
    identityMatrix4(out);
    out->m[12] = x;
    out->m[13] = y;
    out->m[14] = z;
    return out;
}

// Maps the box to -1..1 on each axis. With left 0 and right 800, x is scaled by 0.0025 and shifted
// by -1, so 600 lands at 0.5. Opposite bounds must differ, since their differences are divisors;
// swapping bottom and top flips the picture.
Matrix4* orthographicMatrix4(Matrix4* out, float left, float right, float bottom, float top, float nearZ, float farZ)
{
    std::fill(std::begin(out->m), std::end(out->m), 0.0f);
    out->m[0] = 2.0f / (right - left);
    out->m[5] = 2.0f / (top - bottom);
    out->m[10] = -2.0f / (farZ - nearZ);
    out->m[12] = -(right + left) / (right - left);
    out->m[13] = -(top + bottom) / (top - bottom);
    out->m[14] = -(farZ + nearZ) / (farZ - nearZ);
    out->m[15] = 1.0f;
    return out;
}

// ---- Scalars ----

float squareOf(float v) { return v * v; }
// The factor is rounded, so 180 degrees gives 3.14154, slightly under pi; compare results with a
// tolerance.
float degreesToRadians(float degrees) { return degrees * 0.017453f; }
float radiansToDegrees(float radians) { return radians * 57.29578f; }
// If either argument is NaN the comparison fails and b is returned, so the order of the arguments
// matters there; maximumOf behaves alike.
float minimumOf(float a, float b) { return a < b ? a : b; }
float maximumOf(float a, float b) { return a > b ? a : b; }
// The tolerance is absolute, not relative to the values, and both bounds are exclusive. NaN equals
// nothing here.
bool approximatelyEqual(float a, float b) { return a - approximateTolerance < b && b < a + approximateTolerance; }

float getMatrix4Element(const Matrix4* m, int row, int column) { return at4(*m, row, column); }
void setMatrix4Element(Matrix4* m, int row, int column, float value) { at4(*m, row, column) = value; }
void swapMatrix4Elements(Matrix4* m, int row1, int column1, int row2, int column2)
{
    std::swap(at4(*m, row1, column1), at4(*m, row2, column2));
}

// ---- Matrix3 ----

Matrix3* identityMatrix3(Matrix3* out)
{
    std::fill(std::begin(out->m), std::end(out->m), 0.0f);
    out->m[0] = out->m[4] = out->m[8] = 1.0f;
    return out;
}

Matrix3* assignMatrix3(Matrix3* out, const Matrix3* m)
{
    if (out != m)
        *out = *m;
    return out;
}

// Compares bits, without tolerance. A stored -0.0 differs from 0.0, so even a rotation by angle 0,
// which stores a negated zero sine, does not count as identity; approximatelyEqualMatrix3 accepts
// it.
bool isIdentityMatrix3(const Matrix3* m)
{
    const Matrix3 i = identity3();
    return std::memcmp(m->m, i.m, sizeof i.m) == 0;
}

Matrix3* transposeMatrix3(Matrix3* out, const Matrix3* m)
{
    Matrix3 t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t.m[3 * c + r] = at3(*m, c, r);
    *out = t;
    return out;
}

// Expands along the first row, whose elements are a[0], a[3] and a[6] in column-major storage.
float determinantMatrix3(const Matrix3* m)
{
    const float* a = m->m;
    return a[0] * (a[4] * a[8] - a[7] * a[5]) - a[3] * (a[1] * a[8] - a[7] * a[2]) + a[6] * (a[1] * a[5] - a[4] * a[2]);
}

Matrix3* adjugateMatrix3(Matrix3* out, const Matrix3* m)
{
    // Entry (r, c) of the adjugate is the cofactor of (c, r).
    Matrix3 adj;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            // Taking the next two indices cyclically builds the cofactor's sign in, so no separate
            // sign table is needed. For r = 0, c = 1 the rows are 2, 0 and the columns 1, 2,
            // giving m21 * m02 - m22 * m01, which is already the negated minor.
            const int r0 = (c + 1) % 3, r1 = (c + 2) % 3, c0 = (r + 1) % 3, c1 = (r + 2) % 3;
            adj.m[3 * c + r] = at3(*m, r0, c0) * at3(*m, r1, c1) - at3(*m, r0, c1) * at3(*m, r1, c0);
        }
    *out = adj;
    return out;
}

// The caller supplies the determinant, normally from determinantMatrix3 on the same matrix; it is
// not checked against m. Exactly zero returns null, while a tiny one still divides and gives very
// large elements.
Matrix3* inverseMatrix3(Matrix3* out, float determinant, const Matrix3* m)
{
    if (determinant == 0.0f)
        return nullptr;
    Matrix3 adj;
    adjugateMatrix3(&adj, m);
    return scalarMultiplyMatrix3(out, &adj, 1.0f / determinant);
}

Matrix3* multiplyMatrix3(Matrix3* out, const Matrix3* a, const Matrix3* b)
{
    Matrix3 product;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            product.m[3 * c + r] = at3(*a, r, 0) * at3(*b, 0, c) + at3(*a, r, 1) * at3(*b, 1, c) + at3(*a, r, 2) * at3(*b, 2, c);
    *out = product;
    return out;
}

Matrix3* scalarMultiplyMatrix3(Matrix3* out, const Matrix3* m, float s)
{
    for (int i = 0; i < 9; ++i)
        out->m[i] = m->m[i] * s;
    return out;
}

// Turns y towards z: the second column becomes (0, cos, sin).
Matrix3* rotationXMatrix3(Matrix3* out, float angle)
{
    identityMatrix3(out);
    const float c = std::cos(angle), s = std::sin(angle);
    out->m[4] = c;
    out->m[5] = s;
    out->m[7] = -s;
    out->m[8] = c;
    return out;
}

// Turns z towards x, which is why the minus sign sits in the first column here and not in the
// third.
Matrix3* rotationYMatrix3(Matrix3* out, float angle)
{
    identityMatrix3(out);
    const float c = std::cos(angle), s = std::sin(angle);
    out->m[0] = c;
    out->m[2] = -s;
    out->m[6] = s;
    out->m[8] = c;
    return out;
}

// Turns the opposite way from rotationZMatrix4: 90 degrees takes x to -y. planeRotationMatrix3 is
// built on this, so changing the sign here would reverse that one too.
Matrix3* rotationZMatrix3(Matrix3* out, float angle)
{
    identityMatrix3(out);
    const float c = std::cos(angle), s = std::sin(angle);
    out->m[0] = c;
    out->m[1] = -s;
    out->m[3] = s;
    out->m[4] = c;
    return out;
}

// Swapping the two sine elements transposes the rotation and so reverses it: 90 degrees now takes
// x to y, as in rotationZMatrix4.
Matrix3* planeRotationMatrix3(Matrix3* out, float angle)
{
    rotationZMatrix3(out, angle);
    std::swap(out->m[1], out->m[3]);
    return out;
}

Matrix3* rotationAxisAngleMatrix3(Matrix3* out, const Vec3* axis, float angle)
{
    float r[3][3];
    axisRotation(r, *axis, angle);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out->m[3 * column + row] = r[row][column];
    return out;
}

// A scale of the plane in homogeneous form: the third diagonal element stays 1, so translations
// combined with it keep working.
Matrix3* scalingMatrix3(Matrix3* out, float x, float y)
{
    identityMatrix3(out);
    out->m[0] = x;
    out->m[4] = y;
    return out;
}

Matrix3* translationMatrix3(Matrix3* out, float x, float y)
{
    identityMatrix3(out);
    out->m[6] = x;
    out->m[7] = y;
    return out;
}

// The values are listed column by column. The quaternion must have unit length, or the result is
// not a pure rotation. With z = w = 0.7071 the first column comes out as about (0, 1, 0), a
// quarter turn from x to y.
Matrix3* rotationQuaternionMatrix3(Matrix3* out, const Quaternion* q)
{
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    const float values[9] = { 1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w),
                              2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w),
                              2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y) };
    std::copy(std::begin(values), std::end(values), out->m);
    return out;
}

// Goes through a quaternion, so the matrix should be a pure rotation, without scale or mirroring.
Vec3* toAxisAngleMatrix3(const Matrix3* m, Vec3* axis, float* angle)
{
    Quaternion q;
    rotationMatrixQuaternion(&q, m);
    toAxisAngleQuaternion(&q, axis, angle);
    return axis;
}

// The same pointer counts as equal without looking at the elements, even if they hold NaN;
// approximatelyEqualMatrix4 has no such shortcut.
bool approximatelyEqualMatrix3(const Matrix3* a, const Matrix3* b)
{
    return a == b || allApproximatelyEqual(a->m, b->m);
}

// ---- Matrix4 ----

Matrix4* assignMatrix4(Matrix4* out, const Matrix4* m)
{
    if (out != m)
        *out = *m;
    return out;
}

Matrix4* inverseMatrix4(Matrix4* out, const Matrix4* m)
{
    // Numerically the classic in-place elimination: a becomes its own inverse.
    Matrix4 a = *m;
    // used marks an index whose row and column are both finished: the row swap below puts the
    // pivot row at the pivot column's index. rowOf and columnOf remember the swaps for the end.
    int rowOf[4], columnOf[4], used[4] = { 0, 0, 0, 0 };
    for (int step = 0; step < 4; ++step)
    {
        int pivotRow = -1, pivotColumn = -1;
        // Starts below zero so that even a zero element is picked as a candidate and then caught
        // by the test below. If the remaining elements are NaN nothing is picked, and the row
        // stays -1.
        float largest = -1.0f;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4 && ! used[r]; ++c)
                if (! used[c] && std::abs(at4(a, r, c)) > largest)
                {
                    largest = std::abs(at4(a, r, c));
                    pivotRow = r;
                    pivotColumn = c;
                }
        // The largest remaining element is zero, so the matrix is singular. out has not been
        // written yet.
        if (pivotRow < 0 || at4(a, pivotRow, pivotColumn) == 0.0f)
            return nullptr;
        used[pivotColumn] = 1;
        // Brings the pivot onto the diagonal, where the steps below expect it.
        if (pivotRow != pivotColumn)
            for (int c = 0; c < 4; ++c)
                std::swap(at4(a, pivotRow, c), at4(a, pivotColumn, c));
        rowOf[step] = pivotRow;
        columnOf[step] = pivotColumn;
        const float inverse = 1.0f / at4(a, pivotColumn, pivotColumn);
        // Storing 1 before the row is scaled leaves the pivot's reciprocal in its place, which is
        // the inverse's element: a pivot of 4 becomes 1 * 0.25 = 0.25.
        at4(a, pivotColumn, pivotColumn) = 1.0f;
        for (int c = 0; c < 4; ++c)
            at4(a, pivotColumn, c) *= inverse;
        for (int r = 0; r < 4; ++r)
            if (r != pivotColumn)
            {
                const float factor = at4(a, r, pivotColumn);
                // Cleared before the subtraction so the inverse's element builds up in the freed
                // cell. With pivot 4 and factor 2 it becomes 0 - 0.25 * 2 = -0.5. The factor must
                // be read first, as this line overwrites it.
                at4(a, r, pivotColumn) = 0.0f;
                for (int c = 0; c < 4; ++c)
                    at4(a, r, c) -= at4(a, pivotColumn, c) * factor;
            }
    }
    // The in-place inverse sits in a with its columns permuted; undo the swaps in reverse.
    for (int step = 3; step >= 0; --step)
        if (rowOf[step] != columnOf[step])
            for (int r = 0; r < 4; ++r)
                std::swap(at4(a, r, rowOf[step]), at4(a, r, columnOf[step]));
    *out = a;
    return out;
}

bool isIdentityMatrix4(const Matrix4* m)
{
    const Matrix4 i = identity4();
    return std::memcmp(m->m, i.m, sizeof i.m) == 0;
}

Matrix4* transposeMatrix4(Matrix4* out, const Matrix4* m)
{
    Matrix4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            at4(t, r, c) = at4(*m, c, r);
    *out = t;
    return out;
}

bool approximatelyEqualMatrix4(const Matrix4* a, const Matrix4* b)
{
    return allApproximatelyEqual(a->m, b->m);
}

Matrix4* rotationXMatrix4(Matrix4* out, float angle)
{
    identityMatrix4(out);
    const float c = std::cos(angle), s = std::sin(angle);
    out->m[5] = c;
    out->m[6] = s;
    out->m[9] = -s;
    out->m[10] = c;
    return out;
}

Matrix4* rotationYMatrix4(Matrix4* out, float angle)
{
    identityMatrix4(out);
    const float c = std::cos(angle), s = std::sin(angle);
    out->m[0] = c;
    out->m[2] = -s;
    out->m[8] = s;
    out->m[10] = c;
    return out;
}

Matrix4* rotationAxisAngleMatrix4(Matrix4* out, const Vec3* axis, float angle)
{
    float r[3][3];
    axisRotation(r, *axis, angle);
    return fromRows3(out, r);
}

Matrix4* rotationPitchYawRollMatrix4(Matrix4* out, float pitch, float yaw, float roll)
{
    // Roll about z after yaw about y after pitch about x.
    Matrix4 x, y, z;
    rotationXMatrix4(&x, pitch);
    rotationYMatrix4(&y, yaw);
    rotationZMatrix4(&z, roll);
    multiplyMatrix4(out, &y, &x);
    // out holds yaw times pitch here and is both input and output, which multiplyMatrix4 allows.
    return multiplyMatrix4(out, &z, out);
}

Matrix4* rotationQuaternionMatrix4(Matrix4* out, const Quaternion* q)
{
    Matrix3 r;
    rotationQuaternionMatrix3(&r, q);
    const Vec3 none { 0.0f, 0.0f, 0.0f };
    return rotationTranslationMatrix4(out, &r, &none);
}

// A point is rotated first and then moved, so the translation itself is not rotated. The bottom
// row stays (0, 0, 0, 1).
Matrix4* rotationTranslationMatrix4(Matrix4* out, const Matrix3* rotation, const Vec3* translation)
{
    Matrix4 m = identity4();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            at4(m, r, c) = at3(*rotation, r, c);
    m.m[12] = translation->x;
    m.m[13] = translation->y;
    m.m[14] = translation->z;
    *out = m;
    return out;
}

Matrix4* scalingMatrix4(Matrix4* out, float x, float y, float z)
{
    identityMatrix4(out);
    out->m[0] = x;
    out->m[5] = y;
    out->m[10] = z;
    return out;
}

// These three read where the matrix sends the local y, x and z axes, with scale removed. In a
// matrix from lookAtMatrix4 the camera's axes are in the rows, so the columns do not give them.
Vec3* getUpVec3(Vec3* out, const Matrix4* m) { return &(*out = normalisedColumn(m, 1)); }
Vec3* getRightVec3(Vec3* out, const Matrix4* m) { return &(*out = normalisedColumn(m, 0)); }
Vec3* getForwardVec3(Vec3* out, const Matrix4* m) { return &(*out = normalisedColumn(m, 2)); }

// Camera space looks along -z: element 11 makes w equal to -z, so the later division shrinks
// distant things, and near and far land at depths -1 and 1. At 90 degrees and aspect 2 the
// cotangent is about 1, giving an x scale of 0.5 and a y scale of 1. Equal depths, a zero angle or
// a zero aspect return null before out is touched.
Matrix4* perspectiveMatrix4(Matrix4* out, float fovYDegrees, float aspect, float nearZ, float farZ)
{
    const float half = degreesToRadians(fovYDegrees) / 2.0f;
    const float depth = farZ - nearZ, sine = std::sin(half);
    if (depth == 0.0f || sine == 0.0f || aspect == 0.0f)
        return nullptr;
    const float cotangent = std::cos(half) / sine;
    std::fill(std::begin(out->m), std::end(out->m), 0.0f);
    out->m[0] = cotangent / aspect;
    out->m[5] = cotangent;
    out->m[10] = -(farZ + nearZ) / depth;
    out->m[11] = -1.0f;
    out->m[14] = -2.0f * nearZ * farZ / depth;
    return out;
}

// Builds a view matrix that puts the eye at the origin, looking along -z. The eye must differ from
// the centre, and up must not be parallel to the view direction, or a zero vector is normalised.
// With the eye at (0, 0, 5) looking at the origin, the third row is (0, 0, 1, -5), so the origin
// lands at z = -5, in front.
Matrix4* lookAtMatrix4(Matrix4* out, const Vec3* eye, const Vec3* centre, const Vec3* up)
{
    Vec3 f, s, u, upUnit;
    subtractVec3(&f, centre, eye);
    normalizeVec3(&f, &f);
    normalizeVec3(&upUnit, up);
    crossVec3(&s, &f, &upUnit);
    normalizeVec3(&s, &s);
    // Computed again from s and f, so the three axes are perpendicular even when the given up is
    // tilted.
    crossVec3(&u, &s, &f);
    Matrix4 m = identity4();
    const Vec3 rows[3] = { s, u, { -f.x, -f.y, -f.z } };
    for (int r = 0; r < 3; ++r)
    {
        at4(m, r, 0) = rows[r].x;
        at4(m, r, 1) = rows[r].y;
        at4(m, r, 2) = rows[r].z;
        at4(m, r, 3) = -dotVec3(&rows[r], eye);
    }
    *out = m;
    return out;
}

// Copies the upper-left block as it stands, so any scale in it comes along.
Matrix3* extractRotationMatrix4(Matrix3* out, const Matrix4* m)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out->m[3 * c + r] = at4(*m, r, c);
    return out;
}

// Indices 0 to 5 are left, right, bottom, top, near and far. Index 3 takes row 1 with a minus
// sign, w - y >= 0, the top plane. Normals point inwards, so a point inside gives a non-negative
// value, in whatever space m transforms from.
Plane* extractFrustumPlane(Plane* out, const Matrix4* m, int index)
{
    if (index < 0 || index > 5)
        return nullptr;
    const int row = index / 2;
    const float sign = index % 2 == 0 ? 1.0f : -1.0f;
    Plane p { at4(*m, 3, 0) + sign * at4(*m, row, 0), at4(*m, 3, 1) + sign * at4(*m, row, 1),
              at4(*m, 3, 2) + sign * at4(*m, row, 2), at4(*m, 3, 3) + sign * at4(*m, row, 3) };
    // Dividing by the normal's length makes the plane equation give a true distance, which sphere
    // tests need.
    const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    *out = { p.a / length, p.b / length, p.c / length, p.d / length };
    return out;
}

// The rotation part must carry no scale, since it is passed on unchanged.
Vec3* toAxisAngleMatrix4(const Matrix4* m, Vec3* axis, float* angle)
{
    Matrix3 r;
    extractRotationMatrix4(&r, m);
    return toAxisAngleMatrix3(&r, axis, angle);
}
