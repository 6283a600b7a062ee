#include "RenderThread.h"
#include "LayerManager.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxUtilities.h"
#include "foundation/SxWorkerFailures.h"
#include "gpu/GPUImageOpenGLESContext.h"

RenderThread::RenderThread(PreviewRenderer& renderer, LayerManager& layerManager, const SxRectF& renderRegion,
                           juce::uint64 threadSerial)
    : juce::Thread("Rendering..."), owner(&renderer), manager(layerManager), region(renderRegion), serial(threadSerial)
{
}

RenderThread::~RenderThread()
{
    waitForThreadToExit(-1);
}

void RenderThread::run()
{
    // A failed render still ends with its message: the canvas shows what the layers hold, and
    // the next change renders again.
    workerFailures::run("The preview render", [this] { manager.render(&region, 0, false); });
    // Posted, never delivered by locking the message manager: the GUI thread may be waiting
    // for this thread, and a lock here would deadlock it.
    (new RenderPreviewCompleteMessage(owner.get(), serial))->post();
}

void RenderPreviewCompleteMessage::messageCallback()
{
    if (auto* renderer = owner.get())
        renderer->renderCompleted(serial);
}

//==============================================================================
PreviewRenderer::PreviewRenderer(LayerManager& layerManager, PreviewRendererOwner& rendererOwner)
    : manager(layerManager), owner(rendererOwner)
{
}

PreviewRenderer::~PreviewRenderer()
{
    joinRenderThread();
}

void PreviewRenderer::joinRenderThread()
{
    if (renderThread != nullptr)
        renderThread->waitForThreadToExit(-1);
    renderThread.reset();
}

void PreviewRenderer::finishRunningRender()
{
    if (renderThread != nullptr)
        renderCompleted(renderThread->getSerial());
}

void PreviewRenderer::startRender(bool force, const SxRectF* region)
{
    startRenderTiming();
    SxImageRgbaBytes* work = owner.getWorkImage();
    if (work == nullptr)
        return;

    const SxRectF whole = SxRectF::ofImage(work->width, work->height);
    SxRectF rect = whole;
    if (region != nullptr)
    {
        rect = *region;
        rect.clipTo(whole);
    }

    if (renderBlocked || renderThread != nullptr)
        return;

    rendering = true;
    owner.repaintCanvas();
    owner.showRenderActivity(force);
    manager.fullSize = false;
    renderThread = std::make_unique<RenderThread>(*this, manager, rect, nextSerial++);

    // The GL context can be current on one thread only: the render thread takes it for its passes.
    GPUImageOpenGLESContext::detachFromThread();
    renderThread->startThread();
}

void PreviewRenderer::renderCompleted(juce::uint64 serial)
{
    // A message of a thread that was already finished by hand carries nothing.
    if (renderThread == nullptr || renderThread->getSerial() != serial)
        return;

    // The thread has posted its message and ends right after; join it before anything it
    // touched can change.
    joinRenderThread();
    const bool shown = renderComplete();
    owner.hideRenderActivity();
    rendering = false;
    if (shown)
        logRenderElapsedTime("Render Complete");
    owner.onRenderFinished();
}

bool PreviewRenderer::renderComplete()
{
    manager.fullSize = false;
    // Layers rendered on the thread answer from their caches; one changed meanwhile renders now.
    // A render that threw has been reported; the canvas keeps the last picture, as for a failure.
    compositeResult = nullptr;
    if (! workerFailures::run("The preview render", [this] { compositeResult = manager.render(nullptr, 0, false); }))
        return false;
    if (! tookRenderResult())
        return false;
    if (compositeResult != nullptr)
        owner.applyHostSelection(*compositeResult, nullptr);
    owner.showResult(compositeResult);
    return true;
}

bool PreviewRenderer::tookRenderResult()
{
    const juce::String failure = compositeResult == nullptr ? manager.getRenderFailure() : juce::String();
    if (failure.isEmpty())
    {
        loggedFailure.clear();
        return true;
    }
    if (failure != loggedFailure)
        juce::Logger::writeToLog("Render failed: " + failure + "; the canvas keeps the last picture");
    loggedFailure = failure;
    return false;
}

void PreviewRenderer::renderRegion(const SxRectF& rect, int arg)
{
    if (renderThread != nullptr)
        return;

    manager.fullSize = false;
    compositeResult = manager.render(&rect, arg, false);
    if (! tookRenderResult())
        return;
    SxImageRgbaBytes* work = owner.getWorkImage();
    if (compositeResult != nullptr && work != nullptr)
    {
        SxRectF clipped = rect;
        clipped.clipTo(SxRectF::ofImage(work->width, work->height));
        owner.applyHostSelection(*compositeResult, &clipped);
    }
    owner.updateImageRegion(rect);
}
