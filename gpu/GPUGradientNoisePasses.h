#pragma once
#include <GLES2/gl2.h>
#include <array>
#include <cstdint>
#include <vector>

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Seven octaves of gradient noise on the GPU, placed by whole-image position (a tiled run
// gives the untiled picture), the same picture for the same seed. Each pass returns false and
// leaves its target as it was without the shared context, for an empty target, values that are
// not numbers, or when a tile cannot be drawn.

constexpr int noiseTileLimit = 2000;

// The octave weights for a roughness: 0.5 · p^(k − 1) with p = 0.3 · roughness + 0.55,
// divided by their sum.
std::array<float, 7> noiseOctaveWeights(float roughness) noexcept;

// The 256 × 256 RGBA bytes of the permutation texture: for texel (x, y), v = P[(x + P[y]) mod
// 256] of the improved-noise permutation P; bytes 0 … 2 hold gradient G[v mod 16] · 64 + 64,
// byte 3 holds v.
std::vector<uint8_t> permutationTextureBytes();
// The process's one permutation texture, made on first use under a lock (needs the shared
// context current); 0 when it cannot be made.
GLuint permutationTexture();

// Fills the mask with noise (0 … 255).
bool gpuFractalNoiseMask(SxImageAlphaByte& mask, float scale, float roughness, float seed);
// Overlays the noise on the image by the strength.
bool gpuNoiseImageA(SxImageRgbaBytes& image, float scale, float strength, float roughness, float seed);
// Adds the centred noise to red, green and blue by the strength.
bool gpuNoiseImageB(SxImageRgbaBytes& image, float scale, float strength, float roughness, float seed);
