#pragma once
#include "GPUImage3x3TextureSamplingFilter.h"
#include <array>

// Convolves every channel with a 3 × 3 kernel, given row by row (top row first); the identity
// until set.
class GPUImage3x3ConvolutionFilter : public GPUImage3x3TextureSamplingFilter
{
public:
    using Kernel = std::array<float, 9>;

    GPUImage3x3ConvolutionFilter();

    void initializeOutputTextureIfNeeded() override;
    void uploadUniforms() override;
    void setConvolutionKernel(const Kernel& kernel);
    const Kernel& getConvolutionKernel() const noexcept { return convolutionKernel; }

private:
    Kernel convolutionKernel;
};
