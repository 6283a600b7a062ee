/*
 * Wraps the multi-pass render in the lifetime of an orientation texture: it is uploaded before the
 * first pass and deleted after the last. setTensorImage must come first, as it stores the image
 * pointer and builds the program; without an image the output is marked invalid.
 */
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
    // Drops the mapping of the previous image, so setFieldMapping has to be called after this
    // method, not before.
    fieldMapping.reset();
}

void GPUImageAnisotropicSmooth::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                GLuint sourceTexture)
{
    if (preventRendering)
        return;
    const ContextHold context;
    if (tensorImage == nullptr || tensorImage->isEmpty() || ! context)
    {
        outputIsValid = false;
        return;
    }
    sendFieldMapping(*this, fieldMapping.value_or(wholeFieldMapping(
                                inputTextureSize, { (float) tensorImage->width, (float) tensorImage->height })));
    glActiveTexture((GLenum) (GL_TEXTURE0 + tensorTextureUnit));
    tensorTexture = createLinearClampTexture();
    if (! uploadRgbaToBoundTexture(tensorImage->data, tensorImage->width, tensorImage->height))
    {
        // The base render is skipped on a failed upload, so the texture has to be released here.
        deleteTensorTexture();
        outputIsValid = false;
        return;
    }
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
    // A zero handle means nothing is held, which lets both the render and deleteOutputTexture call
    // this without tracking who came first.
    if (tensorTexture == 0)
        return;
    glActiveTexture((GLenum) (GL_TEXTURE0 + tensorTextureUnit));
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &tensorTexture);
    tensorTexture = 0;
}
