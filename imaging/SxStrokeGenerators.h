#pragma once
#include <cstdint>
#include <vector>

class SxBrush;
class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxStroke;

// Ways of turning a picture into a list of strokes for the pencil painting: outlines traced
// from photocopy masks, and hatching chained from short straight segments of a line mask
// (SxMaskSegments.h); the grid marks are in SxPencilMarks.h. Every generator appends strokes of
// opacity 1 coloured by the image pixel under their middle point (transparent black outside the
// image) unless said otherwise. Their chance depends only on their seed.
//
// Post-processing of traced outlines, each step only when its value is not 0: anchors thinned
// to the spacing, curves whose anchor polyline is not longer than the minimum length dropped,
// handles smoothed by the smoothing amount.

// Outlines of a photocopy of the picture, split into pieces of 200 pixels, each replaced by one
// to ten copies with their anchors jittered (more where anchors lie far apart).
void traceJitteredOutlineStrokes(const SxImageRgbaBytes& image, std::vector<SxStroke>& strokes, float anchorSpacing,
                                 float smoothing, float minimumLength);
// Outlines of two photocopies, of the picture and of its inverted, blurred overlay.
void tracePhotocopyOutlineStrokes(const SxImageRgbaBytes& image, std::vector<SxStroke>& strokes, float radius,
                                  float anchorSpacing, float smoothing, float minimumLength);
// The grey mask's outlines cut into pieces of 20 pixels; colour positions clamped into the image.
void traceMaskStrokes(const SxImageRgbaBytes& image, const SxImageAlphaByte& mask, std::vector<SxStroke>& strokes,
                      float anchorSpacing, float smoothing, float minimumLength);

// Hatching: segments of two photocopy line masks (radius as given), chained into strokes of
// the brush's diameter. Density sets how many segments start a chain; the seed the jitter.
void hatchStrokesFromPhotocopy(const SxImageRgbaBytes& image, std::vector<SxStroke>& strokes, int32_t density,
                               int32_t seed, float radius, const SxBrush& brush);
// The same from the ink outline of the picture at the detail.
void hatchStrokesFromOutline(const SxImageRgbaBytes& image, std::vector<SxStroke>& strokes, int32_t density,
                             int32_t seed, const SxBrush& brush, float detail);
