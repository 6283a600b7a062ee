#pragma once
#include <opencv2/core.hpp>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxSmartPtr.h"

// Between the program's images and OpenCV matrices: rows and columns are the image's height
// and width, colour in B, G, R order, masks byte for byte.
cv::Mat imageToMat(const SxImageRgbaBytes& image);
// A new opaque colour image of the matrix's size; the matrix is 8-bit with 3 channels.
SxHeldImage<SxImageRgbaBytes> matToImage(const cv::Mat& bgr);
cv::Mat maskToMat(const SxImageAlphaByte& mask);
// Copies an 8-bit one-channel matrix into a mask of its size; false, mask unchanged, when
// the sizes or the type differ.
bool matToMask(const cv::Mat& matrix, SxImageAlphaByte& mask);

// The marks mask (255 sure foreground, 128 sure background) as GrabCut labels: 128 → sure
// background, 255 → sure foreground, else probable background.
cv::Mat marksToGrabCutLabels(const SxImageAlphaByte& marks);
// The same, where an unmarked pixel is probable foreground when the fill mask (of the marks'
// size, or none) is at least 128 there.
cv::Mat marksAndFillToGrabCutLabels(const SxImageAlphaByte& marks, const SxImageAlphaByte* fill);
// Foreground labels (sure and probable) → 255, the others 0.
SxHeldImage<SxImageAlphaByte> grabCutLabelsToMask(const cv::Mat& labels);
// Sure background → 128, sure foreground → 255, probable labels → 0: the marks form.
SxHeldImage<SxImageAlphaByte> grabCutLabelsToTrimap(const cv::Mat& labels);
