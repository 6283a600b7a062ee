/*
 * Keeps four corners beside a mapping derived from them and converts points in both directions,
 * overwriting the arguments. The forward direction reads the stored mapping, while the inverse
 * interpolates the live corners, so after setCorner the two disagree until updateMapping runs.
 */
#include "SxQuadTransform.h"

SxQuadTransform::SxQuadTransform(const PathPoint& corner0, const PathPoint& corner1, const PathPoint& corner2,
                                 const PathPoint& corner3) noexcept
    : corners { corner0, corner1, corner2, corner3 }
{
    mapping.build(corners, false);
}

void SxQuadTransform::updateMapping() noexcept
{
    mapping.build(corners, false);
}

PathPoint SxQuadTransform::getCentre() const noexcept
{
    PathPoint centre = corners[0];
    centre.x = (corners[0].x + corners[1].x + corners[2].x + corners[3].x) * 0.25f;
    centre.y = (corners[0].y + corners[1].y + corners[2].y + corners[3].y) * 0.25f;
    return centre;
}

PathPoint SxQuadTransform::getCorner(int index) const noexcept
{
    jassert(isCornerIndex(index));
    // Tested again because jassert does nothing in a release build.
    return isCornerIndex(index) ? corners[index] : PathPoint();
}

void SxQuadTransform::setCorner(int index, const PathPoint& point) noexcept
{
    jassert(isCornerIndex(index));
    if (isCornerIndex(index))
        corners[index] = point;
}

void SxQuadTransform::mapToUnitSquare(float& x, float& y) const noexcept
{
    mapping.mapToUnitSquare(x, y);
    x *= outputScale.x;
    y *= outputScale.y;
}

void SxQuadTransform::mapFromUnitSquare(float& u, float& v) const noexcept
{
    // The scale is undone before interpolating: with outputScale.x = 2, u = 1 becomes 0.5. Neither
    // scale component may be zero.
    const PathPoint p = bilinearQuadPoint(corners, u / outputScale.x, v / outputScale.y);
    u = p.x;
    v = p.y;
}

bool SxQuadTransform::boxContainsPoint(const PathPoint& point) const noexcept
{
    return point.x >= corners[0].x && point.x <= corners[2].x && point.y >= corners[0].y && point.y <= corners[3].y;
}
