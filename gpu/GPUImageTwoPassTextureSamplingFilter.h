#pragma once
#include "GPUImageTwoPassFilter.h"

// A two-pass filter whose programs sample neighbours one texel apart along a direction given
// by the uniforms "texelWidthOffset" and "texelHeightOffset": the first pass along the image's
// columns, the second along its rows.
class GPUImageTwoPassTextureSamplingFilter : public GPUImageTwoPassFilter
{
public:
    void setupFilterForSize(GPUSize size) override;
};
