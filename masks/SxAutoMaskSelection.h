#pragma once
#include <cstdint>
#include <vector>
#include <juce_core/juce_core.h>
#include "SxBezierCurve.h"
#include "SxPathPoint.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;
class SxBrush;
class SelectMaskData;
struct SelectMaskParams;

// A 32-bit FNV-1a hash of the image's size and of the red, green and blue of a 64 × 64 grid
// of its pixels, the top bit cleared: tells whether a stored selection was made on this
// image. 0 for a missing or empty image.
uint32_t sourceFingerprint(const SxImageRgbaBytes* image);

// The automatic masks. Each leaves the output alone when an image is missing or empty or the
// output's size differs from the image's.
// Strong edges: Canny at 100 / 200 on the grey image, widened by a 5 × 5 dilation.
void cannyEdgeMask(const SxImageRgbaBytes* image, SxImageAlphaByte* out);
// The in-focus area: the local mean (31 × 31) of the squared Laplacian, stretched to 0 … 255,
// cut at 40 and closed with a 9 × 9 element.
void focusMask(const SxImageRgbaBytes* image, SxImageAlphaByte* out);
// The hook for a segmentation model. No model is shipped, so it reports failure and leaves
// the output unchanged.
bool saliencyMask(const SxImageRgbaBytes* image, SxImageAlphaByte* out, const juce::String& modelName);
// The model file (name + ".onnx") beside the application, then beside the executable;
// empty when neither exists.
juce::String saliencyModelPath(const juce::String& modelName);

// 255 where the source is at least high, 128 where it is at most low, 0 in between: a model's
// mask as marks. Nothing happens unless both images have the same, non-empty size.
void trimapThreshold(const SxImageAlphaByte& source, SxImageAlphaByte& out, int high, int low);
// Replaces the curves by the outlines of the pixels of value 25 and above.
void traceMaskIntoCurves(const SxImageAlphaByte& mask, std::vector<SxBezierCurve>& curves);
// Sets every mask pixel under the brush tip (scale 1, centred on the point) whose tip value
// is above 24 to the value; the others keep theirs.
void stampBrushValue(SxImageAlphaByte& mask, const PathPoint& position, uint8_t value, SxBrush& brush);

// The randomize button: edges or focus and inverted or not, each by a draw of the system
// random generator; the outline replaces the curves and the record says what was chosen.
// A missing or empty source changes nothing.
void randomMaskSelection(const SxImageRgbaBytes* source, SelectMaskData& data, SelectMaskParams& params);
