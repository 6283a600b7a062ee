#pragma once
#include "SxPathPoint.h"

// Rewrites a point in place into the frame of the edge from a to b: u along the edge and v
// across it, both in units of the edge's length.
void toEdgeFrame(PathPoint& point, const PathPoint& a, const PathPoint& b) noexcept;

// The precomputed terms that map an image point into the unit square of a four-cornered
// quad (corners numbered 0 (0, 0), 1 (0, 1), 2 (1, 0), 3 (1, 1)). Corners 0, 1 and 2 map
// exactly; for a parallelogram the mapping is exact everywhere.
struct SxQuadMapping
{
    float mapShear = 0.0f;       // minus the u of corner 1 in the edge frame
    float mapUBend = 0.0f;       // term of the u divisor
    float mapVBend = 0.0f;       // term of the v divisor
    PathPoint mapOrigin;         // corner 0
    float mapInvLength = 0.0f;   // 1 / |corner 2 − corner 0|
    float mapAxis[2] = { 0.0f, 0.0f }; // unit vector from corner 0 to corner 2
    float mapCrossScale = 0.0f;  // mapInvLength / v of corner 1 in the edge frame

    // The rectangles of the transforms measure the edge length in double precision, the
    // free quads in single precision.
    void build(const PathPoint (&corners)[4], bool lengthInDouble) noexcept;
    void mapToUnitSquare(float& x, float& y) const noexcept;
};

// Bilinear: the image point of (u, v) on the quad.
PathPoint bilinearQuadPoint(const PathPoint (&corners)[4], float u, float v) noexcept;
