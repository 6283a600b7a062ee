#pragma once
#include <juce_core/juce_core.h>
#include <atomic>
#include "app/Layer.h"
#include "effects/BrushAwayState.h"
#include "effects/EffectImageCache.h"
#include "effects/EffectParameterTable.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxSmartPtr.h"
#include "pickers/GenericImageList.h"
#include "tools/SxBrushTool.h"

class SxLabelImageListSlider;
class SxMainTabComponent;

// The stored look every rain style shares; a render reads a copy taken when it starts.
struct RainSettings
{
    juce::String grungeFileName = "cloud-01"; // a "RainBackground" entry
    float strength = 0.75f;
    float rainThickness = 0.5f;
    float rainLength = 0.5f;
    float rainAngle = 0.0f; // −0.5 … 0.5
    float rainFade = 0.5f;
    float textureStrength = 0.5f;
    PackedColor toneColor = packed::make(255, 70, 30, 0);
    float toneColorStrength = 0.25f;
    PackedColor rainColor = packed::make(255, 127, 127, 127);
    PackedColor vingetteColor = packed::make(255, 0, 0, 0);
    float vingetteColorStrength = 0.25f; // stored and restored, read by no render step
    float saturationStrength = 0.73f;
    float brightnessStrength = 0.5f;
    float contrastStrength = 0.5f;
    float spotlightStrength = 0.7f;

    static const EffectParameterTable<RainSettings>& table();
};

namespace rain
{
    constexpr const char* rainPack = "Rain";
    constexpr const char* cloudPack = "RainBackground";

    // Which stored rain field the look picks: density 0 … 4, length 0 … 3 (the dark streaks
    // take length + 2) and angle 0 … 4 (+0.5 gives 0, −0.5 gives 4).
    struct Indices
    {
        int density = 0, length = 0, angle = 0;
    };
    Indices indicesOf(const RainSettings& look) noexcept;
    juce::String entryName(int density, int length, int angle);

    // Opacity of the rain (an eighth even at strength 0) and how far down, as a share of the
    // height, rain and clouds reach.
    float opacityOf(const RainSettings& look) noexcept;
    float reachOf(const RainSettings& look) noexcept;

    // The part of the stored field a picture of that size shows: cut from the top-left
    // corner to the picture's aspect (inclusive bounds).
    SxRectF storedCut(int storedWidth, int storedHeight, int width, int height) noexcept;

    // The stored field as a colour layer: white streaks through light, black through dark
    // (both the same size).
    SxHeldImage<SxImageRgbaBytes> buildRainLayerImage(const SxImageAlphaByte& light, const SxImageAlphaByte& dark);
    // The layer over the target, tinted with the colour, at the opacity, fading out row by row
    // down to reach × height.
    void compositeRainLayer(SxImageRgbaBytes& target, const SxImageRgbaBytes& layer, PackedColor colour,
                            float opacity, float reach);

    // The cloud texture stretched to the size and faded towards white by the strength.
    SxHeldImage<SxImageAlphaByte> makeCloudMask(int width, int height, const SxImageAlphaByte& cloud, float strength);
    // Multiplies the picture by the mask, fully at the top and not at all from reach × height down.
    void darkenUnderClouds(SxImageRgbaBytes& target, const SxImageAlphaByte& mask, float reach);

    // The border mask of the vignette: 0 inside hardness × the radii, 255 from 1.35 × the half
    // sizes out.
    SxHeldImage<SxImageAlphaByte> makeSpotlightMask(int width, int height, double hardness);
}

// "Rain Showers" and the base of the "Drizzmo" styles: the photograph toned and sharpened,
// stored rain streaks laid over it, clouds darkening the top and a coloured vignette. A render
// keeps two pictures, with and without the rain, and getResult lays the second over the first
// through the family's brush mask, so a dab only recomposes its rectangle.
class RainScreen : public Layer, public SxBrushToolCallback, public GenericImageListCallback
{
public:
    RainScreen();
    ~RainScreen() override = default;

    Layer* createInstance() const override { return new RainScreen(); }
    juce::String getDisplayName() const override { return "Rain Showers"; }
    void resetToDefaults() override;
    void randomize() override;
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

    // The "Adjust" page, the brush tool strip and the keys (RainControls.cpp).
    void createControls() override;
    juce::Component* createToolPanel() override;
    void updateControls() override;
    void deactivate() override;
    void controlChanged(juce::Component* control) override;
    void imageListItemSelected(GenericImageList* list, int index) override;
    bool keyPressed(const juce::KeyPress& key) override;
    SxImageAlphaByte* getBrushMask() override;
    // Under the family's lock: a region render may be compositing through the mask meanwhile.
    void stampIntoMask(const std::function<void(SxImageAlphaByte&)>& dab) override;

    const BrushToolStrip& getToolStrip() const noexcept { return toolStrip; }

    // The brushing every rain layer of the process shares.
    static BrushAwayState& family();

    // The message thread edits these; use the lock for changes a render must not see half done.
    RainSettings settings;
    juce::CriticalSection settingsLock;

    // The two pictures of the last render (tests).
    const SxImageRgbaBytes* getRainImage() const noexcept { return rainImage.get(); }
    const SxImageRgbaBytes* getNoRainImage() const noexcept { return noRainImage.get(); }

protected:
    // The page's rows below its "Adjust" title, in the style's order.
    virtual void addAdjustRows(SxMainTabComponent& tab);

    // The rows the styles' pages are made of (not yet on the tab).
    juce::Component* makeToneRow();
    juce::Component* makeSaturationRow();
    juce::Component* makeContrastRow();
    juce::Component* makeVignetteRow();
    juce::Component* makeRainStrengthRow();
    juce::Component* makeLengthAndAngleRow();
    juce::Component* makeThicknessRow();
    juce::Component* makeFadeRow();
    juce::Component* makeCloudRow();

    // Steps of the chain the other styles change.
    // The picture the tone steps start from (a copy of the input).
    virtual void startPicture(const SxImageRgbaBytes& input, SxImageRgbaBytes& picture, float scale);
    virtual bool tintsPicture() const { return true; }
    virtual float sharpenRadius() const { return 40.0f; }
    // After the vignette, on each picture.
    virtual void finishPicture(SxImageRgbaBytes& /*picture*/, const RenderRequest& /*renderRequest*/) {}

    // The family's operations, each on one picture of the render under way (they read the look
    // it took when it started).
    // The cloud texture of the look, decoded once and kept under its name; null without one.
    virtual const SxImageAlphaByte* loadClouds();
    // The stored streaks of the look laid over the picture; nothing when they cannot be loaded.
    virtual void renderRain(SxImageRgbaBytes& picture, const RenderRequest& renderRequest);
    // The top darkened under the clouds, down to the rain's reach.
    virtual void renderClouds(SxImageRgbaBytes& picture, const RenderRequest& renderRequest);
    // The coloured vignette.
    virtual void applySpotlight(SxImageRgbaBytes& picture, const RenderRequest& renderRequest);

    // The vignette colour at the opacity through the border mask of the hardness. Both pictures
    // of a render share one mask, so the brush reveals the same border.
    void laySpotlight(SxImageRgbaBytes& picture, double hardness, float strength);

    // A style's own parameters (under settingsLock): reset, drawn after the shared ones, saved
    // and loaded before the shared keys.
    virtual void resetOwnFields() {}
    virtual void drawOwnFields() {}
    virtual void saveOwnFields(SxPropertySet&) const {}
    virtual void loadOwnFields(const SxPropertySet&) {}

    RainSettings snapshot() const;

    // The look the render under way took when it started.
    RainSettings renderLook;

private:
    void toneInto(const SxImageRgbaBytes& input, SxImageRgbaBytes& picture, float scale);
    // The stored rain of the look as a colour layer, kept under its indices; null when a
    // stored field cannot be loaded.
    const SxImageRgbaBytes* loadRainLayer();
    void ensurePictures(int width, int height, bool withoutRain);
    void dropRenderImages();

    SxHeldImage<SxImageRgbaBytes> noRainImage, rainImage;
    // Set by the message thread: the render thread drops the pictures before its next render.
    std::atomic<bool> picturesStale { false };
    EffectImageCache<SxImageAlphaByte> cloudCache;
    EffectImageCache<SxImageRgbaBytes> storedRainCache;
    // The family's mask at the full size while a full-size render runs.
    BrushAwayFullSize fullSizeBrushing;
    // Made by a render's first picture and reused by its second. A preview keeps them for the
    // next render while their key holds (a slider move rarely changes it); a full-size render
    // drops them when it ends, so no picture of that size is held between renders.
    SxHeldImage<SxImageAlphaByte> cloudMask, spotlightMask;
    SxHeldImage<SxImageRgbaBytes> rainLayerCache; // the stored streaks at the picture's size
    juce::String cloudMaskKey, spotlightMaskKey, rainLayerKey;

    BrushToolStrip toolStrip;
    SxLabelImageListSlider* cloudListRow = nullptr; // owned by the page
};
