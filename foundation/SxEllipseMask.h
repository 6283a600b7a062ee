#pragma once
// The soft ellipse mask one pixel at a time: renderEllipseMask draws it over rows in bands,
// and masks that merge several ellipses per pixel (the spotlights) call the same level.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include "SxEllipseRamp.h"
#include "SxGeometry.h"

namespace ellipsemask
{
    // A uniform draw in [−0.5, 0.5) from the pixel and the seed alone, so a mask is the same
    // whatever the scan order and however many threads draw it.
    inline float ditherAt(int x, int y, uint32_t seed) noexcept
    {
        uint32_t h = (uint32_t) x * 0x9e3779b1u ^ ((uint32_t) y * 0x85ebca77u) ^ (seed * 0xc2b2ae3du);
        h ^= h >> 16;
        h *= 0x7feb352du;
        h ^= h >> 15;
        h *= 0x846ca68bu;
        h ^= h >> 16;
        return (float) (h >> 8) * (1.0f / 16777216.0f) - 0.5f;
    }

    // 0 over the flat core rising smoothly to 1 at the rim and beyond; the cached values of
    // the ellipse must be fresh. Most pixels lie beyond the rim or inside the core, where the
    // ramp is flat: the squared distance tells them without the root.
    inline float rampAt(const EllipseShape& e, int x, int y) noexcept
    {
        double lx = (double) ((float) x) - e.centre.x, ly = (double) ((float) y) - e.centre.y;
        if (e.angle != 0.0)
        {
            const double turnedX = lx * e.cosAngle + ly * e.sinAngle;
            ly = ly * e.cosAngle - lx * e.sinAngle;
            lx = turnedX;
        }
        const double nx = lx * e.invRadiusX, ny = ly * e.invRadiusY;
        const double squared = nx * nx + ny * ny;
        if (squared >= 1.0)
            return 1.0f;
        if (squared <= e.hardness * e.hardness)
            return 0.0f;
        return smoothStep((float) ellipseRamp(std::sqrt(squared), e.hardness));
    }

    // A level in 0..1 as a byte, dithered by ±1.5 levels.
    inline uint8_t ditheredLevel(float level, int x, int y, uint32_t seed) noexcept
    {
        return (uint8_t) std::clamp(ditherAt(x, y, seed) * 3.0f + level * 255.0f, 0.0f, 255.0f);
    }

    // The mask's byte at the pixel: the ramp, or its inverse, dithered.
    inline uint8_t levelAt(const EllipseShape& e, int x, int y, bool invert, uint32_t seed) noexcept
    {
        const float ramp = rampAt(e, x, y);
        return ditheredLevel(invert ? 1.0f - ramp : ramp, x, y, seed);
    }
}
