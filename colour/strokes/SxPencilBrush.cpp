#include "SxPencilBrush.h"
#include <algorithm>
#include <cmath>

namespace
{
    // The stamp's weight at distance d from its centre.
    struct PencilFalloff
    {
        float opacity, radius, innerRadius;
        bool textured;

        float operator()(float d) const noexcept
        {
            if (d < innerRadius)
                return opacity;
            if (d >= radius)
                return 0.0f;
            const float f = (radius - d) / (radius - innerRadius);
            return textured ? (3.0f - 2.0f * f) * f * f * opacity : f * f * f * f * opacity;
        }
    };

    // A zero span of the texture lookup would divide by zero: 0.0001 stands in.
    float textureStep(int textureSpan, int tipSpan) noexcept
    {
        const float denominator = tipSpan > 1 ? (float) (tipSpan - 1) : 0.0001f;
        return (float) (textureSpan - 1) / denominator;
    }
}

void SxPencilBrush::updateBrushImage()
{
    const SxImageAlphaByte* texture = tipTexture && !tipTexture->isEmpty() ? tipTexture.get() : nullptr;
    const int w = std::max((int) (size + 0.99f), 1);
    const int h = texture != nullptr ? std::max(w * texture->height / texture->width, 1) : w;

    tip.reset(new SxImageAlphaByte(w, h));
    scaledTip.reset();
    lastStamp = nullptr;

    const float radius = size * 0.5f;
    const PencilFalloff falloff { opacity, radius, radius - radius * softness, texture != nullptr };
    const float cx = (float) w * 0.5f, cy = (float) h * 0.5f;
    const float sx = texture != nullptr ? textureStep(texture->width, w) : 0.0f;
    const float sy = texture != nullptr ? textureStep(texture->height, h) : 0.0f;

    for (int y = 0; y < h; ++y)
    {
        uint8_t* row = tip->getLinePointer(y);
        const uint8_t* textureRow = texture != nullptr ? texture->getLinePointer((int) ((float) y * sy)) : nullptr;
        for (int x = 0; x < w; ++x)
        {
            const float d = std::hypot((float) x - cx, (float) y - cy);
            const float weight = falloff(d);
            const float level = textureRow != nullptr ? weight * (float) textureRow[(int) ((float) x * sx)] : weight * 255.0f;
            row[x] = (uint8_t) std::clamp((int) level, 0, 255);
        }
    }
}
