#pragma once
#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>

class ActivityIndicator;

// A job on a worker thread while the GUI thread shows a modal busy panel and waits in a modal
// loop. The panel closes as soon as the job ends (the worker posts its end; a 50 ms timer also
// watches it and keeps the shown message current).
//
// The worker is always joined without a time limit before the window goes: the job writes
// into objects its starter frees right after.
class ThreadedActivityWindow : private juce::Timer, private juce::AsyncUpdater
{
public:
    // The panel is added to the parent (the canvas) centred, titled with the message.
    ThreadedActivityWindow(const juce::String& message, int stopTimeoutMs, juce::Component* parent);
    virtual ~ThreadedActivityWindow();

    // The job, on the worker thread.
    virtual void run() = 0;

    // Starts the worker and runs the modal loop until the job has ended; true when it ended.
    bool runThread(juce::Thread::Priority priority = juce::Thread::Priority::normal);
    void startWorker(juce::Thread::Priority priority);

    // From the worker: the next timer tick shows it.
    void setStatusMessage(const juce::String& text);
    // On the GUI thread: shown at once.
    void setMessageNow(const juce::String& text);

    bool threadShouldExit() const;
    juce::Component* getContainer() const noexcept;

private:
    class Worker;
    class Container;

    void timerCallback() override;
    void handleAsyncUpdate() override;
    void finishIfJobEnded();
    void showTitle();
    void closePanel();

    std::unique_ptr<Worker> worker;
    std::unique_ptr<Container> container;
    juce::CriticalSection messageLock;
    juce::String message;
    int stopTimeoutMs;
    bool panelClosed = false;
};

class LayerManager;
class SxImageRgbaBytes;

// The full-size render job. The caller has set the stack's fullSize flag and given layer 0
// the full-size image; the job renders, takes the result and optionally restores the preview.
// Start it only while no preview render thread runs: the stack takes no lock of its own.
class RenderHiResActivityThread : public ThreadedActivityWindow
{
public:
    RenderHiResActivityThread(LayerManager& manager, SxImageRgbaBytes* workImage, bool restorePreview,
                              juce::Component* parent);
    ~RenderHiResActivityThread() override;

    void run() override;

    // The full-size result, owned by the caller once taken; null when the render failed.
    SxImageRgbaBytes* takeHiResResult() noexcept;
    // Why the full-size render gave no result (empty when it gave one).
    const juce::String& getHiResFailure() const noexcept { return hiResFailure; }
    // The restored preview composite (owned by its layer), when restorePreview was asked.
    SxImageRgbaBytes* getCompositeResult() const noexcept { return compositeResult; }

private:
    LayerManager& manager;
    SxImageRgbaBytes* workImage;
    bool restorePreview;
    SxImageRgbaBytes* hiResResult = nullptr;
    juce::String hiResFailure;
    SxImageRgbaBytes* compositeResult = nullptr;
};
