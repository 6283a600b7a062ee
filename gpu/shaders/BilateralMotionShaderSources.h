#pragma once
#include <juce_core/juce_core.h>

// Shader text of the bilateral filters and the motion blur. Every loop runs to a constant
// bound with an early exit, as GLSL ES 1.00 requires, so no uniform can make a draw endless.

// The most taps a separable bilateral pass reads on each side of the pixel.
constexpr int largestBilateralRadius = 64;
// The half-width of the two-dimensional bilateral window: taps at −12.5 … 12.5 texels.
constexpr float bilateralWindowHalfWidth = 12.5f;

// Vertex shader of the bilateral family: passes the coordinate on as `textureCoordinate`.
extern const char* const bilateralVertexShaderSource;
// One direction of the separable filter: taps −radius … radius, texelWidthOffset and
// texelHeightOffset apart times blurMultiply, weighted by distance (σ 18) and, per channel, by
// the difference from the centre over range_sigma. Alpha out is 1.
juce::String separableBilateralFragmentShaderSource();
// The same weights over a 26 × 26 window, texelWidth and texelHeight apart times blurMultiply.
juce::String twoDimensionalBilateralFragmentShaderSource();
// The window of the two-dimensional filter with the range weight taken from the alpha
// difference (the caller's edge map), the result never brighter than the centre, alpha kept.
juce::String bilateralEdgeFragmentShaderSource();

// The motion blur's bodies: taps along (cosa, sina) over the length baked where the text
// holds "HARD_CODED_LENGTH". Variants 1, 2 and 3 have their own weighting; any other value is
// the default.
constexpr int motionBlurTapLimit = 64;
juce::String motionBlurFragmentBody(int variant);
// The whole fragment source of a pass: swizzle prelude, colour functions, the body with the
// length written with two digits after the point.
juce::String motionBlurFragmentShaderSource(float length, int variant);
