#pragma once
#include <cstdint>

class SxImageAlphaByte;

// In place: bytes in [low, high) become the value, all others 255 − value.
void thresholdBandAlpha(SxImageAlphaByte& mask, int low, int high, int value) noexcept;
