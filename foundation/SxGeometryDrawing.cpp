/*
 * Draws path and ellipse overlays by reducing them to line segments, dots or weighted pixels that
 * the image classes put down. The colour and alpha versions share one segment walk each and differ
 * only in the drawing callback. The ellipse functions read the shape's cached values, so update()
 * must have run after its last change.
 */
#include <cmath>
#include "SxEllipseRamp.h"
#include "SxGeometry.h"
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxWeightedBlend.h"

// Outlines and fills of paths and ellipses for the tools' overlays.

namespace
{
    template <typename DrawSegment>
    void forEachThinnedSegment(const Path& path, DrawSegment&& draw)
    {
        // Thinning changes its argument, so it works on a copy and the caller's path stays whole.
        Path thinned = path;
        decimatePath(thinned, 1.0f);
        for (int i = 1; i < thinned.size(); ++i)
            draw(thinned.getReference(i - 1), thinned.getReference(i));
    }
}

void drawPolylineRgba(const Path& path, SxImageRgbaBytes& image, PackedColor colour)
{
    forEachThinnedSegment(path, [&](const PathPoint& a, const PathPoint& b) { image.drawLine(a, b, colour); });
}

void drawPolylineAlpha(const Path& path, SxImageAlphaByte& mask)
{
    forEachThinnedSegment(path, [&](const PathPoint& a, const PathPoint& b) { mask.drawLine(a, b, 255); });
}

template <typename Draw>
void EllipseShape::forEachRimSegment(Draw&& draw) const
{
    // About 30 pixels of rim per step, at most half a radian.
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    // Radii 60 and 80 have length 100, so the step is 0.3 and the rim gets 21 segments. Zero radii
    // make the quotient infinite, and the half radian limit then gives 13.
    const double step = std::fmin(30.0 / (double) vectorLength(radii), 0.5);
    const int segments = (int) juce::jlimit(3.0, 100000.0, std::ceil(twoPi / step));
    PathPoint previous = pointAtAngle(0.0);
    for (int i = 1; i <= segments; ++i)
    {
        // Angles come from i rather than a running sum, so the last one is a full turn and closes
        // the rim.
        const PathPoint next = pointAtAngle(twoPi * i / segments);
        draw(previous, next);
        previous = next;
    }
}

void EllipseShape::drawOutlineAlpha(SxImageAlphaByte& mask, bool erase) const
{
    forEachRimSegment([&](const PathPoint& a, const PathPoint& b) { mask.drawLine(a, b, erase ? 0 : 255); });
}

void EllipseShape::drawOutlineRgba(SxImageRgbaBytes& image, PackedColor colour) const
{
    forEachRimSegment([&](const PathPoint& a, const PathPoint& b) { image.drawLine(a, b, colour); });
}

void EllipseShape::drawWithHandles(SxImageRgbaBytes& image, PackedColor colour, float crossSize, bool centreDot) const
{
    constexpr float dotRadius = 3.0f;
    const float half = crossSize * 0.5f;
    image.drawLine({ centre.x - half, centre.y }, { centre.x + half, centre.y }, colour);
    image.drawLine({ centre.x, centre.y - half }, { centre.x, centre.y + half }, colour);
    if (centreDot)
        image.fillCircle(centre, dotRadius, colour);
    for (int i = 0; i < 4; ++i)
        image.fillCircle(getHandlePoint(i), dotRadius, colour);
}

void EllipseShape::fillColor(SxImageRgbaBytes& image, PackedColor colour) const
{
    if (image.isEmpty())
        return;
    const PixelSpan span = spanInImage(getBoundingBox(), image.width, image.height);
    for (int y = span.top; y <= span.bottom; ++y)
    {
        uint8_t* row = image.getLinePointer(y);
        for (int x = span.left; x <= span.right; ++x)
        {
            // The weight is 1 in the flat core and falls to 0 at the rim; the box corners outside
            // the rim are skipped below.
            const float weight = 1.0f - smoothStep((float) ellipseRamp(normalizedDistance({ (float) x, (float) y }), hardness));
            if (weight <= 0.0f)
                continue;
            blendColourOverWeighted(row + (size_t) x * 4, colour, weight);
        }
    }
}
