#pragma once
#include "GPUImageMultiPassTextureSamplingFilter.h"
#include "GPUImageTwoPassTextureSamplingFilter.h"

// Edge-preserving smoothing: each tap is weighted by its distance and by how far its colour
// lies from the pixel's, so that smoothing stops at edges. The range value a caller gives is
// sent as range_sigma = value · 0.09 + 0.005.
//
// The setters keep their arguments finite and bounded (a radius in 0 … largestBilateralRadius,
// non-negative range and multiplier); a value that is not a number is ignored.

// The range_sigma sent for a range value.
float bilateralRangeSigma(float rangeValue) noexcept;

// Separable: a pass along the columns, then one along the rows, taps −radius … radius texels
// apart times the blur multiplier. Alpha out is 1.
class GPUImageBilateralFilter : public GPUImageTwoPassTextureSamplingFilter
{
public:
    void initializeOutputTextureIfNeeded() override;
    void setRadius(float value);
    void setRangeSigma(float value);
    void setBlurMultiplier(float value);

    int getRadius() const noexcept { return radius; }
    float getRangeValue() const noexcept { return rangeValue; }
    float getBlurMultiplier() const noexcept { return blurMultiplier; }

private:
    void setBoth(float value, const juce::String& name);
    int radius = 5;
    float rangeValue = 0.0f;
    float blurMultiplier = 1.0f;
};

// A 26 × 26 window (taps −12.5 … 12.5 texels apart times the blur multiplier), repeated for the
// pass count, each pass reading the one before; the result lies in the first framebuffer after
// an odd count, in the second after an even one. The radius is sent but the window ignores it.
class GPUImageSinglePassBilateralFilter : public GPUImageMultiPassTextureSamplingFilter
{
public:
    void initializeOutputTextureIfNeeded() override;
    virtual void setRangeSigma(float value);
    void setRadius(float value);
    void setBlurMultiplier(float value);
    // Bounded to 1 … largestBilateralPassCount.
    void setPassCount(int count) override;

    int getRadius() const noexcept { return radius; }
    float getRangeValue() const noexcept { return rangeValue; }
    float getBlurMultiplier() const noexcept { return blurMultiplier; }
    // The multiplier and range_sigma the pass of this index draws with.
    virtual float blurMultiplierForPass(int /*pass*/) const { return blurMultiplier; }
    virtual float rangeSigmaForPass(int /*pass*/) const { return bilateralRangeSigma(rangeValue); }

protected:
    void buildProgram(const juce::String& fragmentSource);
    // Sends the pass's multiplier and range_sigma before each pass draws.
    void uploadUniforms() override;

    int radius = 5;
    float rangeValue = 0.0f;
    float blurMultiplier = 1.0f;
};

// Each pass of a long chain costs a full window over every pixel.
constexpr int largestBilateralPassCount = 32;

// The window's range weight compares alpha, where the caller puts an edge map: smoothing keeps
// to regions of like edge value, never brightens a channel and keeps alpha.
class GPUImageBilateralEdgeFilter : public GPUImageSinglePassBilateralFilter
{
public:
    void initializeOutputTextureIfNeeded() override;
};

// Odd passes reach a quarter farther (multiplier × 1.25).
class GPUImageCartoonBilateralFilter : public GPUImageSinglePassBilateralFilter
{
public:
    float blurMultiplierForPass(int pass) const override;
};

// Like the cartoon filter, with the second half of the passes (from pass count / 2 on) at half
// the multiplier and half the range_sigma, for a finer finish.
class GPUImageZavedizBilateralFilter : public GPUImageCartoonBilateralFilter
{
public:
    float blurMultiplierForPass(int pass) const override;
    float rangeSigmaForPass(int pass) const override;
};

// How far in pixels the passes of a single-pass filter read at this multiplier and count.
int bilateralWindowReach(float blurMultiplier, int passCount, float oddPassFactor = 1.0f) noexcept;
