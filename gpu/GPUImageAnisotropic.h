#pragma once
#include "GPUGuidedTileRuns.h"
#include "GPUImageMultiPassTextureSamplingFilter.h"
#include "SxSmartPtr.h"
#include <optional>

class SxImageRgbaBytes;
class SxImageRgbaFloat;

// Averaging along the stream lines of a tensor field (floats per pixel: unused, t11, t12, t22
// of the symmetric T = [[t11, t12], [t12, t22]]), the field mapped onto the input by a
// GPUFieldMapping (GPUGuidedTileRuns.h). Stream lines run up to sqrt(2 × sigma) × precision
// steps of about 1.1 pixels, shortened by the mask strength in the alpha byte (0: the pixel
// alone).

// The most directions one diffusion takes (one a degree).
constexpr int mostDiffusionPasses = 360;

// trunc(360 / angle step), at most 360; 0 (refused) for a step that is not above 0 or not a
// number.
int anisotropicPassCount(float angleStep) noexcept;

// The direction image for an angle in degrees: T applied to the unit vector of the angle,
// scaled to length 1.1, as bytes A = x, R = y (128 + 64 per texel), G = B = 0.
SxHeldImage<SxImageRgbaBytes> anisotropicOrientationImage(const SxImageRgbaFloat& field, float angleDegrees);

// One pass per direction around the circle (angle step apart), each adding its stream-line
// average of the input, a share of 1 / passes, to the sum. The input's alpha is the mask.
class GPUImageAnisotropic : public GPUImageMultiPassTextureSamplingFilter
{
public:
    // Keeps the field (not owned; it must outlive the render) and builds the program. False,
    // building nothing, for an angle step anisotropicPassCount refuses.
    virtual bool setUpAnisotropic(const SxImageRgbaFloat& field, float sigma, float secondArgument, float angleStep,
                                  float precision);
    virtual SxHeldImage<SxImageRgbaBytes> makeOrientationImage(float angle) const;

    // Where the input is a tile of a larger image and the field a part of a larger one;
    // without one, both cover the same area whole.
    void setFieldMapping(const GPUFieldMapping& mapping) { fieldMapping = mapping; }

    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;

private:
    const SxImageRgbaFloat* field = nullptr;
    std::optional<GPUFieldMapping> fieldMapping;
    float angleStep = 0.0f;
    // Kept as the caller's; no shader reads it.
    float secondArgument = 0.0f;
};

// One stream line per pixel, its directions turned by the start angle (degrees).
class GPUImageAnisotropicSinglePass : public GPUImageTextureSamplingFilter
{
public:
    virtual void setUpAnisotropic(const SxImageRgbaFloat& field, float sigma, float secondArgument, float precision,
                                  float startAngle);
    virtual SxHeldImage<SxImageRgbaBytes> makeOrientationImage(float angle) const;

    void setFieldMapping(const GPUFieldMapping& mapping) { fieldMapping = mapping; }

    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;

private:
    const SxImageRgbaFloat* field = nullptr;
    std::optional<GPUFieldMapping> fieldMapping;
    float secondArgument = 0.0f;
};
