#pragma once
#include "SpriteRenderer.h"
#include "SxSmartPtr.h"

class SxImageAlphaByte;

// Dabs grained by a canvas texture: each dab's value sets how strongly the canvas shows in it.
// The canvas is copied and the copy owned; without one the dabs are drawn as the base draws
// them.
class SpriteRendererTextured : public SpriteRenderer
{
public:
    SpriteRendererTextured(const SpriteSheetList& sheetList, const SxImageAlphaByte* canvas, float canvasScale);
    ~SpriteRendererTextured() override;

    juce::String getFragmentShaderSource() const override;
    void setUpExtraUniforms(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map) override;
    void setSpriteUniforms(Sprite& dab, const LocationMap& map) override;
    void releaseExtraResources(bool releaseFramebuffer) override;
    void releaseGlResources() override;
    // Each dab samples the canvas at a random place of the target instead of its own.
    virtual void setRandomCanvasOffset(bool on) { randomCanvasOffset = on; }

    bool hasCanvas() const noexcept { return canvas != nullptr; }

protected:
    void setCanvasStrength(const Sprite& dab) const;

    SxHeldImage<SxImageAlphaByte> canvas;
    int canvasWidth = 0, canvasHeight = 0;
    float canvasScale = 1.0f;
    bool randomCanvasOffset = false;
    GLuint canvasTexture = 0;
    GLint canvasStrengthLocation = -1;
};

// The textured dab lit by its tip's own bump and thinned where its colour's lightness differs
// from a spill image (borrowed) under it.
class SpriteRendererTextured_Spill : public SpriteRendererTextured
{
public:
    SpriteRendererTextured_Spill(const SpriteSheetList& sheetList, const SxImageAlphaByte* canvas, float canvasScale,
                                 SxImageRgbaBytes* spillImage, float spill, float lightAngle, float lightHeight,
                                 float depth, PackedColor lightColor);
    ~SpriteRendererTextured_Spill() override;

    // Tiled targets see the spill image scaled to the target, a tile's part of it per tile.
    bool renderSprites(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, bool useGreyScale,
                       const SxImageRgbaBytes* background, bool resetFramebuffer, bool releaseFramebuffer,
                       bool erase) override;
    bool renderSpritesInRect(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, bool useGreyScale,
                             const SxImageRgbaBytes* background, SxRectF& dirtyRect, bool resetFramebuffer,
                             bool releaseFramebuffer, bool erase, const PathPoint& offset) override;
    juce::String getFragmentShaderSource() const override;
    void setUpExtraUniforms(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map) override;
    void setSpriteUniforms(Sprite& dab, const LocationMap& map) override;
    void releaseExtraResources(bool releaseFramebuffer) override;
    void releaseGlResources() override;

    float lightAdjuster = 1.0f, shadowAdjuster = 1.0f;

protected:
    void setUpSpill(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map);
    void setSpillDabUniforms(Sprite& dab, const LocationMap& map);
    void releaseSpill(bool releaseFramebuffer);

    SxImageRgbaBytes* spillImage = nullptr;
    float spill = 0.0f, lightAngle = 0.0f, lightHeight = 0.0f, depth = 0.0f;
    PackedColor lightColor = 0;
    GLuint spillTexture = 0;

private:
    // The spill image at the target's size while a tiled pass runs.
    SxHeldImage<SxImageRgbaBytes> scaledSpill;
};

// Charcoal: the canvas grain at a fixed offset decides where the dab takes.
class SpriteRendererCharcoal : public SpriteRendererTextured_Spill
{
public:
    SpriteRendererCharcoal(const SpriteSheetList& sheetList, const SxImageAlphaByte* canvas, float canvasScale,
                           const PathPoint& canvasOffset, SxImageRgbaBytes* spillImage, float spill);

    juce::String getFragmentShaderSource() const override;
    void setUpExtraUniforms(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map) override;

private:
    PathPoint canvasOffset;
};

// The spill image's own colour under the dab, shaded by the tip's relief; no canvas.
class SpriteRendererDepthOnlyNormalBrush : public SpriteRendererTextured_Spill
{
public:
    SpriteRendererDepthOnlyNormalBrush(SxImageRgbaBytes* spillImage, const SpriteSheetList& sheetList, float lightAngle,
                                       float lightHeight, float depth, PackedColor lightColor);

    juce::String getFragmentShaderSource() const override;
    juce::String getProgramFragmentShader() const override;
};

// Mid grey shaded by the tip's relief; no canvas, no spill image.
class SpriteRendererDepthOnlyGrayNormalBrush : public SpriteRendererDepthOnlyNormalBrush
{
public:
    SpriteRendererDepthOnlyGrayNormalBrush(const SpriteSheetList& sheetList, float lightAngle, float lightHeight,
                                           float depth, PackedColor lightColor);

    juce::String getProgramFragmentShader() const override;
};

// The tip toned towards the dab's colour by the sepia strength. Its shaders place each dab
// from per-vertex attributes, which this renderer feeds from the dab before its draw.
class SpriteRendererColorBrush : public SpriteRendererTextured
{
public:
    SpriteRendererColorBrush(const SpriteSheetList& sheetList, float sepiaStrength);

    juce::String getVertexShaderSource() const override;
    juce::String getFragmentShaderSource() const override;
    bool renderSpritesInRect(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, bool useGreyScale,
                             const SxImageRgbaBytes* background, SxRectF& dirtyRect, bool resetFramebuffer,
                             bool releaseFramebuffer, bool erase, const PathPoint& offset) override;
    void bindExtraAttributes(GLProgram& shaderProgram) override;
    void setUpExtraUniforms(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map) override;
    void setSpriteUniforms(Sprite& dab, const LocationMap& map) override;
    void releaseExtraResources(bool releaseFramebuffer) override;

private:
    float sepiaStrength = 0.0f;
    PathPoint passOffset;
};
