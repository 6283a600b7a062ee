/*
 * Draws with a second image that stays in CPU memory between renders. Each renderToTexture has
 * bindExtraInputs upload it into a temporary texture on its own unit, then deletes that texture
 * after the draw. sourceUploaded carries the upload's result back, so a failed one invalidates the
 * output.
 */
#include "GPUImageSourceImageFilter.h"
#include "GLTexture.h"
#include "GPUImageOpenGLESContext.h"

void GPUImageSourceImageFilter::setSourceImage(const uint8_t* pixels, int width, int height)
{
    // Only the pointer is kept, so the pixels must stay alive and unmoved until the last render
    // that uses them.
    sourcePixels = pixels;
    sourceWidth = width;
    sourceHeight = height;
}

void GPUImageSourceImageFilter::setSourceMapping(juce::Point<float> offset, juce::Point<float> scale)
{
    sourceScale = scale;
    setFloatVector(offset, "srcOffset");
    setFloatVector(scale, "srcScale");
}

void GPUImageSourceImageFilter::initSourceUniforms()
{
    setInteger(sourceTextureUnit, "srcImageTexture");
    // Offset 0 and scale 1 map the whole source onto the frame until a caller sets another part.
    setSourceMapping({ 0.0f, 0.0f }, { 1.0f, 1.0f });
}

void GPUImageSourceImageFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                GLuint frameTexture)
{
    if (preventRendering)
        return;
    // Without its second image the filter has nothing to draw from.
    if (sourcePixels == nullptr || sourceWidth <= 0 || sourceHeight <= 0)
    {
        outputIsValid = false;
        return;
    }
    // Cleared before each draw, so an earlier success cannot vouch for this one if bindExtraInputs
    // is never reached.
    sourceUploaded = false;
    GPUImageFilter::renderToTexture(vertices, textureCoordinates, frameTexture);
    // Drawn from a second image GL refused, the frame would be the shader's reading of black.
    if (! sourceUploaded)
        outputIsValid = false;
    deleteSourceTexture();
}

void GPUImageSourceImageFilter::bindExtraInputs()
{
    // The unit is selected first because the texture calls below act on the active unit's binding.
    glActiveTexture((GLenum) (GL_TEXTURE0 + sourceTextureUnit));
    sourceTexture = createLinearClampTexture();
    // Subclasses choose the sampling before calling this, as GPUImageResize does; the new texture
    // starts out linear each time.
    if (nearestSampling)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    sourceUploaded = uploadRgbaToBoundTexture(sourcePixels, sourceWidth, sourceHeight);
}

void GPUImageSourceImageFilter::deleteOutputTexture()
{
    GPUImageFilter::deleteOutputTexture();
    deleteSourceTexture();
}

void GPUImageSourceImageFilter::deleteSourceTexture()
{
    // Makes a second call harmless, as when deleteOutputTexture follows a render that already
    // cleaned up.
    if (sourceTexture == 0)
        return;
    const ContextHold context;
    // The name is kept here, so a later call can still delete the texture.
    if (! context)
        return;
    glActiveTexture((GLenum) (GL_TEXTURE0 + sourceTextureUnit));
    glBindTexture(GL_TEXTURE_2D, 0);
    deleteTexture(sourceTexture);
}
