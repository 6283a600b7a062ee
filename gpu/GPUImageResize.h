#pragma once
#include "GPUImageSourceImageFilter.h"

// Draws a second image, held on the CPU, into the frame at the frame's size: the input frame
// only sets the output size, and the sampler does the resampling (LINEAR; NEAREST for resize
// type 2 when enlarging). Bytes pass through in their order.
class GPUImageResize : public GPUImageSourceImageFilter
{
public:
    static constexpr int nearestWhenEnlarging = 2;

    void initializeOutputTextureIfNeeded() override;
    // The pixels stay the caller's and must outlive the render.
    virtual void setResizeSource(const uint8_t* pixels, int width, int height, int resizeType);

    // Frame pixels per source pixel along x, for the part of the source the frame covers.
    float getScale() const noexcept { return scale; }

protected:
    void bindExtraInputs() override;

private:
    int resizeType = 0;
    float scale = 1.0f;
};
