// Lines and toolkit-drawn rectangles in alpha images.
#include <algorithm>
#include <cmath>
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxJuce.h"

void SxImageAlphaByte::drawLine(const PathPoint& p0, const PathPoint& p1, uint8_t value)
{
    forEachLinePixel(p0.x, p0.y, p1.x, p1.y, width, height,
                     [this, value](int x, int y) { getLinePointer(y)[x] = value; });
}

void SxImageAlphaByte::drawAntialiasedLine(const PathPoint& p0, const PathPoint& p1, uint8_t value, float thickness)
{
    // Parallel one-pixel lines half a pixel apart about the pixel centres, from the outside
    // in: each inner line overwrites the weaker outer ones, so the core holds the value and
    // the coverage falls off over the last pixel of each side.
    const float dx = p1.x - p0.x, dy = p1.y - p0.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float nx = length > 0.0f ? -dy / length : 0.0f;
    const float ny = length > 0.0f ? dx / length : 1.0f;
    const float half = std::max(thickness, 1.0f) * 0.5f;
    const int steps = (int) std::ceil((half + 0.5f) * 2.0f);

    for (int k = steps; k >= 0; --k)
    {
        const float distance = (float) k * 0.5f;
        const float coverage = std::clamp(half + 0.5f - distance, 0.0f, 1.0f);
        if (coverage <= 0.0f)
            continue;
        const auto level = (uint8_t) std::lround((float) value * coverage);
        for (const float side : { distance, -distance })
        {
            const float ox = 0.5f + nx * side, oy = 0.5f + ny * side;
            drawLine(PathPoint(p0.x + ox, p0.y + oy), PathPoint(p1.x + ox, p1.y + oy), level);
        }
    }
}

void SxImageAlphaByte::drawRectangle(const SxRectF& rect, uint8_t fillLevel, uint8_t outlineLevel, float cornerSize, float lineThickness)
{
    // The colour operation on an opaque grey copy; opaque pixels come back from the toolkit's
    // premultiplied form unchanged, so each byte is the red of the result.
    if (data == nullptr)
        return;

    SxImageRgbaBytes grey(width, height);
    grey.copyFromAlphaImage(*this);
    grey.drawRectangle(rect, packed::make(255, fillLevel, fillLevel, fillLevel),
                       packed::make(255, outlineLevel, outlineLevel, outlineLevel), cornerSize, lineThickness);
    grey.copyChannelToAlphaImage(*this, 1);
}
