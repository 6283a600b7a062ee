#pragma once
#include <cstdint>
#include "SxSystemRandom.h" // systemRandomFloat: the unseeded generator for looks that need not repeat

// The shared generator: one process-wide juce::Random that renders seed for repeatable
// pictures. Its values are exactly juce::Random's sequence. Render, preview and worker threads
// all draw from it, so every call is serialised; a position value is seeded and drawn under one
// lock, so it never depends on what other threads do.

// Restarts the shared sequence from the seed, sign-extended to 64 bits.
void seedSharedRandom(int32_t seed) noexcept;

// The next float in [0, 1) of the shared generator; the first call seeds it randomly unless
// seedSharedRandom came first.
float sharedRandomFloat() noexcept;

// A float in [0, 1) that depends only on (x, y): the shared generator is reseeded from the
// position and its first float returned. The generator stays in that state.
float seededRandomAt(int32_t x, int32_t y) noexcept;

// The same value as seededRandomAt, leaving the shared generator alone: for kernels that draw
// from several threads at once, after which the shared generator's state would depend on the
// threads' order anyway. Takes no lock.
float positionRandom(int32_t x, int32_t y) noexcept;

// The 64-bit seed that seededRandomAt uses for a position (an unsigned 32-bit value).
int64_t positionSeed(int32_t x, int32_t y) noexcept;
