#pragma once
#include "GPUImageMultiPassTextureSamplingFilter.h"
#include "GPUUploadedTexture.h"
#include <array>

class SxImageRgbaBytes;

// An image uploaded as a LINEAR, CLAMP_TO_EDGE texture on a texture unit for the life of the
// object (a render), deleted with it. Needs the shared context current.
class BoundImageTexture
{
public:
    BoundImageTexture(int unit, const SxImageRgbaBytes& image);
    ~BoundImageTexture();
    BoundImageTexture(const BoundImageTexture&) = delete;
    BoundImageTexture& operator=(const BoundImageTexture&) = delete;
    // Whether GL took the image's bytes.
    bool isUploaded() const noexcept { return uploaded; }

private:
    int unit;
    GPUUploadedTexture texture;
    bool uploaded = false;
};

// A multi-pass filter that reads up to two guide images (a tensor image, an edge map) on
// texture units of their own through every pass. The guides are not owned and must outlive
// the render; the caller names their samplers (setInteger (unit, name)).
class GPUImageGuidedMultiPassFilter : public GPUImageMultiPassTextureSamplingFilter
{
public:
    static constexpr int mostGuides = 2;
    void setGuideImage(int slot, const SxImageRgbaBytes* image, int unit);

    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;

private:
    struct Guide
    {
        const SxImageRgbaBytes* image = nullptr;
        int unit = 0;
    };
    std::array<Guide, mostGuides> guides {};
};
