#pragma once
#include <juce_core/juce_core.h>
#include "VintageLook.h"
#include "app/Layer.h"
#include "effects/EffectGrain.h"
#include "effects/EffectImageCache.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "pickers/GenericImageList.h"

class SxLabelImageList;
class SxLabelImageListWithColorPickerInImageList;
class SxLabelSegmentController;
class SxMainTabComponent;

// What sets one vintage style apart from its siblings where they otherwise behave alike.
struct PatinaraStyleRules
{
    const char* displayName;
    const char* presetFolderName;
    bool withPaperAge;
    vintage::TintTable ageTints;
    vintage::PresetTail presetTail;
    // Alpha of the paper colour a reset sets.
    uint8_t resetPaperAlpha;
    // Whether randomize and a text preset refresh the controls only when the page exists.
    bool refreshAfterRandomizeOnlyWithPage;
    bool refreshAfterPresetLinesOnlyWithPage;
    // The page: the "Texture Style" row, the "Paper Age" row's tooltip (null: no row) and the
    // caption of the row bound to textureStrength.
    bool mergeStyleRow;
    const char* paperAgeTooltip;
    const char* textureStrengthCaption;
};

// What the three vintage styles of the "Patinara" app share: their stored look, its reset,
// randomisation and persistence, the textures a render loads, the page, and the opening and
// closing steps of their render chains. The styles themselves are siblings below it.
class PatinaraStyle : public Layer, public GenericImageListCallback
{
public:
    ~PatinaraStyle() override = default;

    juce::String getDisplayName() const override { return rules.displayName; }
    juce::String getPresetFolderName() const override { return rules.presetFolderName; }
    void deactivate() override;
    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;
    void updateControls() override;
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    // A text preset: one value a line at fixed positions (VintageLook.h).
    void invalidate(const juce::StringArray& lines) override;
    void releaseImageData() override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void beginFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}
    void endFullSizeRender(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}
    void controlChanged(juce::Component* control) override;
    void imageListItemSelected(GenericImageList* list, int index) override;

    // The textures of a render at W × H, loaded where their names changed. A name whose entry
    // does not load is emptied, in the look and (unless the user chose another meanwhile) in
    // the settings, and the look renders without it. Render thread only.
    struct Textures
    {
        const SxImageRgbaBytes* paper = nullptr;     // makePaperBase (colour styles)
        const SxImageAlphaByte* textureGrey = nullptr; // its grey (the faded style)
        const SxImageAlphaByte* coverage = nullptr;  // the border's alpha
    };
    virtual Textures loadTextures(VintageSettings& look, int width, int height);

    // The message thread edits these (the controls are bound to them); a render copies them
    // under the lock as it starts. The vintage rain writes its fields directly, under the lock.
    VintageSettings settings;
    juce::CriticalSection settingsLock;

    const EffectParameterTable<VintageSettings>& table() const noexcept;

protected:
    explicit PatinaraStyle(const PatinaraStyleRules& styleRules);

    // The chain's opening: the Layer part, then a result of the input's size (false: nothing
    // to render), and the look to render.
    bool beginRender(RenderRequest& renderRequest, VintageSettings& look);
    // The photograph P: the input sharpened by the contrast, aged and cut to the edge mask.
    SxHeldImage<SxImageRgbaBytes> agedPhotograph(const RenderRequest& renderRequest, const VintageSettings& look);
    // The grain of the support pack added at the strength.
    void addGrain(SxImageRgbaBytes& image, float strength, const RenderRequest& renderRequest);
    // The border cut, the input's alpha kept, the images of a full-size render let go.
    void finishRender(SxImageRgbaBytes& image, const Textures& textures, const VintageSettings& look,
                      const RenderRequest& renderRequest);
    // How the aged and plain styles colour their paper: tinted by luminance, then mixed towards
    // a flat colour as the texture strength falls.
    struct PaperTint
    {
        PackedColor tint;
        float amount;
        PackedColor flatColor;
    };
    // Their shared chain: the aged photograph merged over the tinted paper (a flat age colour
    // without overlay and border), grain, the border cut.
    void renderOnTintedPaper(const RenderRequest& renderRequest, VintageSettings& look, const PaperTint& paperTint);
    // Whether loadTextures keeps the grey of the paper (the faded style) rather than its colours.
    virtual bool usesTextureGrey() const { return false; }

private:
    VintageSettings takeSnapshot();
    void markTexturesStale() noexcept;
    void releaseCaches();
    void resetLook();
    // The decoded entry of the name, or null; a name that does not load is emptied.
    SxImageRgbaBytes* loadEntry(const char* pack, juce::String VintageSettings::*name, VintageSettings& look);
    void pickEntry(juce::String VintageSettings::*name, const char* pack, int index);
    void refreshControlsAfter(bool onlyWithPage);

    // Page builders.
    SxMainTabComponent& beginAdjustTab();
    void addSliderRow(SxMainTabComponent& tab, const char* name, const char* caption, float& value, const char* tooltip);
    void addColourChipRow(SxMainTabComponent& tab, const char* name, const char* caption, PackedColor& colour,
                          float& value, const char* sliderTooltip, const char* chipTooltip);
    void addMergeStyleRow(SxMainTabComponent& tab);
    void addImageLists(SxMainTabComponent& tab);

    const PatinaraStyleRules rules;

    // The render's images at the last render's size, under the names they were made from.
    EffectImageCache<SxImageRgbaBytes> paperCache;
    EffectImageCache<SxImageAlphaByte> textureGreyCache, coverageCache, edgeMaskCache;
    EffectGrain grain;

    // Owned by the panel.
    SxLabelSegmentController* mergeStyleRow = nullptr;
    SxLabelImageList* overlayListRow = nullptr;
    SxLabelImageListWithColorPickerInImageList* borderListRow = nullptr;
};
