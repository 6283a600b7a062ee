// Opening a photograph as the document: decoding, the work image and installing it in the stack.
#include "GenericAppComponent.h"

#include "GenericAppDocument.h"
#include "GenericApplication.h"
#include "Layer.h"
#include "LayerManager.h"
#include "PresetBarArea.h"

#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageFileReader.h"
#include "foundation/SxImageRgbaBytes.h"
#include "imaging/SxUnsharpMask.h"

#include <iostream>

namespace
{
    const juce::String imageOpenPatterns { "*.jpg;*.jpeg;*.png;*.tiff;*.tif" };
    const juce::String uneditedCopyFileName { "origBeforeEdit.tmp" };
    constexpr float preprocessSigma = 0.65f;

    // The size the longer side of the work rectangle gives the picture (larger or smaller).
    juce::Point<int> fittedSize(int width, int height, const SxRectF& bounds)
    {
        SxRectF rect = SxRectF::ofImage(width, height);
        rect.fitInside(bounds);
        return { (int) (rect.right - rect.left) + 1, (int) (rect.bottom - rect.top) + 1 };
    }

    bool isDroppableName(const juce::String& path, const juce::String& projectExtension)
    {
        for (const char* ending : { "JPG", "PNG", "JPEG", "TIF", "TIFF" })
            if (path.endsWithIgnoreCase(ending))
                return true;
        return path.endsWithIgnoreCase(projectExtension);
    }
}

void GenericAppComponent::chooseImage()
{
    const juce::File chosen = getFileDialogs().chooseFileToOpen("Image Selection", imageOpenPatterns);
    if (chosen.existsAsFile())
        openImage(chosen, false);
    if (useImageLocation)
        getSettings()->setValue("ImagePath", chosen == juce::File() ? juce::String() : chosen.getFullPathName());
}

void GenericAppComponent::openImage(const juce::File& file, bool fitCanvas)
{
    openDocumentImage(file, fitCanvas);
}

void GenericAppComponent::openFiles(const juce::StringArray& paths)
{
    if (! paths.isEmpty())
        openImage(juce::File(paths[0]), true);
}

bool GenericAppComponent::openDocumentImage(const juce::File& file, bool fitCanvas)
{
    stopPresetPreviewThread();

    // Decoded before anything changes: a file that cannot be opened leaves the document, its
    // title and the remembered file as they were.
    SxOpenedImageFile opened = openImageFileForDocument(file);
    if (! opened.isOk())
    {
        reportFailure("Cannot Open Image", opened.message);
        return false;
    }
    // The images a running preview reads are about to be replaced.
    finishPreviewRender();

    if (auto* settingsStore = getSettings())
    {
        settingsStore->setValue("ImagePath", file.getFullPathName());
        settingsStore->setValue("freshProject", true);
        settingsStore->setValue("freshProjectUndoCount", juce::var());
        settingsStore->setValue("NeedsToLoadImagePath", juce::String());
    }
    openedImageFile = file;
    imageMetadata = opened.metadata;
    // Previews rendered from the previous photo are no longer what a preset gives.
    presetPreviewImages.clear();
    if (presetBar != nullptr)
        presetBar->clearPresetImages();
    if (auto* window = getTopLevelComponent(); window != nullptr && window != this)
        window->setName(file.getFileName());

    // The stack's source layer shows the old work image until the new one is installed.
    releaseAndClear(sourceImage);
    sourceImage = opened.image.release();
    const bool resolutionUsable = opened.resolutionX > 0.0 && opened.resolutionY > 0.0;
    resolutionX = resolutionUsable ? opened.resolutionX : SxOpenedImageFile::defaultDotsPerInch;
    resolutionY = resolutionUsable ? opened.resolutionY : SxOpenedImageFile::defaultDotsPerInch;

    const int maxSize = getMaxImageSize();
    if (cropOnOpen() && (sourceImage->width > maxSize || sourceImage->height > maxSize))
    {
        const auto size = fittedSize(sourceImage->width, sourceImage->height, SxRectF::ofImage(maxSize, maxSize));
        sourceImage->resize(size.x, size.y, ResampleQuality::automatic);
    }

    SxAppDataFolder::getFolder().createDirectory();
    sourceImage->saveToAppDataFile(uneditedCopyFileName);
    prepareWorkImage(false);
    // The banner waits until the user has saved a few pictures.
    if (auto* settingsStore = getSettings(); settingsStore != nullptr && settingsStore->getIntValue("currentSaveCount_v2") > 5)
        checkNotifications();

    if (fitCanvas)
    {
        // Fitted as soon as the new picture shows, not left at the last one's zoom meanwhile.
        if (document != nullptr)
            document->fitToWindow(false);
        startTimer(fitCanvasTimer, fitCanvasDelayMs);
    }
    return true;
}

void GenericAppComponent::prepareWorkImage(bool keepState)
{
    if (sourceImage == nullptr)
        return;

    if (! keepState)
        rememberUncroppedSource();
    replaceWorkImage(makeWorkImage(), keepState);

    // A new document starts its history; a picture changed in place (a crop) is one more step.
    if (! keepState)
        undoStore.clear();
    saveUndoState();
    startRender(true, nullptr);

    if (! controlsEnabledOnce)
    {
        enableAfterLoad();
        controlsEnabledOnce = true;
    }
}

SxImageRgbaBytes* GenericAppComponent::makeWorkImage()
{
    const auto size = fittedSize(sourceImage->width, sourceImage->height, getWorkSize());
    auto* work = new SxImageRgbaBytes(size.x, size.y);
    work->drawImage(*sourceImage, SxRectF::ofImage(sourceImage->width, sourceImage->height),
                    SxRectF::ofImage(size.x, size.y),
                    usesAreaResamplingForWork() ? ResampleQuality::areaAverage : ResampleQuality::bilinear);
    if (preprocessOnOpen())
    {
        SxHeldImage<SxImageRgbaBytes> unblurred(work->clone());
        gaussianBlurColor(*work, *unblurred, preprocessSigma);
    }
    return work;
}

void GenericAppComponent::replaceWorkImage(SxImageRgbaBytes* work, bool keepState)
{
    // The old work image goes only once no layer points at it any more.
    SxHeldImage<SxImageRgbaBytes> previous(workImage);
    workImage = work;
    installWorkImage(keepState);
    previous.reset();
}

// Layer 0 and every prototype take the work image; with none yet, the first style is chosen.
void GenericAppComponent::installWorkImage(bool keepState)
{
    auto& stack = *getLayerManager();
    auto* source = dynamic_cast<StaticImageLayer*>(stack.getLayer(0));
    if (source == nullptr)
    {
        source = new StaticImageLayer();
        source->setLayerManager(&stack);
        stack.insertLayerAfter(source, -1);
    }
    source->image = workImage;
    source->setNeedsRender(true);

    for (auto& category : getCategories())
        for (Layer* prototype : category.effects)
        {
            prototype->setLayerCallback(this);
            prototype->setSourceImage(workImage, keepState);
        }

    if (workImage == nullptr)
        return;
    // A newly opened image of a multi-layer document starts from the user's default layers.
    const bool restored = isMultiLayerDocument() && ! keepState && restoreStartupLayerSettings();
    if (! restored)
    {
        if (Layer* effectLayer = stack.getEffectLayer())
            effectLayer->setNeedsRender(true);
        else
            selectEffect(0, false);
    }
    showOnCanvas(workImage);
}

void GenericAppComponent::showOnCanvas(SxImageRgbaBytes* shown)
{
    if (document != nullptr)
        document->setImage(shown);
}

float GenericAppComponent::getRenderScale()
{
    const auto* source = dynamic_cast<StaticImageLayer*>(getLayerManager()->getLayer(0));
    if (sourceImage == nullptr || source == nullptr || source->image == nullptr)
        return 1.0f;
    return (float) juce::jmax(source->image->width, source->image->height) * (1.0f / 1024.0f);
}

int GenericAppComponent::getMaxImageSize()
{
    const auto* application = getGenericApplication();
    return 2 * (application != nullptr ? application->getMaxTextureSize() : 2048);
}

void GenericAppComponent::selectFirstEffect()
{
    selectEffect(0, false);
    startRender(true, nullptr);
}

void GenericAppComponent::enableAfterLoad()
{
    setEnabled(true);
    enableControls();
    repaint();
    if (document != nullptr)
        document->repaint();
}

bool GenericAppComponent::isInterestedInFileDrag(const juce::StringArray& files)
{
    if (hostCode != 0)
        return false;
    for (const auto& path : files)
        if (isDroppableName(path, getProjectExtension()))
            return true;
    return false;
}

void GenericAppComponent::filesDropped(const juce::StringArray& files, int, int)
{
    if (hostCode != 0 || files.isEmpty())
        return;
    openImage(juce::File(files[0]), false);
}

void GenericAppComponent::reportFailure(const juce::String& title, const juce::String& message)
{
    // A batch run has only its error stream (the log would print the same line a second time).
    if (batchMode)
    {
        std::cerr << title << ": " << message << std::endl;
        return;
    }
    juce::Logger::writeToLog(title + ": " + message);
    getFileDialogs().showError(title, message);
}

SxFileDialogs& GenericAppComponent::getFileDialogs()
{
    if (fileDialogs != nullptr)
        return *fileDialogs;
    if (nativeFileDialogs == nullptr)
        nativeFileDialogs = std::make_unique<SxNativeFileDialogs>();
    return *nativeFileDialogs;
}
