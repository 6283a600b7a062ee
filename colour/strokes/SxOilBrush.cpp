#include "SxOilBrush.h"
#include <cmath>

const SxImageAlphaByte& SxOilBrush::getBrushImage(float scale, float angle)
{
    const SxImageAlphaByte& stamp = SxBrush::getBrushImage(scale, angle);
    cosine = std::cos(-angle);
    sine = std::sin(-angle);
    centreX = (float) stamp.width * 0.5f;
    centreY = (float) stamp.height * 0.5f;
    return stamp;
}

uint8_t SxOilBrush::sampleBrushImage(float x, float y) const
{
    if (lastStamp == nullptr)
        return 0;

    const float dx = x - centreX, dy = y - centreY;
    const float u = centreX + cosine * dx - sine * dy;
    const float v = centreY + sine * dx + cosine * dy;
    if (!(u >= 0.0f && v >= 0.0f && u <= (float) (lastStamp->width - 1) && v <= (float) (lastStamp->height - 1)))
        return 0;

    // Bilinear between the four stamp pixels around (u, v); the far ones clamp at the edge.
    const int x0 = (int) u, y0 = (int) v;
    const int x1 = std::min(x0 + 1, lastStamp->width - 1), y1 = std::min(y0 + 1, lastStamp->height - 1);
    const float fx = u - (float) x0, fy = v - (float) y0;
    const uint8_t* r0 = lastStamp->getLinePointer(y0);
    const uint8_t* r1 = lastStamp->getLinePointer(y1);
    const float top = (float) r0[x0] + ((float) r0[x1] - (float) r0[x0]) * fx;
    const float bottom = (float) r1[x0] + ((float) r1[x1] - (float) r1[x0]) * fx;
    return (uint8_t) std::lround(top + (bottom - top) * fy);
}

void SxOilBrush::releaseScaledTip() noexcept
{
    if (lastStamp == scaledTip.get())
        lastStamp = nullptr;
    scaledTip.reset();
}
