#pragma once
#include <memory>
#include <juce_core/juce_core.h>
#include "app/Layer.h"
#include "effects/BrushAwayState.h"
#include "effects/BrushToolStrip.h"
#include "effects/EffectImageCache.h"
#include "effects/EffectParameterTable.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "pickers/GenericImageList.h"
#include "tools/SxBrushTool.h"

class SxLabelImageListSlider;

// The stored look of the snow style: what the controls edit and a render copies when it starts.
struct SnowSettings
{
    juce::String grungeFileName = "cloud-01"; // a "Mist" entry
    juce::String snowFileName = "1";          // a "SnowContent" entry
    float strength = 0.75f;                   // opacity of the snow
    float rainFade = 0.5f;                    // how far down snow and clouds reach
    float textureStrength = 0.5f;             // opacity of the clouds
    float saturationStrength = 0.73f;         // colour kept
    float brightnessStrength = 0.5f;          // whitening
    float contrastStrength = 0.5f;            // local contrast
    // Stored and restored only: no render step or control reads these.
    float spotlightStrength = 0.7f;
    PackedColor vingetteColor = packed::make(255, 0, 0, 0);
    float vingetteColorStrength = 0.25f;

    static const EffectParameterTable<SnowSettings>& table();
};

namespace snow
{
    constexpr const char* cloudPack = "Mist";
    constexpr const char* snowPack = "SnowContent";
    constexpr const char* cloudThumbnailPack = "Thumbnail_Mist";
    constexpr const char* snowThumbnailPack = "Thumbnail_Snow";

    // How far down the snow and the clouds reach, as a share of the height.
    inline float fadeReach(float rainFade) noexcept { return 1.65f * rainFade + 0.15f; }

    // A loaded name as the pack names it: extension and folder dropped; "a-none" or empty give
    // the pack's first entry.
    juce::String loadedEntryName(const juce::String& stored, const char* pack);
}

// "Flurrow", the one style of its app: a whitened, cooler photograph with snow falling over its
// upper part and clouds fading downwards. A render keeps the picture with the snow and the one
// without; getResult lays the second over the first through the family's brush mask, so the
// two brush tools take the snow away (or give it back) by recomposing only the dab's rectangle.
class Snow : public Layer, public SxBrushToolCallback, public GenericImageListCallback
{
public:
    Snow();
    ~Snow() override;

    Layer* createInstance() const override { return new Snow(); }
    juce::String getDisplayName() const override { return "Flurrow"; }
    void imageListItemSelected(GenericImageList* list, int index) override;
    void deactivate() override;
    void resetToDefaults() override;
    void randomize() override;
    juce::Component* createToolPanel() override;
    void createControls() override;
    void updateControls() override;
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void releaseImageData() override;
    void beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override
    {
        Layer::beginFullSizeRender(workImage, fullImage);
        fullSizeBrushing.begin(family(), *this, fullImage);
    }
    void endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override
    {
        Layer::endFullSizeRender(workImage, fullImage);
        fullSizeBrushing.end();
    }
    void renderEffect(RenderRequest& renderRequest) override;
    SxImageRgbaBytes* getResult(RenderRequest& renderRequest) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void controlChanged(juce::Component* control) override;

    // The mask both tools paint; null for a preview copy or before any source image.
    SxImageAlphaByte* getBrushMask() override;
    // Under the family's lock: a region render may be compositing through the mask meanwhile.
    void stampIntoMask(const std::function<void(SxImageAlphaByte&)>& dab) override;

    // The brushing every snow layer of the process shares.
    static BrushAwayState& family();

    // The message thread edits these (the controls are bound to them) under the lock.
    SnowSettings settings;
    juce::CriticalSection settingsLock;

    // The two pictures of the last render and the snowfall as fitted to its size (tests).
    const SxImageRgbaBytes* getSnowImage() const noexcept { return snowImage.peek(); }
    const SxImageRgbaBytes* getNoSnowImage() const noexcept { return noSnowImage.peek(); }
    const SxImageAlphaByte* getFittedSnowFlakes() const noexcept { return fittedSnowFlakes.peek(); }
    const BrushToolStrip& getToolStrip() const noexcept { return toolStrip; }

protected:
    // The family steps of a render, on the render thread with the render's settings.
    virtual void loadTextures(const SnowSettings& look);
    virtual void renderSnow(SxImageRgbaBytes& picture, const RenderRequest& renderRequest, const SnowSettings& look);
    virtual void renderClouds(SxImageRgbaBytes& picture, const SnowSettings& look);

private:
    SnowSettings takeSnapshot();
    void dropTextures() noexcept;
    // A new picture: the next render drops the two it made for the old one.
    void markProductsStale() noexcept;
    void toneInto(SxImageRgbaBytes& picture, const SxImageRgbaBytes& input, const RenderRequest& renderRequest,
                  const SnowSettings& look) const;
    const SxImageAlphaByte* stretchedClouds(int width, int height, const SnowSettings& look);
    void composeThroughMask(const RenderRequest& renderRequest, const SxImageRgbaBytes& noSnow, const SxRectF& rect);

    // The pictures without and with snow that getResult composites between.
    EffectImageCache<SxImageRgbaBytes> noSnowImage, snowImage;
    // The textures as loaded (under their names), and the snowfall fitted and the clouds
    // stretched to the render size. The message thread only marks them stale.
    EffectImageCache<SxImageAlphaByte> cloudImage, snowFlakeImage;
    EffectImageCache<SxImageAlphaByte> fittedSnowFlakes, stretchedCloudImage;
    // The family's mask at the full size while a full-size render runs.
    BrushAwayFullSize fullSizeBrushing;

    // Owned by the panels.
    SxLabelImageListSlider* snowListRow = nullptr;
    SxLabelImageListSlider* cloudListRow = nullptr;
    BrushToolStrip toolStrip;
};
