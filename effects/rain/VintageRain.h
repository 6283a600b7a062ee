#pragma once
#include <memory>
#include "RainScreen.h"
#include "panels/PresetImageList.h"

class Vintage;

// "Vintage Rain": the rain style untinted and sharpened wider, finished on each picture by a
// look of the vintage style rendered by a private vintage layer, so brushing the rain away
// still shows a vintage picture. The tone row drives the look's age colour and strength.
class VintageRain : public RainScreen, public PresetImageListCallback
{
public:
    // The vintage style's preset folder, whose looks the grid shows.
    static constexpr const char* lookFolderName = "Patinara";

    VintageRain();
    ~VintageRain() override;

    Layer* createInstance() const override { return new VintageRain(); }
    juce::String getDisplayName() const override { return "Vintage Rain"; }
    void resetToDefaults() override;
    void randomize() override;
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void releaseImageData() override;
    void deactivate() override;

    // A look of the grid (or any vintage text preset): its lines to the inner layer, whose fades
    // and texture go full; the tone row takes the look's age colour and strength.
    void presetImageChosen(juce::File preset) override;
    void presetFilesChanged(juce::File) override {}

    // The inner layer's look over the picture, with the age colour and strength of the tone row.
    virtual void applyVintageLayer(SxImageRgbaBytes& picture, const RenderRequest& renderRequest);

    // Every "*.pre" in the folder of "EffectPresets" and its sub-folders, sorted by name.
    static juce::Array<juce::File> listVintagePresetFiles(const juce::String& folderName);

    Vintage& getInnerVintageLayer() noexcept { return *innerVintageLayer; }
    PresetImageList* getPresetGrid() const noexcept { return presetGrid; }

protected:
    // The inner layer's fades and texture go full; the tone row takes its age colour and strength.
    void adoptInnerLook();
    void addAdjustRows(SxMainTabComponent& tab) override;
    // The tone colour drives the vintage look instead of a tint.
    bool tintsPicture() const override { return false; }
    float sharpenRadius() const override { return 120.0f; }
    void finishPicture(SxImageRgbaBytes& picture, const RenderRequest& renderRequest) override
    {
        applyVintageLayer(picture, renderRequest);
    }

private:
    void chooseFirstLook();
    // A look drawn at random from the folder (none when it is empty).
    void chooseRandomLook();

    std::unique_ptr<Vintage> innerVintageLayer;
    PresetImageList* presetGrid = nullptr; // owned by the page
};
