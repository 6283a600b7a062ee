#pragma once
#include "GPUImageFilter.h"

// A filter whose shader samples neighbours: it gets the size of one texel as the uniforms
// "texelWidth" and "texelHeight" (1 / width, 1 / height of the frame), and may take a
// "strength". The values are kept and sent before every draw, so filters that share a cached
// program but work at other sizes do not disturb each other.
class GPUImageTextureSamplingFilter : public GPUImageFilter
{
public:
    void setupFilterForSize(GPUSize size) override;
    virtual void setStrength(float value);

    float getTexelWidth() const noexcept { return texelWidth; }
    float getTexelHeight() const noexcept { return texelHeight; }

protected:
    float texelWidth = 0.0f;
    float texelHeight = 0.0f;
};
