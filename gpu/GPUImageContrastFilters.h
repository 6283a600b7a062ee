#pragma once
#include "GPUImageSourceImageFilter.h"
#include "GPUImageTextureSamplingFilter.h"
#include <array>

// Local contrast: each pixel pushed away from a blurred copy that the caller supplies (usually
// smaller than the frame, stretched over it through the source mapping) by the intensity.
class GPUImageContrast : public GPUImageSourceImageFilter
{
public:
    void initializeOutputTextureIfNeeded() override;
    // The blurred copy; the bytes must stay valid until the filter has rendered.
    virtual void setSourcePixels(const uint8_t* pixels, int width, int height);
    virtual void setIntensity(float value);

    float getIntensity() const noexcept { return intensity; }

private:
    float intensity = 0.0f;
};

// Contrast stretched about mid-grey: (c − 0.5) · contrast + 0.5, 2 after set-up.
class GPUImageContrastFilter : public GPUImageFilter
{
public:
    void initializeOutputTextureIfNeeded() override;
    void setContrast(float value);

    float getContrast() const noexcept { return contrast; }

private:
    float contrast = 2.0f;
};

// Saturation, contrast and gamma in one program; the caller's 0 keeps each of them.
class GPUImageSaturateContrastGamma : public GPUImageTextureSamplingFilter
{
public:
    GPUImageSaturateContrastGamma() { useProgramCache = true; }

    void initializeOutputTextureIfNeeded() override;
    // Takes the second, third and fourth of the four floats as the luminance weights of red,
    // green and blue.
    virtual void setConversionWeights(const std::array<float, 4>& weights);
    virtual void setSaturation(float value);
    // The shader receives 1 + the value, so 0 leaves the image as it is.
    virtual void setContrast(float value);
    virtual void setGamma(float value);
    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;

private:
    std::array<float, 3> conversionWeights { 0.2125f, 0.7154f, 0.0721f };
};
