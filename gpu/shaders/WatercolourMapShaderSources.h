#pragma once
#include <juce_core/juce_core.h>

// Fragment sources of the noise roughening filters: each reads the blurred mask as its input
// frame and a noise map on unit 4 (`noiseMapSource`, `noiseMapSize` in pixels, `seed`,
// `scale`), and writes opaque grey. Each begins with the swizzle prelude.

// Hard edge: the blurred mask thresholded after the noise (noise map red) has pushed its edge
// in or out. Reads the mask at most one noise-map texel away.
juce::String roughenBody1FragmentShaderSource();
// Soft edge: only partly covered pixels move, so the mask keeps its grey ramp. Same reach.
juce::String roughenBody2FragmentShaderSource();
// Second stage: a finer threshold driven by the noise map's green (the second plane). Same reach.
juce::String roughenBody3FragmentShaderSource();
// How far in pixels any roughen body reads its input from the pixel it draws (one noise-map
// texel of displacement, plus one for the bilinear read).
constexpr int roughenBodyReach = 2;

// The watercolour infuse pass. The infuse source marks (1) the pixels whose index byte (the
// alpha byte / 255) is within 0.0025 of `colorID`.
juce::String watercolorInfuseFragmentShaderSource();
// Second roughen filter of the infuse pass: red marks the roughened region for lightness and
// ID (noise B, the map's blue), blue a wider region for the edge lightness (noise C, green).
// Same reach as the roughen bodies.
juce::String watercolorRoughenEdge2FragmentShaderSource();
// The accumulate draws: the mark on `inputImageTexture`, the accumulation on
// `accumulateTexture` read at (x × `adjustedFBOWidth`, y × `adjustedFBOHeight`).
enum class InfuseAccumulateKind
{
    full,      // the mark's red writes lightness, ID and edge lightness
    blue,      // the mark's red writes only the edge lightness
    roughened  // the mark's red writes lightness and ID, its blue the edge lightness
};
juce::String watercolorAccumulateFragmentShaderSource(InfuseAccumulateKind kind);

// The wet accumulate pass. The region texture holds lightness, colour ID and edge lightness
// as r, g, b (the infuse maps); the accumulation is a colour image that starts white.
// Fill: where the region carries `colorID`, the accumulation takes `fillColor` as a pigment
// (multiplied in). Reads only its own pixel.
juce::String wetFillFragmentShaderSource();
// Outline: region pixels with a neighbour of another ID darken by `outlineColor` weighted by
// `perceivedColor`. Reads one texel away.
juce::String wetOutlineFragmentShaderSource();
// One wash pass: the accumulation averaged along the flow of the tensor image (`tensorOffset`
// + uv × `tensorScale` places the tile in it) over HARD_CODED_LENGTH taps, spaced
// wetWashTapSpacing(`DOC_SCALE`) texels apart and weighted by `SIGMA`, among pixels of the
// same colour ID, so the wash never crosses a region's border. `filterPass` turns the
// direction a little from pass to pass. "HARD_CODED_LENGTH" is left in the text.
juce::String wetFilterFragmentShaderBody();
// The spacing of the wash taps in texels for a document scale: at most one texel.
float wetWashTapSpacing(float documentScale) noexcept;
