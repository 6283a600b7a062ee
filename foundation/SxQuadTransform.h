#pragma once
#include "SxQuadMapping.h"

// Maps between the unit square and an arbitrary four-cornered quad (corners numbered as the
// transform's: 0 (0, 0), 1 (0, 1), 2 (1, 0), 3 (1, 1)), with the transform's mapping terms.
// The corners are set freely; after setCorner the caller runs updateMapping.
class SxQuadTransform
{
public:
    PathPoint corners[4];
    SxQuadMapping mapping;
    PathPoint outputScale { 1.0f, 1.0f, 1.0f }; // multiplies (u, v) on the way out

    // Sets only outputScale.
    SxQuadTransform() noexcept = default;
    SxQuadTransform(const PathPoint& corner0, const PathPoint& corner1, const PathPoint& corner2, const PathPoint& corner3) noexcept;
    SxQuadTransform(const SxQuadTransform&) noexcept = default;
    SxQuadTransform& operator=(const SxQuadTransform&) noexcept = default;
    virtual ~SxQuadTransform() = default;

    virtual void updateMapping() noexcept;
    // The average of the corners; z and the further floats from corner 0.
    virtual PathPoint getCentre() const noexcept;
    // 0 ≤ index ≤ 3; any other index reads as (0, 0) and writes nothing.
    virtual PathPoint getCorner(int index) const noexcept;
    virtual void setCorner(int index, const PathPoint& point) noexcept;

    // Corners 0, 1, 2 map to (0, 0), (0, 1), (1, 0) and corner 3 to u = 1; then × outputScale.
    void mapToUnitSquare(float& x, float& y) const noexcept;
    // The bilinear image point of (u / sx, v / sy).
    void mapFromUnitSquare(float& u, float& v) const noexcept;
    // corner0.x ≤ x ≤ corner2.x and corner0.y ≤ y ≤ corner3.y.
    bool boxContainsPoint(const PathPoint& point) const noexcept;

private:
    static bool isCornerIndex(int index) noexcept { return index >= 0 && index < 4; }
};
