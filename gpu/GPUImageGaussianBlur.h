#pragma once
#include "GPUGaussianBlurPlan.h"
#include "GPUImageFilterGroup.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// A Gaussian blur of a given sigma, approximated by repeated two-pass box blurs chosen by
// the size of the blur (planGaussianBlur). Used like one filter once setBlurSigma has built it.
class GPUImageGaussianBlur : public GPUImageFilterGroup
{
public:
    // Builds the passes for the sigma, each repeated passCount times (the largest radii use
    // their own counts); premultiplied picks the alpha-weighted variants.
    virtual void setBlurSigma(float sigma, int passCount, bool premultipliedVariant);
    virtual void buildPasses(float sigma, int passCount);

    float getBlurRadius() const noexcept { return blurRadius; }

private:
    std::unique_ptr<GPUImageOutput> makeStage(const GPUBlurStage& stage);

    float blurRadius = 0.0f;
    bool premultiplied = false;
};

// Blurs the image in place, in overlapping tiles; false, leaving it unchanged, when the GL
// context cannot be had or sigma is not a number. On a renderer where the CPU is faster
// (preferCpuForPass) the same planned blur runs on the CPU instead, needing no context.
bool gpuGaussianBlurImage(SxImageRgbaBytes& image, float sigma, bool premultiplied);
// Blurs the mask in place the same way, through the colour channel that holds red.
bool gpuGaussianBlurMask(SxImageAlphaByte& mask, float sigma, bool premultiplied);
