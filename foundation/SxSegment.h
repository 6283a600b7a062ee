#pragma once
#include <cstdint>
#include <juce_core/juce_core.h>
#include "SxPathPoint.h"

class SxTransform;

// The integer crossing test of segments P1P2 and P3P4. Touching ends count; parallel and
// collinear segments never cross. On success the crossing, rounded to the nearest integer,
// is written.
bool integerSegmentsCross(int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                          int64_t x3, int64_t y3, int64_t x4, int64_t y4,
                          int64_t& crossingX, int64_t& crossingY) noexcept;

// A line segment with distance and crossing tests, persisted as a child property set.
class SxSegment
{
public:
    PathPoint mPt1, mPt2;
    // Derived from the end points by updateGeometry; never stored. Kept in 64 bits because
    // the crease renderers project every pixel of a large image onto the line.
    double dx = 0.0, dy = 0.0, length = 0.0;
    double unitX = 0.0, unitY = 0.0, inverseLength = 0.0;

    SxSegment(const PathPoint& first, const PathPoint& second) noexcept : mPt1(first), mPt2(second) {}
    // Edge 0 (corner 0 to 1), 1 (1 to 3), 2 (3 to 2) or 3 (2 to 0) of the transform's outline.
    SxSegment(const SxTransform& transform, int edge) noexcept;
    SxSegment(const SxSegment&) noexcept = default;
    SxSegment& operator=(const SxSegment&) noexcept = default;
    virtual ~SxSegment() = default;

    // "mPt1.x", "mPt1.y", "mPt2.x", "mPt2.y" as the plist text of a child set under the key.
    virtual void saveToPropertySet(juce::PropertySet& set, const juce::String& key) const;
    // Only a stored child set with values changes the segment; a value that is missing or
    // not a finite number reads as 0.
    virtual void loadFromPropertySet(const juce::PropertySet& set, const juce::String& key);

    // Recomputes the derived values after an end point moved and returns the length. An end
    // that shares an x or a y with the start is first moved by 0.01 in that coordinate, so the
    // line is never axis-parallel and never of zero length (the renderers divide by both).
    double updateGeometry() noexcept;

    float distanceToPoint(const PathPoint& point) const noexcept;
    // The crossing test on the coordinates truncated toward zero.
    bool intersects(const SxSegment& other, float& crossingX, float& crossingY) const noexcept;
    // 0 when the segments cross, else the smallest end-to-segment distance, at most 65535.
    float distanceToSegment(const SxSegment& other) const noexcept;
};
