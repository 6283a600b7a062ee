#pragma once
#include "GraphicNovel.h"

class SxThreeImageButton;
class SxLabelFiveColorPickers;

// The five colours the print is made of.
struct WoodblockPalette
{
    PackedColor color1 = packed::make(255, 0, 0, 255);
    PackedColor color2 = packed::make(255, 255, 0, 248);
    PackedColor color3 = packed::make(255, 0, 255, 0);
    PackedColor color4 = packed::make(255, 255, 127, 0);
    PackedColor color5 = packed::make(255, 127, 0, 127);

    static const EffectParameterTable<WoodblockPalette>& table();
};

// "Multi-Block": the colour style's print, its colours not from the photograph but graded
// between five the user sets (or picks from the photograph with "Randomize Colors").
class PaletteColors : public GraphicNovel
{
public:
    PaletteColors();
    ~PaletteColors() override = default;

    Layer* createInstance() const override { return new PaletteColors(); }
    juce::String getDisplayName() const override { return "Multi-Block"; }
    void deactivate() override;
    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;
    int getControlTabCount() const override { return 0; }
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void controlChanged(juce::Component* control) override;
    void renderHook() override {}

    // Five different colours of the document's full-size picture; with fewer found, the
    // colours past them keep their values. Nothing without a picture.
    void pickRandomPalette();

    // Edited under settingsLock, as the base's settings.
    WoodblockPalette palette;

protected:
    void copyStyleSettings() override { renderPalette = palette; }
    // The five colours graded into one another.
    std::vector<PackedColor> choosePalette(const WoodblockSettings& look, const SxImageRgbaBytes& prepared) override;
    // The paper is kept at the preview's size, so a plain bilinear stretch serves.
    int paperStretchQuality() const override { return ResampleQuality::bilinear; }

private:
    void writeOwnDefaults();

    WoodblockPalette renderPalette; // as the running render took it (render thread only)
    // Owned by the panel.
    SxThreeImageButton* randomButton = nullptr;
    SxLabelFiveColorPickers* colorPickers = nullptr;
};
