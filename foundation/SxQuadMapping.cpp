/*
 * Maps image points to quad coordinates, and quad coordinates to image points. build() reduces the
 * corners to a few terms that mapToUnitSquare() applies to each point, so it must run first and
 * again after a corner moves. bilinearQuadPoint() needs only the corners.
 */
#include "SxQuadMapping.h"
#include <cmath>

void toEdgeFrame(PathPoint& point, const PathPoint& a, const PathPoint& b) noexcept
{
    const float dx = point.x - a.x, dy = point.y - a.y;
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float length = std::sqrt(ex * ex + ey * ey);
    const float lengthSquared = length * length;
    point.x = (dx * ex + dy * ey) / lengthSquared;
    point.y = (ex * dy - ey * dx) / lengthSquared;
}

// Corners 0 and 2 must differ, and corners 1 and 3 must lie off their line, because these
// distances become divisors.
void SxQuadMapping::build(const PathPoint (&corners)[4], bool lengthInDouble) noexcept
{
    const PathPoint& origin = corners[0];
    const double ex = (double) corners[2].x - origin.x, ey = (double) corners[2].y - origin.y;
    const double length = lengthInDouble ? std::sqrt(ex * ex + ey * ey)
                                         : (double) std::sqrt((float) ex * (float) ex + (float) ey * (float) ey);
    mapOrigin = origin;
    mapInvLength = (float) (1.0 / length);
    mapAxis[0] = (float) (ex / length);
    mapAxis[1] = (float) (ey / length);

    PathPoint c1 = corners[1], c3 = corners[3];
    toEdgeFrame(c1, origin, corners[2]);
    toEdgeFrame(c3, origin, corners[2]);
    const float k = c3.y / c1.y;
    mapShear = -c1.x;
    // Gives corner 3 u = 1: across is k there, so the divisor 1 + mapUBend * k equals t.
    mapUBend = (c3.x - c1.x * k - 1.0f) / k;
    // For corners (0, 0), (0, 2), (4, 0), (4, 4), k is 2 and this is 1; corner 3 then gets v = 2 /
    // (1 + 1 * 1) = 1.
    mapVBend = k - 1.0f;
    mapCrossScale = mapInvLength / c1.y;
}

void SxQuadMapping::mapToUnitSquare(float& x, float& y) const noexcept
{
    const float dx = x - mapOrigin.x, dy = y - mapOrigin.y;
    const float along = (mapAxis[0] * dx + mapAxis[1] * dy) * mapInvLength;
    const float across = (mapAxis[0] * dy - mapAxis[1] * dx) * mapCrossScale;
    // Takes out the slant of side 0-1, so t is 0 all along it.
    const float t = along + mapShear * across;
    x = (float) ((double) t / (1.0 + (double) (mapUBend * across)));
    y = (float) ((double) across / (1.0 + (double) (mapVBend * t)));
}

PathPoint bilinearQuadPoint(const PathPoint (&corners)[4], float u, float v) noexcept
{
    const float leftX = corners[0].x + (corners[1].x - corners[0].x) * v;
    const float leftY = corners[0].y + (corners[1].y - corners[0].y) * v;
    const float rightX = corners[2].x + (corners[3].x - corners[2].x) * v;
    const float rightY = corners[2].y + (corners[3].y - corners[2].y) * v;
    return { leftX + (rightX - leftX) * u, leftY + (rightY - leftY) * u };
}
