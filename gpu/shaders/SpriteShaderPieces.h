#pragma once
#include <initializer_list>
#include <juce_core/juce_core.h>

// GLSL pieces that several brush-renderer sources share, so each formula is written once.
// Internal to gpu/shaders; every piece is plain text without a precision statement unless
// it says otherwise.

namespace spriteshader
{
    // High float precision where the fragment stage has it; for sources and snippets that
    // come before (or without) the swizzle prelude.
    extern const char* const floatPrecision;

    // `u_depth`; depthNormal(n) tilts (0, 0, 1) towards n by the depth; brushNormal(texel)
    // reads a normal from a texel's red and green.
    extern const char* const normalText;

    // The light uniforms and the three shading rules: shadeFlat (normal of any length),
    // shadeCubic (cubic highlight) and shadeRelief (clamped shadow, light term scaled).
    extern const char* const shadingText;

    // dither(): a per-pixel offset within half a byte step either way.
    extern const char* const ditherText;

    // The parts in order, as one source.
    juce::String joined(std::initializer_list<const char*> parts);
}
