#pragma once
#include <cstdint>

// The process-wide random generator. Its sequence is exactly that of juce::Random, so a
// seeded run reproduces the documented values; access is serialised because render,
// preview and worker threads all draw from it.

// The next float in 0 … 1 (1 excluded).
float systemRandomFloat() noexcept;

// Restarts the sequence from a seed, as juce::Random::setSeed does.
void setSystemRandomSeed(int64_t seed) noexcept;
