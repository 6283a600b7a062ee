#pragma once
#include "Grunge.h"

struct BleachSettings
{
    float bleach = 0.0f; // randomize sets it

    static const EffectParameterTable<BleachSettings>& table();
};

// "Bleached": the photograph washed out by a grey overlay of itself, then the classic
// shadows, tone, textures and edge.
class Bleach : public Grunge
{
public:
    Bleach();

    Layer* createInstance() const override { return new Bleach(); }
    juce::String getDisplayName() const override { return "Bleached"; }
    juce::String getPresetFolderName() const override { return "Bleached"; }
    void randomize() override;
    void createControls() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void invalidate(const juce::StringArray& lines) override;
    void renderEffect(RenderRequest& renderRequest) override;

    // Edited under settingsLock, as the base's settings.
    BleachSettings bleachSettings;

protected:
    const std::vector<LegacyPresetLine<GrungeSettings>>& legacyLayout() const override { return layoutWithLineAtFive(); }
    void copyStyleSettings() override { renderBleach = bleachSettings; }

private:
    BleachSettings renderBleach; // as the running render took it (render thread only)
};
