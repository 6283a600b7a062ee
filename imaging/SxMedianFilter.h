#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Median over the square window of (2r + 1) × (2r + 1) pixels, each byte channel on its own,
// at a cost per pixel that does not grow with the radius (column histograms and a two-level
// 16 × 16 window histogram updated lazily). The window repeats the edge rows and columns.
// A radius larger than the image allows is reduced until the window fits the image.

// Working memory of the column histograms of one channel of a stripe (the channels take turns);
// wider images run in overlapping stripes.
constexpr size_t medianStripeBudgetBytes = 0x80000;
// Bytes of the coarse and fine histograms of one column and channel (272 32-bit counters).
constexpr size_t medianColumnHistogramBytes = 1088;

// The radius the filters use on an image of that size: at most what lets the window fit.
int medianFittedRadius(int radius, int width, int height) noexcept;

// Source and destination may be the same image. Filters the extent the two images share.
void medianFilterColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, int radius);
void medianFilterAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, int radius);

// In place; the same result as the plain forms (every form runs its rows in bands on all cores).
void medianFilterColorThreaded(SxImageRgbaBytes& image, int radius);
void medianFilterAlphaThreaded(SxImageAlphaByte& image, int radius);

// One stripe of the layout: its first column and its width.
struct MedianStripe
{
    int first = 0;
    int width = 0;
    bool operator==(const MedianStripe& o) const noexcept { return first == o.first && width == o.width; }
};

// The stripes a width is cut into for the radius and budget: neighbours overlap by 2r columns
// and no stripe leaves a rest narrower than the window. Needs width ≥ 2r + 1.
std::vector<MedianStripe> medianStripeLayout(int width, int radius, size_t budgetBytes);

// Raw bytes of `channels` (1 or 4) interleaved channels. The radius is reduced to fit the image.
void medianFilterStripes(const uint8_t* source, uint8_t* destination, int width, int height, size_t sourceRowStep,
                         size_t destinationRowStep, int radius, int channels, size_t budgetBytes);

// One stripe, the pointers at its first column. Only the columns whose whole window lies inside
// the stripe are written, and beyond them the image's own left (padLeft) and right (padRight)
// edge columns, where the window repeats the edge.
void medianFilterStripe(const uint8_t* source, uint8_t* destination, int stripeWidth, int height,
                        size_t sourceRowStep, size_t destinationRowStep, int radius, int channels, bool padLeft,
                        bool padRight);
