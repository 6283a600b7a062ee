#pragma once
#include "GPUImageSourceImageFilter.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Blends the frame (the base) with a second image held on the CPU (the source), sampled at
// the same place and so stretched over the frame whatever its size. The strength scales each
// blend. The base class itself draws opaque red: the subclasses give the blends. Each program
// is built once per process (the program cache, keyed by class name).
class GPUImageComposite : public GPUImageSourceImageFilter
{
public:
    GPUImageComposite() { useProgramCache = true; }

    void initializeOutputTextureIfNeeded() override;
    virtual void setStrength(float value);
    // The image stays the caller's and must outlive the render.
    virtual void setSourceImage(const SxImageRgbaBytes& image);
    using GPUImageSourceImageFilter::setSourceImage;

    float getStrength() const noexcept { return strength; }

protected:
    virtual juce::String fragmentShaderSource() const;
    void buildProgram();

private:
    float strength = 1.0f;
};

// mix(base, source, 1 − mask · strength): where the mask is full the base stays, where it is
// empty the source shows. The mask has the frame's size.
class GPUImageMaskBlend : public GPUImageComposite
{
public:
    // Rows of width bytes, first row first; the caller's, valid until the filter has rendered.
    virtual void setMaskImage(const uint8_t* maskBytes, int width, int height);
    virtual void setMaskImage(const SxImageAlphaByte& mask);

    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;
    void deleteOutputTexture() override;

protected:
    juce::String fragmentShaderSource() const override;
    void bindExtraInputs() override;

private:
    void deleteMaskTexture();

    static constexpr int maskTextureUnit = 4;
    const uint8_t* maskBytes = nullptr;
    int maskWidth = 0, maskHeight = 0;
    GLuint maskTexture = 0;
};

class GPUImageOverlay : public GPUImageComposite
{
protected:
    juce::String fragmentShaderSource() const override;
};

class GPUImageOverlayMultiply : public GPUImageComposite
{
protected:
    juce::String fragmentShaderSource() const override;
};

class GPUImageLightenMode : public GPUImageComposite
{
protected:
    juce::String fragmentShaderSource() const override;
};

class GPUImageVividLightColorBurn : public GPUImageComposite
{
protected:
    juce::String fragmentShaderSource() const override;
};

// Keeps the placeholder until a shader is selected: variant 0 is the one hand tint there is;
// any other leaves the filter without a program of its own.
class GPUImageHandTintComposite : public GPUImageComposite
{
public:
    virtual void selectHandTintShader(int variant);
};
