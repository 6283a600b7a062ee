#pragma once
#include "SxBrush.h"

// The oil brush: a textured brush tip that is sampled turned. getBrushImage keeps a stamp of
// its own, the whole tip resampled to the scale, and remembers the angle; sampleBrushImage then
// reads that stamp turned by the angle about its centre, bilinearly, 0 outside it. The stamp
// itself is never turned, so one resampling serves every angle at one scale.
class SxOilBrush : public SxBrush
{
public:
    // Builds the tip when there is none.
    const SxImageAlphaByte& getBrushImage(float scale, float angle) override;
    uint8_t sampleBrushImage(float x, float y) const override;

    // Drops the cached scaled stamp so that the next getBrushImage rebuilds it.
    void releaseScaledTip() noexcept;

    // The stamp getBrushImage last built, read turned by an angle as sampleBrushImage reads it
    // after getBrushImage at that angle, without changing the brush: threads may each sample a
    // turn of their own at once (while nobody calls getBrushImage).
    class Turn
    {
    public:
        uint8_t sample(float x, float y) const noexcept;

    private:
        friend class SxOilBrush;
        const SxImageAlphaByte* stamp = nullptr;
        float sine = 0.0f, centreX = 0.0f, centreY = 0.0f, cosine = 1.0f;
    };
    Turn turnOfStamp(float angle) const noexcept;

private:
    // Of minus the stroke angle: sampling turns the stamp back.
    float sine = 0.0f;
    float centreX = 0.0f, centreY = 0.0f;
    float cosine = 1.0f;
};
