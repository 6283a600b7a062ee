#pragma once
#include "GPUImageBlurPassFilter.h"

// A box blur whose shaders are generated for its radius (up to 12) when it is set up; the
// radius, spacing and pass count setters store only, for the next set-up.
class GPUImageBoxBlur : public GPUImageBlurPassFilter
{
public:
    virtual void setUp(float blurRadius, float tapSpacing, int passCount, bool premultipliedVariant);
    virtual juce::String vertexShaderSource() const;
    virtual juce::String fragmentShaderSource() const;
    virtual void setRadius(float value) { radius = value; }
    virtual void setSpacing(float value) { spacing = value; }

    float getRadius() const noexcept { return radius; }

private:
    float radius = 1.0f;
    float spacing = 1.0f;
};
