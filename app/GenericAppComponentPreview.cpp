#include "GenericAppComponent.h"

#include "GenericAppDocument.h"
#include "LayerManager.h"

#include "widgets/SxActivityContainer.h"

void GenericAppComponent::startRender(bool force, const SxRectF* region)
{
    // A full-size render owns the stack until it ends; a batch run and a host replay block
    // previews through the renderer's renderBlocked.
    if (previewRenderer == nullptr || fullSizeRenderActive)
        return;
    previewRenderer->startRender(force, region);
}

void GenericAppComponent::showResult(SxImageRgbaBytes* composite)
{
    showOnCanvas(composite != nullptr ? composite : workImage);
}

void GenericAppComponent::repaintCanvas()
{
    if (document != nullptr)
        document->repaint();
}

void GenericAppComponent::updateImageRegion(const SxRectF& rect)
{
    if (document != nullptr)
        document->updateImageRegion(rect);
}

void GenericAppComponent::renderRegion(const SxRectF& rect, int arg)
{
    // Same rule as a preview: a full-size render owns the stack until it ends.
    if (previewRenderer == nullptr || batchMode || fullSizeRenderActive)
        return;
    previewRenderer->renderRegion(rect, arg);
}

void GenericAppComponent::finishPreviewRender()
{
    if (previewRenderer != nullptr)
        previewRenderer->finishRunningRender();
}

bool GenericAppComponent::isPreviewThreadRunning() const noexcept
{
    return previewRenderer != nullptr && previewRenderer->hasRenderThread();
}

void GenericAppComponent::showRenderActivity(bool show)
{
    if (std::exchange(skipNextActivity, false))
        return;
    showActivity("Rendering...", true, show);
    auto* container = getActivityContainer();
    if (container != nullptr && juce::Component::getCurrentlyModalComponent() != container)
        showModalPanel(container, true);
}

void GenericAppComponent::hideRenderActivity()
{
    hideActivity();
}
