#pragma once
#include "GPUGaussianBlurPlan.h"

class SxImageRgbaBytes;

// The GPU's planned Gaussian blur computed on the CPU, for renderers on which the CPU is the
// faster road (preferCpuForPass): the same stages, taps, weights, edge clamping and 8-bit
// rounding after each direction of each pass, so both roads agree within one level. Each pass
// runs down the columns and then along the rows, as on the GPU; rows are split over the
// shared scheduler. Empty images are left alone.
void blurAsPlannedOnCpu(SxImageRgbaBytes& image, const std::vector<GPUBlurStage>& stages, bool premultiplied);
