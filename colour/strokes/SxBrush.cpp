/*
 * Builds a round 8-bit stamp, multiplied by an optional texture, and hands it out at its own size
 * or resampled. updateBrushImage rebuilds the tip and drops everything derived from the old one.
 * getBrushImage builds a missing tip and records the image it returns in lastStamp, which
 * sampleBrushImage reads. These calls change shared members without a lock, so threads must not
 * make them on one brush at the same time.
 */
#include "SxBrush.h"
#include <algorithm>
#include <cmath>

namespace
{
    // The stamp's value at distance d from its centre: flat inside the inner radius, then the
    // brush's edge falloff down to 0 at the rim.
    struct TipFalloff
    {
        // The declaration order matters, as the last two are computed from members before them.
        // Size 10 and softness 0.5 give 5, 2.5 and 0.4, so d = 4 lies at 0.4 of the ramp.
        float opacity, radius, innerRadius, inverseRamp;

        TipFalloff(float size, float softness, float opacityValue) noexcept
            : opacity(opacityValue), radius(size * 0.5f), innerRadius(radius - radius * softness),
              inverseRamp(1.0f / (radius - innerRadius))
        {
        }

        template <typename Edge>
        float operator()(float d, const Edge& edge) const noexcept
        {
            if (d < innerRadius)
                return opacity;
            // At softness 0 both radii are equal and these two tests leave no distance for the
            // ramp, whose inverse is then infinite.
            if (d >= radius)
                return 0.0f;
            return opacity * edge((radius - d) * inverseRamp);
        }
    };

    // A zero span of the texture lookup would divide by zero: 0.0001 stands in.
    float textureStep(int textureSpan, int tipSpan) noexcept
    {
        const float denominator = tipSpan > 1 ? (float) (tipSpan - 1) : 0.0001f;
        // A texture 101 wide on a tip 11 wide steps by 10, so the last tip pixel reads column 100.
        return (float) (textureSpan - 1) / denominator;
    }
}

void SxBrush::setTipTexture(SxImageAlphaByte* texture) noexcept
{
    if (texture != nullptr)
        texture->retain();
    tipTexture.reset(texture);
}

float SxBrush::edgeFalloff(float f, bool /*textured*/) const noexcept
{
    return (3.0f - 2.0f * f) * f * f;
}

void SxBrush::updateBrushImage()
{
    const SxImageAlphaByte* texture = tipTexture && !tipTexture->isEmpty() ? tipTexture.get() : nullptr;
    const int w = std::max((int) (size + 0.99f), 1);
    // The height follows the texture's proportions, while the falloff stays a circle of diameter
    // size.
    const int h = texture != nullptr ? std::max(w * texture->height / texture->width, 1) : w;

    tip.reset(new SxImageAlphaByte(w, h));
    scaledTip.reset();
    // It may point at either image just replaced.
    lastStamp = nullptr;

    const TipFalloff falloff(size, softness, opacity);
    const bool textured = texture != nullptr;
    const auto edge = [this, textured](float f) { return edgeFalloff(f, textured); };
    const float cx = (float) w * 0.5f, cy = (float) h * 0.5f;
    const float sx = texture != nullptr ? textureStep(texture->width, w) : 0.0f;
    const float sy = texture != nullptr ? textureStep(texture->height, h) : 0.0f;

    for (int y = 0; y < h; ++y)
    {
        uint8_t* row = tip->getLinePointer(y);
        const uint8_t* textureRow = texture != nullptr ? texture->getLinePointer((int) ((float) y * sy)) : nullptr;
        for (int x = 0; x < w; ++x)
        {
            const float d = std::sqrt(((float) x - cx) * ((float) x - cx) + ((float) y - cy) * ((float) y - cy));
            const float level = textureRow != nullptr ? (float) textureRow[(int) ((float) x * sx)] : 255.0f;
            row[x] = (uint8_t) std::clamp((int) (falloff(d, edge) * level), 0, 255);
        }
    }
}

const SxImageAlphaByte& SxBrush::getBrushImage(float scale, float /*angle*/)
{
    if (!tip)
        updateBrushImage();

    const int w = std::max((int) ((float) tip->width * scale), 1);
    const int h = std::max((int) ((float) tip->height * scale), 1);

    if (tip->width == w && tip->height == h)
        return *(lastStamp = tip.get());

    // The cache is keyed by pixel size, not scale: a tip 20 wide and high gives 10 × 10 at both
    // 0.5 and 0.52.
    if (!scaledTip || scaledTip->width != w || scaledTip->height != h)
    {
        scaledTip.reset(new SxImageAlphaByte(w, h));
        SxRectF from { 0.0f, 0.0f, (float) (tip->width - 1), (float) (tip->height - 1) };
        SxRectF to { 0.0f, 0.0f, (float) (w - 1), (float) (h - 1) };
        scaledTip->drawImage(*tip, from, to, ResampleQuality::bilinear);
    }
    return *(lastStamp = scaledTip.get());
}

uint8_t SxBrush::sampleBrushImage(float x, float y) const
{
    return lastStamp != nullptr ? lastStamp->getLinePointer((int) y)[(int) x] : 0;
}
