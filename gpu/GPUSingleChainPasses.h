#pragma once
class SxImageRgbaBytes;

// GPU passes that filter an image in place through one filter or one short chain, in tiles
// from the tile planner, each tile widened by the filter's whole reach so no seam shows.
// Each returns false and leaves the image exactly as it was without the shared context, when
// no tile fits the texture limit, or for an argument it refuses: a value that is not a number,
// or a negative radius, range, multiplier, spacing, length or blur size. Counts are bounded
// (0 counts as 1). tileLimit 0 takes the pass's own largest tile edge.

// The separable bilateral filter. A multiplier below 1 shortens the radius instead (the taps
// stay one texel apart).
bool gpuBilateralBlurImage(SxImageRgbaBytes& image, float radius, float rangeSigma, float blurMultiplier,
                           int tileLimit = 0);
// The two-dimensional bilateral window, repeated passCount times; the radius does not change it.
bool gpuSinglePassBilateralImage(SxImageRgbaBytes& image, float radius, float rangeSigma, float blurMultiplier,
                                 int passCount, int tileLimit = 0);
// The edge-guided window: the range weight compares the alpha bytes (an edge map), alpha kept.
bool gpuBilateralEdgeImage(SxImageRgbaBytes& image, float radius, float rangeSigma, float blurMultiplier,
                           int passCount, int tileLimit = 0);
// The box blur; a radius below 1 is scaled by the spacing.
bool gpuBoxBlurImage(SxImageRgbaBytes& image, float radius, float spacing, int passCount, int tileLimit = 0);
// The motion blur along the angle (radians) over the length, one iteration.
bool gpuMotionBlurImage(SxImageRgbaBytes& image, float length, float angle, int variant, int tileLimit = 0);
// image + (image − Gaussian blur) · intensity.
bool gpuUnsharpMaskImage(SxImageRgbaBytes& image, float blurSize, float intensity, int tileLimit = 0);
// The same in Lab, one intensity per Lab channel, and back to RGB.
bool gpuLabUnsharpMaskImage(SxImageRgbaBytes& image, float blurSize, float intensityL, float intensityA,
                            float intensityB, int tileLimit = 0);
// Lab (in gpuRgbToLab's byte layout) back to RGB.
bool gpuLabToRgb(SxImageRgbaBytes& image, int tileLimit = 0);

// The overlaps the passes above give their tiles: the filter's reach plus a pixel for the
// linear reads.
int bilateralBlurOverlap(float radius, float blurMultiplier) noexcept;
int boxBlurOverlap(float radius, float spacing, int passCount) noexcept;
