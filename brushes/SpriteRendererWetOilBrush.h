#pragma once
#include "SpriteRendererReliefBrush.h"

// The wet-canvas brush: the relief brush whose dabs pick up the paint already on the canvas
// (a copy of the framebuffer kept up to date after the dabs), with a paint-loading field
// gathered beside the normals, and passes that bleed the colour along a flow (a structure
// tensor image), pull it across in streaks and drag the relief with it before the lighting.
class SpriteRendererWetOilBrush : public SpriteRendererMultiColorDualPassSurfaceNormalBrush
{
public:
    using SpriteRendererMultiColorDualPassSurfaceNormalBrush::SpriteRendererMultiColorDualPassSurfaceNormalBrush;
    ~SpriteRendererWetOilBrush() override;

    bool renderSpritesInRect(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, bool useGreyScale,
                             const SxImageRgbaBytes* background, SxRectF& dirtyRect, bool resetFramebuffer,
                             bool releaseFramebuffer, bool erase, const PathPoint& offset) override;
    bool renderSpritesWithDefaultTip(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, int width, int height,
                                     bool useGreyScale, const SxImageRgbaBytes* background, SxRectF& dirtyRect,
                                     bool resetFramebuffer, bool releaseFramebuffer, bool erase) override;
    juce::String getProgramFragmentShader() const override;
    void setUpExtraUniforms(SxImageRgbaBytes& target, bool resetFramebuffer, LocationMap& map) override;
    void afterSpriteDrawn(Sprite& dab, const LocationMap& map) override;
    void renderNormalPass(SxImageRgbaBytes& target, const std::vector<Sprite*>& dabs, const PathPoint& offset) override;
    void compositeLighting(SxImageRgbaBytes& image) override;
    GLuint getColorTexture() const override;
    GLuint getNormalTexture() const override;
    void releaseExtraResources(bool releaseFramebuffer) override;
    void releaseGlResources() override;

    // Each takes over the image (null for none), freeing the previous one and its texture.
    void setTensorImage(SxImageRgbaBytes* image);
    void setGatingImage(SxImageRgbaBytes* image);
    void setStripeImage(SxImageRgbaBytes* image);
    // Clamped to [0, 1], [0, 1] and [0, 0.75].
    void setPatternValues(float participationBoost, float reachBoost, float overlapRelaxation);

    float wetness = 0.0f;
    // Keeps the wet canvas up to date even when the paint is dry.
    bool keepWetCanvas = false;
    int copyInterval = 1; // dabs between two refreshes of the wet canvas
    float bleed = 0.0f, bleedInvSigma = 4.0f;
    float streak = 0.0f, crossBleed = 0.0f, furrow = 0.0f, reliefDrag = 0.5f;

private:
    struct HeldInput
    {
        SxHeldImage<SxImageRgbaBytes> image;
        GLuint texture = 0;
    };

    void replaceInput(HeldInput& input, SxImageRgbaBytes* image);
    GLuint inputTexture(HeldInput& input, int unit);
    void renderFieldPass(const std::vector<Sprite*>& dabs, const PathPoint& offset);
    void copyIntoWetCanvas(const SxRectF& rect);
    void setFlowUniforms(GLProgram& flowProgram, int width, int height);
    Target* runFlowPass(std::unique_ptr<GLProgram>& slot, const juce::String& fragment, Target& into, int width,
                        int height, const std::function<void(GLProgram&)>& setUniforms);
    void releaseWetTargets();

    HeldInput tensor, gating, stripe;
    float patternParticipationBoost = 0.0f, patternReachBoost = 0.0f, patternOverlapRelaxation = 0.0f;
    Target wetCanvas, fieldTarget, bleedTarget, streakTarget, dragTarget;
    // The results of the newest flow passes, read by the lighting; null before any ran.
    Target* newestColour = nullptr;
    Target* newestNormals = nullptr;
    std::unique_ptr<GLProgram> fieldProgram, bleedProgram, streakProgram, dragProgram;
    PathPoint passOffset;
    SxRectF pendingRect;
    int dabsSinceCopy = 0;
};
