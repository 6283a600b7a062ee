/*
 * Repeats the two-pass blur by feeding its second output texture back in as the source.
 */
#include "GPUImageBlurPassFilter.h"

void GPUImageBlurPassFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                             GLuint sourceTexture)
{
    GPUImageTwoPassTextureSamplingFilter::renderToTexture(vertices, textureCoordinates, sourceTexture);
    const GLfloat* upright = textureCoordinatesForRotation(GPURotation::none);
    // Ends early once a render fails. A count of 1 or less still gives the one render above.
    for (int pass = 1; pass < blurPassCount && outputIsValid; ++pass)
        GPUImageTwoPassTextureSamplingFilter::renderToTexture(vertices, upright, secondOutputTexture);
}
