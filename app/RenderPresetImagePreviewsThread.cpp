#include "RenderPresetImagePreviewsThread.h"

#include "GenericAppComponent.h"
#include "Layer.h"
#include "LayerCallback.h"
#include "LayerManager.h"
#include "PresetFiles.h"
#include "PreviewCopyScope.h"

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxWorkerFailures.h"

namespace
{
    Layer* previewCopyOf(const Layer& style)
    {
        const PreviewCopyScope marked;
        return style.createInstance();
    }
}

RenderPresetImagePreviewsThread::RenderPresetImagePreviewsThread(GenericAppComponent& mainComponent,
                                                                 const SxImageRgbaBytes& workImage,
                                                                 const Layer& prototype,
                                                                 const juce::Array<juce::File>& presetFiles,
                                                                 const juce::StringArray& alreadyRendered)
    : juce::Thread("RenderPresetImagePreviewsThread"), owner(&mainComponent), image(workImage.clone()),
      styleTemplate(previewCopyOf(prototype)), files(presetFiles), rendered(alreadyRendered)
{
    image->resizeToFill(SxRectF::ofImage(previewSize, previewSize), ResampleQuality::bilinear);
}

RenderPresetImagePreviewsThread::~RenderPresetImagePreviewsThread()
{
    // Joined before what it renders into goes.
    stopThread(-1);
}

bool RenderPresetImagePreviewsThread::needsPreview(const juce::File& file) const
{
    return ! PresetFiles::isLayerPreset(file) && ! rendered.contains(file.getFullPathName());
}

void RenderPresetImagePreviewsThread::run()
{
    for (const auto& file : files)
    {
        if (threadShouldExit())
            return;
        if (! needsPreview(file))
            continue;

        // A preset whose render fails gets no thumbnail; the others still do.
        SxHeldImage<SxImageRgbaBytes> preview;
        workerFailures::run("Rendering a preset's thumbnail", [&] { preview = renderPreset(file); });
        if (preview == nullptr)
            continue;
        {
            const std::lock_guard<std::mutex> held(finishedLock);
            finished.push_back({ file, std::move(preview) });
        }
        if (threadShouldExit())
            return;
        (new RenderPresetImagePreviewsCallbackMessage(this, owner.getComponent()))->post();
    }
}

SxHeldImage<SxImageRgbaBytes> RenderPresetImagePreviewsThread::renderPreset(const juce::File& file)
{
    // A stack of its own, whose callbacks hand out the preview image and scale and start nothing.
    PresetRenderingLayerCallback callback(image.get(), previewRenderScale);
    LayerManager stack;
    stack.setCallback(&callback);

    auto* source = new StaticImageLayer();
    source->image = image.get();
    stack.addLayer(source);

    // Marked from its first line: it must leave what the user made alone.
    Layer* effect = previewCopyOf(*styleTemplate);
    effect->setLayerCallback(&callback);
    effect->setSourceImage(image.get(), false);
    stack.addLayer(effect);
    stack.selectLayer(effect, true);
    effect->setNeedsRender(true);

    SaveOptions thumbnailLoad;
    thumbnailLoad.forPreview = 1;
    if (! PresetFiles::applyToLayer(PresetFiles::readPresetFile(file), *effect, &thumbnailLoad))
        return nullptr;

    // Every layer of the stack hears that this is a thumbnail, painted at its own small size.
    RenderRequest thumbnailRequest;
    thumbnailRequest.scale = previewRenderScale;
    thumbnailRequest.presetThumbnail = 1;
    thumbnailRequest.arg = 1; // the flag byte: a thumbnail shows the style without the user's brushing
    stack.setRenderRequest(thumbnailRequest);
    const SxImageRgbaBytes* result = stack.render(nullptr, 1, false);
    return SxHeldImage<SxImageRgbaBytes>(result != nullptr ? result->clone() : nullptr);
}

std::vector<RenderPresetImagePreviewsThread::Preview> RenderPresetImagePreviewsThread::takeFinishedPreviews()
{
    const std::lock_guard<std::mutex> held(finishedLock);
    return std::exchange(finished, {});
}

void RenderPresetImagePreviewsCallbackMessage::messageCallback()
{
    if (auto* mainComponent = dynamic_cast<GenericAppComponent*>(owner.getComponent()))
        mainComponent->presetPreviewsFinished(previewThread);
}
