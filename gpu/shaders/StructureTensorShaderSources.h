#pragma once
#include <juce_core/juce_core.h>

// Shader text of the structure-tensor flow field and of the smoothing along it.
//
// The intermediate tensor images stay on the GPU; their RGBA texels hold
//   r, g: the tensor's orientation part in doubled-angle form, (gx² − gy², 2·gx·gy) / |g|,
//         scaled into the unit disc and stored signed around 128;
//   b:    the gradient magnitude |g| on the same scale;
//   a:    1.
// Weighting by |g| rather than |g|² keeps faint edges above 8-bit resolution, and every
// channel is an affine function of the tensor, so the blur averages the stored bytes directly.
//
// The orientation image read back as an SxImageRgbaBytes holds per pixel (bytes A, R, G, B):
//   A 255; R, G the flow direction φ (along the edges, image x right and y down) in
//   doubled-angle form (cos 2φ, sin 2φ), signed around 128 (128, 128: no direction, a flat
//   area); B the coherence (0 isotropic … 255 one clear direction).

// Passes the four neighbours one texel away (uniforms texelWidth, texelHeight) as the
// varyings textureCoordinate0 (left), 1 (right), 2 (next row), 3 (previous row).
extern const char* const tensorNeighbourVertexShaderSource;
// Passes the seven taps t + k × (texelWidthOffset, texelHeightOffset) × blurSpread,
// k = −3 … 3, as TextCoordOut0 … TextCoordOut6.
extern const char* const sevenTapVertexShaderSource;

// Complete fragment sources (swizzle prelude included).
juce::String getTensorsFragmentShaderSource();
juce::String blurTensorsFragmentShaderSource();
juce::String getTensorsAngleFragmentShaderSource();

// The uniforms and functions through which the field-following bodies place their points:
// pixelHere(), tileCoordinate(p), fieldCoordinate(p) for whole-image pixels p (GPUFieldMapping).
extern const char* const fieldMappingFunctions;

// The smoothing body as stored, with the placeholder words "HARD_CODED_LENGTH" (the number of
// steps followed each way along the flow) and "DOC_SCALE" (the step in image pixels).
extern const char* const anisotropicSmoothShaderBody;

// Bounds of what is baked into the smoothing text: every step costs texture reads in every
// fragment, so the step count is capped; the scale stays finite.
constexpr int longestBakedStrokeLength = 64;
constexpr float largestBakedDocumentScale = 100.0f;

// The stroke length as the loop bound: max((int) length, 1), at most the longest baked
// length; not a number gives 1.
int bakedStrokeLength(float length) noexcept;
juce::String bakedStrokeLengthText(float length);
// The document scale with two digits after the point, within 0 … the largest baked scale;
// not a number gives 0.
float bakedDocumentScale(float scale) noexcept;
juce::String bakedDocumentScaleText(float scale);

// Prelude, colour functions and the body with both placeholders replaced.
juce::String anisotropicSmoothFragmentShaderSource(float length, float scale);
