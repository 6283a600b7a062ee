#pragma once
#include <memory>
#include <juce_events/juce_events.h>
#include "foundation/SxImageTypes.h"

class LayerManager;
class SxImageRgbaBytes;
class PreviewRenderer;

// The one preview render thread: renders the stack once and posts its completion message.
// It never takes the message-manager lock, so the GUI thread may wait for it without limit.
class RenderThread : public juce::Thread
{
public:
    RenderThread(PreviewRenderer& owner, LayerManager& manager, const SxRectF& region);
    ~RenderThread() override;

    void run() override;
    const SxRectF& getRegion() const noexcept { return region; }

private:
    juce::WeakReference<PreviewRenderer> owner;
    LayerManager& manager;
    SxRectF region;
};

// Posted by the render thread when its render is done; delivered on the message thread.
class RenderPreviewCompleteMessage : public juce::CallbackMessage
{
public:
    RenderPreviewCompleteMessage(PreviewRenderer* renderer, RenderThread* thread) : owner(renderer), renderThread(thread) {}
    void messageCallback() override;

    RenderThread* getThread() const noexcept { return renderThread; }

private:
    juce::WeakReference<PreviewRenderer> owner;
    RenderThread* renderThread;
};

// What the main component supplies to the preview road; all on the message thread.
class PreviewRendererOwner
{
public:
    virtual ~PreviewRendererOwner() = default;
    virtual SxImageRgbaBytes* getWorkImage() = 0;
    // Hands the final composite to the canvas (which repaints).
    virtual void showResult(SxImageRgbaBytes* image) = 0;
    // The busy display of previews: shown (as a modal panel) when a render starts, removed when it ends.
    virtual void showRenderActivity(bool /*show*/) {}
    virtual void hideRenderActivity() {}
    virtual void repaintCanvas() {}
    // Host modes: the source put back through the host's selection, inside the rectangle (null = all).
    virtual void applyHostSelection(SxImageRgbaBytes& /*composite*/, const SxRectF* /*rect*/) {}
    // A region render changed these pixels of the canvas.
    virtual void updateImageRegion(const SxRectF& /*rect*/) {}
    virtual void onRenderFinished() {}
};

// The main component's side of the render road: starts the single preview RenderThread, and
// composites on the message thread when it reports back. A change made while the thread runs
// is not queued: the layer stays marked and the composite after the thread renders it.
class PreviewRenderer
{
public:
    PreviewRenderer(LayerManager& manager, PreviewRendererOwner& owner);
    // Joins a running render thread (without a time limit) before the stack can go away.
    ~PreviewRenderer();

    // LayerManagerCallback::startRender of the main component.
    void startRender(bool force, const SxRectF* region);
    // Synchronous region render on the calling thread; refused while a preview runs.
    void renderRegion(const SxRectF& rect, int arg);
    // Waits for a running preview (without a time limit) and drops its result, for callers
    // about to replace the images or the stack it renders; its completion message is ignored.
    void finishRunningRender();

    bool isRendering() const noexcept { return rendering; }
    bool hasRenderThread() const noexcept { return renderThread != nullptr; }
    SxImageRgbaBytes* getCompositeResult() const noexcept { return compositeResult; }
    // Renders requested while set are not started; the layers stay marked.
    bool renderBlocked = false;

private:
    friend class RenderPreviewCompleteMessage;
    void renderCompleted(RenderThread* thread);
    void renderComplete();
    void joinRenderThread();

    LayerManager& manager;
    PreviewRendererOwner& owner;
    std::unique_ptr<RenderThread> renderThread;
    SxImageRgbaBytes* compositeResult = nullptr; // owned by the top rendered layer
    bool rendering = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(PreviewRenderer)
};
