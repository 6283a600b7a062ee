#pragma once

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Line art from grey masks (255 is ink unless said otherwise). Source and destination may be
// the same image. Radii and lengths scale with s = max(width, height) / 1024.

// Ink outline: a median of radius int((detail · 9 + 3) · scale), inverted unless keepTone,
// Sobel edges amplified by strength · 5, a contrast lift, and a soft blur of scale · 1.75; with
// glow > 0 the darkest tones (below 27 · glow), blurred, are screened on top. The source is
// left holding the median (inverted unless keepTone), which callers use as a flattened grey.
void inkOutlineAlpha(SxImageAlphaByte& source, SxImageAlphaByte& destination, float strength, float detail, float glow,
                     bool keepTone, float scale);
// inkOutlineAlpha on a copy fitted into workSize × workSize, drawn back at full size: the
// line weight then follows the work size, not the photograph.
void inkOutlineAlphaScaled(SxImageAlphaByte& mask, float strength, float detailAmount, float workSize);

// Sobel edge magnitude min(|gx| + |gy|, 255); the border pixels are 0.
void sobelEdgesAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination);
// The same on R, G and B separately; the destination's alpha is kept.
void sobelEdgesColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination);
// Sobel edges amplified by strength · 5 and blurred at a reduced work size, drawn into the
// destination at its own size.
void edgeOutlineAlphaScaled(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float strength,
                            float workSize);

// Each pixel's ratio to its local mean (blurAlpha at the radius), clamped to 0 … 1 and scaled
// to 255 (0 over 0 gives 0), then levels from 120 to 255 with gamma amount · 0.5 − 0.1. The
// masks have the same size.
void normalizeByLocalMeanAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius,
                               float amount);
// 0 where a pixel is darker than its local mean by more than (1 − tolerance) · 12.75, else 255.
void thresholdBelowLocalMeanAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius,
                                  float tolerance);
// The same on the luma of a colour image, written as grey with the source's alpha.
void thresholdBelowLocalMeanColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius,
                                  float tolerance);

// The two structure-tensor passes that steer flowLineMask, supplied by the GPU filter graph
// (or any replacement with the same arguments). Both work in place and return false when
// they could not run.
class FlowFieldPasses
{
public:
    virtual ~FlowFieldPasses() = default;
    // Replaces the image by the tensor-angle image of its structure tensors.
    virtual bool structureTensorField(SxImageRgbaBytes& image, float preBlur, float tensorBlur, bool fullSize) = 0;
    // Smooths the image along the tensor angles of the field (which may be of another size).
    virtual bool anisotropicSmooth(SxImageRgbaBytes& image, const SxImageRgbaBytes& field, float length, float scale,
                                   int iterations) = 0;
};

// Line art that follows the image's structure: the mask smoothed along its flow
// int(strength · 5 + 1) times, thresholded against its local mean (radius s · meanRadius),
// inverted so lines are 255, and smoothed once more along the flow. The field is built at
// most 1000 pixels on its longer side unless fullSize. When a pass fails the mask is left
// unchanged and the result is false.
bool flowLineMask(SxImageAlphaByte& mask, float strength, float meanRadius, float tensorBlur, bool fullSize,
                  FlowFieldPasses& passes);
// The same with the installed passes; false, the mask unchanged, while none are installed.
bool flowLineMask(SxImageAlphaByte& mask, float strength, float meanRadius, float tensorBlur, bool fullSize);

// The passes the line-art effects steer by. imaging cannot reach the GPU library, which sits
// above it: that library's passes are installed here at start-up, as effects register their
// classes. Not owned; they must outlive every render. nullptr uninstalls.
void installFlowFieldPasses(FlowFieldPasses* passes) noexcept;
FlowFieldPasses* installedFlowFieldPasses() noexcept;

// Parallel thinning (Zhang and Suen, table-driven) of the pixels ≥ 200 to one-pixel lines of
// 255 on 0.
void thinAlpha(SxImageAlphaByte& mask);

// SUSAN edges (Smith and Brady) with the 3 × 3 mask, thinned and drawn 0 on 255. Masks
// smaller than the window are left unchanged.
void susanEdgesAlpha(SxImageAlphaByte& mask);
// Edges from the SUSAN response of the 37-pixel circular mask with its geometric threshold
// (2650 in the published setting), after non-maximum suppression along the edge direction:
// 255 on edge pixels, 0 elsewhere. Masks smaller than the window give all 0.
void susanEdgeResponse37(const SxImageAlphaByte& mask, SxImageAlphaByte& edges, int threshold);
