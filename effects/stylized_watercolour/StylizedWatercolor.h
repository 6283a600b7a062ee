#pragma once
#include <atomic>
#include <memory>
#include <vector>
#include <juce_core/juce_core.h>
#include "app/Layer.h"
#include "effects/EffectImageCache.h"
#include "effects/EffectParameterTable.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxSmartPtr.h"
#include "masks/SelectMaskData.h"
#include "masks/SelectiveMaskWizard.h"
#include "pickers/GenericImageList.h"

class PaperChoiceUI;
class SxLabelImageList;
class SxLabelSlider;
class SxMainTabComponent;
class Sprite;
class SpriteSheet;

// The stored look of a stylized watercolour: what the controls edit and a render reads (as a
// copy taken when the render starts).
struct StylizedWatercolorSettings
{
    float overallStrength = 1.0f;
    int backgroundStyleMode = 1; // 0 colour, 1 paper
    PackedColor backgroundColor = packed::make(255, 255, 255, 255);
    PackedColor backgroundPaperColor = packed::make(255, 255, 255, 255);
    float backgroundPaperTintStrength = 0.0f;
    float edgeCanvasTexture = 0.125f;
    juce::String edgeFileName = "Pintora-01";  // paper, empty: none
    juce::String borderFileName = "border-01"; // "0a-none" is the flat, empty border
    float mInsideColor = 0.0f; // paint area, a whole number 0 … 4: Dark, Mid, Light, Full, Mask
    float mWetEdge = 0.0f;
    float mEdge = 0.25f;
    float paintFill = 0.25f;
    float paintSize = 0.5f;
    float mVariation = 0.125f; // also the dab generator's seed
    float mStrength = 0.75f;
    float mOutline = 0.45f;
    float mOutlineDetail = 0.5f;
    float mOutlineThreshold = 0.5f;
    float hueShift = 0.5f; // stored + 0.5
    PackedColor sepiaColor = packed::make(255, 55, 15, 0); // the ink
    float sepiaStrength = 0.9f;
    PackedColor canvasColor = packed::make(255, 255, 255, 255);
    float saturation = 0.25f;

    static const EffectParameterTable<StylizedWatercolorSettings>& table();

    enum PaintArea { dark, mid, light, full, mask };
    int paintArea() const noexcept { return (int) mInsideColor; }
};

namespace sumivo
{
    constexpr const char* backgroundPack = "Sumivo_Backgrounds";
    constexpr const char* borderPack = "Sumivo_Borders";
    constexpr const char* atlasPack = "Sumivo_Brush_Atlas";
    constexpr const char* generalPack = "RozevPintora_Sumivo_General";
    constexpr const char* noBorder = "0a-none";

    // The width the outline is traced at for an input of that size: the long side about 3000.
    int outlineWorkingWidth(int width, int height) noexcept;

    // The dab grid over width × height: at least one dab a row and a column, however short
    // a side is against the dab extent.
    struct DabGrid
    {
        int columns = 1, rows = 1;
        float stepX = 0.0f, stepY = 0.0f;
    };
    DabGrid dabGrid(int width, int height, float dabExtent, float paintFill) noexcept;

    // The dabs of one paint layer, in drawing order: a jittered grid of atlas cells, sized,
    // turned and shuffled by a generator of their own seeded from "mVariation", so the same
    // settings give the same dabs whatever else draws random numbers meanwhile.
    std::vector<std::unique_ptr<Sprite>> layOutDabs(const SpriteSheet& sheet, int width, int height, float dabSize,
                                                    float paintFill, float variation);
    // Dab size f at the render scale.
    float dabSize(float paintSize, float scale) noexcept;

    // Where the dabs are drawn: the faster road for the renderer at hand (GPURendererPolicy),
    // the GPU dab pass falling back to the CPU when it cannot run; or one road only.
    enum class DabRoad
    {
        faster,
        gpu,
        cpu
    };

    // The paint layer (opaque white) with the dabs multiplied onto it, the same dab list on
    // either road. False, the layer white, when the brush atlas is missing, or when the GPU
    // road alone was asked for and could not run.
    bool paintDabs(SxImageRgbaBytes& layer, const StylizedWatercolorSettings& look, float scale,
                   DabRoad road = DabRoad::faster);
}

// The "Stylized" style: a paper or a colour, brush dabs painted on the GPU inside an area
// picked from the photo's tones (or a hand-made mask), the paint hue-turned, ink outlines and
// an inked border. `AbstractWaterColor` paints the photo's saturated colours instead.
class StylizedWatercolor : public Layer,
                           public SelectiveMaskDelegate,
                           public GenericImageListCallback,
                           public SxUIComponentCallback
{
public:
    StylizedWatercolor();
    ~StylizedWatercolor() override = default;

    Layer* createInstance() const override { return new StylizedWatercolor(); }
    juce::String getDisplayName() const override { return "Stylized"; }
    juce::String getPresetFolderName() const override { return "Stylized Watercolor"; }
    void resetToDefaults() override;
    void randomize() override;
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    // The text preset: one value per line (see the cpp for the line order).
    void invalidate(const juce::StringArray& lines) override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void releaseImageData() override;
    void beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;
    void endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;
    void renderEffect(RenderRequest& renderRequest) override;

    // The "Adjust" page, its rows and what their changes drop, undo and render.
    void createControls() override;
    void updateControls() override;
    void deactivate() override;
    // Shows or hides the rows the paint area makes pointless; animated unless immediate.
    void updatePanelVisibility(bool immediate);
    void controlChanged(juce::Component* control) override;
    void imageListItemSelected(GenericImageList* list, int index) override;
    // The background chooser's reports.
    void uiControlChanged(SxComponent* control) override { controlChanged(control); }
    void uiImageListItemSelected(GenericImageList* list, int index) override { imageListItemSelected(list, index); }

    // The selective-mask wizard over the page, and what it hands back.
    void openMaskWizard();
    void maskApplied(SelectMaskData data) override;
    void maskCancelled() override;
    void maskControlChanged(SxComponent* control) override { controlChanged(control); }
    SelectiveMaskWizard* getMaskWizard() const noexcept { return maskWizard.getComponent(); }

    SxMainTabComponent* adjustTab() const noexcept;
    PaperChoiceUI* getPaperChoice() const noexcept { return paperChoice; }
    SxLabelImageList* getBorderRow() const noexcept { return borderRow; }

    // The message thread edits these; use the lock for changes a render must not see half done.
    StylizedWatercolorSettings settings;
    SelectMaskData maskData;
    juce::CriticalSection settingsLock;

    // The look as the 21 lines of a built-in text preset.
    juce::StringArray presetLines() const;

    // What the last render kept (tests and diagnostics).
    const SxImageAlphaByte* getOutlineCache() const noexcept { return outlineCache.peek(); }
    const SxImageRgbaBytes* getPaintLayer() const noexcept { return paintLayer.peek(); }
    const SxImageRgbaBytes* getDabsCache() const noexcept { return dabsCache.peek(); }
    int getDabLayoutCount() const noexcept { return dabLayouts; }

    // Marks every cached image stale (the render thread drops them).
    void dropCachedImages() noexcept;
    // All but the ink outline, which its key follows (a new look keeps a trace it shares).
    void dropLookImages() noexcept;
    // Single images marked stale, for the controls that change what they were made from.
    void dropInkOutline() noexcept { outlineCache.markStale(); }
    void dropPaintLayer() noexcept { paintLayer.markStale(); }
    void dropPaper() noexcept { paper.stale.store(true); }
    void dropBorder() noexcept { border.stale.store(true); }
    bool isInkOutlineStale() const noexcept { return outlineCache.isStale(); }

protected:
    // The input's grey with its grain softened, which the paint area and the ink fill are both
    // cut from: made once per render, when the first of them asks for it.
    class SoftenedTones
    {
    public:
        SoftenedTones(const SxImageRgbaBytes& picture, float pictureScale) : input(picture), scale(pictureScale) {}
        const SxImageAlphaByte& get();
        // The grey handed over to its last user, who may change it; get() after it makes a new one.
        SxHeldImage<SxImageAlphaByte> take();

    private:
        const SxImageRgbaBytes& input;
        const float scale;
        SxHeldImage<SxImageAlphaByte> grey;
    };

    StylizedWatercolorSettings takeSnapshot();
    // The paint area into the mask (the input's size), which it wholly writes.
    void renderAreaMask(SxImageAlphaByte& mask, const StylizedWatercolorSettings& look, const RenderRequest& renderRequest,
                        SoftenedTones& tones);
    // The ink outline for the input (kept for the next render of that size and ink look).
    SxImageAlphaByte& renderInkOutline(const SxImageRgbaBytes& input, const StylizedWatercolorSettings& look,
                                       float scale, bool fullSize, SoftenedTones& tones);
    // Paper and border, loaded when not held.
    void loadBackgroundAndBorder(const StylizedWatercolorSettings& look);
    // The paper (or the colour), its tint, the input's alpha and the canvas tint, into the result.
    void paintBackground(SxImageRgbaBytes& picture, const SxImageRgbaBytes& input, const StylizedWatercolorSettings& look);
    // The outline inked into the result and the mix with the input by "overallStrength".
    void inkAndMix(SxImageRgbaBytes& picture, const SxImageRgbaBytes& input, const StylizedWatercolorSettings& look,
                   const RenderRequest& renderRequest, SoftenedTones& tones);
    // A new paint layer the result's size, with the dabs on it.
    // keep: a preview's, whose dabs stay for the next move of a control they do not read.
    SxImageRgbaBytes& paintDabLayer(int width, int height, const StylizedWatercolorSettings& look, float scale, bool keep);
    // Row 9 of the page: the hue turn here, the vibrancy in the abstract style.
    virtual SxLabelSlider* makeColourShiftRow();

private:
    // A pack image the effect holds under the name it was loaded for.
    struct HeldPackImage
    {
        SxHeldImage<SxImageRgbaBytes> image;
        juce::String name;
        std::atomic<bool> stale { false };
        // The image for the name (its pack's first entry when the pack lacks it), null for
        // an empty name or an empty pack.
        const SxImageRgbaBytes* obtain(const char* pack, const juce::String& wanted);
    };

    void readLoadedFrom(const SxPropertySet& set);
    void rescaleMask(const SxImageRgbaBytes* from, const SxImageRgbaBytes* to);

    void addPaintRows(SxMainTabComponent& tab);
    void addInkAndPaperRows(SxMainTabComponent& tab);
    void addMaskHolder(SxMainTabComponent& tab);
    bool maskHasCurves();

    // The page's widgets (owned by the page; null while it is absent).
    PaperChoiceUI* paperChoice = nullptr;
    SxLabelImageList* borderRow = nullptr;
    // The segment row edits an int; "mInsideColor" is stored as a float.
    int insideColorIndex = 0;
    // The wizard belongs to its slide-in panel, which deletes it when it closes.
    juce::Component::SafePointer<SelectiveMaskWizard> maskWizard;

    EffectImageCache<SxImageAlphaByte> outlineCache;
    EffectImageCache<SxImageRgbaBytes> paintLayer;
    EffectImageCache<SxImageRgbaBytes> dabsCache; // the dabs alone, before a render changes them
    int dabLayouts = 0;
    HeldPackImage paper, border;
};
