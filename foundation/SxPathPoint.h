#pragma once
#include <juce_core/juce_core.h>

// The point of paths, strokes, transforms and segments: x, y, z (1 by default) and three
// further floats that stay 0 unless a stroke stores data in them.
struct PathPoint
{
    float x = 0.0f, y = 0.0f, z = 1.0f;
    float extra0 = 0.0f, extra1 = 0.0f, extra2 = 0.0f;

    PathPoint() noexcept = default;
    PathPoint(float px, float py) noexcept : x(px), y(py) {}
    PathPoint(float px, float py, float pz) noexcept : x(px), y(py), z(pz) {}

    bool operator==(const PathPoint& o) const noexcept
    {
        return x == o.x && y == o.y && z == o.z && extra0 == o.extra0 && extra1 == o.extra1 && extra2 == o.extra2;
    }
    bool operator!=(const PathPoint& o) const noexcept { return !(*this == o); }
};

// An ordered list of points; a closed path is one whose last point equals its first.
using Path = juce::Array<PathPoint>;
