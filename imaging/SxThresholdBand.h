#pragma once
#include <cstdint>

class SxImageAlphaByte;

// In place: bytes in [low, high) become the value, all others 255 − value.
void thresholdBandAlpha(SxImageAlphaByte& mask, int low, int high, int value) noexcept;

// Automatic threshold: the level that best separates the mask's histogram into two classes
// (largest between-class variance, the first of equals; 0 when none separates). Bytes at or
// below it become 255, the others 0.
void thresholdAlphaOtsu(SxImageAlphaByte& mask) noexcept;
