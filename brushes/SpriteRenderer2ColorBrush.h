#pragma once
#include <memory>
#include "SpriteRendererTextured.h"

// Dabs that fade from their first colour to their second across a cell of a fade atlas (owned).
// Fade dabs (Sprite3Color) name the cells; plain dabs are drawn without fade coordinates.
class SpriteRenderer2ColorBrush : public SpriteRendererTextured_Spill
{
public:
    // The attribute locations of the two fade coordinate sets.
    static constexpr GLuint fade1Location = 2, fade2Location = 3;

    SpriteRenderer2ColorBrush(const SpriteSheetList& sheetList, const SxImageAlphaByte* canvas, float canvasScale,
                              SxImageRgbaBytes* spillImage, SpriteSheet* fadeSheet, float spill, float lightAngle,
                              float lightHeight, float depth, PackedColor lightColor);
    ~SpriteRenderer2ColorBrush() override;

    juce::String getProgramVertexShader() const override;
    juce::String getProgramFragmentShader() const override;
    void bindExtraAttributes(GLProgram& shaderProgram) override;
    void setUpExtraUniforms(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map) override;
    void setSpriteUniforms(Sprite& dab, const LocationMap& map) override;
    void releaseExtraResources(bool releaseFramebuffer) override;
    void releaseGlResources() override;

protected:
    bool hasFadeAtlas() const noexcept;

    std::unique_ptr<SpriteSheet> fadeSheet;
    GLuint fadeTexture = 0;
};

// Two tints mixed by the tip's brightness. It keeps the fade sheet but draws without it.
class SpriteRendererMultiColorBrush : public SpriteRenderer2ColorBrush
{
public:
    using SpriteRenderer2ColorBrush::SpriteRenderer2ColorBrush;

    juce::String getProgramVertexShader() const override;
    juce::String getProgramFragmentShader() const override;
    void setUpExtraUniforms(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map) override;
    void setSpriteUniforms(Sprite& dab, const LocationMap& map) override;
    void releaseExtraResources(bool releaseFramebuffer) override;
};

// The multi-colour dab shaded by an atlas of normal maps (owned) laid out like the brush atlas.
class SpriteRendererMultiColorSurfaceNormalBrush : public SpriteRendererMultiColorBrush
{
public:
    SpriteRendererMultiColorSurfaceNormalBrush(const SpriteSheetList& sheetList, const SxImageAlphaByte* canvas,
                                               float canvasScale, SxImageRgbaBytes* spillImage, SpriteSheet* fadeSheet,
                                               SpriteSheet* normalSheet, float spill, float lightAngle,
                                               float lightHeight, float depth, PackedColor lightColor);
    ~SpriteRendererMultiColorSurfaceNormalBrush() override;

    juce::String getProgramFragmentShader() const override;
    void setUpExtraUniforms(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map) override;
    void releaseExtraResources(bool releaseFramebuffer) override;
    void releaseGlResources() override;

protected:
    void setUpSurfaceNormals(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map);

    std::unique_ptr<SpriteSheet> normalSheet;
    GLuint normalAtlasTexture = 0;
};

// The two-colour dab shaded by the tip's own relief.
class SpriteRenderer2NormalBrush : public SpriteRenderer2ColorBrush
{
public:
    using SpriteRenderer2ColorBrush::SpriteRenderer2ColorBrush;

    juce::String getFragmentShaderSource() const override;
    juce::String getProgramFragmentShader() const override;
};
