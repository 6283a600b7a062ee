#pragma once
#include "GPUImageFilterGroup.h"

class GPUImageGaussianBlur;
class GPUImageTwoInputFilter;

// Sharpens its input against a Gaussian-blurred copy of it: sharp + (sharp − blurred) ·
// intensity, clamped to 0 … 1, alpha kept. The group's input reaches the sharpening filter
// directly and through the blur; the sharpening filter renders once, when the blurred frame
// arrives.
class GPUImageUnsharpMaskFilter : public GPUImageFilterGroup
{
public:
    virtual void setUpFilters(float sigma, float intensity);

    float getSigma() const noexcept { return sigma; }
    float getIntensity() const noexcept { return intensity; }

protected:
    // The blur and the sharpening filter with this key and fragment source, connected.
    GPUImageTwoInputFilter& buildChain(float blurSigma, const juce::String& key, const juce::String& fragmentSource);

    GPUImageGaussianBlur* blurFilter = nullptr;
    GPUImageTwoInputFilter* sharpeningFilter = nullptr;
    float sigma = 0.0f;

private:
    float intensity = 0.0f;
};

// The same with one intensity per colour channel.
class GPUImageUnsharpMaskChannelFilter : public GPUImageUnsharpMaskFilter
{
public:
    using GPUImageUnsharpMaskFilter::setUpFilters;
    virtual void setUpFilters(float sigma, float redIntensity, float greenIntensity, float blueIntensity);
};

// The reach in pixels of the unsharp mask's blur, for the overlap of a tiled pass.
int unsharpMaskReach(float sigma) noexcept;
