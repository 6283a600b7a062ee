#pragma once
#include <vector>
#include <juce_core/juce_core.h>

// Shader text of the GPU box blurs. Each program samples along one direction o =
// (texelWidthOffset, texelHeightOffset): a centre tap and symmetric tap pairs. The plain
// variants sum the texels channel by channel; the premultiplied ones average the colours by
// alpha, keep the centre's alpha, and give transparent where every tap is transparent.

// A fixed set of tap pairs, each pair at ±distance × o, scaled by a float uniform when one
// is applied.
struct GPUTapBlurKernel
{
    juce::String scaleUniform;
    bool scaleApplied;
    std::vector<float> distances;
    float centreWeight;
    float pairWeight;
    // The plain variant's sum is divided by this; 0 when the weights already sum to 1.
    float divisor;
};

// Taps at 0 and ±1 × "blurSize", weighing 0.2 and 0.4 each.
const GPUTapBlurKernel& fractionalBlurKernel();
// Taps at 0 and ±1.5, ±3.5, … × "blurSpread" (4, 8 or 12 taps), weighing 0.5 and 1 each; the
// twelve-tap kernel declares its spread but does not apply it.
const GPUTapBlurKernel& fourTapBlurKernel();
const GPUTapBlurKernel& eightTapBlurKernel();
const GPUTapBlurKernel& twelveTapBlurKernel();

juce::String tapBlurVertexShaderSource(const GPUTapBlurKernel& kernel);
juce::String tapBlurFragmentShaderSource(const GPUTapBlurKernel& kernel, bool premultiplied);

// The box blur made for a radius: tap pairs at 1.5, 3.5, … texels (times the spacing), the
// outermost pair weighted for the fraction of the radius it covers (see boxBlurWeights).
juce::String boxBlurVertexShaderSource(float spacing);
juce::String boxBlurFragmentShaderSource(float radius, bool premultiplied);

// A number as GLSL text, in fixed-point notation with six digits after the point.
juce::String glslNumber(float value);
