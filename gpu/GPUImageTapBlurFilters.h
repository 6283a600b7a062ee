#pragma once
#include "GPUImageBlurPassFilter.h"
#include "shaders/BlurShaderSources.h"

// A blur pass with a fixed tap kernel whose tap distances scale with one float uniform, the
// same in both programs.
class GPUImageTapBlurFilter : public GPUImageBlurPassFilter
{
public:
    // Builds both programs of the chosen variant, then sets the scale to 1.
    virtual void setUp(bool premultipliedVariant);
    // The scale, sent to both programs at the next render.
    void setTapScale(float value);
    float getTapScale() const noexcept { return tapScale; }

protected:
    virtual const GPUTapBlurKernel& kernel() const = 0;

private:
    float tapScale = 1.0f;
};

// Three taps at 0 and ±blurSize texels, for the smallest radii.
class GPUImageFractionalBoxBlurFilter : public GPUImageTapBlurFilter
{
public:
    void setBlurSize(float value) { setTapScale(value); }

protected:
    const GPUTapBlurKernel& kernel() const override { return fractionalBlurKernel(); }
};

// Taps at 0, ±1.5 and ±3.5 texels times blurSpread; the base of the wider kernels.
class GPUImageBox4BlurFilter : public GPUImageTapBlurFilter
{
public:
    void setBlurSpread(float value) { setTapScale(value); }

protected:
    const GPUTapBlurKernel& kernel() const override { return fourTapBlurKernel(); }
};

class GPUImageBox8BlurFilter : public GPUImageBox4BlurFilter
{
protected:
    const GPUTapBlurKernel& kernel() const override { return eightTapBlurKernel(); }
};

// Its spread is sent but not applied: it smooths the spread eight-tap stage at unit spacing.
class GPUImageBox12BlurFilter : public GPUImageBox4BlurFilter
{
protected:
    const GPUTapBlurKernel& kernel() const override { return twelveTapBlurKernel(); }
};
