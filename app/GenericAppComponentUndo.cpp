// Undo and redo of the edited effect's settings.
#include "GenericAppComponent.h"

#include "Layer.h"
#include "LayerManager.h"

#include "foundation/SxPropertySet.h"

namespace
{
    const juce::String effectNameKey { "currentEffectName" };

    SaveOptions nestedSetOptions()
    {
        SaveOptions options;
        options.nestedSets = 1;
        return options;
    }
}

void GenericAppComponent::saveUndoState()
{
    if (workImage == nullptr)
        return;

    const SaveOptions options = nestedSetOptions();
    SxPropertySet snapshot;
    if (Layer* effectLayer = getLayerManager()->getEffectLayer())
    {
        effectLayer->saveProperties(snapshot, &options);
        snapshot.setStringValue(effectNameKey, effectLayer->getDisplayName());
    }
    undoStore.push(snapshot);

    auto* settingsStore = getSettings();
    if (settingsStore == nullptr)
        return;
    const int freshUndoCount = settingsStore->getIntValue("freshProjectUndoCount", 0);
    settingsStore->setValue("freshProjectUndoCount", freshUndoCount + 1);
    if (freshUndoCount > 0)
        settingsStore->setValue("freshProject", juce::var());
}

void GenericAppComponent::undo()
{
    if (workImage == nullptr)
        return;
    if (const SxPropertySet* snapshot = undoStore.stepBack())
        restoreUndoSnapshot(SxPropertySet(*snapshot));
}

void GenericAppComponent::redo()
{
    if (workImage == nullptr)
        return;
    if (const SxPropertySet* snapshot = undoStore.stepForward())
        restoreUndoSnapshot(SxPropertySet(*snapshot));
}

// The snapshot names its effect; one the current category does not hold restores into the first.
void GenericAppComponent::restoreUndoSnapshot(const SxPropertySet& snapshot)
{
    // The style may stay the same; its settings change all the same.
    finishPreviewRender();
    const juce::String effectName = snapshot.getValue(effectNameKey);
    int index = 0;
    if (EffectCategory* category = getCurrentCategory())
        for (int i = 0; i < (int) category->effects.size(); ++i)
            if (category->effects[(size_t) i]->getDisplayName() == effectName)
            {
                index = i;
                break;
            }
    selectEffect(index, false);

    const SaveOptions options = nestedSetOptions();
    if (Layer* effectLayer = getLayerManager()->getEffectLayer())
        effectLayer->loadProperties(snapshot, &options);
    refreshLayerPanel(true);
    startRender(true, nullptr);
}
