#pragma once
#include <cstdint>
#include <vector>
#include <juce_core/juce_core.h>

// Shader text shared by the filters.
//
// Pixels go up to the GPU as the bytes of an SxImageRgbaBytes (A, R, G, B) read as if they
// were R, G, B, A. A fragment source that needs the true channels starts with the swizzle
// prelude and uses swizzleIn on what it samples and swizzleOut on what it writes, so the
// bytes read back land in memory as A, R, G, B again.

// Default float precision, then swizzleIn (texel → true r, g, b, a) and swizzleOut (the
// inverse).
extern const char* const swizzlePrelude;
// deMultiplyAlpha and preMultiplyAlpha for the premultiplication-aware blurs; goes after the
// swizzle prelude.
extern const char* const alphaPrelude;
// Passes the attribute `inputTextureCoordinate` on as the varying `textureCoordinate`.
extern const char* const defaultVertexShaderSource;
// The swizzle prelude and a main that writes the sampled texel unchanged.
juce::String passThroughFragmentShaderSource();

// A number as GLSL text in fixed-point notation with the given digits after the point, the
// same in every locale.
juce::String glslFixedNumber(double value, int digitsAfterPoint);

// The standard base-64 alphabet: A–Z, a–z, 0–9, "+", "/".
extern const char* const base64Alphabet;
// The key with which the stored scrambled sources were made.
extern const char* const shaderSourceKey;

// Standard base 64, read from the start up to the first "=" or the first character outside
// the alphabet. A last group of two or three characters gives one or two bytes; a single
// leftover character gives nothing.
std::vector<uint8_t> decodeBase64(const juce::String& text);

// A stored scrambled source back as GLSL text: the base-64 bytes, each XOR the key character
// at its position modulo the key length. Empty when the result is not text.
juce::String decipherShaderSource(const juce::String& key, const juce::String& scrambledText);
