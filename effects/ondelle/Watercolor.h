#pragma once
#include <juce_core/juce_core.h>
#include "app/Layer.h"
#include "effects/EffectImageCache.h"
#include "effects/EffectParameterTable.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "pickers/GenericImageList.h"

class SxImageButton;
class SxLabelSegmentController;
class SxLabelImageListTwoSliders;
class SxLabelImageListSlider;

// The stored look of a watercolour: what the controls edit and a render reads (as a copy taken
// when the render starts).
struct WatercolorSettings
{
    float overallStrength = 1.0f;
    float paintAreaSize = 0.5f;
    float saturation = 0.25f;
    float wetEdgeStrength = 0.5f;
    float wetEdgeDetail = 0.75f;
    int textureStyle = 0; // papers 0 … 5, 6 plain paper
    juce::String washFile = "A10";
    float washHueShift = 0.0f;
    float washStrength = 0.25f;
    bool washFlippedHorizontal = false;
    bool washFlippedVerticle = false;
    juce::String bloomFile = "bloom-01";
    float bloomStrength = 0.5f;
    int bloomStyle = 0; // 0 "Normal", 1 "Inverse"
    bool bloomFlippedHorizontal = false;
    bool bloomFlippedVerticle = false;

    static const EffectParameterTable<WatercolorSettings>& table();
};

namespace ondelle
{
    constexpr const char* texturePack = "Ondelle_Textures";
    constexpr const char* washPack = "Ondelle_Washes";
    constexpr const char* bloomPack = "Ondelle_Blooms";
    constexpr const char* washThumbnailPack = "Ondelle_Thumbnail_Washes";
    constexpr const char* bloomThumbnailPack = "Ondelle_Thumbnail_Blooms";
    constexpr int plainPaperStyle = 6;

    // The paper of a style: "paper-01" … "paper-06", plain (220, 220, 220) for 6, else null.
    SxImageRgbaBytes* makePaper(int textureStyle, int width, int height);
    // In place: each pixel's HSL lightness shifted by the bloom byte (127 − d normally, d − 128
    // inverted) times the amount, clamped; alpha kept.
    void applyBloom(SxImageRgbaBytes& image, const SxImageAlphaByte& bloom, float amount, bool inverse) noexcept;
}

// The watercolour style of the "Ondelle" app: flat paint areas with darkened wet edges, laid
// on a paper tinted by a colour wash, lightened or darkened by a bloom.
class Watercolor : public Layer, public GenericImageListCallback
{
public:
    Watercolor();
    ~Watercolor() override = default;

    Layer* createInstance() const override { return new Watercolor(); }
    juce::String getDisplayName() const override { return "Ondelle"; }
    void deactivate() override;
    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;
    void updateControls() override;
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void releaseImageData() override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void beginFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}
    void endFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}
    void renderEffect(RenderRequest& renderRequest) override;
    void controlChanged(juce::Component* control) override;
    void imageListItemSelected(GenericImageList* list, int index) override;

    // The message thread edits these (the controls are bound to them); use the lock for changes
    // a render must not see half done.
    WatercolorSettings settings;
    juce::CriticalSection settingsLock;

    // What the last render cached (tests and diagnostics).
    const SxImageRgbaBytes* getPaperCache() const noexcept { return paperCache.peek(); }
    const SxImageRgbaBytes* getWashCache() const noexcept { return washCache.peek(); }
    const SxImageAlphaByte* getBloomCache() const noexcept { return bloomCache.peek(); }

protected:
    // Paper, tinted by the wash, at the input's size (null without a paper).
    virtual SxHeldImage<SxImageRgbaBytes> buildTextureImage(const SxImageRgbaBytes& workImage,
                                                            const RenderRequest& renderRequest,
                                                            const WatercolorSettings& look);
    // The colour pre-pass before painting.
    virtual void adjustColors(SxImageRgbaBytes& image, const WatercolorSettings& look);
    // Called under settingsLock as a render takes its snapshot: a style with settings of its own
    // copies them here, so the render sees them and the watercolour's from the same moment.
    virtual void copyStyleSettings() {}

    void markCachesStale() noexcept;
    // The controls' answer to a change: refresh, undo step, render.
    void changeCommitted();

private:
    WatercolorSettings takeSnapshot();
    // Render thread only: after a full-size render its full-size images would stay until the
    // next render otherwise (hundreds of megabytes for a large photograph).
    void releaseCaches();
    void applyTexture(SxImageRgbaBytes& image, const SxImageAlphaByte* wetEdges, const RenderRequest& renderRequest,
                      const WatercolorSettings& look);
    static juce::String textureKey(const WatercolorSettings& look);
    const SxImageRgbaBytes* refreshTexture(const SxImageRgbaBytes& image, const RenderRequest& renderRequest,
                                           const WatercolorSettings& look);
    const SxImageRgbaBytes* refreshGreyTexture(const SxImageRgbaBytes& texture, const juce::String& key);
    // A copy to tint of the cached image for the key (made and kept when missing), or, when
    // not kept, the image made afresh.
    template <typename Make>
    static SxHeldImage<SxImageRgbaBytes> tintableCopy(EffectImageCache<SxImageRgbaBytes>& cache, int width, int height,
                                                      const juce::String& key, bool keep, Make&& make);
    static SxImageRgbaBytes* loadWash(int width, int height, const WatercolorSettings& look);
    SxImageAlphaByte* refreshBloom(int width, int height, const WatercolorSettings& look);
    void addFlipBar(const juce::String& title, const juce::String& horizontalName, const juce::String& verticalName);

    // The paper and wash as loaded, and the paper tinted by the wash with its grey, each under
    // the key of the settings it was made from.
    EffectImageCache<SxImageRgbaBytes> paperCache, washCache, textureCache, greyTextureCache;
    EffectImageCache<SxImageAlphaByte> bloomCache;

    // Owned by the panel.
    SxLabelSegmentController* paperStyleRow = nullptr;
    SxLabelImageListTwoSliders* washRow = nullptr;
    SxLabelImageListSlider* bloomRow = nullptr;
    SxLabelSegmentController* bloomStyleRow = nullptr;
};
