#include "GPUImageAnisotropicSmooth.h"
#include "GLTexture.h"
#include "GPUImageOpenGLESContext.h"
#include "SxImageRgbaBytes.h"
#include "shaders/ShaderSourceText.h"
#include "shaders/StructureTensorShaderSources.h"

void GPUImageAnisotropicSmooth::setTensorImage(const SxImageRgbaBytes& image, float length, float scale)
{
    tensorImage = &image;
    initWithShaders(defaultVertexShaderSource, anisotropicSmoothFragmentShaderSource(length, scale));
    setInteger(tensorTextureUnit, "tensorImageTexture");
    setTensorMapping({ 0.0f, 0.0f }, { 1.0f, 1.0f });
}

void GPUImageAnisotropicSmooth::setTensorMapping(juce::Point<float> offset, juce::Point<float> scale)
{
    setFloatVector(offset, "tensorOffset");
    setFloatVector(scale, "tensorScale");
}

void GPUImageAnisotropicSmooth::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                GLuint sourceTexture)
{
    if (preventRendering)
        return;
    if (tensorImage == nullptr || tensorImage->isEmpty() || ! GPUImageOpenGLESContext::acquire())
    {
        outputIsValid = false;
        return;
    }
    glActiveTexture((GLenum) (GL_TEXTURE0 + tensorTextureUnit));
    tensorTexture = createLinearClampTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tensorImage->width, tensorImage->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tensorImage->data);
    // Stays bound on its unit through every pass; the passes bind their sources on unit 2.
    GPUImageMultiPassTextureSamplingFilter::renderToTexture(vertices, textureCoordinates, sourceTexture);
    deleteTensorTexture();
}

void GPUImageAnisotropicSmooth::deleteOutputTexture()
{
    GPUImageMultiPassTextureSamplingFilter::deleteOutputTexture();
    deleteTensorTexture();
}

void GPUImageAnisotropicSmooth::deleteTensorTexture()
{
    if (tensorTexture == 0)
        return;
    glActiveTexture((GLenum) (GL_TEXTURE0 + tensorTextureUnit));
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &tensorTexture);
    tensorTexture = 0;
}
