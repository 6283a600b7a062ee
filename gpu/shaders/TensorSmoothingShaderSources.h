#pragma once
#include <juce_core/juce_core.h>

// Shader text of the smoothing passes guided by a tensor image or an edge map: the edge-aware
// edge flow, the anisotropic diffusion (one pass per direction, or one turned direction), and
// the guided multi-pass bodies (edge jitter, edge diffuse, tensor strokes).
//
// Two tensor layouts meet here. The orientation images of gpuStructureTensorField (bytes A, R,
// G, B: 255, the flow in doubled-angle form around 128, coherence) guide the edge flow and the
// tensor strokes. The diffusion reads the direction images anisotropicOrientationImage makes:
// the x step in byte A, the y step in byte R, both around 128 at 64 levels per texel.
//
// Every loop bound and length is baked finite and bounded, so no program can keep the GPU
// (and with it the renderer) busy without end.

// Longest stream line of the diffusion, in steps.
constexpr float longestDiffusionLoopBound = 256.0f;
// The farthest one diffusion step moves on either axis, in texels: the direction images hold
// steps of length 1.1 (64 levels a texel around 128).
constexpr float largestDiffusionStep = 1.11f;

// The diffusion's loop bound: sqrt(2 × sigma) × precision, at least 1 when floorAtOne (the
// multi-direction filter), within 0 … the longest bound; 0 for numbers that are not finite.
float diffusionLoopBound(float sigma, float precision, bool floorAtOne) noexcept;
// The bound as a GLSL float literal (always with a point).
juce::String diffusionLoopBoundText(float loopBound);

// Complete fragment sources, prelude included.
juce::String anisotropicFragmentShaderSource(float loopBound);
juce::String anisotropicSinglePassFragmentShaderSource(float loopBound);
// HARD_CODED_LENGTH and DOC_SCALE baked as for the plain edge flow (bakedStrokeLength,
// bakedDocumentScale).
juce::String edgeFlowEdgeAwareFragmentShaderSource(float length, float scale);
juce::String edgeJitterFragmentShaderSource();
juce::String edgeDiffuseFragmentShaderSource();
juce::String tensorStrokesFragmentShaderSource(float length);
