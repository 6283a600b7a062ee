#pragma once
#include "GPUImageFilter.h"

// Single-program colour conversions, each program built once per process (program cache,
// under the class name). The base passes its input through unchanged.
class GPUImageColorConversion : public GPUImageFilter
{
public:
    GPUImageColorConversion() { useProgramCache = true; }
    ~GPUImageColorConversion() override = default;

    void initializeOutputTextureIfNeeded() override;

protected:
    virtual juce::String fragmentSource() const;
};

// sRGB to Lab in the Lab byte layout (alpha, L · 2.55, a + 128, b + 128, truncated).
class GPUImageRGBToLabColorConversion : public GPUImageColorConversion
{
protected:
    juce::String fragmentSource() const override;
};

// Lab bytes back to sRGB; alpha kept.
class GPUImageLabToRGBColorConversion : public GPUImageColorConversion
{
protected:
    juce::String fragmentSource() const override;
};
