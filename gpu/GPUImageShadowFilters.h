#pragma once
#include "GPUImageTextureSamplingFilter.h"
#include "GPUUploadedTexture.h"
#include "SxFloatPlane.h"
#include "SxImageRgbaBytes.h"
#include "SxSmartPtr.h"

class GPUShadowLights;

// The shadow filters shade nothing of their input: they draw the shadow coverage of a height
// field (in red, green and blue) into a frame of the input's size. setUpShadow turns the depth
// plane into bytes (its smallest value 0, its largest 255), takes the shadow's displacement from
// a light of the shading and builds the program, once, before the filter becomes a target. The
// depth bytes go up as texture unit 4 for every draw.
//
// A tiled pass sets the whole plane up once and names, before each tile, the part of the depth
// image under the tile (setDepthRegion), so every tile shares one depth range and displacement.
class GPUImageShadowFilter : public GPUImageTextureSamplingFilter
{
public:
    static constexpr int depthTextureUnit = 4;

    ~GPUImageShadowFilter() override;

    void deleteOutputTexture() override;
    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;

    // The rectangle of the depth image that lies under the frame (inside it); until set, all of it.
    void setDepthRegion(const SxRectF& rect);

    // Depth bytes: A 0, R the depth, G the second depth (or 0), B 0; null before setUpShadow.
    const SxImageRgbaBytes* getDepthImage() const noexcept { return depthImage.get(); }
    float getShadowDisplaceX() const noexcept { return displaceX; }
    float getShadowDisplaceY() const noexcept { return displaceY; }
    float getDepthScaler() const noexcept { return depthScaler; }

protected:
    void bindExtraInputs() override;
    // Builds the program from the fragment source and records the uniforms every body reads.
    void buildShadowProgram(const juce::String& fragmentSource, float dx, float dy, float scaler);

    SxHeldImage<SxImageRgbaBytes> depthImage;
    float displaceX = 0.0f, displaceY = 0.0f, depthScaler = 0.0f;

private:
    SxHeldImage<SxImageRgbaBytes> depthPart;
    GPUUploadedTexture depthTexture;
};

class GPUImageRenderShadowPaper : public GPUImageShadowFilter
{
public:
    // The light index goes to the shading unchanged. The displacement is that of a relief of
    // height range × 0.1 × scale.
    virtual void setUpShadow(const FloatPlane& depth, const GPUShadowLights& shading, int lightIndex, float scale);
};

class GPUImageDropShadow : public GPUImageShadowFilter
{
public:
    // As the paper shadow, the height also growing with the plane: × max(width, height) / 1024.
    virtual void setUpShadow(const FloatPlane& depth, const GPUShadowLights& shading, int lightIndex, float scale);
};

class GPUImageRenderShadowPaperDualDepth : public GPUImageShadowFilter
{
public:
    // Both planes in bytes of the first plane's range (the second plane has the first one's
    // size); one march step per depth byte, each step displaced by the shadow of a relief of
    // height range × 0.021568628 × firstScale × secondScale.
    virtual void setUpShadow(const FloatPlane& first, const FloatPlane& second, const GPUShadowLights& shading,
                             int lightIndex, float firstScale, float secondScale);

    float getDepthClosenessCheck() const noexcept { return 4.0f * depthScaler; }
    // The number of depth steps baked into the program.
    int getMarchLength() const noexcept { return marchLength; }

private:
    int marchLength = 0;
};

// The byte of a depth in a plane of that smallest value and range: trunc((depth − min) / (range
// / 255)) held to 0 … 255; 0 for a flat plane (range 0).
uint8_t depthByteOf(float depth, float minimum, float range) noexcept;
