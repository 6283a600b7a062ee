#pragma once

class SxImageRgbaBytes;
class SxImageAlphaByte;

// The oil-paint filter: every pixel takes the average colour of the most frequent intensities
// (Rec. 709 luma) in its neighbourhood, each intensity weighted by (count / highest count)^8
// and contributing its mean colour, which flattens detail into paint-like patches. Alpha stays.

// The neighbourhood is the brush mask drawn into (n + 1) × (n + 1) pixels, n = trunc(size):
// the window pixels under mask bytes of 128 or more, the window being the pixels within n / 2
// rows and columns clamped to the image. Rows run in bands on all cores; the result does not
// depend on the thread count.
void oilifyWithMaskColor(SxImageRgbaBytes& image, const SxImageAlphaByte& brushMask, float size);
// The same filter under the name the single-pass callers use.
void oilifyWithMaskPass(SxImageRgbaBytes& image, const SxImageAlphaByte& brushMask, float size);
// The same with a disc of radius trunc(size) / 2 as the neighbourhood.
void oilifyColor(SxImageRgbaBytes& image, float size);

// Writes channels 1 … channels − 1 of the pixel: Σ over intensities i of sums[c][i] / count[i] · w_i,
// divided by 0.000001 + Σ w_i, with w_i = (count[i] / max(1, highest count))^exponent.
void oilifyWeightedAverage(const int count[256], const int sums[4][256], float exponent, unsigned char* pixel,
                           int channels) noexcept;
