#pragma once
#include <juce_core/juce_core.h>

// Fragment sources of the two-image blends, the colour lookup, the gradient noise and the
// repeated texture passes. Each is complete (swizzle prelude included) and reads
// `inputImageTexture` at the varying `textureCoordinate`.

// The blends read the base from `inputImageTexture` and the second image from
// `srcImageTexture` at `srcOffset` + t × `srcScale`; `strength` scales each blend.

// The placeholder of the blend family: opaque red.
juce::String compositePlaceholderFragmentShaderSource();
// mix(base, source, 1 − mask · strength), the mask's grey from `maskImageTexture`.
juce::String maskBlendFragmentShaderSource();
juce::String overlayFragmentShaderSource();
// The overlay, then multiplied by the source.
juce::String overlayMultiplyFragmentShaderSource();
// max(base, source · strength), mixed towards the source where it is not opaque.
juce::String lightenFragmentShaderSource();
// Vivid light, then a colour burn by the source; at a source of 0 or 1 the byte rule of the
// CPU blends instead of a division by zero.
juce::String vividLightColorBurnFragmentShaderSource();
// Tints the base with the source by the base's grey: black, through the source at mid-grey, to
// white.
juce::String handTintFragmentShaderSource();

// A 512 × 512 lookup image in `inputImageTexture2`: blue picks one of 64 squares of 64 × 64,
// red runs across and green down each square.
juce::String lookupTableFragmentShaderSource();

// Seven octaves of gradient noise, their hashes and gradients from `permTexture`, placed by
// whole-image pixel position (`tileOffset` is where the frame lies in the image).
// The mask body writes the noise as grey.
juce::String noiseMaskFragmentShaderSource();
// Noise A overlays the noise on the colour by `strength`.
juce::String noiseImageAFragmentShaderSource();
// Noise B adds the centred noise to the colour by `strength`.
juce::String noiseImageBFragmentShaderSource();

// The repeated texture passes (one pass of each per `filterPass`).
// Diffuse: each pixel takes the colour of a pixel at most `reach` pixels away on each axis,
// picked by a hash of its whole-image position, `seed` and the pass.
juce::String diffuseVertexShaderSource();
juce::String diffuseFragmentShaderSource();
// Neighbourhood: a 1-2-1 smoothing over the 3 × 3 neighbours (the 3 × 3 sampling vertex shader).
juce::String neighbourhoodVertexShaderSource();
juce::String neighbourhoodFragmentShaderSource();
// Wide: half the pixel, half the mean of eight taps `reach` pixels away.
juce::String wideFragmentShaderSource();
