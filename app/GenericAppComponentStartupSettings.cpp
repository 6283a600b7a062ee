// The start-up layer settings: the user's saved default for the layers, stored in the
// default-layer-settings file and applied to each newly opened image of a multi-layer document.
#include "GenericAppComponent.h"

#include "Layer.h"
#include "LayerManager.h"

#include "foundation/SxPropertySet.h"

namespace
{
    const juce::String startupLayerSettingsKey = "startupLayerSettings";
    constexpr int savedMessageDelayMs = 200;
}

void GenericAppComponent::applyStartupLayerSettings()
{
    auto* layerDefaults = getDefaultLayerSettings();
    auto* stack = getLayerManager();
    if (layerDefaults == nullptr || stack == nullptr)
        return;

    // The preview job reads the stack that is about to be saved.
    stopPresetPreviewThread();

    SxPropertySet current;
    if (isMultiLayerDocument())
        stack->saveDocument(current, nullptr);
    else if (Layer* effectLayer = stack->getEffectLayer())
        effectLayer->saveProperties(current, nullptr);
    else
        return; // nothing chosen yet: an empty default would only hide the styles' own

    const auto plist = current.createPlistXml();
    layerDefaults->setValue(startupLayerSettingsKey, plist.get());
    layerDefaults->saveIfNeeded();
    // The program's own settings once held the default; only the layer file may now.
    if (auto* mainSettings = getSettings())
        mainSettings->removeValue(startupLayerSettingsKey);

    startTimer(defaultSettingsSavedTimer, savedMessageDelayMs);
}

bool GenericAppComponent::restoreStartupLayerSettings()
{
    auto* layerDefaults = getDefaultLayerSettings();
    if (! offersSaveLayersAsDefaults() || layerDefaults == nullptr)
        return false;

    // The settings file is the user's to edit: its text is parsed with the nesting guard.
    const auto plist = parsePlistText(layerDefaults->getValue(startupLayerSettingsKey));
    if (plist == nullptr)
        return false;
    SxPropertySet stored;
    stored.restoreFromPlist(*plist);
    if (stored.getAllProperties().size() == 0)
        return false;

    rebuildLayersFrom(stored);
    getLayerManager()->invalidateAll();
    refreshLayerPanel(false);
    return true;
}
