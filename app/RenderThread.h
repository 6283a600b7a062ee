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
    RenderThread(PreviewRenderer& owner, LayerManager& manager, const SxRectF& region, juce::uint64 serial);
    ~RenderThread() override;

    void run() override;
    const SxRectF& getRegion() const noexcept { return region; }
    // Tells this thread's completion message from that of an earlier thread at the same address.
    juce::uint64 getSerial() const noexcept { return serial; }

private:
    juce::WeakReference<PreviewRenderer> owner;
    LayerManager& manager;
    SxRectF region;
    const juce::uint64 serial;
};

// Posted by the render thread when its render is done; delivered on the message thread.
class RenderPreviewCompleteMessage : public juce::CallbackMessage
{
public:
    RenderPreviewCompleteMessage(PreviewRenderer* renderer, juce::uint64 threadSerial) : owner(renderer), serial(threadSerial) {}
    void messageCallback() override;

private:
    juce::WeakReference<PreviewRenderer> owner;
    juce::uint64 serial;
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
    // Waits for a running preview (without a time limit) and completes it at once: composite,
    // canvas, busy display. For callers about to change what it renders; its completion
    // message is then ignored.
    void finishRunningRender();
    // Only waits for a running preview, for an owner about to go; nothing is shown.
    void joinRunningRender() { joinRenderThread(); }

    bool isRendering() const noexcept { return rendering; }
    bool hasRenderThread() const noexcept { return renderThread != nullptr; }
    SxImageRgbaBytes* getCompositeResult() const noexcept { return compositeResult; }
    // Renders requested while set are not started; the layers stay marked.
    bool renderBlocked = false;

private:
    friend class RenderPreviewCompleteMessage;
    void renderCompleted(juce::uint64 serial);
    // Composites the rendered stack onto the canvas; false when the render failed.
    bool renderComplete();
    void joinRenderThread();
    // After a render: true when it gave a picture; otherwise its failure is logged (once, until
    // a render succeeds or fails for another reason) and the canvas keeps what it shows.
    bool tookRenderResult();

    LayerManager& manager;
    PreviewRendererOwner& owner;
    std::unique_ptr<RenderThread> renderThread;
    juce::uint64 nextSerial = 1;
    SxImageRgbaBytes* compositeResult = nullptr; // owned by the top rendered layer
    juce::String loggedFailure;
    bool rendering = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(PreviewRenderer)
};
