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
