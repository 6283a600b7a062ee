#pragma once
#include <cstdint>

// Single-precision geometry for the dab pass: vectors, 3 × 3 and 4 × 4 matrices, quaternions,
// planes, 2-D rays, boxes and the three mode stacks.
//
// Matrices are column-major (row r, column c at index 3c + r or 4c + r) and multiply column
// vectors from the right, so a Matrix4 goes to a GL uniform untransposed. Every operation
// writes its result through its first parameter and returns it (null where it fails); inputs
// are read through pointers and never changed, and an output may be one of the inputs.
// Angles are radians unless a name says degrees. "Approximately equal" means every component
// within 1/64, exclusive.

struct Vec2 { float x, y; };
struct Vec3 { float x, y, z; };
struct Vec4 { float x, y, z, w; };
struct Matrix3 { float m[9]; };
struct Matrix4 { float m[16]; };
struct Quaternion { float x, y, z, w; }; // w is the scalar part
struct Plane { float a, b, c, d; };      // a·x + b·y + c·z + d = 0
struct Ray2 { Vec2 start, direction; };  // the segment start … start + direction
struct Aabb { Vec3 min, max; };

constexpr float approximateTolerance = 1.0f / 64.0f;

// ---- The renderer's operations ------------------------------------------------------------
Matrix4* identityMatrix4(Matrix4* out);
Matrix4* multiplyMatrix4(Matrix4* out, const Matrix4* a, const Matrix4* b);
// A positive angle turns +x towards +y.
Matrix4* rotationZMatrix4(Matrix4* out, float angle);
Matrix4* translationMatrix4(Matrix4* out, float x, float y, float z);
// The bounds divide: left ≠ right, bottom ≠ top and near ≠ far.
Matrix4* orthographicMatrix4(Matrix4* out, float left, float right, float bottom, float top, float nearZ, float farZ);

// ---- Scalars ------------------------------------------------------------------------------
float squareOf(float v);
float degreesToRadians(float degrees);
float radiansToDegrees(float radians);
float minimumOf(float a, float b);
float maximumOf(float a, float b);
bool approximatelyEqual(float a, float b);
float getMatrix4Element(const Matrix4* m, int row, int column);
void setMatrix4Element(Matrix4* m, int row, int column, float value);
void swapMatrix4Elements(Matrix4* m, int row1, int column1, int row2, int column2);

// ---- Vec2 ---------------------------------------------------------------------------------
Vec2* fillVec2(Vec2* out, float x, float y);
float lengthVec2(const Vec2* v);
float lengthSquaredVec2(const Vec2* v);
Vec2* normalizeVec2(Vec2* out, const Vec2* v);
Vec2* addVec2(Vec2* out, const Vec2* a, const Vec2* b);
Vec2* subtractVec2(Vec2* out, const Vec2* a, const Vec2* b);
float dotVec2(const Vec2* a, const Vec2* b);
Vec2* scaleVec2(Vec2* out, const Vec2* v, float s);
// As a point: x′ = m0·x + m3·y + m6, y′ = m1·x + m4·y + m7.
Vec2* transformVec2(Vec2* out, const Vec2* v, const Matrix3* m);
bool approximatelyEqualVec2(const Vec2* a, const Vec2* b);

// ---- Vec3 ---------------------------------------------------------------------------------
Vec3* fillVec3(Vec3* out, float x, float y, float z);
float lengthVec3(const Vec3* v);
float lengthSquaredVec3(const Vec3* v);
// No guard against zero length.
Vec3* normalizeVec3(Vec3* out, const Vec3* v);
Vec3* crossVec3(Vec3* out, const Vec3* a, const Vec3* b);
float dotVec3(const Vec3* a, const Vec3* b);
Vec3* addVec3(Vec3* out, const Vec3* a, const Vec3* b);
Vec3* subtractVec3(Vec3* out, const Vec3* a, const Vec3* b);
Vec3* scaleVec3(Vec3* out, const Vec3* v, float s);
// As a point (w = 1, no division).
Vec3* transformVec3(Vec3* out, const Vec3* v, const Matrix4* m);
// As a direction (w = 0).
Vec3* transformNormalVec3(Vec3* out, const Vec3* v, const Matrix4* m);
// As a point, then divided by the resulting w.
Vec3* transformCoordVec3(Vec3* out, const Vec3* v, const Matrix4* m);
// Through the inverse of a rigid matrix: the translation taken off, then the transposed 3 × 3.
Vec3* inverseTransformVec3(Vec3* out, const Vec3* v, const Matrix4* m);
Vec3* inverseTransformNormalVec3(Vec3* out, const Vec3* v, const Matrix4* m);
bool approximatelyEqualVec3(const Vec3* a, const Vec3* b);
Vec3* assignVec3(Vec3* out, const Vec3* v);
Vec3* zeroVec3(Vec3* out);

// ---- Vec4 ---------------------------------------------------------------------------------
Vec4* fillVec4(Vec4* out, float x, float y, float z, float w);
Vec4* addVec4(Vec4* out, const Vec4* a, const Vec4* b);
Vec4* subtractVec4(Vec4* out, const Vec4* a, const Vec4* b);
float dotVec4(const Vec4* a, const Vec4* b);
float lengthVec4(const Vec4* v);
float lengthSquaredVec4(const Vec4* v);
Vec4* normalizeVec4(Vec4* out, const Vec4* v);
// Normalised, then scaled to the length.
Vec4* resizeVec4(Vec4* out, const Vec4* v, float length);
Vec4* transformVec4(Vec4* out, const Vec4* v, const Matrix4* m);
// count vectors; strides in bytes between consecutive outputs and inputs.
Vec4* transformVec4Array(Vec4* out, int outStride, const Vec4* v, int inStride, const Matrix4* m, int count);
bool approximatelyEqualVec4(const Vec4* a, const Vec4* b);
Vec4* assignVec4(Vec4* out, const Vec4* v);

// ---- Matrix3 ------------------------------------------------------------------------------
Matrix3* identityMatrix3(Matrix3* out);
Matrix3* assignMatrix3(Matrix3* out, const Matrix3* m);
// Byte for byte.
bool isIdentityMatrix3(const Matrix3* m);
Matrix3* transposeMatrix3(Matrix3* out, const Matrix3* m);
float determinantMatrix3(const Matrix3* m);
Matrix3* adjugateMatrix3(Matrix3* out, const Matrix3* m);
// Null when the determinant is 0.
Matrix3* inverseMatrix3(Matrix3* out, float determinant, const Matrix3* m);
Matrix3* multiplyMatrix3(Matrix3* out, const Matrix3* a, const Matrix3* b);
Matrix3* scalarMultiplyMatrix3(Matrix3* out, const Matrix3* m, float s);
Matrix3* rotationXMatrix3(Matrix3* out, float angle);
Matrix3* rotationYMatrix3(Matrix3* out, float angle);
// Element 1 = −sin, 3 = sin.
Matrix3* rotationZMatrix3(Matrix3* out, float angle);
// Element 1 = sin, 3 = −sin.
Matrix3* planeRotationMatrix3(Matrix3* out, float angle);
Matrix3* rotationAxisAngleMatrix3(Matrix3* out, const Vec3* axis, float angle);
Matrix3* scalingMatrix3(Matrix3* out, float x, float y);
Matrix3* translationMatrix3(Matrix3* out, float x, float y);
Matrix3* rotationQuaternionMatrix3(Matrix3* out, const Quaternion* q);
Vec3* toAxisAngleMatrix3(const Matrix3* m, Vec3* axis, float* angle);
bool approximatelyEqualMatrix3(const Matrix3* a, const Matrix3* b);

// ---- Matrix4 ------------------------------------------------------------------------------
Matrix4* assignMatrix4(Matrix4* out, const Matrix4* m);
// Gauss–Jordan with full pivoting; null when a pivot is 0.
Matrix4* inverseMatrix4(Matrix4* out, const Matrix4* m);
bool isIdentityMatrix4(const Matrix4* m);
Matrix4* transposeMatrix4(Matrix4* out, const Matrix4* m);
bool approximatelyEqualMatrix4(const Matrix4* a, const Matrix4* b);
Matrix4* rotationXMatrix4(Matrix4* out, float angle);
Matrix4* rotationYMatrix4(Matrix4* out, float angle);
Matrix4* rotationAxisAngleMatrix4(Matrix4* out, const Vec3* axis, float angle);
Matrix4* rotationPitchYawRollMatrix4(Matrix4* out, float pitch, float yaw, float roll);
Matrix4* rotationQuaternionMatrix4(Matrix4* out, const Quaternion* q);
Matrix4* rotationTranslationMatrix4(Matrix4* out, const Matrix3* rotation, const Vec3* translation);
Matrix4* scalingMatrix4(Matrix4* out, float x, float y, float z);
Vec3* getUpVec3(Vec3* out, const Matrix4* m);
Vec3* getRightVec3(Vec3* out, const Matrix4* m);
Vec3* getForwardVec3(Vec3* out, const Matrix4* m);
// Vertical field of view in degrees; null for near = far, aspect 0 or a half angle of sine 0.
Matrix4* perspectiveMatrix4(Matrix4* out, float fovYDegrees, float aspect, float nearZ, float farZ);
Matrix4* lookAtMatrix4(Matrix4* out, const Vec3* eye, const Vec3* centre, const Vec3* up);
Matrix3* extractRotationMatrix4(Matrix3* out, const Matrix4* m);
// Planes 0 … 5: row 4 plus and minus row 1, then rows 2 and 3, normalised by (a, b, c).
Plane* extractFrustumPlane(Plane* out, const Matrix4* m, int index);
Vec3* toAxisAngleMatrix4(const Matrix4* m, Vec3* axis, float* angle);

// ---- Quaternion ---------------------------------------------------------------------------
Quaternion* identityQuaternion(Quaternion* out);
bool isIdentityQuaternion(const Quaternion* q);
Quaternion* assignQuaternion(Quaternion* out, const Quaternion* q);
Quaternion* fillQuaternion(Quaternion* out, float x, float y, float z, float w);
Quaternion* conjugateQuaternion(Quaternion* out, const Quaternion* q);
float dotQuaternion(const Quaternion* a, const Quaternion* b);
float lengthQuaternion(const Quaternion* q);
float lengthSquaredQuaternion(const Quaternion* q);
Quaternion* normalizeQuaternion(Quaternion* out, const Quaternion* q);
// (0, 0, 0, 0) when the length is at most 1/64.
Quaternion* inverseQuaternion(Quaternion* out, const Quaternion* q);
Quaternion* multiplyQuaternion(Quaternion* out, const Quaternion* a, const Quaternion* b);
Quaternion* addQuaternion(Quaternion* out, const Quaternion* a, const Quaternion* b);
Quaternion* scaleQuaternion(Quaternion* out, const Quaternion* q, float s);
Quaternion* rotationAxisQuaternion(Quaternion* out, const Vec3* axis, float angle);
Quaternion* rotationMatrixQuaternion(Quaternion* out, const Matrix3* m);
Quaternion* rotationYawPitchRollQuaternion(Quaternion* out, float yawDegrees, float pitchDegrees, float rollDegrees);
Quaternion* slerpQuaternion(Quaternion* out, const Quaternion* a, const Quaternion* b, float t);
void toAxisAngleQuaternion(const Quaternion* q, Vec3* axis, float* angle);
Quaternion* rotationBetweenVec3(Quaternion* out, const Vec3* from, const Vec3* to, const Vec3* fallbackAxis);
Vec3* rotateVec3Quaternion(Vec3* out, const Quaternion* q, const Vec3* v);

// ---- Plane, Ray2, Aabb --------------------------------------------------------------------
float dotPlane(const Plane* p, const Vec4* v);
float dotCoordPlane(const Plane* p, const Vec3* v);
float dotNormalPlane(const Plane* p, const Vec3* v);
Plane* planeFromPointNormal(Plane* out, const Vec3* point, const Vec3* normal);
Plane* planeFromPoints(Plane* out, const Vec3* p1, const Vec3* p2, const Vec3* p3);
Plane* normalizePlane(Plane* out, const Plane* p);
// 0 in front, 1 behind, 2 on the plane (within 0.001).
int classifyPointPlane(const Plane* p, const Vec3* point);
// The segment's unit normal (−dy, dx).
Vec2* segmentNormalVec2(Vec2* out, const Vec2* a, const Vec2* b);
bool intersectRay2Segment(const Ray2* ray, const Vec2* a, const Vec2* b, Vec2* hit);
// The nearest hit of the triangle's edges within 10000 of the start, with that edge's normal.
bool intersectRay2Triangle(const Ray2* ray, const Vec2* p1, const Vec2* p2, const Vec2* p3, Vec2* hit, Vec2* normal);
bool containsPointAabb(const Aabb* box, const Vec3* point);
Aabb* assignAabb(Aabb* out, const Aabb* box);

// ---- Matrix stacks ------------------------------------------------------------------------
struct MatrixStack
{
    int32_t capacity = 0;
    int32_t count = 0;
    Matrix4* top = nullptr;
    Matrix4* storage = nullptr;
};

constexpr int matrixStackInitialCapacity = 30;
constexpr int matrixStackGrowth = 50;

void initMatrixStack(MatrixStack* stack);
void pushMatrixStack(MatrixStack* stack, const Matrix4* m);
// Keeps the last matrix: a stack is never left without a top.
void popMatrixStack(MatrixStack* stack);
void releaseMatrixStack(MatrixStack* stack);

// The process-wide stacks, selected by the GL mode values; made on first use (model-view
// selected, an identity on each) and guarded by one lock.
enum MatrixMode : unsigned
{
    matrixModeModelView = 0x1700,
    matrixModeProjection = 0x1701,
    matrixModeTexture = 0x1702
};

void matrixMode(unsigned mode);
void pushMatrix();
void popMatrix();
void loadIdentityMatrix();
void loadMatrix(const Matrix4* m);
void multiplyMatrix(const Matrix4* m);
void translateMatrix(float x, float y, float z);
void rotateMatrix(float degrees, float x, float y, float z);
void scaleMatrix(float x, float y, float z);
// Other modes copy nothing.
void getMatrix(unsigned mode, Matrix4* out);
void freeAllMatrixStacks();
// The stack of the current mode, for tests: its capacity and count.
int32_t currentMatrixStackCapacity();
int32_t currentMatrixStackCount();
