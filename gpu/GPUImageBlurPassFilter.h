#pragma once
#include "GPUImageTwoPassTextureSamplingFilter.h"

// A two-pass blur (columns, then rows) that repeats its render a number of times: the first
// time on the real input, each further time on its own result, upright. The premultiplied
// variants average colours by alpha.
class GPUImageBlurPassFilter : public GPUImageTwoPassTextureSamplingFilter
{
public:
    virtual void setPassCount(int count) { blurPassCount = count; }
    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;

    int getPassCount() const noexcept { return blurPassCount; }
    bool isPremultiplied() const noexcept { return premultiplied; }

protected:
    int blurPassCount = 1;
    bool premultiplied = false;
};
