#pragma once
#include "SxBrush.h"

// The oil brush: a plain brush tip (made from its tip texture with the smoothstep edge) that
// is sampled rotated. getBrushImage remembers the angle; sampleBrushImage then reads the tip
// turned by it about the stamp's centre, bilinearly, 0 outside the stamp.
class SxOilBrush : public SxBrush
{
public:
    const SxImageAlphaByte& getBrushImage(float scale, float angle) override;
    uint8_t sampleBrushImage(float x, float y) const override;

    // Drops the cached scaled stamp so that the next getBrushImage rebuilds it.
    void releaseScaledTip() noexcept;

private:
    float cosine = 1.0f, sine = 0.0f;
    float centreX = 0.0f, centreY = 0.0f;
};
