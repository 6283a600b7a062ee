#pragma once
#include "GenericAppComponentLayers.h"

// Corvella's main component: its names, its resource pack and its host mode.
class UnihostComponent : public GenericAppComponentLayers
{
public:
    juce::String getEditionKey() override { return "Fullkit"; }
    bool supportsHostMode() override { return true; }
    juce::String getAppName() override { return "Corvella"; }
    juce::String getBundleId() override { return "com.corvane.corvella"; }
    bool showsPresetFolderCommand() override { return true; }
    // The eighteen effect apps and their styles, from the registration table.
    void registerEffects(LayerManager* layers) override;
};
