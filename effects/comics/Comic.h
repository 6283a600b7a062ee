#pragma once
#include <juce_core/juce_core.h>
#include "app/Layer.h"
#include "effects/EffectImageCache.h"
#include "effects/EffectParameterTable.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxSmartPtr.h"

// The stored look of a comic: what the controls edit and a render reads (as a copy taken when
// the render starts).
struct ComicSettings
{
    juce::String textureFileName = "03";
    float numColors = 0.5f;
    float outlineSize = 0.5f;
    float blackThreshold = 0.25f;
    float hueShift = 0.0f; // stored and drawn; no step reads it
    int dotStyle = 0;      // 0 Dots, 1 Lines, 2 Halftone
    int dotSize = 2;       // 0 Fine … 4 Super
    float lineAngle = 0.083f; // radians, the Lines screen
    PackedColor borderColor = packed::make(255, 0, 0, 0);
    float borderInset = 0.25f;
    float borderWidth = 0.25f;
    float borderRadius = 0.25f;
    PackedColor textureColor = packed::make(255, 255, 255, 255);
    float textureTintStrength = 0.0f;
    float contrast = 0.25f;

    static const EffectParameterTable<ComicSettings>& table();
};

namespace comic
{
    constexpr const char* texturePack = "Dotsplash_Textures";
    constexpr const char* textureThumbnailPack = "Dotsplash_Thumbnail_Textures";
    enum DotStyle { dots = 0, lines = 1, halftone = 2 };

    // The halftone cell in pixels for an image of that size: one step coarser for previews on a
    // single-processor machine, where the finer screen costs too much.
    int halftoneCell(int dotStyle, int dotSize, int width, int height, bool fullSize, int cpuCount) noexcept;

    // The size the full-size render works at: sources shorter than 2001 pixels on the longer
    // side are enlarged to it (the outlines and screen are tuned for that much detail); a host
    // editor's image keeps its size.
    void fullSizeSourceSize(int width, int height, bool hostMode, int& newWidth, int& newHeight) noexcept;

    // The paper texture's name when it masks itself to the margin.
    bool isMarginOnlyPaper(const juce::String& textureFileName);

    // The contrast step on the image itself (the sharpening reads an untouched copy).
    void sharpenInPlace(SxImageRgbaBytes& image, float scale, float contrast);

    // The black outlines of the input as a mask, 255 where black is drawn.
    SxHeldImage<SxImageAlphaByte> outlineMask(const SxImageRgbaBytes& input, float scale, float outlineSize);
    // The input's darkest greys, softened: 255 where solid black is laid.
    SxHeldImage<SxImageAlphaByte> blackAreaMask(const SxImageRgbaBytes& input, float scale, float blackThreshold);
}

// "Sunday Comics", and the base of the pop-art comic family: colours reduced, black outlines
// and areas, a halftone screen, then a white margin and a tinted paper. The subclasses change
// only reduceColors (and their own colour parameters).
class Comic : public Layer
{
public:
    Comic();
    ~Comic() override = default;

    Layer* createInstance() const override { return new Comic(); }
    juce::String getDisplayName() const override { return "Sunday Comics"; }
    void resetToDefaults() override;
    void randomize() override;
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void releaseImageData() override;
    SxImageRgbaBytes* prepareFullSizeSource(SxImageRgbaBytes* image) override;
    void beginFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*) override { paperCache.markStale(); }
    void endFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*) override { paperCache.markStale(); }
    void renderEffect(RenderRequest& renderRequest) override;
    SxImageRgbaBytes* getResult(RenderRequest& renderRequest) override;

    // Chooses one of the eight colour papers.
    void pickRandomTexture();

    // The message thread edits these; use the lock for changes a render must not see half done.
    ComicSettings settings;
    juce::CriticalSection settingsLock;

    // The last comic image without placed items (tests and the item drawing).
    const SxImageRgbaBytes* getCleanResult() const noexcept { return cleanCache.peek(); }

protected:
    // First step of the comic look, on the copy of the input in image.
    virtual void reduceColors(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look);
    // Copies the subclass's own parameters for the render that starts (under settingsLock).
    virtual void copyStyleSettings() {}

    // The masks the chain lays over the reduced colours. None reads the image being drawn, so
    // they are made while the colours are reduced.
    struct ChainMasks
    {
        SxHeldImage<SxImageAlphaByte> outline, blackAreas, margin;
    };

    void reduceColorsAndMakeMasks(SxImageRgbaBytes& image, const RenderRequest& renderRequest,
                                  const ComicSettings& look, ChainMasks& masks);
    void applyOutline(SxImageRgbaBytes& image, const SxImageAlphaByte& outline);
    void applyHalftoneDots(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look,
                           const SxImageAlphaByte& blackAreas);
    void applyPaperAndBorder(SxImageRgbaBytes& image, const ComicSettings& look, const SxImageAlphaByte& margin);

    // The two caches go stale; the render thread drops and rebuilds them.
    void markCachesStale() noexcept;
    // The reset values of the Comic parameters (the randomize that follows is the caller's).
    void resetComicSettings();

private:
    ComicSettings takeSnapshot();
    // The paper at the image's size, tinted; null without a texture.
    SxImageRgbaBytes* paperFor(int width, int height, const ComicSettings& look);

    EffectImageCache<SxImageRgbaBytes> paperCache, cleanCache;
};
