#pragma once
#include "AgedPaperGrunge.h"

// The fade is stored under the base's black-threshold key, which this style does not use.
struct DistressedSettings
{
    float fadeStrength = 0.0f; // randomized

    static const EffectParameterTable<DistressedSettings>& table();
};

// "Distressed": the photograph faded by a grey overlay of itself and toned, then soft-light
// grunge textures, an aged paper and the edge; no sharpening, no shadow darkening.
class GrungeDistressed : public AgedPaperGrunge
{
public:
    GrungeDistressed();

    Layer* createInstance() const override { return new GrungeDistressed(); }
    juce::String getDisplayName() const override { return "Distressed"; }
    juce::String getPresetFolderName() const override { return "Distressed"; }
    void randomize() override;
    void createControls() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void invalidate(const juce::StringArray& lines) override;
    void renderEffect(RenderRequest& renderRequest) override;

    // Edited under settingsLock, as the base's settings.
    DistressedSettings distressedSettings;

protected:
    const std::vector<LegacyPresetLine<GrungeSettings>>& legacyLayout() const override { return layoutWithLineAtFive(); }
    void copyStyleSettings() override;

private:
    DistressedSettings renderDistressed; // as the running render took it (render thread only)
};
