#pragma once
#include "GPUImageFilter.h"

// A filter whose fragment shader reads the pixel and its eight neighbours through the
// varyings of the 3 × 3 vertex shader. The neighbour distance is one texel of the frame
// unless set explicitly.
class GPUImage3x3TextureSamplingFilter : public GPUImageFilter
{
public:
    void initWithFragmentShader(const juce::String& fragmentSource) override;
    void setupFilterForSize(GPUSize size) override;
    // Fixed neighbour distances (in texture coordinates) that later sizes keep.
    void setTexelWidth(float value);
    void setTexelHeight(float value);

    float getTexelWidth() const noexcept { return texelWidth; }
    float getTexelHeight() const noexcept { return texelHeight; }

protected:
    float texelWidth = 0.0f;
    float texelHeight = 0.0f;
    bool hasOverriddenTexelSize = false;
};
