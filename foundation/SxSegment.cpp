/*
 * Tests segments for crossing in exact integer arithmetic, measures distances between points and
 * segments, and stores the end points as a child property set. For a crossing, the float ends are
 * truncated and clamped, integerSegmentsCross decides in 128 bits, and the rounded result goes
 * back to floats. distanceToSegment tries that test first and turns to point distances only when
 * it fails. The derived fields are filled by updateGeometry alone, so call it after constructing,
 * loading or moving an end and before reading them.
 */
#include "SxSegment.h"
#include <cmath>
#include "SxGeometry.h"
#include "SxStoredChildSet.h"
#include "SxStoredNumber.h"
#include "SxTransform.h"
#include "SxUtilities.h"

namespace
{
    // Products of two 64-bit coordinates need the wider type to stay exact.
    __extension__ typedef __int128 Wide;

    int sign(Wide v) noexcept { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

    // The values of the line through (xa, ya), (xb, yb) at two points: same sign, both non-zero,
    // means both points lie strictly on one side.
    bool bothOnOneSide(Wide xa, Wide ya, Wide xb, Wide yb, Wide xc, Wide yc, Wide xd, Wide yd) noexcept
    {
        // For the line (0, 0) to (4, 0) this gives a = 0, b = -4, c = 0; points (1, 2) and (3, 5)
        // yield -8 and -20, so both lie on one side.
        const Wide a = yb - ya, b = xa - xb, c = xb * ya - xa * yb;
        const int sc = sign(a * xc + b * yc + c), sd = sign(a * xd + b * yd + c);
        return sc != 0 && sd != 0 && sc == sd;
    }

    // num / denom rounded to the nearest integer, halves away from zero.
    int64_t roundedQuotient(Wide num, Wide denom) noexcept
    {
        // Integer division drops the fraction, so half the divisor is added away from zero first:
        // 7 / 2 becomes 8 / 2 = 4, and -7 / 2 becomes -8 / 2 = -4.
        const Wide offset = (denom < 0 ? -denom : denom) / 2;
        return (int64_t) ((num < 0 ? num - offset : num + offset) / denom);
    }

    int64_t truncated(float v) noexcept
    {
        // Far beyond any image; keeps every product of the test exact in 128 bits.
        constexpr float limit = 1.0e12f;
        // The negated comparison also catches NaN, which must not reach the cast: converting NaN
        // or an out-of-range float to an integer is undefined.
        if (!(v > -limit))
            return std::isnan(v) ? 0 : -(int64_t) limit;
        return v < limit ? (int64_t) v : (int64_t) limit;
    }

    // Saving and loading share these names and their order; renaming one would make that
    // coordinate of already stored segments read as 0.
    const char* const keys[4] = { "mPt1.x", "mPt1.y", "mPt2.x", "mPt2.y" };
}

bool integerSegmentsCross(int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                          int64_t x3, int64_t y3, int64_t x4, int64_t y4,
                          int64_t& crossingX, int64_t& crossingY) noexcept
{
    // Both directions are needed: (6, -1) to (6, 1) straddles the line through (0, 0) and (4, 0),
    // yet the segments are apart, which only the second check notices.
    if (bothOnOneSide(x1, y1, x2, y2, x3, y3, x4, y4) || bothOnOneSide(x3, y3, x4, y4, x1, y1, x2, y2))
        return false;

    const Wide a1 = (Wide) y2 - y1, b1 = (Wide) x1 - x2, c1 = (Wide) x2 * y1 - (Wide) x1 * y2;
    const Wide a2 = (Wide) y4 - y3, b2 = (Wide) x3 - x4, c2 = (Wide) x4 * y3 - (Wide) x3 * y4;
    const Wide denom = a1 * b2 - a2 * b1;
    // Zero for parallel and collinear lines, and also when either segment is a single point.
    if (denom == 0)
        return false;

    // Diagonals (0, 0) to (4, 4) and (0, 4) to (4, 0) give denom = -32 and both numerators -64, so
    // the crossing is (2, 2).
    crossingX = roundedQuotient(b1 * c2 - b2 * c1, denom);
    crossingY = roundedQuotient(a2 * c1 - a1 * c2, denom);
    return true;
}

SxSegment::SxSegment(const SxTransform& transform, int edge) noexcept
{
    // The outline runs corner 0 → 1 → 3 → 2 → 0.
    static constexpr int firstCorner[4] = { 0, 1, 3, 2 };
    static constexpr int secondCorner[4] = { 1, 3, 2, 0 };
    jassert(edge >= 0 && edge < 4);
    if (edge < 0 || edge >= 4)
        return;
    // Reads the corners as they stand, so a transform whose centre, angle or size changed needs
    // updateCorners first.
    mPt1 = transform.corners[firstCorner[edge]];
    mPt2 = transform.corners[secondCorner[edge]];
}

void SxSegment::saveToPropertySet(juce::PropertySet& set, const juce::String& key) const
{
    SxPropertySet child;
    const float values[4] = { mPt1.x, mPt1.y, mPt2.x, mPt2.y };
    for (int i = 0; i < 4; ++i)
        child.setFloatValue(keys[i], values[i]);
    storeChildSet(set, key, child);
}

void SxSegment::loadFromPropertySet(const juce::PropertySet& set, const juce::String& key)
{
    SxPropertySet child = readChildSet(set, key);
    if (child.getAllProperties().size() == 0)
        return;
    mPt1.x = readStoredFloat(child, keys[0]);
    mPt1.y = readStoredFloat(child, keys[1]);
    mPt2.x = readStoredFloat(child, keys[2]);
    mPt2.y = readStoredFloat(child, keys[3]);
}

double SxSegment::updateGeometry() noexcept
{
    // The nudge moves the stored end point itself, so a later save writes the shifted value.
    if (mPt2.x == mPt1.x)
        mPt2.x += 0.01f;
    if (mPt2.y == mPt1.y)
        mPt2.y += 0.01f;
    dx = (double) mPt2.x - (double) mPt1.x;
    dy = (double) mPt2.y - (double) mPt1.y;
    length = std::sqrt(dx * dx + dy * dy);
    unitX = dx / length;
    unitY = dy / length;
    inverseLength = 1.0 / length;
    return length;
}

float SxSegment::distanceToPoint(const PathPoint& point) const noexcept
{
    const float ex = mPt2.x - mPt1.x, ey = mPt2.y - mPt1.y;
    const float lengthSquared = ex * ex + ey * ey;
    if (lengthSquared == 0.0f)
        return distanceBetween(point, mPt1);

    // Position of the point's projection, 0 at mPt1 and 1 at mPt2. For (0, 0) to (10, 0) and the
    // point (13, 4), t is 1.3, so the distance is taken from mPt2.
    const float t = ((point.x - mPt1.x) * ex + (point.y - mPt1.y) * ey) / lengthSquared;
    if (t < 0.0f)
        return distanceBetween(point, mPt1);
    if (t > 1.0f)
        return distanceBetween(point, mPt2);
    return distanceBetween(point, PathPoint(mPt1.x + t * ex, mPt1.y + t * ey));
}

bool SxSegment::intersects(const SxSegment& other, float& crossingX, float& crossingY) const noexcept
{
    int64_t x = 0, y = 0;
    if (!integerSegmentsCross(truncated(mPt1.x), truncated(mPt1.y), truncated(mPt2.x), truncated(mPt2.y),
                              truncated(other.mPt1.x), truncated(other.mPt1.y),
                              truncated(other.mPt2.x), truncated(other.mPt2.y), x, y))
        return false;
    crossingX = (float) x;
    crossingY = (float) y;
    return true;
}

float SxSegment::distanceToSegment(const SxSegment& other) const noexcept
{
    float x, y;
    if (intersects(other, x, y))
        return 0.0f;
    float distance = 65535.0f;
    // Segments that do not cross are closest at an end of one of them, so four end distances
    // suffice.
    distance = minFloat(distance, other.distanceToPoint(mPt1));
    distance = minFloat(distance, other.distanceToPoint(mPt2));
    distance = minFloat(distance, distanceToPoint(other.mPt1));
    distance = minFloat(distance, distanceToPoint(other.mPt2));
    return distance;
}
