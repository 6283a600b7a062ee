#pragma once
#include <cstdint>

class SxImageRgbaBytes;

// Square-window median of red, green and blue built from per-row histograms that slide one
// column at a time; the destination's alpha stays. The window is (2d + 1)² with d the radius
// rounded, coordinates clamped to the image. A radius of 0, or one whose triple exceeds a side
// of the destination, copies the source. Source first; the two may be the same image, and
// must have the same size (nothing happens otherwise).
void medianFilterHistogram(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius);

// The first level at which the running sum of the counts from level 0 reaches the target;
// 0 when it never does.
int histogramPercentile(const int32_t counts[256], int64_t target) noexcept;
