/*
 * Tests points and segments against a rectangle, and grows a rectangle point by point from
 * empty().
 */
#include "SxImageTypes.h"
#include "SxPathPoint.h"
#include "SxSegment.h"

// The rectangle helpers of the geometry vocabulary; the rest of SxRectF lives with the image types.

bool SxRectF::containsPoint(const PathPoint& point) const noexcept
{
    return !isEmpty() && point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

void SxRectF::expandToIncludePoint(const PathPoint& point) noexcept
{
    // The first point becomes the whole extent; otherwise the coordinates of empty() would be
    // merged into the result.
    if (*this == empty())
    {
        left = right = point.x;
        top = bottom = point.y;
        return;
    }
    left = left < point.x ? left : point.x;
    right = right > point.x ? right : point.x;
    top = top < point.y ? top : point.y;
    bottom = bottom > point.y ? bottom : point.y;
}

bool SxRectF::intersectsSegment(const SxSegment& segment, float& crossingA, float& crossingB) const noexcept
{
    const PathPoint leftTop(left, top), rightTop(right, top), rightBottom(right, bottom), leftBottom(left, bottom);
    const SxSegment edges[4] = { { leftTop, rightTop }, { rightTop, rightBottom },
                                 { rightBottom, leftBottom }, { leftBottom, leftTop } };
    // Edges are tried as top, right, bottom, left, and the first hit ends the search, so a segment
    // crossing several reports just one. The interior is not tested.
    for (const auto& edge : edges)
        if (segment.intersects(edge, crossingA, crossingB))
            return true;
    return false;
}
