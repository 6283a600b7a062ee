#pragma once
#include <juce_core/juce_core.h>

// Fragment sources of the colour-conversion, tone, resize and unsharp-mask filters. Each reads
// `inputImageTexture` at the varying `textureCoordinate` of the default vertex shader.

// The input unchanged.
juce::String colourConversionFragmentShaderSource();
// sRGB to CIE L*a*b* (D65) in the Lab byte layout: alpha kept, then trunc(L · 2.55),
// trunc(a + 128), trunc(b + 128), clamped to 0 … 255.
juce::String rgbToLabFragmentShaderSource();
// The inverse, as colour/SxLabImages converts Lab bytes back.
juce::String labToRgbFragmentShaderSource();

// Pushes each pixel away from `srcImageTexture` (the blurred copy, sampled at
// `srcOffset` + t × `srcScale`) by `intensity`.
juce::String localContrastFragmentShaderSource();
// (c − 0.5) · `contrast` + 0.5 on red, green and blue.
juce::String contrastFragmentShaderSource();
// Saturation, contrast and gamma (`saturateAmount`, `contrastAmount`, `gammaAmount`) with the
// luminance weights `CONVERSION_MATRIX`, after the shared colour functions.
juce::String saturateContrastGammaFragmentShaderSource();

// `srcImageTexture` at `srcOffset` + t × `srcScale`, bytes in their order: the sampler does the
// resampling.
juce::String resizeFragmentShaderSource();

// sharp + (sharp − blurred) · `intensity`, blurred from `inputImageTexture2`; alpha kept.
juce::String unsharpMaskFragmentShaderSource();
// The same with `intensityRed`, `intensityGreen` and `intensityBlue`.
juce::String unsharpMaskChannelFragmentShaderSource();
