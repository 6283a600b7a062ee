// Undo and redo of the document: the edited effect (or, in a multi-layer document, the whole
// stack), the app and style it belongs to, and the part of the photograph a crop kept.
#include "GenericAppComponent.h"

#include "GenericAppComponentLayout.h"
#include "Layer.h"
#include "LayerManager.h"

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"

namespace
{
    const juce::String effectNameKey { "currentEffectName" };
    // The app the style was taken in: display names are only unique within an app.
    const juce::String categoryNameKey { "currentCategoryName" };
    const juce::String activeLayerKey { "ActiveUndoLayer" };
    // The part of the uncropped photograph the document shows: "x y width height" in its pixels.
    const juce::String cropAreaKey { "cropArea" };

    SaveOptions nestedSetOptions()
    {
        SaveOptions options;
        options.nestedSets = 1;
        return options;
    }

    juce::String areaText(const juce::Rectangle<int>& area)
    {
        return juce::String(area.getX()) + " " + juce::String(area.getY()) + " " + juce::String(area.getWidth()) + " "
               + juce::String(area.getHeight());
    }

    juce::Rectangle<int> areaFromText(const juce::String& text)
    {
        juce::StringArray numbers;
        numbers.addTokens(text, " ", {});
        if (numbers.size() != 4)
            return {};
        return { numbers[0].getIntValue(), numbers[1].getIntValue(), numbers[2].getIntValue(), numbers[3].getIntValue() };
    }
}

void GenericAppComponent::saveUndoState()
{
    if (workImage == nullptr)
        return;

    const SaveOptions options = nestedSetOptions();
    // Undo gives back what was left bit for bit: no number loses digits on the way.
    const SxPropertySet::MemorySnapshot inMemory;
    SxPropertySet snapshot;
    auto& stack = *getLayerManager();
    if (isMultiLayerDocument())
    {
        stack.saveDocument(snapshot, &options);
        snapshot.setIntValue(activeLayerKey, stack.getSelectedIndex());
    }
    else if (Layer* effectLayer = stack.getEffectLayer())
    {
        effectLayer->saveProperties(snapshot, &options);
        snapshot.setStringValue(effectNameKey, effectLayer->getDisplayName());
        snapshot.setStringValue(categoryNameKey, getCategoryTitle());
    }
    snapshot.setStringValue(cropAreaKey, areaText(documentCropArea));
    if (! undoStore.push(snapshot))
        return;   // nothing changed since the current snapshot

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

// Back to the app, style and picture the snapshot was taken in, then its settings exactly.
void GenericAppComponent::restoreUndoSnapshot(const SxPropertySet& snapshot)
{
    // The style may stay the same; its settings change all the same.
    finishPreviewRender();
    if (snapshot.containsKey(cropAreaKey))
        showCropArea(areaFromText(snapshot.getValue(cropAreaKey)));

    const SaveOptions options = nestedSetOptions();
    if (isMultiLayerDocument())
    {
        // The same layers take their settings back; a stack that changed shape is rebuilt.
        auto& stack = *getLayerManager();
        if (! stack.reloadLayersInPlace(snapshot, &options))
            rebuildLayersFrom(snapshot, &options);
        else if (Layer* selected = stack.getSelectedLayer(); selected != nullptr && selected != stack.getLayer(0))
            selected->updateControls();
        refreshLayerPanel(true);
        startRender(true, nullptr);
        return;
    }

    if (snapshot.containsKey(categoryNameKey))
        for (int i = 0; i < (int) categories.size(); ++i)
            if (categories[(size_t) i].title == snapshot.getValue(categoryNameKey))
            {
                switchCategory(i);
                break;
            }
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

    if (Layer* effectLayer = getLayerManager()->getEffectLayer())
    {
        effectLayer->loadProperties(snapshot, &options);
        effectLayer->setNeedsRender(true);
    }
    refreshLayerPanel(true);
    startRender(true, nullptr);
}

//==============================================================================
// The crop as part of the document's state
void GenericAppComponent::rememberUncroppedSource()
{
    uncroppedSource.reset();
    if (sourceImage != nullptr)
    {
        sourceImage->retain();
        uncroppedSource.reset(sourceImage);
        documentCropArea = { 0, 0, sourceImage->width, sourceImage->height };
    }
    else
        documentCropArea = {};
}

bool GenericAppComponent::showCropArea(const juce::Rectangle<int>& area)
{
    const juce::Rectangle<int> whole = uncroppedSource != nullptr ? juce::Rectangle<int>(0, 0, uncroppedSource->width, uncroppedSource->height)
                                                                  : juce::Rectangle<int>();
    if (uncroppedSource == nullptr || area == documentCropArea || area.isEmpty() || ! whole.contains(area))
        return false;

    SxImageRgbaBytes* part = nullptr;
    if (area == whole)
    {
        uncroppedSource->retain();
        part = uncroppedSource.get();
    }
    else
        part = cropImage(*uncroppedSource, area).release();
    if (part == nullptr)
        return false;

    // Where the previous work image's points lie on the new one: through the uncropped picture.
    const float previousWidth = workImage != nullptr ? (float) workImage->width : 1.0f;
    const float previousHeight = workImage != nullptr ? (float) workImage->height : 1.0f;
    const juce::Rectangle<int> previousArea = documentCropArea;

    stopPresetPreviewThread();
    finishPreviewRender();
    releaseAndClear(sourceImage);
    sourceImage = part;
    documentCropArea = area;

    SxHeldImage<SxImageRgbaBytes> next(makeWorkImage());
    WorkImageRemap remap;
    if (! previousArea.isEmpty())
    {
        const float toOriginalX = (float) previousArea.getWidth() / previousWidth;
        const float toOriginalY = (float) previousArea.getHeight() / previousHeight;
        const float toNextX = (float) next->width / (float) area.getWidth();
        const float toNextY = (float) next->height / (float) area.getHeight();
        remap.scaleX = toOriginalX * toNextX;
        remap.scaleY = toOriginalY * toNextY;
        remap.offsetX = (float) (previousArea.getX() - area.getX()) * toNextX;
        remap.offsetY = (float) (previousArea.getY() - area.getY()) * toNextY;
        activeRemap = remap;
    }
    replaceWorkImage(next.release(), true);
    activeRemap.reset();
    return true;
}

const WorkImageRemap* GenericAppComponent::getWorkImageRemap() const
{
    return activeRemap ? &*activeRemap : nullptr;
}
