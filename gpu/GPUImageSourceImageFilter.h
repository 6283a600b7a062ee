#pragma once
#include "GPUImageFilter.h"

// A filter that samples, beside its input, a second image held on the CPU as the sampler
// `srcImageTexture` (texture unit 3), uploaded for each draw and deleted after it. The frame's
// texture coordinates t fall on srcOffset + t × srcScale of that image, so a tile of the input
// can read exactly the part of a whole-image copy that lies under it.
class GPUImageSourceImageFilter : public GPUImageFilter
{
public:
    // The pixels stay the caller's and must outlive the render.
    void setSourceImage(const uint8_t* pixels, int width, int height);
    // Where the frame lies in the source image: offset (0, 0), scale (1, 1) covers all of it.
    void setSourceMapping(juce::Point<float> offset, juce::Point<float> scale);
    // NEAREST instead of LINEAR sampling of the source image.
    void setNearestSampling(bool nearest) noexcept { nearestSampling = nearest; }

    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;
    void deleteOutputTexture() override;

    int getSourceWidth() const noexcept { return sourceWidth; }
    int getSourceHeight() const noexcept { return sourceHeight; }
    juce::Point<float> getSourceScale() const noexcept { return sourceScale; }

protected:
    // Sends the sampler's unit and the mapping; subclasses call it once their program is built.
    void initSourceUniforms();
    void bindExtraInputs() override;

private:
    void deleteSourceTexture();

    static constexpr int sourceTextureUnit = 3;
    const uint8_t* sourcePixels = nullptr;
    int sourceWidth = 0, sourceHeight = 0;
    juce::Point<float> sourceScale { 1.0f, 1.0f };
    bool nearestSampling = false;
    GLuint sourceTexture = 0;
    bool sourceUploaded = false;
};
