// Effect and layer presets: saving with a thumbnail, loading, the built-in presets, randomizing
// and the preview thumbnails of the presets on the current image.
#include "GenericAppComponent.h"

#include "GenericAppDocument.h"
#include "Layer.h"
#include "LayerManager.h"
#include "PresetBarArea.h"
#include "PresetFiles.h"
#include "ProjectFileLayout.h"
#include "RenderPresetImagePreviewsThread.h"
#include "SavePresetActivityWindow.h"

#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageCodec.h"
#include "foundation/SxReplacingFile.h"
#include "foundation/SxImageAdapters.h"
#include "foundation/SxImageRgbaBytes.h"
#include "gpu/GPUImageOpenGLESContext.h"

namespace
{
    constexpr int presetListDelayMs = 400;
    constexpr int presetLoadDelayMs = 100;
    constexpr int previewsAfterChangeMs = 1000;
    constexpr int previewsAfterSelectionMs = 2000;
    constexpr int previewsAfterGroupChangeMs = 500;
    constexpr int previewRetryMs = 100;
    // The naming dialogs are told apart by their names.
    const juce::String effectPresetDialogName = "PresetSaveDialog";
    const juce::String layerPresetDialogName = "PresetLayersSaveDialog";

    juce::File presetFile(const juce::File& folder, const juce::String& baseName, const char* extension)
    {
        return folder.getChildFile(baseName + extension);
    }
}

//==============================================================================
juce::File GenericAppComponent::getPresetFolder()
{
    // The category browser saves into the folder its grid shows.
    if (usesCategoryPresetBrowser() && presetBar != nullptr)
        if (const auto shown = presetBar->getCurrentPresetFolder(); shown.isNotEmpty())
            return juce::File(shown);
    const Layer* effectLayer = getLayerManager() != nullptr ? getLayerManager()->getEffectLayer() : nullptr;
    return effectLayer != nullptr ? effectLayer->getPresetFolder({}) : juce::File();
}

juce::Array<juce::File> GenericAppComponent::getPresetFiles()
{
    juce::Array<juce::File> files;
    const juce::File folder = getPresetFolder();
    if (folder.isDirectory())
        files = folder.findChildFiles(juce::File::findFiles, false, "*.pre;*.prel");
    // A save in progress, or one a kill interrupted, is no preset.
    files.removeIf([](const juce::File& file) { return SxReplacingFile::isTemporaryName(file.getFileName()); });
    files.sort();
    return files;
}

// The stack as the canvas shows it, rendered once at work size.
SxHeldImage<SxImageRgbaBytes> GenericAppComponent::renderDocumentThumbnail()
{
    if (getLayerManager() == nullptr)
        return nullptr;
    const SxImageRgbaBytes* render = getLayerManager()->render(nullptr, 0, false);
    return render != nullptr ? ProjectFileLayout::makeThumbnail(*render) : nullptr;
}

//==============================================================================
void GenericAppComponent::showSavePresetDialog()
{
    openPresetNamingDialog(effectPresetDialogName, "Save Preset");
}

void GenericAppComponent::showSaveLayerPresetDialog()
{
    openPresetNamingDialog(layerPresetDialogName, "Save selected Layer(s) as Preset");
}

void GenericAppComponent::openPresetNamingDialog(const juce::String& dialogName, const juce::String& title)
{
    // The dialog adds itself to this component as its modal panel and deletes itself on closing.
    presetNamingDialog = new SxNamingDialog(dialogName, this, title, this);
}

void GenericAppComponent::nameEntered(SxNamingDialog* dialog, const juce::String& name)
{
    if (dialog == nullptr || dialog != presetNamingDialog.getComponent() || name.isEmpty())
        return;
    presetNameEntered(name, dialog->getName() == layerPresetDialogName);
}

void GenericAppComponent::presetNameEntered(const juce::String& name, bool layerPreset)
{
    if (name.isEmpty())
        return;
    savingLayerPreset = layerPreset;

    const juce::String baseName = ProjectFileLayout::legalBaseName(name);
    const juce::File folder = getPresetFolder();
    if (baseName.isEmpty() || folder == juce::File())
    {
        reportFailure("Cannot Save Preset", "\"" + name + "\" cannot be used as a preset name.");
        return;
    }

    // An effectLayer preset's name is taken by a layer preset of that name too.
    const bool taken = presetFile(folder, baseName, PresetFiles::layerExtension).existsAsFile()
                       || (! layerPreset && presetFile(folder, baseName, PresetFiles::effectExtension).existsAsFile());
    if (taken
        && ! getQuestionDialogs().askOkCancel("Replace Preset?", "You already have a preset named \"" + name
                                                                     + "\". Would you like to replace it?"))
        return;

    writePreset(name, layerPreset);
}

bool GenericAppComponent::writePreset(const juce::String& name, bool layerPreset)
{
    stopPresetPreviewThread();
    // The thumbnail renders the stack here.
    finishPreviewRender();

    const juce::String baseName = ProjectFileLayout::legalBaseName(name);
    const juce::File folder = getPresetFolder();
    Layer* effectLayer = getLayerManager() != nullptr ? getLayerManager()->getEffectLayer() : nullptr;
    if (baseName.isEmpty() || folder == juce::File() || effectLayer == nullptr)
    {
        reportFailure("Cannot Save Preset", "\"" + name + "\" cannot be used as a preset name.");
        return false;
    }

    SxPropertySet stored;
    if (layerPreset)
        getLayerManager()->saveLayerPreset(stored);
    else if (isMultiLayerDocument())
        getLayerManager()->saveDocument(stored, nullptr);
    else
        effectLayer->saveProperties(stored, nullptr);

    const juce::File target = presetFile(folder, baseName, layerPreset ? PresetFiles::layerExtension : PresetFiles::effectExtension);
    const auto thumbnail = renderDocumentThumbnail();
    bool written;
    juce::String failure;
    if (layerPreset && isMultiLayerDocument())
    {
        // Several layers take a while to encode: the busy panel shows while a worker writes.
        SavePresetActivityWindow job(target, stored, compressesPresets(), thumbnail.get(), getDocument());
        job.runThread();
        written = job.wasWritten();
        failure = job.getFailure();
    }
    else
        written = ProjectFileLayout::writeFile(target, stored, compressesPresets(), thumbnail.get(), &failure);
    if (! written)
    {
        reportFailure("Cannot Save Preset", "The preset could not be saved. " + failure);
        return false;
    }

    // Only once the new file is in place: the preset of the other kind and an old thumbnail file.
    presetFile(folder, baseName, layerPreset ? PresetFiles::effectExtension : PresetFiles::layerExtension).deleteFile();
    presetFile(folder, baseName, PresetFiles::thumbnailExtension).deleteFile();

    startTimer(presetListTimer, presetListDelayMs);
    presetPreviewImages.erase(target.getFullPathName());
    startTimer(presetPreviewTimer, previewsAfterSelectionMs);
    return true;
}

//==============================================================================
void GenericAppComponent::presetSelected(const juce::File& file)
{
    stopTimer(presetLoadTimer);
    stopTimer(presetLoadCancelTimer);
    if (fullSizeRenderActive || isPreviewThreadRunning())
        return;

    pendingPresetFile = file;
    if (workImage == nullptr)
        return;

    if (file.getSize() / 1024 < PresetFiles::deferredLoadKilobytes)
    {
        loadPendingPreset();
        return;
    }
    // Large presets take a moment: the display paints before the load starts.
    showActivity("Loading Preset", true, true);
    startTimer(presetLoadTimer, presetLoadDelayMs);
}

bool GenericAppComponent::loadPendingPreset()
{
    stopTimer(presetLoadTimer);
    stopTimer(presetLoadCancelTimer);
    if (fullSizeRenderActive || isPreviewThreadRunning())
        return false;

    const bool loaded = applyPresetFile(pendingPresetFile);
    // The render the load started takes the display down when it ends.
    if (! isPreviewThreadRunning())
        hideActivity();
    return loaded;
}

void GenericAppComponent::reportDamagedPreset(const juce::File& file)
{
    reportFailure("Cannot Load Preset", "The preset " + file.getFileName() + " is damaged; nothing was changed.");
}

bool GenericAppComponent::applyPresetFile(const juce::File& file)
{
    auto& stack = *getLayerManager();
    // A picture in the preset refused while it is read or applied (too large, cut short or
    // damaged) makes the preset damaged: what it changed is taken back.
    SxImageCodec::RefusalWatch pictures;
    const PresetContent content = PresetFiles::readPresetFile(file);
    if (content.damaged || pictures.sawRefusal())
    {
        reportDamagedPreset(file);
        return false;
    }

    if (isMultiLayerDocument() && PresetFiles::isLayerPreset(file))
    {
        if (! content.hasSettings())
            return false;
        const int layersBefore = stack.getNumLayers();
        if (! stack.appendLayersFromPreset(content.settings, this, true))
        {
            getFileDialogs().showError("Too Many Layers", "Cannot add this as it will exceed the maximum number of layers.");
            return false;
        }
        if (pictures.sawRefusal())
        {
            while (stack.getNumLayers() > layersBefore)
                stack.removeLayer(stack.getLayer(stack.getNumLayers() - 1));
            refreshLayerPanel(true);
            reportDamagedPreset(file);
            return false;
        }
        reportUnknownStyles(file);
        saveUndoState();
        refreshLayerPanel(true);
        if (layerPanel != nullptr)
            layerPanel->updateAddLayerButton();
        return true;
    }

    Layer* effectLayer = stack.getEffectLayer();
    if (effectLayer == nullptr)
        return false;
    SxPropertySet before;
    effectLayer->saveProperties(before, nullptr);
    if (! PresetFiles::applyToLayer(content, *effectLayer))
        return false;
    if (pictures.sawRefusal())
    {
        effectLayer->loadProperties(before, nullptr);
        reportDamagedPreset(file);
        return false;
    }

    effectLayer->setNeedsRender(true);
    saveUndoState();
    refreshLayerPanel(true);
    if (layerPanel != nullptr)
        layerPanel->updateAddLayerButton();
    startRender(true, nullptr);
    return true;
}

SxPropertySet GenericAppComponent::readPropertySetFile(const juce::File& file)
{
    return PresetFiles::readPropertySetFile(file);
}

juce::StringArray GenericAppComponent::readPresetLines(const juce::File& file)
{
    return PresetFiles::readPresetLines(file);
}

void GenericAppComponent::loadEffectPresetFile()
{
    juce::Array<juce::File> candidates, collections;
    for (const auto& folder : getExtraPresetFolders())
        for (const auto& preset : folder.findChildFiles(juce::File::findFiles, true, "*.pre"))
        {
            candidates.add(preset);
            collections.add(folder);
        }
    if (candidates.isEmpty())
        return;
    const int chosen = juce::Random(juce::Time::currentTimeMillis()).nextInt(candidates.size());
    // The category browser shows the collection the preset came from.
    if (usesCategoryPresetBrowser() && presetBar != nullptr)
        presetBar->selectGroupName(collections[chosen].getFileName());
    presetSelected(candidates[chosen]);
}

//==============================================================================
void GenericAppComponent::reinstallBuiltInPresets()
{
    if (isMultiLayerDocument())
        installLayerPresets(true);
    else
        for (auto& category : getCategories())
            for (Layer* prototype : category.effects)
                prototype->installBuiltInPresets();
    presetFilesChanged();
}

void GenericAppComponent::rebuildDefaultPresets()
{
    const juce::File folder = SxAppDataFolder::getFolder();
    if (! folder.isDirectory() || folder.getFileName().isEmpty())
        return;

    for (const auto& file : folder.findChildFiles(juce::File::findFiles, true))
        if (! file.isHidden())
            file.deleteFile();
    for (const auto& child : folder.findChildFiles(juce::File::findDirectories, false))
        if (! child.isHidden())
            child.deleteRecursively();
}

//==============================================================================
void GenericAppComponent::presetFilesChanged()
{
    stopPresetPreviewThread();
    startTimer(presetPreviewTimer, previewsAfterChangeMs);
}

void GenericAppComponent::presetGroupChanged()
{
    stopPresetPreviewThread();
    startTimer(presetPreviewTimer, previewsAfterGroupChangeMs);
}

void GenericAppComponent::effectSelected(int index)
{
    stopPresetPreviewThread();
    selectEffect(index, true);
    saveUndoState();
    startTimer(presetPreviewTimer, previewsAfterSelectionMs);
}

void GenericAppComponent::randomizeCurrentEffect()
{
    Layer* effectLayer = getLayerManager() != nullptr ? getLayerManager()->getEffectLayer() : nullptr;
    if (effectLayer == nullptr)
        return;
    finishPreviewRender();
    effectLayer->randomize();
    getLayerManager()->layerChanged(effectLayer, true);
    saveUndoState();
}

int GenericAppComponent::pickRandomEffectIndex()
{
    const EffectCategory* category = getCurrentCategory();
    const int count = category != nullptr ? (int) category->effects.size() : 0;
    return count > 0 ? juce::Random(juce::Time::currentTimeMillis()).nextInt(count) : 0;
}

void GenericAppComponent::randomizeEffect()
{
    if (isMultiLayerDocument())
    {
        loadEffectPresetFile();
        return;
    }
    // The style may stay the same; its settings change all the same.
    finishPreviewRender();
    selectEffect(pickRandomEffectIndex(), false);
    getLayerManager()->randomizeAll();
    getLayerManager()->invalidateAll();
    startRender(true, nullptr);
    saveUndoState();
    startTimer(presetPreviewTimer, previewsAfterSelectionMs);
}

//==============================================================================
void GenericAppComponent::startPresetPreviews()
{
    if (! rendersPresetPreviews() || workImage == nullptr)
        return;
    Layer* effectLayer = getLayerManager()->getEffectLayer();
    if (effectLayer == nullptr)
        return;
    if (! isEnabled() || fullSizeRenderActive)
    {
        startTimer(presetPreviewTimer, previewRetryMs);
        return;
    }

    stopPresetPreviewThread();
    juce::StringArray alreadyRendered;
    for (const auto& entry : presetPreviewImages)
        alreadyRendered.add(entry.first);

    presetPreviewThread = std::make_unique<RenderPresetImagePreviewsThread>(*this, *workImage, *effectLayer, getPresetFiles(),
                                                                            alreadyRendered);
    // Its renders take the GL context for their passes.
    GPUImageOpenGLESContext::detachFromThread();
    presetPreviewThread->startThread();
}

void GenericAppComponent::presetPreviewsFinished(RenderPresetImagePreviewsThread* thread)
{
    // A message from a thread that has since been stopped and deleted carries nothing.
    if (thread == nullptr || thread != presetPreviewThread.get())
        return;
    for (auto& preview : thread->takeFinishedPreviews())
    {
        juce::Image thumbnail;
        createJuceImage(*preview.image, thumbnail);
        presetPreviewRendered(preview.file, thumbnail);
        if (presetBar != nullptr)
            presetBar->addRenderedPreview(preview.file.getFullPathName(), *preview.image);
    }
}

void GenericAppComponent::presetPreviewRendered(const juce::File& file, const juce::Image& thumbnail)
{
    presetPreviewImages[file.getFullPathName()] = thumbnail;
}
