#pragma once
#include <array>
#include <atomic>
#include <memory>
#include <vector>
#include <juce_core/juce_core.h>
#include "app/Layer.h"
#include "effects/EffectParameterTable.h"
#include "effects/EffectEllipses.h"
#include "effects/EffectImageCache.h"
#include "foundation/SxImageAlphaByte.h"
#include "tools/SxReliefLighting.h"
#include "foundation/SxSmartPtr.h"
#include "tools/SxBrushTool.h"
#include "tools/SxEllipseTool.h"

class SxImageButton;
class SxLabelSegmentController;

namespace portrait
{
    struct PaintSteps;
    struct PaintJob;
}

// The stored look of a portrait painting: what the controls edit and a render reads (as a copy
// taken when the render starts).
struct PortraitSettings
{
    float mBrushSize = 0.25f;
    float mVariation = 0.125f; // truncated to an integer it seeds the bristle choice (always 0)
    float mCanvas = 0.25f;
    float contrast = 0.25f;
    float hueShift = 0.0f; // kept with the look; the painting does not read it
    float strokeLength = 0.35f;
    float smoothing = 0.25f;
    float saturation = 0.0f;
    float bristleDepth = 0.35f;
    int canvasStyle = 0; // 0 "Canvas", 1 "Linen"
    float detailStrength = 0.0f;
    // The bright style's palette, in the order its colours were picked.
    std::vector<PackedColor> colorList;

    // The keys up to "canvasStyle", in their stored order (the colour list follows them).
    static const EffectParameterTable<PortraitSettings>& lookTable();
    // "detailStrength", stored after the colours; a set without it loads 0.75.
    static const EffectParameterTable<PortraitSettings>& detailTable();
};

namespace portrait
{
    constexpr const char* generalPack = "Visagio_Effect_General";
    // Stored colour lists longer than this are cut: nothing the style makes holds more.
    constexpr int maxStoredColours = 64;
    constexpr int pickerCount = 6;

    // The colour list's keys ("ColorListSize", then "colorListColor%d.red" … ".alpha").
    void saveColours(const std::vector<PackedColor>& colours, SxPropertySet& set);
    std::vector<PackedColor> loadColours(const SxPropertySet& set);
}

// "Visagio", the first style of the portrait app: the photograph painted smooth in two
// overlapping bands, with brush tiles, strokes along its structure, canvas and bristle
// relief; more of the photograph kept inside up to four detail ellipses.
//
// The detail ellipses: every portrait layer shares one list, the one the ellipse tool edits;
// a preview copy renders a list of its own, so it never touches the user's.
class OilRealism : public Layer, public SxBrushToolCallback
{
public:
    OilRealism();
    ~OilRealism() override;

    Layer* createInstance() const override { return new OilRealism(); }
    juce::String getDisplayName() const override { return "Visagio"; }
    void deactivate() override;
    void resetToDefaults() override;
    void resetFamilySettings() override;
    void randomize() override;
    juce::Component* createToolPanel() override;
    void createControls() override;
    void updateControls() override;
    int getControlTabCount() const override { return 0; }
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void releaseImageData() override;
    void renderEffect(RenderRequest& renderRequest) override;
    SxTool* getBrushTool() override { return ellipseTool.getComponent(); }
    void controlChanged(juce::Component* control) override;

    // Clears the selection of every detail ellipse of the active list.
    virtual void deselectAllEllipses();
    // The bright style maps the painting onto its palette.
    virtual bool usesPalette() const { return false; }
    // Nothing here; the bright style recolours the whole result (no render calls it).
    virtual void applyPalette() {}

    // The list this layer renders, saves and edits: its own for a preview copy, else the shared one.
    spotlights::SpotlightList& getEllipses();
    const spotlights::SpotlightList& getEllipses() const { return const_cast<OilRealism*>(this)->getEllipses(); }
    // The list the portrait layers share, the one the canvas tool edits.
    static spotlights::SpotlightList& sharedEllipses();
    // The tool moved, added or removed an ellipse: controls and an undo step, no render.
    void ellipsesChanged();

    // A detail ellipse a fifth of the work image (else the source) across, at its centre,
    // slightly turned unless the host wants it straight; false without a picture.
    bool makeDefaultEllipse(EllipseShape& ellipse) const;
    // The size the ellipses are held in: the work image, the source image, or the saved frame.
    PathPoint referenceSize() const;

    // The message thread edits these (the controls are bound to them); use the lock for changes
    // a render must not see half done.
    PortraitSettings settings;
    juce::CriticalSection settingsLock;
    // Set by every load from its preview flag; renders read it.
    std::atomic<bool> usesOwnEllipses { false };

    // The mask the last render built (tests and diagnostics).
    const SxImageAlphaByte* getDetailMask() const noexcept { return detailMask.get(); }
    const SxImageRgbaBytes* getPaintedCache() const noexcept { return paintedCache.peek(); }
    const portrait::PaintSteps& getPaintSteps() const noexcept { return *paintSteps; }
    SxImageButton* getAddButton() const noexcept { return addButton; }
    SxImageButton* getRemoveButton() const noexcept { return removeButton; }
    SxEllipseTool* getEllipseTool() const noexcept { return ellipseTool.getComponent(); }

protected:
    // Draws every parameter as randomize does, without refreshing the controls.
    void drawLook();
    void resetLook();
    void changeCommitted();
    void addRows();
    // The colour list changed underneath: the bright style's pickers follow.
    virtual void coloursReplaced() {}
    // The render's copy of the look.
    PortraitSettings takeSnapshot();
    // A preview's photograph painted before the reliefs (kept), its detail mask rebuilt.
    SxHeldImage<SxImageRgbaBytes> paintedImageFor(const SxImageRgbaBytes& input, const PortraitSettings& look,
                                                  const std::vector<EllipseShape>& shapes, float scale);
    // How each relief's normals face its light over a preview of that size (kept); null when
    // its texture is missing.
    SxHeldImage<SxReliefFacing> canvasFacingFor(int width, int height, const PortraitSettings& look, float scale);
    SxHeldImage<SxReliefFacing> bristleFacingFor(int width, int height, const PortraitSettings& look);

private:
    // The detail mask for the input: a preview's is built again only when its key changes.
    void buildDetailMaskFor(const SxImageRgbaBytes& input, const std::vector<EllipseShape>& shapes,
                            float detailStrength, const juce::String& maskKey, bool keep);
    // What every paint of the look needs besides the pictures; sharedFields as the job's.
    portrait::PaintJob paintJobFor(const PortraitSettings& look, float scale, bool sharedFields) const;
    // A save's render: nothing kept, and no more full-size pictures alive at once than needed.
    void renderFullSize(const SxImageRgbaBytes& input, const PortraitSettings& look,
                        const std::vector<EllipseShape>& shapes, float scale);
    void resetEllipses();
    void emptyEllipses();
    void updateDetailButtons();
    void addDetailEllipse();
    void removeDetailEllipses();
    void afterEllipseEdit();
    void deleteEllipseTool();

    // The canvas tool's side of the ellipses: the shared list it edits, and its reports.
    struct ToolEllipses final : SxEllipseToolCallback
    {
        explicit ToolEllipses(OilRealism& layer) : owner(layer) {}
        std::vector<EllipseShape>& getEllipses() override { return sharedEllipses().editable().ellipses; }
        void ellipsesChanged() override { owner.ellipsesChanged(); }
        OilRealism& owner;
    };
    ToolEllipses toolEllipses { *this };

    spotlights::SpotlightList ownEllipses;
    int sourceWidth = 0, sourceHeight = 0;
    SxHeldImage<SxImageAlphaByte> detailMask;
    // What the detail mask was built from: a preview builds it again only when that changes.
    juce::String detailMaskKey;
    // What the last preview painted before its reliefs, and what its reliefs read besides the
    // painting (the canvas's facing, the bristle textures and their facing): a change of a
    // relief alone does not paint again, and one of the painting lights from the kept facings.
    EffectImageCache<SxImageRgbaBytes> paintedCache;
    EffectImageCache<SxReliefFacing> canvasCache, bristleFacingCache;
    EffectImageCache<SxImageAlphaByte> bristleCache;
    // The painting's steps a preview keeps, so a change redoes only the steps after it.
    std::unique_ptr<portrait::PaintSteps> paintSteps;

    // Owned by the panels.
    SxLabelSegmentController* canvasStyleRow = nullptr;
    SxImageButton* addButton = nullptr;
    SxImageButton* removeButton = nullptr;
    // A child of the tool panel, which may delete it first; the layer deletes it on deactivate.
    juce::Component::SafePointer<SxEllipseTool> ellipseTool;
};
