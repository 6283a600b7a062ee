#pragma once
#include "GPUGuidedTileRuns.h"
#include "GPUImageMultiPassTextureSamplingFilter.h"
#include <optional>

class SxImageRgbaBytes;

// Smooths its input along an orientation image (as gpuStructureTensorField makes it) of the
// same area, mapped onto the input proportionally: each pass averages the colours along the
// flow through every pixel, for the stroke length and document scale baked into its program.
// Each pass reads the previous one's result.
class GPUImageAnisotropicSmooth : public GPUImageMultiPassTextureSamplingFilter
{
public:
    // The set-up: keeps the orientation image (not owned; it must outlive the render) and
    // builds the program for the length and scale (see anisotropicSmoothFragmentShaderSource).
    virtual void setTensorImage(const SxImageRgbaBytes& image, float length, float scale);
    // Where the input is a tile of a larger image and the orientation image a part of a larger
    // field; without one, both cover the same area whole.
    void setFieldMapping(const GPUFieldMapping& mapping) { fieldMapping = mapping; }

    // Uploads the orientation image for the duration of the render, on texture unit 4.
    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;
    void deleteOutputTexture() override;

private:
    void deleteTensorTexture();

    static constexpr int tensorTextureUnit = 4;
    const SxImageRgbaBytes* tensorImage = nullptr;
    std::optional<GPUFieldMapping> fieldMapping;
    GLuint tensorTexture = 0;
};
