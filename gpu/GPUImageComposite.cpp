/*
 * Builds blend programs whose fragment source comes from a virtual method, so most blends differ
 * in that override alone. The mask blend also carries a mask: setMaskImage stores a pointer, the
 * render checks its size, bindExtraInputs uploads it, and the texture is deleted once the base
 * render returns.
 */
#include "GPUImageComposite.h"
#include "GLTexture.h"
#include "GPUImageOpenGLESContext.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "shaders/BlendNoiseShaderSources.h"
#include "shaders/ShaderSourceText.h"

void GPUImageComposite::initializeOutputTextureIfNeeded()
{
    buildProgram();
}

void GPUImageComposite::buildProgram()
{
    initWithShaders(defaultVertexShaderSource, fragmentShaderSource());
    initSourceUniforms();
    // Every build puts the strength back to 1, so a caller's own value has to be set after it.
    setStrength(1.0f);
}

juce::String GPUImageComposite::fragmentShaderSource() const
{
    return compositePlaceholderFragmentShaderSource();
}

void GPUImageComposite::setStrength(float value)
{
    strength = value;
    setFloat(value, "strength");
}

void GPUImageComposite::setSourceImage(const SxImageRgbaBytes& image)
{
    setSourceImage(image.data, image.width, image.height);
}

juce::String GPUImageMaskBlend::fragmentShaderSource() const { return maskBlendFragmentShaderSource(); }
juce::String GPUImageOverlay::fragmentShaderSource() const { return overlayFragmentShaderSource(); }
juce::String GPUImageOverlayMultiply::fragmentShaderSource() const { return overlayMultiplyFragmentShaderSource(); }
juce::String GPUImageLightenMode::fragmentShaderSource() const { return lightenFragmentShaderSource(); }
juce::String GPUImageVividLightColorBurn::fragmentShaderSource() const { return vividLightColorBurnFragmentShaderSource(); }

void GPUImageMaskBlend::setMaskImage(const uint8_t* bytes, int width, int height)
{
    // The bytes are not copied: they must stay alive and unchanged until the render has uploaded
    // them.
    maskBytes = bytes;
    maskWidth = width;
    maskHeight = height;
}

void GPUImageMaskBlend::setMaskImage(const SxImageAlphaByte& mask)
{
    setMaskImage(mask.data, mask.width, mask.height);
}

void GPUImageMaskBlend::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint frameTexture)
{
    if (preventRendering)
        return;
    // A mask that does not cover the frame would be read out of its bounds.
    if (maskBytes == nullptr || maskWidth != (int) inputTextureSize.width || maskHeight != (int) inputTextureSize.height)
    {
        outputIsValid = false;
        return;
    }
    setInteger(maskTextureUnit, "maskImageTexture");
    GPUImageComposite::renderToTexture(vertices, textureCoordinates, frameTexture);
    // The texture lasts for one render; the next one uploads the mask again.
    deleteMaskTexture();
}

void GPUImageMaskBlend::bindExtraInputs()
{
    GPUImageComposite::bindExtraInputs();
    glActiveTexture((GLenum) (GL_TEXTURE0 + maskTextureUnit));
    maskTexture = createLinearClampTexture();
    // Mask rows are packed bytes, not four-byte aligned.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A mask 5 pixels wide has 5 bytes a row; under an alignment of 4, GL would step 8 bytes and
    // skew the rows. As luminance, the byte is read in red, green and blue alike.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, maskWidth, maskHeight, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, maskBytes);
    // Back to GL's default, which other uploads may count on.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void GPUImageMaskBlend::deleteOutputTexture()
{
    GPUImageComposite::deleteOutputTexture();
    deleteMaskTexture();
}

void GPUImageMaskBlend::deleteMaskTexture()
{
    if (maskTexture == 0)
        return;
    const ContextHold context;
    // Returning here keeps the handle, so a later call with a context can still delete the
    // texture.
    if (! context)
        return;
    glActiveTexture((GLenum) (GL_TEXTURE0 + maskTextureUnit));
    glBindTexture(GL_TEXTURE_2D, 0);
    deleteTexture(maskTexture);
}

void GPUImageHandTintComposite::selectHandTintShader(int variant)
{
    // Any other variant leaves the current program and strength as they are.
    if (variant != 0)
        return;
    initWithShaders(defaultVertexShaderSource, handTintFragmentShaderSource());
    initSourceUniforms();
    setStrength(1.0f);
}
