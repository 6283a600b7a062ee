#pragma once
#include <juce_core/juce_core.h>
#include "GrungeSteps.h"
#include "effects/LegacyPresetLines.h"
#include "app/Layer.h"
#include "effects/EffectImageCache.h"
#include "effects/EffectParameterTable.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "pickers/GenericImageList.h"

class SxColorChipImageListSlider;
class SxMainTabComponent;

// The stored look of a grunge picture: what the controls edit and a render reads (as a copy
// taken when the render starts). The defaults are what a reset sets before it randomises, so
// after a reset only the alpha channels keep them.
struct GrungeSettings
{
    PackedColor toneColor = packed::make(255, 70, 30, 0);
    float toneColorStrength = 0.45f;
    float imageFadeOut = 0.5f;
    float enhance = 0.5f;
    juce::String grungeFileName = "Overlay_01";
    PackedColor agedColor = packed::make(255, 170, 130, 0);
    float strength = 0.75f;
    juce::String grunge2FileName = "Overlay_63";
    PackedColor grunge2Color = packed::make(255, 70, 30, 0);
    float grunge2Strength = 0.75f;
    juce::String borderFileName = "Border_01";
    PackedColor paperColor = packed::make(255, 0, 0, 0);
    float borderStrength = 1.0f;

    // In stored key order: the numbers, then the three names.
    static const EffectParameterTable<GrungeSettings>& table();
};

// The classic style of the "Scuffora" app and the base of the other grunge styles: the
// photograph sharpened, its shadows pushed to black through a noisy curve, toned, two coloured
// grunge textures laid over it and an edge filled with the paper colour around it.
class Grunge : public Layer, public GenericImageListCallback
{
public:
    Grunge();
    ~Grunge() override = default;

    Layer* createInstance() const override { return new Grunge(); }
    juce::String getDisplayName() const override { return "Grunge"; }
    juce::String getPresetFolderName() const override { return "Classic"; }
    void deactivate() override;
    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;
    void updateControls() override;
    int getControlTabCount() const override { return 1; }
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    // Old text presets: one value a line (see legacyLayout).
    void invalidate(const juce::StringArray& lines) override;
    void releaseImageData() override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void beginFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}
    void endFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}
    void renderEffect(RenderRequest& renderRequest) override;
    void controlChanged(juce::Component* control) override;
    void imageListItemSelected(GenericImageList* list, int index) override;

    // The family's own slots: the random edge, a step each render runs once (empty in every
    // style so far), a spare one nothing calls, and the texture step of the render.
    virtual void pickRandomBorder();
    virtual void renderHook() {}
    virtual void spareHook() {}

    // The message thread edits these (the controls are bound to them); changes a render must
    // not see half done are made under the lock.
    GrungeSettings settings;
    juce::CriticalSection settingsLock;

    // The random pack positions (1-based) randomize picks the textures and edges from.
    static const int overlayPicks[49];
    static const int borderPicks[14];

protected:
    // The texture step of the render, after the tone: the two coloured grunge textures, then
    // the edge.
    virtual void applyTextures(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const GrungeSettings& look);
    // Old text presets: where each base value sits.
    virtual const std::vector<LegacyPresetLine<GrungeSettings>>& legacyLayout() const;
    // The base layout with one more line at index 5 (the bleach of the bleached and distressed
    // styles), which moves the lines from 5 on down by one.
    static const std::vector<LegacyPresetLine<GrungeSettings>>& layoutWithLineAtFive();
    // Called under settingsLock as a render takes its snapshot: a style with settings of its
    // own copies them here, so the render sees them and the base's from the same moment.
    virtual void copyStyleSettings() {}

    // The reusable steps of the family's render chains.
    // The opening: the Layer part, then a result of the input's size exists (false: nothing to render).
    bool beginRender(RenderRequest& renderRequest);
    // The shadows darkened through the noisy curve, with noise drawn for this render only.
    static void darkenShadows(SxImageRgbaBytes& image, float threshold);
    // The seed of that noise: one draw of the shared generator a render.
    static uint32_t drawNoiseSeed();
    // The luminance tint, which never falls below an eighth.
    static void tone(SxImageRgbaBytes& image, PackedColor colour, float strength);
    // Each grunge texture's colour, at ⌊255 · amount⌋ alpha, blended into the image through it.
    using TextureBlend = void (*)(SxImageRgbaBytes& image, const SxImageAlphaByte& texture, PackedColor colour);
    void applyGrungeTextures(SxImageRgbaBytes& image, const GrungeSettings& look, TextureBlend blend);
    static void compositeThroughTexture(SxImageRgbaBytes& image, const SxImageAlphaByte& texture, PackedColor colour);
    // The edge texture filled with the paper colour; nothing without an edge texture.
    void applyEdge(SxImageRgbaBytes& image, const GrungeSettings& look);
    // The alpha of the input kept (the last step of every chain), then the caches of a
    // full-size render let go.
    void finishRender(SxImageRgbaBytes& image, const RenderRequest& renderRequest);

    // A texture of the pack stretched to the size, cached under its name; the name that was
    // really used (the pack's first entry when the stored one does not load) is written back
    // into the owner's field, unless the user chose another meanwhile.
    template <typename Image, typename Settings>
    const Image* stretchedTexture(EffectImageCache<Image>& cache, const char* pack, Settings& owner,
                                  juce::String Settings::*name, const juce::String& lookName, int width, int height)
    {
        if (const Image* kept = cache.find(width, height, lookName))
            return kept;
        scuffora::TextureLookup<Image> found = scuffora::lookUpTexture<Image>(pack, lookName);
        if (found.name != lookName)
        {
            const juce::ScopedLock lock(settingsLock);
            if (owner.*name == lookName)
                owner.*name = found.name;
        }
        SxHeldImage<Image> texture(found.image);
        if (texture == nullptr)
            return cache.store(nullptr, {});
        auto* stretched = new Image(width, height);
        SxRectF from = SxRectF::ofImage(texture->width, texture->height), to = SxRectF::ofImage(width, height);
        stretched->drawImage(*texture, from, to, ResampleQuality::bilinear);
        return cache.store(stretched, found.name);
    }

    GrungeSettings takeSnapshot();
    void dropTextures() noexcept;
    virtual void releaseCaches();
    // The controls' answer to a change: refresh, undo step, render.
    void changeCommitted();
    // The picked entry of the pack under the lock, the cache marked stale; the rest of the
    // answer to a picker is changeCommitted's.
    void pickEntry(juce::String& name, const char* pack, int index, EffectImageCache<SxImageAlphaByte>* cache);

    // Builders of the panel rows, for the family's panels.
    SxMainTabComponent& beginAdjustTab();
    void addToneRow(SxMainTabComponent& tab, const char* sliderTooltip, const char* chipTooltip);
    void addSliderRow(SxMainTabComponent& tab, const char* name, const char* caption, float& value, const char* tooltip);
    void addTextureRows(SxMainTabComponent& tab);
    // The Edge row alone (the worn styles have texture rows of their own).
    void addEdgeRow(SxMainTabComponent& tab);
    // A row of a slider, a colour chip and an image list of the thumbnail pack.
    SxColorChipImageListSlider* makeTextureRow(const char* name, const char* caption, const char* listTitle,
                                               const char* thumbnails, float& value, PackedColor& colour,
                                               const char* sliderTooltip);
    void addColourChipRow(SxMainTabComponent& tab, const char* name, const char* caption, float& value,
                          PackedColor& colour, const char* sliderTooltip, const char* chipTooltip);

    // Owned by the panel.
    SxColorChipImageListSlider* grungeRow = nullptr;
    SxColorChipImageListSlider* grunge2Row = nullptr;
    SxColorChipImageListSlider* borderRow = nullptr;

private:
    void applyNoTextureNames(const juce::String& grunge, const juce::String& grunge2, const juce::String& border);

    // The stretched textures at the last render's size, under their names.
    EffectImageCache<SxImageAlphaByte> grungeCache, grunge2Cache, borderCache;
};
