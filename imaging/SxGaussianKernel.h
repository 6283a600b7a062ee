#pragma once
#include <cstdint>
#include <vector>

// Line-level building blocks of the Gaussian blur: a sampled kernel for small deviations and
// three moving-average passes for large ones. Lines are runs of pixels of `bytesPerPixel`
// bytes; every byte of a pixel is filtered on its own.

// Fills `kernel` with an odd-length, symmetric kernel that sums to 1 and returns its length.
// The deviation actually used is |sigma| + 1, so the blur is always wider than sigma itself;
// each entry integrates the bell over its pixel with 50 samples.
int buildGaussianKernel(double sigma, std::vector<double>& kernel);

// Convolves one line with a kernel of the kind buildGaussianKernel makes (odd length,
// symmetric, summing to 1); each result is rounded half up. Where the kernel reaches over an
// end of the line, only the weights of pixels inside the line count and are renormalised, so
// a uniform line stays uniform up to its ends (also when the line is shorter than the kernel).
// 1 and 4 bytes per pixel.
void convolveLineWithKernel(const double* kernel, int kernelLength, const uint8_t* source, uint8_t* destination,
                            int length, int bytesPerPixel);

// Width of each of the three box passes that stand in for a Gaussian of deviation sigma
// (the approximation SVG 1.1 gives for feGaussianBlur): trunc(sigma · 3 · √(2π) / 4 + 0.5).
int gaussianBoxWidth(double sigma);

// Three moving-average passes of width w (at least 1) over `line`, result in `scratch`; `line`
// is used as the second scratch buffer; 1 and 4 bytes per pixel. An odd w runs three centred
// passes; an even w runs one pass leaning right, one leaning left and one centred pass of
// w + 1, so the result stays centred. Windows that reach over an end average only the pixels
// inside the line.
void boxBlurLineThreePasses(uint8_t* line, uint8_t* scratch, int length, int bytesPerPixel, int w);

// The Gaussian of one deviation, ready to blur lines: the sampled kernel below 10, the three
// box passes from 10 on, where their cost no longer depends on sigma.
class GaussianLineBlur
{
public:
    explicit GaussianLineBlur(double sigma);

    // Blurs `line` (clobbered) into `scratch`.
    void blurLine(uint8_t* line, uint8_t* scratch, int length, int bytesPerPixel);

    bool usesBoxPasses() const noexcept { return boxWidth > 0; }
    int getKernelLength() const noexcept { return (int) kernel.size(); }
    int getBoxWidth() const noexcept { return boxWidth; }

    static constexpr double boxPathSigma = 10.0;

private:
    std::vector<double> kernel;
    int boxWidth = 0;
    std::vector<double> lineValues; // the kernel path's line as doubles, kept between lines
};
