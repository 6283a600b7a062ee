#pragma once
#include <array>
#include "SxImageAlphaByte.h"

class SxImageRgbaBytes;

// The edge maps the mosaic filter places and splits its tiles by.
namespace mosaic
{
    // An integer kernel over the taps −3 … 3 with its running sums, which extend a line with its
    // first and last values without reading past its ends.
    struct GaussianCurve
    {
        static constexpr int reach = 3;
        std::array<int, 2 * reach + 1> taps {};
        std::array<int, 2 * reach + 1> runningSums {}; // sum of the taps before each one
        int total = 0;
        bool derivative = false;

        int at(int k) const noexcept { return taps[(size_t) (k + reach)]; }
        int sumBefore(int k) const noexcept { return runningSums[(size_t) (k + reach)]; }
    };

    // Smoothing: 255 at the centre and trunc(exp(−i² / 2σ²) · 255) at ±i.
    GaussianCurve makeGaussianCurve(float sigma) noexcept;
    // Derivative: trunc(i · exp(−i² / 2σ²) / σ² · 255) at i, its negative at −i.
    GaussianCurve makeGaussianDerivativeCurve(float sigma) noexcept;

    // Horizontal and vertical gradients (128 = none) and their magnitude, which is 5 on the
    // image's outermost rows and columns.
    struct Gradients
    {
        SxImageAlphaByte horizontal, vertical, magnitude;
        explicit Gradients(const SxImageRgbaBytes& image, float sigma = 1.0f);
        // The maps of another image of their size, made in their own planes: maps made again and
        // again take no fresh pages.
        void remake(const SxImageRgbaBytes& image, float sigma = 1.0f);

    private:
        void make(const SxImageRgbaBytes& image, float sigma);
    };
}
