// Project files: writing the whole document with its thumbnail, and reading it back.
#include "GenericAppComponent.h"

#include "GenericAppDocument.h"
#include "Layer.h"
#include "LayerManager.h"
#include "ProjectFiles.h"
#include "ThreadedActivityWindow.h"

#include "foundation/SxImageCodec.h"
#include "foundation/SxImageRgbaBytes.h"
#include "gpu/GPUImageOpenGLESContext.h"

namespace
{
    const juce::String uneditedCopyFileName { "origBeforeEdit.tmp" };
    constexpr int saveProjectStopTimeoutMs = 10000;
}

// The job behind the busy window while a project is written.
class SaveProjectActivityWindow : public ThreadedActivityWindow
{
public:
    SaveProjectActivityWindow(const juce::File& projectFile, GenericAppComponent& mainComponent)
        : ThreadedActivityWindow("Saving Project...", saveProjectStopTimeoutMs, mainComponent.getDocument()),
          target(projectFile), owner(mainComponent)
    {
    }

    void run() override { written = owner.writeProject(target); }

    bool wasWritten() const noexcept { return written.load(); }

private:
    const juce::File target;
    GenericAppComponent& owner;
    std::atomic<bool> written { false };
};

//==============================================================================
bool GenericAppComponent::writeProject(const juce::File& target)
{
    projectWriteFailure = {};
    if (sourceImage == nullptr || getLayerManager() == nullptr)
        return false;

    SxPropertySet project;
    getLayerManager()->saveDocument(project, nullptr);
    writePalette(project, false);
    writeDocumentProperties(project);

    const auto thumbnail = renderDocumentThumbnail();
    return ProjectFileLayout::writeFile(target, project, false, thumbnail.get(), &projectWriteFailure);
}

bool GenericAppComponent::saveProjectTo(const juce::File& target)
{
    stopPresetPreviewThread();
    if (sourceImage == nullptr)
    {
        reportFailure("Cannot Save Project", "There is no image to save.");
        return false;
    }
    // Stored sizes are 16-bit: a larger source would make a project that cannot be read back.
    if (! SxImageCodec::canStoreSize(sourceImage->width, sourceImage->height))
    {
        reportFailure("Cannot Save Project", "The image is too large to be stored in a project.");
        return false;
    }

    // The job renders the thumbnail from the stack the preview reads.
    finishPreviewRender();
    bool written = false;
    {
        SaveProjectActivityWindow job(target, *this);
        // The worker renders the thumbnail and takes the GL context for its passes.
        GPUImageOpenGLESContext::detachFromThread();
        if (batchMode || getDocument() == nullptr)
            job.run();
        else
            job.runThread();
        written = job.wasWritten();
    }

    if (! written)
    {
        reportFailure("Cannot Save Project", "The project could not be saved. " + projectWriteFailure);
        return false;
    }
    if (auto* settingsStore = getSettings())
    {
        settingsStore->setValue("ImagePath", target.getFullPathName());
        settingsStore->setValue("freshProject", true);
        settingsStore->setValue("freshProjectUndoCount", juce::var());
    }
    return true;
}

bool GenericAppComponent::saveProjectAs(bool openPendingAfterwards)
{
    auto* settingsStore = getSettings();
    const juce::String current = settingsStore != nullptr ? settingsStore->getValue("ImagePath") : juce::String();
    const juce::String extension = "." + getProjectExtension();

    juce::File target;
    if (! openPendingAfterwards && current.endsWithIgnoreCase(extension))
        target = juce::File(current);
    else
    {
        const juce::File proposal = juce::File(current).withFileExtension(getProjectExtension());
        target = getFileDialogs().chooseFileToSave("Save Project", "*" + extension, proposal, true);
        if (target != juce::File() && ! target.hasFileExtension(getProjectExtension()))
            target = target.withFileExtension(getProjectExtension());
    }
    if (target == juce::File() || ! saveProjectTo(target))
        return false;

    if (openPendingAfterwards && settingsStore != nullptr)
    {
        const juce::String pending = settingsStore->getValue("NeedsToLoadImagePath");
        settingsStore->setValue("NeedsToLoadImagePath", juce::String());
        if (pending.isNotEmpty())
            readProject(juce::File(pending));
    }
    return true;
}

void GenericAppComponent::writeDocumentProperties(SxPropertySet& project)
{
    if (sourceImage != nullptr)
        ProjectFiles::writeDocumentProperties(project, *sourceImage, resolutionX, resolutionY);
}

//==============================================================================
bool GenericAppComponent::readProject(const juce::File& file)
{
    stopPresetPreviewThread();

    // Read whole before anything changes: a file that is cut short, not a project or without
    // its image leaves the document, its path and its layers as they were. Pictures of its
    // layers refused on the way (too large, cut short, damaged) are left out and reported.
    SxImageCodec::RefusalWatch pictures;
    ProjectContent content = ProjectFiles::readProjectFile(file);
    if (! content.isUsable())
    {
        reportFailure("Cannot Open Project", "The file " + file.getFileName() + " is not a readable project.");
        return false;
    }

    if (auto* settingsStore = getSettings())
    {
        settingsStore->setValue("ImagePath", file.getFullPathName());
        settingsStore->saveIfNeeded();
    }

    finishPreviewRender();
    releaseAndClear(sourceImage);
    sourceImage = content.source.release();
    if (content.hasResolution)
    {
        resolutionX = content.resolutionX;
        resolutionY = content.resolutionY;
    }
    imageMetadata.clear();
    if (auto* window = getTopLevelComponent(); window != nullptr && window != this)
        window->setName(openedImageFile.getFileName());
    sourceImage->saveToAppDataFile(uneditedCopyFileName);

    replaceDocumentLayers();
    installProjectLayers(content.settings);
    if (content.settings.getAllProperties().size() > 0)
        reportUnknownStyles(file);
    if (pictures.sawRefusal())
        reportFailure("Damaged Pictures", "Some pictures in the project " + file.getFileName()
                                              + " are damaged or too large; they were left out.");
    return true;
}

void GenericAppComponent::reportUnknownStyles(const juce::File& file)
{
    const auto& unknown = getLayerManager()->getUnknownClassNames();
    if (unknown.isEmpty())
        return;
    reportFailure("Unknown Style", file.getFileName() + " uses " + (unknown.size() == 1 ? "a style" : "styles")
                                       + " this program does not have (" + unknown.joinIntoString(", ") + "); "
                                       + (unknown.size() == 1 ? "its layer was" : "their layers were") + " left out.");
}

// The stack is emptied down to a fresh source layer; the prototypes leave it but live on.
void GenericAppComponent::replaceDocumentLayers()
{
    auto& stack = *getLayerManager();
    for (int i = 1; i < stack.getNumLayers(); ++i)
        stack.getLayer(i)->deactivate();
    for (auto& category : getCategories())
        for (Layer* prototype : category.effects)
        {
            stack.detachLayer(prototype);
            prototype->setLayerCallback(this);
        }
    stack.removeLayers(true, true);

    auto* source = new StaticImageLayer();
    source->setLayerManager(&stack);
    stack.addLayer(source);

    // The work image is derived and installed the way an opened image's is; the stack then
    // holds only the source layer, so the effect is restored from the project below.
    prepareWorkImage(false);
    setActiveTool(nullptr);
    if (getDocument() != nullptr)
        getDocument()->fitToWindow(false);
}

void GenericAppComponent::installProjectLayers(const SxPropertySet& stored)
{
    auto& stack = *getLayerManager();
    for (int i = 1; i < stack.getNumLayers(); ++i)
        stack.getLayer(i)->deactivate();
    if (const_cast<SxPropertySet&>(stored).getAllProperties().size() == 0)
        return;

    rebuildLayersFrom(stored);
    refreshLayerPanel(false);
    readPalette(stored);

    undoStore.clear();
    saveUndoState();
    stack.invalidateAll();
    startRender(true, nullptr);
}

void GenericAppComponent::rebuildLayersFrom(const SxPropertySet& stored, const SaveOptions* options)
{
    auto& stack = *getLayerManager();
    // Only the source layer stays while the stored stack is rebuilt.
    for (auto& category : getCategories())
        for (Layer* prototype : category.effects)
            stack.detachLayer(prototype);
    stack.removeLayers(false, true);

    stack.loadDocument(stored, this, options, false);
    for (int i = 1; i < stack.getNumLayers(); ++i)
        stack.getLayer(i)->setSourceImage(workImage, false);
    if (Layer* selected = stack.getSelectedLayer(); selected != nullptr && selected != stack.getLayer(0))
        showLayerControls(selected);
}

void GenericAppComponent::openProjectWithPrompt(const juce::File& file)
{
    auto* settingsStore = getSettings();
    if (settingsStore == nullptr || settingsStore->getBoolValue("freshProject", true))
    {
        readProject(file);
        return;
    }

    switch (getQuestionDialogs().askYesNoCancel("Save Project?", "You have unsaved changes. Would you like to save?"))
    {
        case SxQuestionDialogs::yes:
        {
            const bool isProject = settingsStore->getValue("ImagePath").endsWith("." + getProjectExtension());
            if (! isProject)
            {
                settingsStore->setValue("NeedsToLoadImagePath", file.getFullPathName());
                saveProjectAs(true);
            }
            // The open project is saved in place at once; then the one asked for opens.
            else if (saveProjectAs(false))
                readProject(file);
            break;
        }
        case SxQuestionDialogs::no:
            readProject(file);
            break;
        case SxQuestionDialogs::cancel:
            break;
    }
}

SxQuestionDialogs& GenericAppComponent::getQuestionDialogs()
{
    static SxNativeQuestionDialogs nativeQuestions; // keeps no state
    return questionDialogs != nullptr ? *questionDialogs : nativeQuestions;
}
