#pragma once
#include <cstdint>

class SxImageRgbaBytes;

// A 32-bit FNV-1a hash of the image's size and of the red, green and blue of a 64 × 64 grid
// of its pixels, the top bit cleared: tells whether a stored selection was made on this
// image. 0 for a missing or empty image.
uint32_t sourceFingerprint(const SxImageRgbaBytes* image);
