#pragma once
#include <vector>
#include <opencv2/core.hpp>
#include "SxBezierCurve.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;
struct SelectMaskParams;

// What GrabCut keeps between the wizard's renders: the working-size image and labels and the
// two colour models, so a new mark refines the last result instead of starting over.
struct GrabCutState
{
    cv::Mat image;           // 8-bit B, G, R
    cv::Mat labels;          // 8-bit GrabCut labels
    cv::Mat backgroundModel; // 1 × 65, 64-bit float
    cv::Mat foregroundModel;
    bool ready = false;      // false until the matrices exist
};

// Turns the marks (255 sure foreground, 128 sure background) and the current outlines
// (probable foreground inside them) into a mask with three GrabCut iterations at half size,
// or on a longer side of 512 for a larger photo, writes it into the result at the result's
// size and traces it into the curves.
// Returns false when OpenCV failed (the message goes to the standard output and the result
// is built from the labels as they stand, so marks without any "on" mark give an empty mask)
// or when the source is too small or the result empty; those two change nothing.
bool grabCutRefine(GrabCutState& state, const SxImageRgbaBytes& source, const SxImageAlphaByte& marks,
                   std::vector<SxBezierCurve>& curves, SxImageAlphaByte& result);

// The wizard's auto-select: a segmentation model's mask as marks, the state set to start over
// and the record saying what was chosen. No model is shipped, so this reports false and
// changes nothing; on success the caller switches the refinement on and clears the marks
// after the next one.
bool saliencyMaskSelection(const SxImageRgbaBytes* source, SxImageAlphaByte& marks, GrabCutState& state,
                           SelectMaskParams& params);
