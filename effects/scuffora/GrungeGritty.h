#pragma once
#include "AgedPaperGrunge.h"

struct GrittySettings
{
    float aceStrength = 0.0f;   // randomized
    float softenSharpen = 0.0f; // randomized; the slider gives 0 … 1, old text presets down to −1

    static const EffectParameterTable<GrittySettings>& table();
};

// "Gritty": the photograph strongly sharpened ("Contrast"), its detail softened or sharpened
// ("Grit") and toned, then the aged-paper textures and the edge.
class GrungeGritty : public AgedPaperGrunge
{
public:
    GrungeGritty();

    Layer* createInstance() const override { return new GrungeGritty(); }
    juce::String getDisplayName() const override { return "Gritty"; }
    juce::String getPresetFolderName() const override { return "Gritty"; }
    void randomize() override;
    void createControls() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void invalidate(const juce::StringArray& lines) override;
    void renderEffect(RenderRequest& renderRequest) override;

    // Edited under settingsLock, as the base's settings.
    GrittySettings grittySettings;

protected:
    const std::vector<LegacyPresetLine<GrungeSettings>>& legacyLayout() const override;
    void copyStyleSettings() override;

private:
    void adjustDetail(SxImageRgbaBytes& image, const SxImageRgbaBytes& input, float scale) const;

    GrittySettings renderGritty; // as the running render took it (render thread only)
};
