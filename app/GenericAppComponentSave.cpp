// Saving the document: the full-size render, the target file and the batch render.
#include "GenericAppComponent.h"

#include "GenericAppDocument.h"
#include "HostDetection.h"
#include "ImageSaveTargets.h"
#include "Layer.h"
#include "LayerManager.h"
#include "ThreadedActivityWindow.h"

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxImageWriter.h"
#include "foundation/SxUtilities.h"
#include "gpu/GPUImageOpenGLESContext.h"

namespace
{
    const juce::String imageSavePatterns { "*.jpg;*.jpeg;*.png;*.tif" };
    constexpr int fullSizeRenderStopTimeoutMs = 10000;
    constexpr int batchFailureExitCode = 1;

    // Hosts that take the result back as the image file they handed over.
    bool takesResultAsFile(int hostCode)
    {
        return hostCode == 3 || hostCode == 4 || hostCode == 8;
    }
}

SxImageRgbaBytes* GenericAppComponent::renderFullResolution()
{
    auto& stack = *getLayerManager();
    auto* source = dynamic_cast<StaticImageLayer*>(stack.getLayer(0));
    fullSizeRenderFailure.clear();
    if (sourceImage == nullptr || workImage == nullptr || source == nullptr)
        return nullptr;

    // The full-size render takes the stack over from a running preview.
    finishPreviewRender();
    startRenderTiming();
    fullSizeRenderActive = true;
    releaseAndClear(hiResResult);

    Layer* effectLayer = stack.getEffectLayer();
    SxImageRgbaBytes* fullSizeSource = effectLayer != nullptr ? effectLayer->prepareFullSizeSource(sourceImage) : sourceImage;
    stack.fullSize = true;
    source->image = fullSizeSource;
    source->setNeedsRender(true);
    stack.beginFullSizeRender(workImage, fullSizeSource);

    SxImageRgbaBytes* preview = nullptr;   // owned by the top rendered layer
    {
        RenderHiResActivityThread job(stack, workImage, rendersFullSizeInThread(), document);
        job.setMessageNow("Saving...");
        // The render thread takes the GL context for its passes.
        GPUImageOpenGLESContext::detachFromThread();
        // A batch run has nobody to watch the busy window, and a modal loop nested in the
        // start-up message leaves the toolkit's Linux loop asleep after the quit that follows.
        // The same holds for a host's hand-back and for the hosts that take the file back,
        // since both end the program right after it.
        if (batchMode || HostCode::usesHandOverFiles(hostCode) || takesResultAsFile(hostCode))
            job.run();
        else
            job.runThread();
        hiResResult = job.takeHiResResult();
        fullSizeRenderFailure = job.getHiResFailure();
        preview = job.getCompositeResult();
    }

    // The job has put the work image back into layer 0; a separate full-size source is done with.
    source->image = workImage;
    stack.fullSize = false;
    if (fullSizeSource != sourceImage && fullSizeSource != nullptr)
        fullSizeSource->release();
    // A render that failed leaves the canvas with the last good picture.
    if (preview != nullptr)
        showOnCanvas(preview);
    else if (fullSizeRenderFailure.isEmpty() && stack.getRenderFailure().isEmpty())
        showOnCanvas(workImage);

    fullSizeRenderActive = false;
    if (hiResResult != nullptr)
        logRenderElapsedTime("Render Complete");
    return hiResResult;
}

void GenericAppComponent::saveImage()
{
    saveDocumentImage();
}

bool GenericAppComponent::saveDocumentImage()
{
    stopPresetPreviewThread();
    if (renderFullResolution() == nullptr)
    {
        reportFailure("Cannot Save Image", fullSizeRenderFailure.isNotEmpty()
                                               ? "The image could not be rendered: " + fullSizeRenderFailure + "."
                                               : juce::String("There is no image to save."));
        return false;
    }
    if (HostCode::usesHandOverFiles(hostCode))
        return handBackToHost();

    const bool toHost = takesResultAsFile(hostCode);
    juce::File target = toHost ? openedImageFile : chooseSaveTarget();
    bool saved = false;
    if (target != juce::File())
    {
        if (! toHost)
            target = ImageSaveTargets::withMissingExtensionFrom(target, getSettings()->getValue("ImagePath"));
        if (! useImageLocation && ! toHost)
            getSettings()->setValue("ImagePath", target.getFullPathName());
        saved = writeResultTo(target);
    }
    else if (batchMode)
    {
        reportFailure("Cannot Save Image", "No output file was given.");
    }
    releaseAndClear(hiResResult);

    if (saved && toHost)
        juce::JUCEApplicationBase::quit();
    return saved;
}

juce::File GenericAppComponent::chooseSaveTarget()
{
    if (batchMode)
        return batchOutputPath.isEmpty() ? juce::File()
                                         : ImageSaveTargets::firstFreeNumberedFile(juce::File(batchOutputPath));

    const juce::File proposal = ImageSaveTargets::proposedSaveFile(getSettings()->getValue("ImagePath"), openedImageFile);
    return getFileDialogs().chooseFileToSave("Save Image Location", imageSavePatterns, proposal, true);
}

bool GenericAppComponent::writeResultTo(const juce::File& target)
{
    const auto result = SxImageWriter::saveImageFile(*hiResResult, target, { resolutionX, resolutionY });
    if (! result.ok)
        reportFailure("Cannot Save Image", result.message);
    return result.ok;
}

//==============================================================================
void GenericAppComponent::runBatchRender()
{
    const auto fail = [this] { endWithExitCode(batchFailureExitCode); };
    // One render, at full size: the style choice below starts no preview.
    if (getPreviewRenderer() != nullptr)
        getPreviewRenderer()->renderBlocked = true;

    // An output that cannot be written is told before the input is even opened.
    if (batchOutputPath.isEmpty())
    {
        reportFailure("Cannot Save Image", "No output file was given.");
        return fail();
    }
    if (const auto why = ImageSaveTargets::whyCannotWrite(juce::File(batchOutputPath)); why.isNotEmpty())
    {
        reportFailure("Cannot Save Image", why);
        return fail();
    }
    if (! openDocumentImage(juce::File(batchInputPath), false))
        return fail();

    // A random style of the current category with random settings.
    if (EffectCategory* category = getCurrentCategory(); category != nullptr && ! category->effects.empty())
    {
        selectEffect(juce::Random::getSystemRandom().nextInt((int) category->effects.size()), false);
        if (Layer* effectLayer = getLayerManager()->getEffectLayer())
            effectLayer->randomize();
    }

    if (! saveDocumentImage())
        fail();
}
