/*
 * Computes distances, turns, fit scaling, smooth curves, path edits and polygon overlap on plain
 * floats, keeping no state between calls. Most path edits change the caller's list: thinning and
 * curve resampling build a new list from the old points and swap it in, while smoothing and
 * cleaning work on the list itself, so later points see the moved or removed earlier ones.
 * resamplePath thins the caller's path before it walks it, and subdividePath leaves its input
 * alone. Lengths and distances ignore z, except in normalizeVector3.
 */
#include "SxGeometry.h"
#include <cmath>
#include "SxImageRegion.h"
#include "SxSystemRandom.h"
#include "SxUtilities.h"

// ---- Points and vectors ----

float square(float x) noexcept
{
    return x * x;
}

float squaredDistance(const PathPoint& a, const PathPoint& b) noexcept
{
    return square(b.x - a.x) + square(b.y - a.y);
}

float distanceBetween(const PathPoint& a, const PathPoint& b) noexcept
{
    return std::sqrt(squaredDistance(a, b));
}

PathPoint midpoint(const PathPoint& a, const PathPoint& b) noexcept
{
    return { (a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f };
}

void normalizeVector3(PathPoint& v) noexcept
{
    // z counts here, so a plane direction needs z = 0: (3, 4, 0) becomes (0.6, 0.8, 0), but with z
    // = 1 its x and y would come out shorter than a unit vector.
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length == 0.0f)
        return; // no direction to keep; dividing would only spread NaN into the callers
    v.x /= length;
    v.y /= length;
    v.z /= length;
}

bool isZeroPoint(const PathPoint& p) noexcept
{
    return p.x == 0.0f && p.y == 0.0f;
}

float vectorLength(const PathPoint& v) noexcept
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

PathPoint clampPointToRect(const PathPoint& p, const SxRectF& rect) noexcept
{
    // Starting from a copy keeps z and the further floats. The left and top limits are applied
    // last, so they win if the rectangle is inverted.
    PathPoint result = p;
    result.x = maxFloat(rect.left, minFloat(p.x, rect.right));
    result.y = maxFloat(rect.top, minFloat(p.y, rect.bottom));
    return result;
}

float distanceToLine(const PathPoint& p, const PathPoint& a, const PathPoint& b) noexcept
{
    const float ex = b.x - a.x, ey = b.y - a.y;
    // The cross product is the edge length times the distance. For a = (0, 0), b = (4, 0) and p =
    // (2, 3) it is 12, and 12 / 4 gives 3. a and b must differ, or the division is 0 / 0.
    const float cross = ex * (p.y - a.y) - ey * (p.x - a.x);
    return std::abs(cross) / std::sqrt(ex * ex + ey * ey);
}

PathPoint perpendicular(const PathPoint& v, bool flag) noexcept
{
    // With y downwards, (1, 0) gives (0, −1), upwards on the image, when the flag is set, and (0,
    // 1), downwards, when it is not.
    return flag ? PathPoint(v.y, -v.x) : PathPoint(-v.y, v.x);
}

void rotateVector(PathPoint& v, float angle) noexcept
{
    const float c = std::cos(angle), s = std::sin(angle);
    // The old x is kept because the y line still needs it after v.x is overwritten. With y
    // downwards a positive angle turns clockwise on the image.
    const float x = v.x;
    v.x = x * c - v.y * s;
    v.y = v.y * c + x * s;
}

void rotatePointAround(PathPoint& p, const PathPoint& centre, float angle) noexcept
{
    PathPoint offset(p.x - centre.x, p.y - centre.y);
    rotateVector(offset, angle);
    p.x = centre.x + offset.x;
    p.y = centre.y + offset.y;
}

SxRectF integerBoundsOfPoints(const PathPoint* points, int count) noexcept
{
    // Points (10.7, 5.2) and (20.9, 8) give left 10, top 5, right 19, bottom 7. With count 0 the
    // start values remain, and the result is the inverted box 50000, 50000, −1, −1.
    int minX = 50000, minY = 50000, maxX = 0, maxY = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto& p = points[i];
        if (p.x < (float) minX) minX = truncToInt(p.x);
        if (p.x > (float) maxX) maxX = truncToInt(p.x);
        if (p.y < (float) minY) minY = truncToInt(p.y);
        if (p.y > (float) maxY) maxY = truncToInt(p.y);
    }
    return { (float) minX, (float) minY, (float) (maxX - 1), (float) (maxY - 1) };
}

// ---- Fit modes ----

void scaleByFitMode(PathPoint& value, const PathPoint& to, const PathPoint& from, int mode) noexcept
{
    // Both sides of `from` must be non-zero, since the ratios are taken before the mode is looked
    // at.
    const float rx = to.x / from.x;
    const float ry = to.y / from.y;
    switch (mode)
    {
        case FitMode::stretch:
            value.x *= rx;
            value.y *= ry;
            break;
        case FitMode::fill:
        case FitMode::fit:
        {
            const float r = mode == FitMode::fill ? maxFloat(rx, ry) : minFloat(rx, ry);
            value.x *= r;
            value.y *= r;
            break;
        }
        case FitMode::fitAndCentre:
        {
            const float r = minFloat(rx, ry);
            // From 100 × 50 to 200 × 200 the ratios are 2 and 4, so r = 2. The scaled height is
            // 100, which leaves a margin of 50 above, and y = 25 lands on 50 + 50 = 100, the new
            // centre.
            value.x = (to.x - from.x * r) * 0.5f + r * value.x;
            value.y = (to.y - from.y * r) * 0.5f + r * value.y;
            break;
        }
        default:
            break;
    }
}

void scaleSizeByFitMode(PathPoint& size, const PathPoint& to, const PathPoint& from, int mode) noexcept
{
    // In that same change a size of 100 × 50 becomes 200 × 100; passed through unchanged, the
    // centring mode would add the margin of 50 to the height.
    scaleByFitMode(size, to, from, mode == FitMode::fitAndCentre ? FitMode::fit : mode);
}

// ---- Curves ----

float interpolateSmoothCurve(float t, float p0, float p1, float p2, float p3) noexcept
{
    const float s = t * t * (3.0f - 2.0f * t);
    const float u = 1.0f - t;
    // a and b both run from p1 at t = 0 to p2 at t = 1. a leaves p1 with the wanted start tangent
    // and b reaches p2 with the wanted end tangent; s moves the weight from a to b and is flat at
    // both ends, so the blend disturbs neither tangent.
    const float a = (p1 - (p0 + p2) * 0.5f) * (1.0f - t * t * t) + (p2 - p0) * (t + 1.0f) * 0.5f + p0;
    const float b = (p2 - (p1 + p3) * 0.5f) * (1.0f - u * u * u) + (p3 - p1) * t * 0.5f + p1;
    return a * (1.0f - s) + b * s;
}

PathPoint interpolateSmoothPoint(float t, const PathPoint& p0, const PathPoint& p1,
                                 const PathPoint& p2, const PathPoint& p3) noexcept
{
    return { interpolateSmoothCurve(t, p0.x, p1.x, p2.x, p3.x),
             interpolateSmoothCurve(t, p0.y, p1.y, p2.y, p3.y) };
}

// ---- Paths ----

void decimatePath(Path& path, float spacing)
{
    const int count = path.size();
    if (count < 2)
        return;

    Path kept;
    kept.add(path.getReference(0));
    for (int i = 1; i < count - 1; ++i)
        if (distanceBetween(path.getReference(i), kept.getLast()) >= spacing)
            kept.add(path.getReference(i));
    // The end is added however near it is, so the last gap can be shorter than the spacing: x = 0,
    // 3, 5, 6 at spacing 5 keeps 0, 5 and 6.
    kept.add(path.getLast());
    path.swapWith(kept);
}

Path resamplePath(Path& path, float spacing)
{
    decimatePath(path, spacing);
    Path result;
    if (path.isEmpty())
        return result;

    result.add(path.getReference(0));
    PathPoint walk = path.getReference(0);
    for (int i = 1; i < path.size(); ++i)
    {
        const auto& q = path.getReference(i);
        // Measured from where the walk stopped, not from the previous path point, which is what
        // cuts the corners. With spacing 4, a walk from (0, 0) to (10, 0) has 2.5 steps, adds x =
        // 4 and 8, and heads for the next point from (8, 0). The minimum of 1 makes a nearer point
        // add nothing.
        const float steps = maxFloat(distanceBetween(q, walk) / spacing, 1.0f);
        if (!std::isfinite(steps))
            continue; // zero spacing or a point at infinity: no walk to take
        const float stepX = (q.x - walk.x) / steps, stepY = (q.y - walk.y) / steps;
        const PathPoint start = walk;
        // Positions are computed from the fixed start, so rounding does not add up along a long
        // segment. The strict comparison stops short of a point reached in whole steps; only the
        // path's last point is added separately.
        for (int64_t k = 1; (float) k < steps; ++k)
        {
            walk = PathPoint(start.x + (float) k * stepX, start.y + (float) k * stepY);
            result.add(walk);
        }
    }
    result.add(path.getLast());
    return result;
}

void translatePath(Path& path, const PathPoint& offset)
{
    for (auto& p : path)
    {
        p.x += offset.x;
        p.y += offset.y;
    }
}

void smoothPath(Path& path, float fraction)
{
    for (int i = 1; i < path.size() - 1; ++i)
    {
        const auto& previous = path.getReference(i - 1); // already moved
        const auto& next = path.getReference(i + 1);
        PathPoint moved = previous;
        // Because the previous point has already moved, the result depends on direction: y = 0, 8,
        // 0, 0 with fraction 0.5 becomes 0, 4, 1, 0.
        moved.x = (1.0f - fraction) * path.getReference(i).x + fraction * (previous.x + next.x) * 0.5f;
        moved.y = (1.0f - fraction) * path.getReference(i).y + fraction * (previous.y + next.y) * 0.5f;
        path.set(i, moved);
    }
}

void smoothResamplePath(Path& path)
{
    constexpr int samplesPerSegment = 20;
    if (path.size() < 4)
        return; // no inner segment: replacing would lose the path

    Path result;
    // The curve needs a neighbour on each side, so the output starts at the second point and stops
    // one sample before the last but one; four points give 20 samples. The factor 0.05 is 1 /
    // samplesPerSegment, and the two must change together.
    for (int i = 1; i + 2 < path.size(); ++i)
        for (int k = 0; k < samplesPerSegment; ++k)
            result.add(interpolateSmoothPoint((float) k * 0.05f, path.getReference(i - 1), path.getReference(i),
                                              path.getReference(i + 1), path.getReference(i + 2)));
    path.swapWith(result);
}

Path subdividePath(const Path& path, int steps)
{
    if (steps <= 1 || path.size() < 2)
        return path;

    Path result;
    for (int i = 0; i + 1 < path.size(); ++i)
    {
        const auto& a = path.getReference(i);
        const auto& b = path.getReference(i + 1);
        result.add(a);
        // k stops before `steps` because the segment's end is added as the next one's start, or
        // after the loop for the last. Three points at 4 steps give 2 × 4 + 1 = 9 points.
        for (int k = 1; k < steps; ++k)
        {
            const float t = (float) k / (float) steps;
            result.add({ a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t });
        }
    }
    result.add(path.getLast());
    return result;
}

namespace
{
    // Cosine of the turn at an inner point: below the threshold the path turns back.
    float turnCosine(const PathPoint& a, const PathPoint& b, const PathPoint& c) noexcept
    {
        // z is set to 0 so that only the plane direction is normalised. Straight on gives 1 and a
        // right angle 0; a repeated point leaves a zero vector and also gives 0, so it counts as a
        // turn back.
        PathPoint in(b.x - a.x, b.y - a.y, 0.0f), out(c.x - b.x, c.y - b.y, 0.0f);
        normalizeVector3(in);
        normalizeVector3(out);
        return in.x * out.x + in.y * out.y;
    }

    // Each point within three of `index` moves to the average of itself and its neighbours.
    void reaverageAround(Path& path, int index)
    {
        constexpr int reach = 3;
        // The limits leave both end points fixed and guarantee two neighbours. Averaging runs in
        // place, so each point uses its already averaged predecessor.
        for (int i = juce::jmax(1, index - reach); i <= juce::jmin(path.size() - 2, index + reach); ++i)
        {
            auto& p = path.getReference(i);
            const auto& previous = path.getReference(i - 1);
            const auto& next = path.getReference(i + 1);
            p.x = (previous.x + p.x + next.x) / 3.0f;
            p.y = (previous.y + p.y + next.y) / 3.0f;
        }
    }

    void removeTurnBackPoints(Path& path)
    {
        constexpr float turnBackCosine = 0.1f;
        for (int i = 1; i < path.size() - 1;)
        {
            if (turnCosine(path.getReference(i - 1), path.getReference(i), path.getReference(i + 1)) < turnBackCosine)
            {
                // i stays put, because the following point has moved into this place and must be
                // tested against its new neighbours. Each removal shortens the path, so the loop
                // ends.
                path.remove(i);
                reaverageAround(path, i);
            }
            else
            {
                ++i;
            }
        }
    }

    void removeClosePoints(Path& path)
    {
        constexpr float minimumStep = 4.0f;
        for (int i = 1; i < path.size();)
        {
            // The distance is to the last surviving point: x = 0, 3, 5 loses 3, then keeps 5,
            // which is 5 away from 0. The first point stays, but the last one can go.
            if (distanceBetween(path.getReference(i), path.getReference(i - 1)) < minimumStep)
                path.remove(i);
            else
                ++i;
        }
    }
}

void cleanPath(Path& path, bool removeTurnBacks)
{
    if (removeTurnBacks)
        removeTurnBackPoints(path);
    else
        removeClosePoints(path);
}

namespace
{
    // Projection range of a point list on an axis; empty ranges start at ±655350.
    void projectOnto(const Path& points, float ax, float ay, float& low, float& high) noexcept
    {
        low = 655350.0f;
        high = -655350.0f;
        for (const auto& p : points)
        {
            const float d = p.x * ax + p.y * ay;
            low = minFloat(low, d);
            high = maxFloat(high, d);
        }
    }

    // True when one of the edge normals of `edges` separates the two lists.
    bool hasSeparatingAxis(const Path& edges, const Path& a, const Path& b) noexcept
    {
        for (int i = 0; i < edges.size(); ++i)
        {
            const auto& p = edges.getReference(i);
            const auto& q = edges.getReference((i + 1) % edges.size());
            // The normal needs no unit length, since both projections are scaled by the same
            // factor. The modulo above supplies the edge from the last point back to the first.
            const float ax = p.y - q.y, ay = q.x - p.x;
            float lowA, highA, lowB, highB;
            projectOnto(a, ax, ay, lowA, highA);
            projectOnto(b, ax, ay, lowB, highB);
            // Strict comparisons make touching count as overlap: ranges 0 … 4 and 4 … 6 are not
            // separated.
            if (highA < lowB || highB < lowA)
                return true;
        }
        return false;
    }
}

bool convexPolygonsOverlap(const Path& a, const Path& b)
{
    // Both edge lists are needed, since a square beside a diamond's slanted side may be separated
    // only by the diamond's normal.
    return !hasSeparatingAxis(a, a, b) && !hasSeparatingAxis(b, a, b);
}

PathPoint randomPointOnRectBorder(const SxRectF& rect) noexcept
{
    // Each side is equally likely whatever its length; 0.6 gives 2, the bottom. The limit of 3
    // covers a draw of exactly 1.
    const int side = juce::jmin(3, (int) (systemRandomFloat() * 4.0f));
    const float t = systemRandomFloat();
    const float x = rect.left + (rect.right - rect.left) * t;
    const float y = rect.top + (rect.bottom - rect.top) * t;
    switch (side)
    {
        case 0: return { x, rect.top };
        case 1: return { rect.right, y };
        case 2: return { x, rect.bottom };
        default: return { rect.left, y };
    }
}
