/*
 * Uploads the guide images, keeps them bound while the inherited multi-pass render runs, and
 * deletes them when the render returns. An empty guide or a failed upload marks the output invalid
 * and draws nothing.
 */
#include "GPUImageGuidedMultiPassFilter.h"
#include "GPUImageOpenGLESContext.h"
#include "SxImageRgbaBytes.h"
#include <memory>

BoundImageTexture::BoundImageTexture(int textureUnit, const SxImageRgbaBytes& image) : unit(textureUnit)
{
    uploaded = texture.upload(unit, image.data, image.width, image.height, false);
}

BoundImageTexture::~BoundImageTexture() { texture.release(unit); }

void GPUImageGuidedMultiPassFilter::setGuideImage(int slot, const SxImageRgbaBytes* image, int unit)
{
    // A slot outside 0 and 1 is ignored; a null image switches its slot off.
    if (slot >= 0 && slot < mostGuides)
        guides[(size_t) slot] = { image, unit };
}

void GPUImageGuidedMultiPassFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                    GLuint sourceTexture)
{
    if (preventRendering)
        return;
    // Outlives the guide textures declared below, so their destructors still have the context
    // current, even on an early return.
    const ContextHold context;
    if (! context)
    {
        outputIsValid = false;
        return;
    }
    // The passes bind their sources on unit 2; the guides stay on their own units throughout.
    std::array<std::unique_ptr<BoundImageTexture>, mostGuides> bound;
    for (size_t i = 0; i < guides.size(); ++i)
        if (guides[i].image != nullptr)
        {
            if (guides[i].image->isEmpty())
            {
                outputIsValid = false;
                return;
            }
            // Uploaded anew for each render, so changes to the image's bytes are picked up.
            bound[i] = std::make_unique<BoundImageTexture>(guides[i].unit, *guides[i].image);
            if (! bound[i]->isUploaded())
            {
                outputIsValid = false;
                return;
            }
        }
    GPUImageMultiPassTextureSamplingFilter::renderToTexture(vertices, textureCoordinates, sourceTexture);
}
