#pragma once
#include <atomic>
#include <vector>
#include <juce_core/juce_core.h>
#include "effects/EffectEllipses.h"
#include "app/Layer.h"
#include "effects/EffectGrain.h"
#include "effects/EffectParameterTable.h"
#include "effects/GreyMixWeights.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxSmartPtr.h"
#include "pickers/GenericImageList.h"
#include "tools/SxEllipseTool.h"

class SxRGBSlider;
class SxLabelImageListSlider;
class SxImageButton;
class SxMainTabComponent;

// The stored look of the black-and-white styles: what the controls edit and a render reads
// (as a copy taken when the render starts).
struct BlackWhiteSettings
{
    juce::String grainFileName = "Grain-01"; // entry of the grain pack; empty: no grain
    float grainStrength = 0.0f;
    // The grey's channel weights; the RGB row keeps their sum at 1.
    float redColorOutsideStrength = 0.2f;
    float greenColorOutsideStrength = 0.2f;
    float blueColorOutsideStrength = 0.6f;
    float saturationOutsideStrength = 1.0f;
    float contrastOutsideStrength = 0.25f;
    float brightnessOutsideStrength = 0.0f; // the spotlight's opacity
    float blurOutsideStrength = 0.0f;       // −1 soften … 1 sharpen
    float brightnessStrength = 0.0f;        // −1 darken … 1 brighten
    float toneColorStrength = 0.0f;
    PackedColor toneColor = packed::make(255, 103, 91, 26);

    static const EffectParameterTable<BlackWhiteSettings>& table();
};

namespace starkmono
{
    constexpr const char* grainPack = "Starkmono_Grains";
    constexpr const char* grainThumbnailPack = "Starkmono_Thumbnail_Grains";

    using greyMix::rebalanceWeights;
}

// "Black & White", the first style of the "Starkmono" app: a toned black-and-white
// conversion with local contrast, darkened outside one or more spotlight ellipses, softened
// or sharpened, with a film grain.
//
// The spotlights: every layer of the three styles shares one list, the one the ellipse tool
// edits; a preset-thumbnail copy renders a list of its own, so it never touches the user's.
class BlackWhite : public Layer, public GenericImageListCallback, public SxToolCallback
{
public:
    BlackWhite();
    ~BlackWhite() override;

    Layer* createInstance() const override { return new BlackWhite(); }
    juce::String getDisplayName() const override { return "Black & White"; }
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
    bool keyPressed(const juce::KeyPress&) override { return false; }
    // The spotlight tool while the tool panel shows it, else none (rather than the brush tool
    // the canvas tools share).
    SxTool* getBrushTool() override { return ellipseTool.getComponent(); }
    SxEllipseTool* getEllipseTool() const noexcept { return ellipseTool.getComponent(); }
    // The tool reports as a control does.
    void toolChanged(SxTool* tool) override { controlChanged(tool); }
    void controlChanged(juce::Component* control) override;
    void imageListItemSelected(GenericImageList* list, int index) override;

    virtual juce::String getTabName(int index) const;
    // Clears the selection of every spotlight of the active list.
    virtual void deselectAllEllipses();
    // The list this layer renders, saves and edits: its own for a preview copy, else the shared one.
    virtual spotlights::SpotlightList& getEllipses();
    const spotlights::SpotlightList& getEllipses() const { return const_cast<BlackWhite*>(this)->getEllipses(); }

    // The list that the layers of the family share, the one the canvas tool edits.
    static spotlights::SpotlightList& sharedEllipses();
    // What the canvas ellipse tool edits in place (the shared list, whatever this layer renders),
    // and its report once it has: renders see the edit from then on.
    static std::vector<EllipseShape>& getToolEllipses() { return sharedEllipses().editable().ellipses; }
    void ellipsesChanged();
    // Whether the spotlight tool was the active canvas tool when the tool panel was last torn down.
    static bool ellipseToolWasSelected;

    // A spotlight over the whole reference picture (the work image, else the source image),
    // slightly turned unless the host wants it straight; none without a picture.
    bool makeDefaultEllipse(EllipseShape& ellipse) const;
    // The size the spotlights are placed on: the work image, the source image, or the saved frame.
    PathPoint referenceSize() const;
    // The add and delete buttons: a default spotlight, selected, while fewer than the tool's four
    // exist; the selected ones removed (the last one too), the first left selected.
    void addSpotlight();
    void removeSelectedSpotlights();

    // The message thread edits these (the controls are bound to them); use the lock for changes
    // a render must not see half done.
    BlackWhiteSettings settings;
    juce::CriticalSection settingsLock;
    // Set by every load from its preview flag; renders read it.
    std::atomic<bool> usesOwnEllipses { false };

    const SxImageAlphaByte* getGrainCache() const noexcept { return grain.peek(); }

protected:
    // Steps 2 onwards of the style's chain up to the spotlight: the input turned into the toned
    // grey in the result image.
    virtual void renderMonochrome(SxImageRgbaBytes& image, const SxImageRgbaBytes& input,
                                  const BlackWhiteSettings& look, float scale);
    // The control rows; the "Starkmono" style leaves out the brightness row.
    virtual bool hasBrightnessRow() const { return true; }

    // The steps every style ends with: spotlight, soften or sharpen, grain, the input's alpha.
    void finishRender(SxImageRgbaBytes& image, const SxImageRgbaBytes& input, const BlackWhiteSettings& look,
                      const RenderRequest& renderRequest);
    // Sets the defaults, keeping what the table keeps on a reset; marks the grain stale.
    void resetSettings(const BlackWhiteSettings& defaults);
    // The draws of the plain style, in their order, without refreshing the controls.
    void drawBaseLook();
    // The draws the derived styles make after the base style's, in their order; the infrared
    // style also draws the brightness.
    void drawDerivedLook(bool drawsBrightness);
    void changeCommitted();
    void markGrainStale() noexcept { grain.markStale(); }

private:
    BlackWhiteSettings takeSnapshot();
    void applyGrain(SxImageRgbaBytes& image, const BlackWhiteSettings& look, const RenderRequest& renderRequest);
    void darkenOutsideSpotlights(SxImageRgbaBytes& image, const BlackWhiteSettings& look);
    void resetSpotlights();
    void updateSpotlightButtons();
    // Makes the spotlight tool the canvas's, or none, as it was when the last panel went.
    void restoreActiveTool();
    void deleteEllipseTool();

    // The canvas tool's side of the spotlights: the shared list it edits, and its reports.
    // A member rather than a base: the tool's getEllipses() answers a plain vector, the
    // layer's the list it renders.
    struct ToolEllipses final : SxEllipseToolCallback
    {
        explicit ToolEllipses(BlackWhite& layer) : owner(layer) {}
        std::vector<EllipseShape>& getEllipses() override { return BlackWhite::getToolEllipses(); }
        void ellipsesChanged() override { owner.ellipsesChanged(); }
        BlackWhite& owner;
    };
    ToolEllipses toolEllipses { *this };

    spotlights::SpotlightList ownEllipses;
    // The source image's size (the reference for the spotlights when no work image is reachable).
    int sourceWidth = 0, sourceHeight = 0;
    // The grain as the last render stretched it. Render thread only, but for markStale.
    EffectGrain grain;

    // Owned by the panels.
    SxRGBSlider* rgbRow = nullptr;
    SxLabelImageListSlider* grainRow = nullptr;
    juce::Component* toolPanelContent = nullptr;
    SxImageButton* addButton = nullptr;
    SxImageButton* deleteButton = nullptr;
    // A child of the tool panel, which may delete it first; the layer deletes it on deactivate.
    juce::Component::SafePointer<SxEllipseTool> ellipseTool;
};
