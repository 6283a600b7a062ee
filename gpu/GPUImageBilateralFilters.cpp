/*
 * Bounds the bilateral parameters and hands them to the shaders. The separable filter sends each
 * value to both of its programs as soon as it is set. The single-pass family stores multiplier and
 * range instead and works them out again for each pass in uploadUniforms, where its subclasses
 * vary them by pass index. The program is built once, on the first
 * initializeOutputTextureIfNeeded.
 */
#include "GPUImageBilateralFilters.h"
#include "shaders/BilateralMotionShaderSources.h"
#include <algorithm>
#include <cmath>

namespace
{
    // Far beyond any useful smoothing, and keeps the window's reach within a texture.
    constexpr float largestBlurMultiplier = 64.0f;
    constexpr float largestRangeValue = 1.0e4f;

    bool boundedInto(float value, float lowest, float highest, float& into) noexcept
    {
        // Infinities are refused like NaN, not clamped, and the target keeps its old value.
        if (! std::isfinite(value))
            return false;
        into = std::clamp(value, lowest, highest);
        return true;
    }

    int boundedRadius(float value, int current) noexcept
    {
        float r = 0.0f;
        // The fraction is dropped, so 3.9 becomes 3.
        return boundedInto(value, 0.0f, (float) largestBilateralRadius, r) ? (int) r : current;
    }
}

float bilateralRangeSigma(float rangeValue) noexcept
{
    // The offset keeps sigma above zero for a range value of 0; a value of 1 gives 0.095.
    return rangeValue * 0.09f + 0.005f;
}

int bilateralWindowReach(float blurMultiplier, int passCount, float oddPassFactor) noexcept
{
    const int passes = std::clamp(passCount, 1, largestBilateralPassCount);
    const float m = std::isfinite(blurMultiplier) ? std::clamp(blurMultiplier, 0.0f, largestBlurMultiplier) : 0.0f;
    const int oddPasses = passes / 2;
    // Reaches add up because each pass reads the one before. With a half width of 12.5, multiplier
    // 1, three passes and an odd factor of 1.25, this is 12.5 × (2 + 1.25) = 40.625, and the
    // method returns 42.
    const float reach = bilateralWindowHalfWidth * m * ((float) (passes - oddPasses) + (float) oddPasses * oddPassFactor);
    // A tap between texels reads the next one too, and one more for rounding.
    return (int) std::ceil(reach) + 1;
}

// ---- separable ----

void GPUImageBilateralFilter::initializeOutputTextureIfNeeded()
{
    if (program != nullptr)
        return;
    const auto fragment = separableBilateralFragmentShaderSource();
    initWithShaders(bilateralVertexShaderSource, fragment, bilateralVertexShaderSource, fragment);
    // Building resets radius and multiplier, so set those afterwards; a range value given earlier
    // survives.
    radius = 5;
    blurMultiplier = 1.0f;
    setBoth(5.0f, "radius");
    setBoth(1.0f, "blurMultiply");
    setBoth(bilateralRangeSigma(rangeValue), "range_sigma");
}

void GPUImageBilateralFilter::setBoth(float value, const juce::String& name)
{
    setFloat(value, name);
    setSecondFloat(value, name);
}

void GPUImageBilateralFilter::setRadius(float value)
{
    radius = boundedRadius(value, radius);
    setBoth((float) radius, "radius");
}

void GPUImageBilateralFilter::setRangeSigma(float value)
{
    if (boundedInto(value, 0.0f, largestRangeValue, rangeValue))
        setBoth(bilateralRangeSigma(rangeValue), "range_sigma");
}

void GPUImageBilateralFilter::setBlurMultiplier(float value)
{
    if (boundedInto(value, 0.0f, largestBlurMultiplier, blurMultiplier))
        setBoth(blurMultiplier, "blurMultiply");
}

// ---- single pass ----

void GPUImageSinglePassBilateralFilter::buildProgram(const juce::String& fragmentSource)
{
    if (program != nullptr)
        return;
    initWithShaders(bilateralVertexShaderSource, fragmentSource, 1);
    radius = 5;
    blurMultiplier = 1.0f;
    setFloat(5.0f, "radius");
}

void GPUImageSinglePassBilateralFilter::initializeOutputTextureIfNeeded()
{
    buildProgram(twoDimensionalBilateralFragmentShaderSource());
}

void GPUImageSinglePassBilateralFilter::setRangeSigma(float value)
{
    // Only stored, since the value sent depends on the pass.
    boundedInto(value, 0.0f, largestRangeValue, rangeValue);
}

void GPUImageSinglePassBilateralFilter::setRadius(float value)
{
    radius = boundedRadius(value, radius);
    setFloat((float) radius, "radius");
}

void GPUImageSinglePassBilateralFilter::setBlurMultiplier(float value)
{
    boundedInto(value, 0.0f, largestBlurMultiplier, blurMultiplier);
}

void GPUImageSinglePassBilateralFilter::setPassCount(int count)
{
    GPUImageMultiPassTextureSamplingFilter::setPassCount(std::clamp(count, 1, largestBilateralPassCount));
}

// The multi-pass base sets the pass index before each pass uploads.
void GPUImageSinglePassBilateralFilter::uploadUniforms()
{
    // Set ahead of the base upload so that both values go out with this pass and not the next.
    setFloat(blurMultiplierForPass(passIndex), "blurMultiply");
    setFloat(rangeSigmaForPass(passIndex), "range_sigma");
    GPUImageMultiPassTextureSamplingFilter::uploadUniforms();
}

// ---- subclasses ----

void GPUImageBilateralEdgeFilter::initializeOutputTextureIfNeeded()
{
    buildProgram(bilateralEdgeFragmentShaderSource());
}

float GPUImageCartoonBilateralFilter::blurMultiplierForPass(int pass) const
{
    // Indices start at 0, so a multiplier of 1 runs 1, 1.25, 1, 1.25.
    return pass % 2 == 1 ? blurMultiplier * 1.25f : blurMultiplier;
}

float GPUImageZavedizBilateralFilter::blurMultiplierForPass(int pass) const
{
    const float m = GPUImageCartoonBilateralFilter::blurMultiplierForPass(pass);
    // Four passes at multiplier 1 use 1, 1.25, 0.5 and 0.625. For a single pass, count / 2 is 0
    // and pass 0 would count as the second half; the count test keeps it at full strength.
    return pass >= getPassCount() / 2 && getPassCount() > 1 ? m * 0.5f : m;
}

float GPUImageZavedizBilateralFilter::rangeSigmaForPass(int pass) const
{
    const float sigma = bilateralRangeSigma(rangeValue);
    return pass >= getPassCount() / 2 && getPassCount() > 1 ? sigma * 0.5f : sigma;
}
