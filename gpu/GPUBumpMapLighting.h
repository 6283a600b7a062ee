#pragma once
#include "GPUImageFilter.h"
#include "GPUUploadedTexture.h"
#include "GPUTiles.h"
#include <array>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Lighting of a colour image as if a bump map embossed it: one white directional light, the
// normals from the bump map's neighbours. Slopes facing the light brighten by lightAdjust,
// slopes facing away darken by shadowAdjust, a flat surface keeps its colour; alpha is kept.

// The unit direction towards a light at the azimuth (degrees, a quarter turn shifted) and the
// elevation (a fraction of a quarter turn on the scale of 360), as the CPU relief takes them.
std::array<float, 3> bumpLightNormal(float azimuth, float elevation) noexcept;
// 10 / max(0.4 × h, 0.001) with h = (max(width, height) / 1024 + 1) × 0.5 × depth: the normal's
// height, so deeper reliefs and larger images tilt the normals more.
float bumpNormalizedHeight(int width, int height, float depth) noexcept;

// The lighting filter. sameSize: the bump part lies exactly under the frame; otherwise the
// frame's coordinate t falls on offset + t × scale of the part (a bump map of another size,
// stretched over the image).
class GPUImageBumpMapLighting : public GPUImageFilter
{
public:
    static constexpr int bumpTextureUnit = 3;

    explicit GPUImageBumpMapLighting(bool bumpHasImageSize);
    ~GPUImageBumpMapLighting() override;

    void initializeOutputTextureIfNeeded() override;
    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;

    virtual void setLighting(const std::array<float, 3>& lightNormal, float normalizedHeight, float bumpScale,
                             float lightAdjust, float shadowAdjust);
    // Opaque grey bytes of the bump map (or of its part under the frame); they stay the caller's
    // and must outlive the render.
    virtual void setBumpPart(const SxImageRgbaBytes* part, juce::Point<float> offset, juce::Point<float> scale);

protected:
    void bindExtraInputs() override;

private:
    bool sameSize;
    std::array<float, 3> normal { 0.0f, 0.0f, 1.0f };
    const SxImageRgbaBytes* bumpPart = nullptr;
    GPUUploadedTexture bumpTexture;
};

// Lights the image in place. A bump map of another size is stretched over the image, each tile
// reading only the part under it. Azimuth in degrees, elevation as bumpLightNormal takes it.
// False, leaving the image unchanged, without the shared context, for an empty image or bump
// map, or for values that are not numbers.
bool gpuBumpMapLighting(SxImageRgbaBytes& image, const SxImageAlphaByte& bumpMap, float bumpScale, float azimuth,
                        float elevation, float depth, float lightAdjust, float shadowAdjust,
                        int tileLimit = preferredTileEdge);
// The light at azimuth −45 and elevation 55.
bool gpuBumpMapLightingDefault(SxImageRgbaBytes& image, const SxImageAlphaByte& bumpMap, float bumpScale, float depth,
                               float lightAdjust, float shadowAdjust, int tileLimit = preferredTileEdge);
