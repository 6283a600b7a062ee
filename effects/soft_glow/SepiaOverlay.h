#pragma once
#include <vector>
#include <juce_core/juce_core.h>
#include "app/Layer.h"
#include "effects/BrushAwayState.h"
#include "effects/BrushToolStrip.h"
#include "effects/EffectParameterTable.h"
#include "effects/EffectEllipses.h"
#include "effects/EffectImageCache.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "tools/SxBrushTool.h"
#include "tools/SxEllipseTool.h"

class Sepia_Overlay;
class SxMainTabComponent;

// The stored values of a soft glow style: the family's shared ones and every style's extras
// (each style stores only its own extras).
struct SepiaOverlaySettings
{
    float strength = 0.15f;
    float glowSpread = 0.65f;
    float saturation = 0.0f;
    PackedColor paperColor = packed::make(255, 0, 0, 0);
    float vignetteStrength = 0.5f;
    float paperColorFade = 0.0f; // stored and restored only
    PackedColor backColor = packed::make(255, 255, 255, 255);
    PackedColor borderColor = packed::make(255, 255, 255, 255);
    float borderStrength = 0.15f;
    PackedColor shadowColor = packed::make(255, 0, 0, 0);
    float shadowStrength = 0.55f;
    float shadowDirection = 0.15f; // radians
    float shadowOffset = 1.0f;
    float focusStrength = 0.15f;
    // Style extras.
    float hueColor = 252.0f / 255.0f; // a fraction of the hue circle
    float hueVariance = 0.25f;
    float softness = 0.125f;
    PackedColor sepiaColor = packed::make(255, 170, 130, 0);

    static const EffectParameterTable<SepiaOverlaySettings>& familyTable();
};

// Where the eleven styles differ outside their look step.
struct SoftGlowStyleInfo
{
    const char* displayName;
    const char* presetFolder; // null: the display name
    bool colorEnhance;
    bool storesGlowSpread; // "Day Dream" and "Soft Touch" reopen with their spread
    // The extra keys the style stores, written before the family's.
    const EffectParameterTable<SepiaOverlaySettings>* extraKeys;
    // Values set after the family reset, and draws after the family randomize.
    void (*fixedValues)(SepiaOverlaySettings&);
    void (*drawValues)(SepiaOverlaySettings&, const std::vector<PackedColor>& palette);
    // The style's own rows of the "Adjust" page (null: the family's strength and vignette rows),
    // and the family strength row's tooltip (null: the family's).
    void (*addOwnRows)(Sepia_Overlay&, SxMainTabComponent&) = nullptr;
    const char* strengthTooltip = nullptr;
};

namespace softglow
{
    constexpr int maxEllipses = spotlights::maxEllipses;

    // The photo border's width on each side, held inside the picture.
    int borderWidth(float borderStrength, float scale, int width, int height) noexcept;
    // The inset of the photograph when the shadow is on; 0..(min(w, h) − 1) / 2.
    int shadowInset(float shadowOffset, float scale, int width, int height) noexcept;

    // The mask of the soft focus: 0 in the ellipses' cores, 255 far outside (255 everywhere
    // with no ellipse).
    void buildFocusMask(const std::vector<EllipseShape>& ellipses, SxImageAlphaByte& mask);

    // The tool bar: 600 wide, brushes of 5 … 250, the ellipse tool at its end.
    BrushToolStrip::Look toolBarLook(SxEllipseToolCallback& ellipses);

    // The own pages' rows.
    void addHardGlowRows(Sepia_Overlay& style, SxMainTabComponent& tab);
    void addTintRows(Sepia_Overlay& style, SxMainTabComponent& tab);
    void addWarmToneRows(Sepia_Overlay& style, SxMainTabComponent& tab);
    void addColorFilterRows(Sepia_Overlay& style, SxMainTabComponent& tab);
}

// The family class of the "Amorette" styles, never registered itself. A render runs colour
// enhance, a soft focus that keeps the ellipses sharp, the style's look, vignette, photo
// border and drop shadow into two pictures, with and without the look; getResult shows the
// plain one through the family's brush mask, so the brush takes the look away.
class Sepia_Overlay : public Layer, public SxBrushToolCallback
{
public:
    explicit Sepia_Overlay(const SoftGlowStyleInfo& style);
    ~Sepia_Overlay() override;

    juce::String getDisplayName() const override { return info.displayName; }
    juce::String getPresetFolderName() const override
    {
        return info.presetFolder != nullptr ? info.presetFolder : info.displayName;
    }
    void resetToDefaults() override;
    void randomize() override;
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void invalidate(const juce::StringArray&) override {} // plain-text presets are ignored
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void releaseImageData() override;
    void beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;
    void endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;
    void renderEffect(RenderRequest& renderRequest) override;
    SxImageRgbaBytes* getResult(RenderRequest& renderRequest) override;

    SxImageAlphaByte* getBrushMask() override { return family().maskForTools(*this); }
    // Under the family's lock: a region render may be compositing through the mask meanwhile.
    void stampIntoMask(const std::function<void(SxImageAlphaByte&)>& dab) override { family().paint(*this, dab); }

    // The "Adjust" page: the style's rows, then the family's shared rows.
    void createControls() override;
    // Colour enhance (where the look uses it), photo border, shadow and soft focus.
    virtual void createEffectsPanel(SxMainTabComponent& tab);
    // The two brushes, the restore button, the brush sliders and the soft-focus ellipse tool.
    juce::Component* createToolPanel() override;
    void controlChanged(juce::Component* control) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void deactivate() override;
    // The ellipse tool let go of an edited ellipse.
    void ellipsesChanged();
    const BrushToolStrip& getToolStrip() const noexcept { return toolStrip; }

    // The page's rows that own pages build too, bound to the settings.
    juce::Component* makeVignetteRow();
    juce::Component* makeStrengthRow(const char* tooltip);
    juce::Component* makeToneRow(const char* caption, const char* tooltip);
    // The rows the layer keeps (owned by the page); cleared with the page.
    juce::Component* strengthRow = nullptr;
    juce::Component* vignetteRow = nullptr;
    juce::Component* shadowRow = nullptr;

    // The brushing and the soft-focus ellipses every family layer of the document shares;
    // a preview copy keeps ellipses of its own.
    static BrushAwayState& family();
    spotlights::SpotlightList& getEllipses();
    void deselectAllEllipses();

    // The message thread edits these under the lock; a render copies them when it starts.
    SepiaOverlaySettings settings;
    juce::CriticalSection settingsLock;

    const SxImageRgbaBytes* getLookImage() const noexcept { return lookImage.peek(); }
    const SxImageRgbaBytes* getPlainImage() const noexcept { return plainImage.peek(); }

    // The shared steps of the chain, on the render thread.
    void applySoftFocus(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const SepiaOverlaySettings& look,
                        const std::vector<EllipseShape>& ellipses) const;
    void renderVignette(SxImageRgbaBytes& image, const SepiaOverlaySettings& look) const;
    void applyBorderAndShadow(SxImageRgbaBytes& image, const RenderRequest& renderRequest,
                              const SepiaOverlaySettings& look) const;
    // The same onto a backdrop from shadowBackdrop (null: no shadow), which both pictures share.
    void applyBorderAndShadow(SxImageRgbaBytes& image, const RenderRequest& renderRequest,
                              const SepiaOverlaySettings& look, const SxImageRgbaBytes* backdrop) const;

protected:
    // The style's look on the picture, after the soft focus; nothing in the family class.
    virtual void applyLook(SxImageRgbaBytes&, const RenderRequest&, const SepiaOverlaySettings&) {}
    // The colours a style may draw from (Color_Filter's palette of the source).
    virtual const std::vector<PackedColor>& drawPalette() const;

private:
    // What the ellipse tool edits: the shared list's working copy, handed to renders on release.
    struct ToolEllipses final : SxEllipseToolCallback
    {
        explicit ToolEllipses(Sepia_Overlay& o) : owner(o) {}
        void ellipsesChanged() override { owner.ellipsesChanged(); }
        std::vector<EllipseShape>& getEllipses() override { return owner.getEllipses().editable().ellipses; }
        Sepia_Overlay& owner;
    };

    void addFamilyRows(SxMainTabComponent& tab);
    void addShadowRow(SxMainTabComponent& tab);

    // The vignette's weight (255 outside its ellipse); none when the vignette is off.
    static SxHeldImage<SxImageAlphaByte> vignetteMask(int width, int height, const SepiaOverlaySettings& look);
    // The back colour with the drop shadow of the inset photograph; none when the shadow is off.
    static SxHeldImage<SxImageRgbaBytes> shadowBackdrop(int width, int height, const RenderRequest& renderRequest,
                                                        const SepiaOverlaySettings& look);
    static void drawBorder(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const SepiaOverlaySettings& look);
    // Where the photograph sits when the shadow is on.
    static SxRectF insetRect(const RenderRequest& renderRequest, const SepiaOverlaySettings& look, int width, int height);
    SepiaOverlaySettings takeSnapshot();
    PathPoint referenceSize() const;
    void resetEllipses(bool withDefault);
    // A new picture or look: the next render drops the two it made for the old one.
    void markProductsStale() noexcept;

    const SoftGlowStyleInfo& info;
    // The pictures with and without the look that getResult composites between.
    EffectImageCache<SxImageRgbaBytes> lookImage, plainImage;
    spotlights::SpotlightList ownEllipses;
    bool usesOwnEllipses = false;
    int sourceWidth = 0, sourceHeight = 0;
    BrushAwayFullSize fullSizeBrushing;
    ToolEllipses toolEllipses { *this };
    BrushToolStrip toolStrip;
};
