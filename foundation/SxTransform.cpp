#include "SxTransform.h"
#include <cmath>
#include "SxGeometry.h"
#include "SxPolygonClipper.h"
#include "SxSegment.h"

namespace
{
    // The handle across from each handle: 0↔3, 1↔2, 4↔5, 6↔7.
    constexpr int oppositeHandle[8] = { 3, 2, 1, 0, 5, 4, 7, 6 };

    bool isCornerHandle(int handle) noexcept { return handle >= 0 && handle < 4; }

    // Signs of corner i's local offset (±w/2, ±h/2).
    float cornerSignX(int corner) noexcept { return corner >= 2 ? 1.0f : -1.0f; }
    float cornerSignY(int corner) noexcept { return (corner & 1) != 0 ? 1.0f : -1.0f; }

    bool holdsAllCorners(const SxTransform& outer, const SxTransform& inner) noexcept
    {
        for (const auto& corner : inner.corners)
            if (outer.getCoverage(corner.x, corner.y, true) <= 0.0f)
                return false;
        return true;
    }

    // The outline 0 → 1 → 3 → 2, closed back to corner 0, as a one-contour polygon.
    bool addOutline(ClipPolygon& polygon, const SxTransform& transform)
    {
        ClipVertex outline[5];
        int i = 0;
        for (int corner : { 0, 1, 3, 2, 0 })
            outline[i++] = { transform.corners[corner].x, transform.corners[corner].y };
        return addContour(polygon, { 5, outline }, false);
    }
}

SxTransform::SxTransform(const PathPoint& centre, double angle, const PathPoint& size) noexcept
    : center(centre), orientation(angle), scale(size)
{
}

void SxTransform::updateCorners() noexcept
{
    const double c = std::cos(orientation), s = std::sin(orientation);
    const double halfW = scale.x * 0.5, halfH = scale.y * 0.5;
    for (int i = 0; i < 4; ++i)
    {
        // A local offset (lx, ly) lies at centre + (lx·c + ly·s, −lx·s + ly·c).
        const double lx = cornerSignX(i) * halfW, ly = cornerSignY(i) * halfH;
        corners[i] = PathPoint((float) (center.x + lx * c + ly * s), (float) (center.y - lx * s + ly * c), center.z);
    }
    mapping.build(corners, true);
}

void SxTransform::rescale(const PathPoint& to, const PathPoint& from, int mode) noexcept
{
    scaleByFitMode(center, to, from, mode);
    scaleSizeByFitMode(scale, to, from, mode);
}

SxRectF SxTransform::getBoundingBox() const noexcept
{
    return integerBoundsOfPoints(corners, 4);
}

float SxTransform::getCoverage(float x, float y, bool soft) const noexcept
{
    float u = x, v = y;
    mapToUnitSquare(u, v);
    const float hard = (u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f) ? 1.0f : 0.0f;
    if (!soft)
        return hard;

    // Up to one pixel outside an edge the coverage falls off with the distance in pixels.
    const auto outside = [](float t, float size)
    {
        if (t < 0.0f)
            return std::fmin(-t * size, 1.0f);
        if (t > 1.0f)
            return std::fmin((t - 1.0f) * size, 1.0f);
        return 0.0f;
    };
    const float r = (1.0f - outside(v, scale.y)) * (1.0f - outside(u, scale.x));
    if (r < 1.0f)
        return r;
    // No distance outside: the far edges count as covered, so the fall-off starts at full
    // coverage instead of jumping from 0 on the edge to nearly 1 just past it.
    const bool onClosedSquare = u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
    return onClosedSquare ? 1.0f : hard;
}

bool SxTransform::containsPoint(const PathPoint& point) const noexcept
{
    return getCoverage(point.x, point.y, true) != 0.0f;
}

bool SxTransform::intersectsRect(const SxRectF& rect) const noexcept
{
    // A marquee not yet drawn touches nothing; its inverted bounds would span the plane.
    if (rect == SxRectF::empty())
        return false;

    for (int corner : { 0, 2, 1, 3 })
        if (rect.containsPoint(corners[corner]))
            return true;

    const PathPoint leftTop(rect.left, rect.top), leftBottom(rect.left, rect.bottom);
    const PathPoint rightTop(rect.right, rect.top), rightBottom(rect.right, rect.bottom);
    bool rectInside = true;
    for (const auto* p : { &leftTop, &leftBottom, &rightTop, &rightBottom })
        rectInside = rectInside && getCoverage(p->x, p->y, true) > 0.0f;
    if (rectInside)
        return true;

    // Any crossing of the outlines is a touch, wherever it lies and however many there are.
    const SxSegment rectEdges[4] = { { leftBottom, leftTop }, { leftBottom, rightBottom },
                                     { rightBottom, rightTop }, { rightTop, leftTop } };
    float x, y;
    for (int edge = 0; edge < 4; ++edge)
        for (const auto& rectEdge : rectEdges)
            if (SxSegment(*this, edge).intersects(rectEdge, x, y))
                return true;
    return false;
}

PathPoint SxTransform::getHandlePoint(int handle) const noexcept
{
    switch (handle)
    {
        case 0: case 1: case 2: case 3: return corners[handle];
        case 4: return midpoint(corners[0], corners[2]);
        case 5: return midpoint(corners[1], corners[3]);
        case 6: return midpoint(corners[0], corners[1]);
        case 7: return midpoint(corners[2], corners[3]);
        default: jassertfalse; return {};
    }
}

void SxTransform::dragHandle(int handle, const PathPoint& point, bool flag, bool keepCentre,
                             const PathPoint& minimumSize) noexcept
{
    if (handle < 0 || handle > 7)
        return;

    const double c = std::cos(orientation), s = std::sin(orientation);
    const double w = scale.x, h = scale.y;
    const PathPoint o = getHandlePoint(oppositeHandle[handle]);
    const double dx = (double) point.x - o.x, dy = (double) point.y - o.y;
    const double lx = c * dx - s * dy, ly = s * dx + c * dy;

    if (isCornerHandle(handle))
    {
        const double signX = cornerSignX(handle), signY = cornerSignY(handle);
        double newW = std::fmax(signX * lx, (double) minimumSize.x);
        double newH = std::fmax(signY * ly, (double) minimumSize.y);
        if (flag)
        {
            const double aspect = w / h;
            if (std::abs(newW) > std::abs(newH * aspect))
                newH = std::copysign(std::abs(newW / aspect), newH);
            else
                newW = std::copysign(std::abs(newH * aspect), newW);
        }
        scale.x = (float) newW;
        scale.y = (float) newH;
        if (!keepCentre)
        {
            // The turned half change, so that the opposite corner stays in place.
            const double halfW = signX * (newW - w) * 0.5, halfH = signY * (newH - h) * 0.5;
            center.x = (float) (center.x + halfW * c + halfH * s);
            center.y = (float) (center.y - halfW * s + halfH * c);
        }
        return;
    }

    // Edge handles change one dimension along the local axis (s, c) for y or (c, −s) for x.
    const bool vertical = handle == 4 || handle == 5;
    const double towards = (handle == 5 || handle == 7) ? 1.0 : -1.0;
    const double old = vertical ? h : w;
    const double minimum = vertical ? minimumSize.y : minimumSize.x;
    const double dragged = std::fmax(towards * (vertical ? ly : lx), minimum);
    double size = dragged;
    if (flag)
    {
        // Both edges move about the fixed centre; the size still keeps its minimum.
        size = std::fmax(2.0 * dragged - old, minimum);
    }
    else
    {
        const double shift = towards * (dragged - old) * 0.5;
        center.x = (float) (center.x + shift * (vertical ? s : c));
        center.y = (float) (center.y + shift * (vertical ? c : -s));
    }
    (vertical ? scale.y : scale.x) = (float) size;
}

void SxTransform::mapFromUnitSquare(float& u, float& v) const noexcept
{
    const PathPoint p = bilinearQuadPoint(corners, u, v);
    u = p.x;
    v = p.y;
}

void SxTransform::remap(SxTransform to, SxTransform from) noexcept
{
    PathPoint mapped[4];
    for (int i = 0; i < 4; ++i)
    {
        float x = corners[i].x, y = corners[i].y;
        from.mapToUnitSquare(x, y);
        to.mapFromUnitSquare(x, y);
        mapped[i] = PathPoint(x, y);
    }

    const float height = SxSegment(mapped[1], mapped[3]).distanceToSegment(SxSegment(mapped[0], mapped[2]));
    const float width = SxSegment(mapped[1], mapped[0]).distanceToSegment(SxSegment(mapped[3], mapped[2]));
    scale = PathPoint(width, height);
    center = midpoint(mapped[0], mapped[3]);

    // The angle of the centre seen from the middle of the longer side's neighbour edge.
    const bool wide = height < width;
    const PathPoint m = wide ? midpoint(mapped[0], mapped[1]) : midpoint(mapped[0], mapped[2]);
    const float angle = std::atan2(center.x - m.x, center.y - m.y);
    orientation = wide ? (double) angle - juce::MathConstants<double>::halfPi : (double) angle;
    updateCorners();
}

bool SxTransform::overlaps(const SxTransform& other) const
{
    return holdsAllCorners(*this, other) || holdsAllCorners(other, *this) || !getIntersectionBounds(other).isEmpty();
}

SxRectF SxTransform::getIntersectionBounds(const SxTransform& other) const
{
    ClipPolygon mine, theirs, shared;
    SxRectF bounds;
    if (addOutline(mine, *this) && addOutline(theirs, other)
        && clipPolygons(ClipOperation::intersection, mine, theirs, shared) && shared.contourCount > 0)
    {
        const auto& first = shared.contours[0];
        for (int i = 0; i < first.vertexCount; ++i)
            bounds.expandToIncludePoint(PathPoint((float) first.vertices[i].x, (float) first.vertices[i].y));
    }
    freeClipPolygon(mine);
    freeClipPolygon(theirs);
    freeClipPolygon(shared);
    return bounds;
}
