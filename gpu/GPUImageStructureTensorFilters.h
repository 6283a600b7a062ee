#pragma once
#include "GPUImageBlurPassFilter.h"
#include "GPUImageTextureSamplingFilter.h"

// The three stages of the structure-tensor flow field, chained in this order: the tensor of
// every pixel from its four neighbours, its smoothing, and its reduction to an orientation
// image (encodings in shaders/StructureTensorShaderSources.h). Each builds its program, from
// the program cache, in initializeOutputTextureIfNeeded.

// Per-pixel tensor of the (grey) input.
class GPUImageGetTensors : public GPUImageTextureSamplingFilter
{
public:
    void initializeOutputTextureIfNeeded() override;
};

// A seven-tap smoothing of the tensor image, along columns then rows, repeated passCount
// times; the taps lie blurSpread texels apart.
class GPUImageBlurTensors : public GPUImageBlurPassFilter
{
public:
    // Builds both programs and sets the blur size to 1.
    void initializeOutputTextureIfNeeded() override;
    // The tap spacing in texels, for both passes.
    virtual void setBlurSize(float size);

    float getBlurSize() const noexcept { return blurSize; }

private:
    float blurSize = 1.0f;
};

// The flow direction and coherence of the smoothed tensors.
class GPUImageGetTensorsAngle : public GPUImageTextureSamplingFilter
{
public:
    void initializeOutputTextureIfNeeded() override;
};
