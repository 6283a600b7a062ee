#pragma once
#include <functional>
#include <memory>
#include "GLProgram.h"
#include "ReliefLight.h"
#include "SpriteRenderer2ColorBrush.h"

// The relief brush: the multi-colour surface-normal dab, plus two dab passes that gather the
// dabs' normals and heights into targets of their own, and a lighting composite that shades
// the painted image by them, with cast shadows and occlusion from the heights when those are
// asked for. A caller paints with passes that keep their framebuffer, hands the painted image
// to updateColorTexture and then to compositeLighting, and releases.
class SpriteRendererMultiColorDualPassSurfaceNormalBrush : public SpriteRendererMultiColorSurfaceNormalBrush
{
public:
    SpriteRendererMultiColorDualPassSurfaceNormalBrush(const SpriteSheetList& sheetList, const SxImageAlphaByte* canvas,
                                                       float canvasScale, SxImageRgbaBytes* spillImage,
                                                       SpriteSheet* fadeSheet, SpriteSheet* normalSheet, float spill,
                                                       float lightAngle, float lightHeight, float depth,
                                                       PackedColor lightColor);
    SpriteRendererMultiColorDualPassSurfaceNormalBrush(const SpriteSheetList& sheetList, const SxImageAlphaByte* canvas,
                                                       float canvasScale, SxImageRgbaBytes* spillImage,
                                                       SpriteSheet* fadeSheet, float spill, float lightAngle,
                                                       float lightHeight, float depth, PackedColor lightColor);
    ~SpriteRendererMultiColorDualPassSurfaceNormalBrush() override;

    bool renderSpritesInRect(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, bool useGreyScale,
                             const SxImageRgbaBytes* background, SxRectF& dirtyRect, bool resetFramebuffer,
                             bool releaseFramebuffer, bool erase, const PathPoint& offset) override;
    juce::String getProgramFragmentShader() const override;
    void setUpExtraUniforms(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map) override;
    void releaseExtraResources(bool releaseFramebuffer) override;
    void releaseGlResources() override;

    virtual void renderNormalPass(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, const PathPoint& offset);
    virtual void renderHeightPass(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, const PathPoint& offset);
    // Shades the image (as painted, see updateColorTexture) by the gathered normals.
    virtual void compositeLighting(SxImageRgbaBytes& image);
    // The image into the colour copy: whole for an empty rectangle, else the rectangle's rows.
    virtual void updateColorTexture(const SxImageRgbaBytes& image, const SxRectF& rect);
    virtual juce::String getNormalPassFragmentShader() const;
    virtual GLuint getColorTexture() const { return colourCopy.texture; }
    virtual GLuint getNormalTexture() const { return normalTarget.texture; }
    virtual GLuint getHeightTexture() const { return heightTarget.texture; }
    virtual float getReliefDepthGain() const { return 1.0f; }
    virtual float getBaseCastShadowStrength() const { return castShadowStrength; }
    virtual GLuint getReliefGuideTexture() const { return 0; }
    virtual float getSingleDabReliefFusion() const { return 0.0f; }
    // The light the cast shadows fall from; none: the one the construction's angle and height
    // describe.
    void setShadowLight(std::shared_ptr<const ReliefLight> light) { shadowLight = std::move(light); }

    // Lighting settings (the light angle, height, depth and colour are the construction's).
    float canvasNormalStrength = 1.0f;
    float depthFusion = 0.0f;
    float softenSurfaceNormals = 0.0f, dampenSurfaceNormals = 0.0f;
    float specularStrength = 0.0f, shininess = 8.0f;
    float castShadowStrength = 0.0f, occlusionStrength = 0.0f;
    float shadowSoftness = 0.5f;
    float occlusionRadius = 1.0f; // pixels, used no lower than 0.25
    float heightCrown = 0.2f;
    // Mixes the two tints by the tip's red instead of its brightness.
    bool mixByRed = false;

protected:
    // A framebuffer with a texture of its own, the size it was made at.
    struct Target
    {
        GLuint framebuffer = 0, texture = 0;
        int width = 0, height = 0;
        bool exists() const noexcept { return texture != 0; }
    };

    bool wantsHeights() const noexcept;
    bool prepareTarget(Target& target, int width, int height);
    static void releaseTarget(Target& target);
    void releaseReliefTargets();
    void clearTarget(Target& target, float r, float g, float b, float a);
    // Draws the dabs into the target with the program (built once from the fragment text),
    // after the per-pass uniforms; false when the program does not link.
    bool runSidePass(std::unique_ptr<GLProgram>& sideProgram, const juce::String& fragment, Target& into,
                     const std::vector<Sprite*>& dabs, const PathPoint& offset,
                     const std::function<void(GLProgram&)>& setUniforms);
    std::unique_ptr<GLProgram>& fullImageProgram(std::unique_ptr<GLProgram>& slot, const juce::String& fragment);
    void drawFullImage(GLProgram& fullProgram, Target& into, int width, int height);
    bool renderShadowPass(int width, int height);
    void renderLightingPass(SxImageRgbaBytes& image, bool withShadow);

    SxImageRgbaBytes* rememberedTarget = nullptr;
    Target normalTarget, heightTarget, shadowTarget, lightingTarget, colourCopy;
    std::unique_ptr<GLProgram> normalPassProgram, heightPassProgram, shadowProgram, lightingProgram;
    // Set while the side passes draw, so per-dab hooks of the main pass stay out of them.
    bool inSidePass = false;
    std::shared_ptr<const ReliefLight> shadowLight;
};
