#pragma once
#include <array>
#include <juce_core/juce_core.h>
#include "app/Layer.h"
#include "effects/EffectImageCache.h"
#include "effects/EffectParameterTable.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "pickers/GenericImageList.h"
#include "tools/SxBrushTool.h"

class SxColorChipImageListSlider;
class SxLabelDualImageList;

// The stored look of a pencil sketch: what the controls edit and a render reads (as a copy
// taken when the render starts).
struct SketchSettings
{
    juce::String edgeFileName = "Pintora-01";
    juce::String paperFileName = "sketch01";
    juce::String strokeFileName = "Cross_Small";
    float mOutline = 0.35969388f;
    float mOutlineDetail = 0.7f;
    float mOutlineStrength = 0.5f;
    float contrast = 0.25f; // stored and restored; nothing draws with it
    float mShadeVariation = 0.42091837f;
    float mShadows = 0.8f;
    int brushStyle = 0; // 0 "Accurate", 1 "Loose"
    PackedColor sepiaColor = packed::make(255, 40, 15, 0);
    float sepiaStrength = 0.75f;
    PackedColor canvasColor = packed::make(255, 255, 255, 255);
    float canvasColorStrength = 0.0f;

    static const EffectParameterTable<SketchSettings>& table();
};

namespace sketch
{
    constexpr const char* edgePack = "Sketch_SketchEdges";
    constexpr const char* paperPack = "Sketch_SketchPapers";
    constexpr const char* strokePack = "Sketch_Strokes";
    constexpr const char* edgeThumbnailPack = "Sketch_Thumbnail_SketchEdges";
    constexpr const char* paperThumbnailPack = "Sketch_Thumbnail_SketchPapers";
    constexpr const char* strokeThumbnailPack = "Sketch_Thumbnail_Strokes";
    constexpr const char* generalPack = "RozevPintora_Sketch_General";
    constexpr int looseStyle = 1;

    using ToneTable = std::array<uint8_t, 256>;
    // The shaded band: a tent over lo … hi − 1 of the grey levels, peaking in its middle.
    ToneTable shadeBandTable(float shadeVariation) noexcept;
    // The dark band: 255 at black falling to 0 at int(shadows × 155).
    ToneTable darkBandTable(float shadows) noexcept;
    // Replaces every byte of the mask by its table entry.
    void applyToneTable(SxImageAlphaByte& mask, const ToneTable& table);

    // The size the outline is traced at for a result of width × height: the larger side about
    // 1500 pixels, in single precision as the outline was tuned.
    struct OutlineSize
    {
        int width = 0, height = 0;
    };
    OutlineSize outlineWorkSize(int width, int height) noexcept;

    // The pencil outline of the grey picture G into O (which holds a copy of G on entry): median
    // smoothed, edges found, amplified by the gain and softened. G is overwritten.
    void traceSketchOutline(SxImageAlphaByte& grey, SxImageAlphaByte& outline, float gain, float detail);

    // Soft light of the top over the base into the destination (any of them may be the same
    // image), weighted by the top's alpha and mixed by the amount; alpha is the base's. Products
    // are divided by 255 exactly as the look was tuned: ((p + 128) + ((p + 128) >> 8)) >> 8.
    void softLightComposite(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                            const SxRectF* rectangle, float amount);
    // The same division on its own.
    inline int divideBy255(int p) noexcept { return ((p + 128) + ((p + 128) >> 8)) >> 8; }

    // The entry of a pack that randomize picks at a 1-based position of its list, inside the
    // pack's count (an empty pack gives an empty name).
    juce::String packEntryAt(const char* pack, int position);
}

// The "Sketch" style: the photograph as a pencil drawing on tinted paper, with two tone bands
// shaded through a pattern and cross-hatching, a traced pencil outline and the photograph's
// grey structure soft-lit over it. "Loose" draws from a paint-like version of the photograph
// made once per source image.
class PintoraSketch : public Layer, public GenericImageListCallback, public SxBrushToolCallback
{
public:
    PintoraSketch();
    ~PintoraSketch() override = default;

    Layer* createInstance() const override { return new PintoraSketch(); }
    juce::String getDisplayName() const override { return "Sketch"; }
    void deactivate() override;
    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;
    void updateControls() override;
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    // The text preset: one value per line (line 19 the edge and 20 the pattern, when present).
    void invalidate(const juce::StringArray& lines) override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void releaseImageData() override;
    void beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;
    void endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;
    void renderEffect(RenderRequest& renderRequest) override;
    void controlChanged(juce::Component* control) override;
    void imageListItemSelected(GenericImageList* list, int index) override;

    // The message thread edits these (the controls are bound to them); use the lock for changes
    // a render must not see half done.
    SketchSettings settings;
    juce::CriticalSection settingsLock;

    // What the last preview render kept (tests and diagnostics).
    const SxImageAlphaByte* getOutlineCache() const noexcept { return outlineCache.peek(); }
    const SxImageRgbaBytes* getRealismCache() const noexcept { return realismCache.peek(); }
    const SxImageRgbaBytes* getPaperCache() const noexcept { return paperCache.peek(); }
    const SxImageAlphaByte* getEdgeCache() const noexcept { return edgeCache.peek(); }
    // How many times this layer built its "Loose" picture and traced its outline.
    int getRealismBuildCount() const noexcept { return realismBuilds; }
    int getOutlineBuildCount() const noexcept { return outlineBuilds; }
    // Whether the next render decodes its paper or edge anew.
    bool paperIsStale() const noexcept { return paperCache.isStale(); }
    bool edgeIsStale() const noexcept { return edgeCache.isStale(); }

private:
    SketchSettings takeSnapshot();
    void markImageCachesStale() noexcept;
    // Drops the outline when the outline's settings differ from the remembered ones.
    void dropOutlineWhenChanged(const SketchSettings& before);
    // Normalises the three names after a load.
    void normaliseFileNames();
    // Takes a loaded set (or a text preset's lines as keys) over the settings.
    void applyLoadedSet(const SxPropertySet& set, const SketchSettings& before);
    void selectEntriesInLists();
    void changeCommitted();

    // The render's pictures; each is kept for previews under the key it was made from.
    const SxImageRgbaBytes& sourceFor(const SxImageRgbaBytes& input, const RenderRequest& renderRequest, int style,
                                      SxHeldImage<SxImageRgbaBytes>& own);
    SxHeldImage<SxImageRgbaBytes> paperFor(int width, int height, const SketchSettings& look, bool keep);
    SxHeldImage<SxImageAlphaByte> edgeFor(int width, int height, const SketchSettings& look, bool keep);
    SxHeldImage<SxImageAlphaByte> outlineFor(const SxImageRgbaBytes& source, int width, int height,
                                             const SketchSettings& look, bool keep);
    static SxHeldImage<SxImageAlphaByte> packMaskFor(EffectImageCache<SxImageAlphaByte>& cache, const char* pack,
                                                     const juce::String& entry, int width, int height, bool keep);
    SxHeldImage<SxImageAlphaByte> paperGrainFor(int width, int height, float scale, bool keep);

    // One tone band of the source's grey, blurred (kept for previews under its key).
    static SxHeldImage<SxImageAlphaByte> toneBandFor(EffectImageCache<SxImageAlphaByte>& cache,
                                                     const SxImageRgbaBytes& source, const sketch::ToneTable& table,
                                                     const juce::String& key, float scale, bool keep);
    void shadeBands(SxImageRgbaBytes& drawing, const SxImageRgbaBytes& source, const SketchSettings& look, float scale,
                    const SxImageAlphaByte* edge, const SxImageAlphaByte* pattern, const SxImageAlphaByte* hatch,
                    bool keep);
    void drawOutline(SxImageRgbaBytes& drawing, const SxImageAlphaByte& outline, const SketchSettings& look,
                     float scale, const SxImageAlphaByte* edge, bool keep);

    EffectImageCache<SxImageRgbaBytes> paperCache, realismCache;
    EffectImageCache<SxImageAlphaByte> edgeCache, outlineCache, patternCache, hatchCache, broadCache, grainCache;
    EffectImageCache<SxImageAlphaByte> shadeBandCache, darkBandCache;
    int realismBuilds = 0, outlineBuilds = 0;

    // Owned by the panel.
    SxColorChipImageListSlider* paperRow = nullptr;
    SxLabelDualImageList* patternAndEdgeRow = nullptr;
};
