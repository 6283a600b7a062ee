#pragma once
// What the stroke generators share: reading a stroke's colour from the picture and appending
// strokes with the generators' defaults.
#include <algorithm>
#include <cmath>
#include <vector>
#include "SxImageRgbaBytes.h"
#include "SxStroke.h"

namespace strokegen
{
    // The pixel under a point; transparent black outside the image.
    inline PackedColor pixelAt(const SxImageRgbaBytes& image, const PathPoint& p) noexcept
    {
        return image.getPixel((int) std::floor(p.x), (int) std::floor(p.y));
    }

    inline PackedColor pixelAtClamped(const SxImageRgbaBytes& image, const PathPoint& p) noexcept
    {
        return image.getPixel(std::clamp((int) p.x, 0, image.width - 1), std::clamp((int) p.y, 0, image.height - 1));
    }

    inline bool insideImage(const SxImageRgbaBytes& image, const PathPoint& p) noexcept
    {
        return p.x >= 0.0f && p.y >= 0.0f && p.x < (float) image.width && p.y < (float) image.height;
    }

    inline const PathPoint& middleOf(const Path& points) { return points.getReference(points.size() / 2); }

    // A pencil stroke: the diameter given, softness 1.
    inline void appendStroke(std::vector<SxStroke>& strokes, Path points, PackedColor colour, float diameter,
                             float opacity = 1.0f)
    {
        SxStroke stroke(std::move(points), colour, opacity);
        stroke.diameter = diameter;
        stroke.softness = 1.0f;
        strokes.push_back(std::move(stroke));
    }

    // A stroke with the record's default diameter and softness.
    inline void appendStroke(std::vector<SxStroke>& strokes, Path points, PackedColor colour)
    {
        strokes.emplace_back(std::move(points), colour, 1.0f);
    }
}
