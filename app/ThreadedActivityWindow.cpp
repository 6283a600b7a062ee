/*
 * Runs a job on a worker thread while the message thread sits in a modal loop behind a busy panel.
 * The job's end arrives there as a posted update or is noticed by a timer tick, and whichever
 * comes first closes the panel, which ends the loop. The message text is shared between the
 * threads and guarded by messageLock; the panel itself is touched on the GUI side. The render job
 * at the end builds on this and leaves its results in members to be read after the join.
 */
#include "ThreadedActivityWindow.h"
#include "Layer.h"
#include "LayerManager.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxWorkerFailures.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "widgets/ActivityIndicator.h"
#include "widgets/SxMainComponentServices.h"

// Runs the job, then tells the window on the message thread (posted: never a lock the
// waiting GUI thread could hold).
class ThreadedActivityWindow::Worker : public juce::Thread
{
public:
    Worker(ThreadedActivityWindow& w, juce::AsyncUpdater& done) : juce::Thread("Activity Window"), window(w), ended(done) {}
    void run() override
    {
        // This calls the subclass's override, so the thread must not start before the subclass is
        // fully constructed.
        window.run();
        ended.triggerAsyncUpdate();
    }

private:
    ThreadedActivityWindow& window;
    juce::AsyncUpdater& ended;
};

// The busy panel: a title over a spinning indicator.
class ThreadedActivityWindow::Container : public juce::Component
{
public:
    Container()
    {
        setName("activityContainer");
        addAndMakeVisible(title);
        addAndMakeVisible(indicator);
        title.setJustificationType(juce::Justification::centred);
        title.setColour(juce::Label::textColourId, juce::Colours::white);
        setSize(220, 110);
    }

    void paint(juce::Graphics& g) override
    {
        g.setColour(juce::Colour(0xe0303030));
        g.fillRoundedRectangle(getLocalBounds().toFloat(), 8.0f);
    }

    void resized() override
    {
        title.setBounds(10, 10, getWidth() - 20, 24);
        indicator.setBounds((getWidth() - 48) / 2, 44, 48, 48);
    }

    juce::Label title;
    ActivityIndicator indicator;
};

namespace
{
    void showPanelModally(juce::Component& panel)
    {
        if (auto* services = getMainComponentServices())
            services->showModalPanel(&panel, true);
        else
            panel.enterModalState(false);
    }

    void hidePanelModally(juce::Component& panel)
    {
        if (auto* services = getMainComponentServices())
            services->hideModalPanel(&panel);
        // Not an else branch: runThread may have made the panel modal by itself. The value 1
        // becomes the modal loop's result, which runThread reports as true.
        if (panel.isCurrentlyModal())
            panel.exitModalState(1);
    }
}

ThreadedActivityWindow::ThreadedActivityWindow(const juce::String& text, int stopTimeout, juce::Component* parent)
    : container(std::make_unique<Container>()), message(text), stopTimeoutMs(stopTimeout)
{
    worker = std::make_unique<Worker>(*this, static_cast<juce::AsyncUpdater&>(*this));
    if (parent != nullptr)
    {
        parent->addAndMakeVisible(*container);
        // Centring is relative to the parent, so the panel has to be added first.
        container->setCentreRelative(0.5f, 0.5f);
    }
    container->title.setText(text, juce::dontSendNotification);
    showPanelModally(*container);
}

ThreadedActivityWindow::~ThreadedActivityWindow()
{
    // Asked to stop, then joined without a time limit: the job may still write into what its
    // starter frees after this.
    worker->signalThreadShouldExit();
    if (!worker->waitForThreadToExit(stopTimeoutMs))
        worker->waitForThreadToExit(-1);
    // A job that ended just now may have posted its end; that update is dropped and the panel
    // closed directly.
    cancelPendingUpdate();
    closePanel();
}

juce::Component* ThreadedActivityWindow::getContainer() const noexcept
{
    return container.get();
}

void ThreadedActivityWindow::startWorker(juce::Thread::Priority priority)
{
    worker->startThread(priority);
}

bool ThreadedActivityWindow::runThread(juce::Thread::Priority priority)
{
    // An OpenGL context can be current on only one thread at a time, so this comes before the
    // worker starts.
    GPUImageOpenGLESContext::detachFromThread();
    startWorker(priority);
    startTimer(50);
    container->indicator.start();
    showTitle();

    // The constructor normally made the panel modal already; entering twice would stack a second
    // modal state.
    if (!container->isCurrentlyModal())
        container->enterModalState(true);
    const int loopResult = panelClosed ? 1 : container->runModalLoop();

    // The loop can return while the thread is still alive, because the end is posted from inside
    // the thread's run. After this join the caller may read what the job wrote.
    worker->waitForThreadToExit(-1);
    stopTimer();
    closePanel();
    return loopResult != 0;
}

void ThreadedActivityWindow::setStatusMessage(const juce::String& text)
{
    const juce::ScopedLock guard(messageLock);
    message = text;
}

void ThreadedActivityWindow::setMessageNow(const juce::String& text)
{
    // Stored as well as shown, or the next timer tick would put the old message back.
    setStatusMessage(text);
    showTitle();
}

bool ThreadedActivityWindow::threadShouldExit() const
{
    return worker->threadShouldExit();
}

void ThreadedActivityWindow::showTitle()
{
    const juce::ScopedLock guard(messageLock);
    container->title.setText(message, juce::dontSendNotification);
}

void ThreadedActivityWindow::timerCallback()
{
    if (worker->isThreadRunning())
        showTitle();
    else
        finishIfJobEnded();
}

void ThreadedActivityWindow::handleAsyncUpdate()
{
    finishIfJobEnded();
}

// Makes no check of its own: the callers get here only once the job has returned or the thread has
// stopped.
void ThreadedActivityWindow::finishIfJobEnded()
{
    stopTimer();
    closePanel();
}

void ThreadedActivityWindow::closePanel()
{
    // The timer, the posted update, runThread and the destructor can all arrive here; only the
    // first does the work.
    if (panelClosed)
        return;
    panelClosed = true;
    container->indicator.stop();
    hidePanelModally(*container);
    container->setVisible(false);
}

//==============================================================================
RenderHiResActivityThread::RenderHiResActivityThread(LayerManager& layerManager, SxImageRgbaBytes* work,
                                                     bool restore, juce::Component* parent)
    : ThreadedActivityWindow("Rendering...", 10000, parent), manager(layerManager), workImage(work),
      restorePreview(restore)
{
}

RenderHiResActivityThread::~RenderHiResActivityThread()
{
    // Releases a result nobody took; takeHiResResult leaves null behind, so a taken one stays with
    // its new owner.
    releaseAndClear(hiResResult);
}

void RenderHiResActivityThread::run()
{
    // A render that fails gives no result and says why; the layers still go back to the
    // preview's size.
    hiResResult = nullptr;
    // Two ways to fail: a render that completes without a picture leaves its reason with the
    // manager, while one broken off by an error gets the fixed text below.
    if (workerFailures::run("Rendering the full-size picture", [this] { hiResResult = manager.render(nullptr, 0, true); }))
        hiResFailure = manager.getRenderFailure();
    else
        hiResFailure = "the render stopped on an error";
    // Null when layer 0 is not a static image layer; the picture steps below allow for that.
    auto* source = dynamic_cast<StaticImageLayer*>(manager.getLayer(0));
    manager.endFullSizeRender(workImage, source != nullptr ? source->image : nullptr);

    if (!restorePreview)
        return;
    // The flag and layer 0's picture go back before the second render, which then works at preview
    // size. If that render breaks off, compositeResult stays null.
    manager.fullSize = false;
    if (source != nullptr)
        source->image = workImage;
    workerFailures::run("The preview render", [this] { compositeResult = manager.render(nullptr, 0, false); });
}

SxImageRgbaBytes* RenderHiResActivityThread::takeHiResResult() noexcept
{
    SxImageRgbaBytes* taken = hiResResult;
    hiResResult = nullptr;
    return taken;
}
