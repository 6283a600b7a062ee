#pragma once
#include <juce_core/juce_core.h>

// Shader text of the neighbour-sampling and two-input filter bases.

// Passes the texture coordinate and its eight neighbours one texel (uniforms `texelWidth`,
// `texelHeight`) away as varyings: left/right along x, top/bottom along y.
extern const char* const threeByThreeVertexShaderSource;
// Sum of the nine neighbours weighted by the mat3 `convolutionMatrix`, row by row (top row
// first), channel by channel.
juce::String threeByThreeConvolutionFragmentShaderSource();
// Passes `inputTextureCoordinate` and `inputTextureCoordinate2` on as `textureCoordinate` and
// `textureCoordinate2`.
extern const char* const twoInputVertexShaderSource;
