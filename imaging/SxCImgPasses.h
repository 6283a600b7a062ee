#pragma once

class SxImageRgbaBytes;
class SxImageAlphaByte;

namespace cimg_library
{
    template <typename T>
    struct CImg;
}

// Gradient, diffusion, segmentation and resize passes on the CImg bridge. Like the bridge's
// passes they run synchronously, keep no state, and return false (the image left unchanged)
// when CImg fails or an argument cannot be used. Alpha is kept unless a pass says otherwise.

// CImg Gaussian of R, G, B (Neumann boundary); a negative sigma is that percentage of the
// largest side.
bool blurColorCImg(SxImageRgbaBytes& image, float sigma);
// R, G, B quantised to that many levels over their value range; levels must be ≥ 1.
bool quantizeColor(SxImageRgbaBytes& image, int levels);
// Local histogram equalisation at fixed settings.
void enhanceLocalContrastPreset(SxImageRgbaBytes& image);

// Gradient magnitude sqrt(gx² + gy²) per plane after an optional pre-blur, raised to the power
// (unless 1) and optionally normalised to 0 … 1. Byte results are clamped to 0 … 255.
// Colour: rotation-invariant derivatives of R, G, B / 255, grey = (p0 + p1 + p2) · 85.
bool gradientMagnitudeColor(SxImageRgbaBytes& image, float preBlur, float power, bool normalise);
// Mask: Sobel derivatives of mask / 255, written as value · 255.
bool gradientMagnitudeAlpha(SxImageAlphaByte& mask, float preBlur, float power, bool normalise);
// In place on CImg planes, rotation-invariant derivatives.
bool gradientMagnitudeCImg(cimg_library::CImg<float>& planes, float preBlur, float power, bool normalise);

// Explicit diffusion of the mask along a tensor field (null: one built from the mask at a
// working size of 700), int(strength · 12 · scale) + 1 in-place sweeps in 16 bits.
bool tensorDiffuseAlpha(SxImageAlphaByte& mask, float strength, const cimg_library::CImg<float>* field);
// R, G and B each diffused along the tensors of the image's grey.
bool tensorDiffuseColor(SxImageRgbaBytes& image, float strength);

// Watershed segmentations seeded at the gradient minima below the threshold (over 255 for
// masks, as given for colour images); without any seed the result is 0.
bool watershedSegmentAlpha(SxImageAlphaByte& mask, float threshold, float blur);
bool watershedSegmentColor(SxImageRgbaBytes& image, float threshold, float blur);

// All four channels resized with Lanczos interpolation; a zero side gives an empty image.
bool resizeColorLanczos(SxImageRgbaBytes& image, int width, int height);
