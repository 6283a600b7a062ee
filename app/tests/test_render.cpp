#include "TestTintLayer.h"
#include "RenderThread.h"
#include "ThreadedActivityWindow.h"
#include "foundation/SxWorkerFailures.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include <gtest/gtest.h>
#include <condition_variable>
#include <random>

namespace
{
    // The colour of the work image under the tint; expected pixels are computed from it with
    // TestTintLayer::tinted().
    constexpr PackedColor grey = packed::make(255, 100, 100, 100);

    // The toolkit's message loop for the whole test binary.
    struct GuiEnvironment : ::testing::Environment
    {
        void SetUp() override { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
        void TearDown() override { gui.reset(); }
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    };
    // Registered while statics are initialised, before any test runs. The test framework takes
    // ownership of the environment and deletes it, so there is no delete here.
    const auto* const guiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment());

    // A gate the render thread waits at until the test opens it.
    struct Gate
    {
        std::mutex lock;
        std::condition_variable changed;
        bool open = true;
        void close() { const std::lock_guard<std::mutex> g(lock); open = false; }
        void release() { { const std::lock_guard<std::mutex> g(lock); open = true; } changed.notify_all(); }
        // The wait tests the flag under the lock, so a release() that comes before the render
        // thread gets here is not lost. After close() a test must call release(), or the render
        // thread stays here and waitForRender() runs into its timeout.
        void pass() { std::unique_lock<std::mutex> g(lock); changed.wait(g, [this] { return open; }); }
    };

    // The main component's side of the road, small: a work image, the stack, the preview renderer.
    struct FakeMainComponent : LayerManagerCallback, LayerCallback, PreviewRendererOwner
    {
        LayerManager manager;
        // Declared after the manager it refers to, so it is built later and destroyed earlier.
        PreviewRenderer renderer { manager, *this };
        // Owned: made in the constructor and released in the destructor. The two image pointers
        // below it are borrowed.
        SxImageRgbaBytes* work = nullptr;
        SxImageRgbaBytes* fullSizeImage = nullptr;
        SxImageRgbaBytes* shown = nullptr;
        int threadsStarted = 0;
        int finished = 0;
        TestTintLayer* tint = nullptr;

        // The source goes in first, because getRenderScale() and several tests take layer 0 to be
        // a StaticImageLayer.
        FakeMainComponent(int w = 32, int h = 24)
        {
            work = makeSolidImage(w, h, grey);
            manager.setCallback(this);
            auto* base = new StaticImageLayer();
            base->image = work;
            manager.addLayer(base);
            tint = new TestTintLayer();
            tint->setLayerCallback(this);
            manager.addLayer(tint);
        }
        ~FakeMainComponent() override
        {
            // A render may still be using the work image, so it has to end before the image is
            // released.
            waitForRender();
            work->release();
        }

        void startRender(bool force, const SxRectF* region) override
        {
            const bool hadThread = renderer.hasRenderThread();
            renderer.startRender(force, region);
            // Counts a thread when there was none before the request and there is one after it. A
            // request that is blocked, or that finds a thread already running, adds nothing.
            threadsStarted += !hadThread && renderer.hasRenderThread() ? 1 : 0;
        }
        float getRenderScale() override
        {
            if (fullSizeImage == nullptr)
                return 1.0f;
            // Measures the image in the bottom layer, not fullSizeImage, which just switches the
            // scaling on. A longer side of 4096 gives 4096 / 1024 = 4.
            auto* base = static_cast<StaticImageLayer*>(manager.getLayer(0));
            return (float) std::max(base->image->width, base->image->height) * (1.0f / 1024.0f);
        }
        SxImageRgbaBytes* getWorkImage() override { return work; }
        SxImageRgbaBytes* getFullSizeImage() override { return fullSizeImage; }
        void renderRegion(const SxRectF& rect, int arg) override { renderer.renderRegion(rect, arg); }
        void showResult(SxImageRgbaBytes* image) override { shown = image; }
        void onRenderFinished() override { ++finished; }

        // Runs the message loop in slices of 2 ms instead of sleeping, so that messages are still
        // handled while the render is under way. Running out of time is not reported here; the
        // caller's checks have to catch it.
        void waitForRender(int timeoutMs = 10000)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
            while (renderer.isRendering() && juce::Time::getMillisecondCounter() < end)
                juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
        }
        // Gives 0 while nothing has been shown, which matches none of the opaque colours the tests
        // expect.
        PackedColor shownPixel() const { return shown != nullptr ? shown->getPixel(5, 5) : 0; }
    };
}

TEST(RenderRoad, TwoQuickChangesStartOneThreadAndShowBoth)
{
    FakeMainComponent main;
    Gate gate;
    // Closed before the first change, so the first render cannot finish before the second change
    // is made.
    gate.close();
    main.tint->beforeRender = [&] { gate.pass(); };

    main.tint->changeParams({ packed::make(255, 0, 0, 255), 0.3f });
    main.tint->changeParams({ packed::make(255, 0, 255, 0), 0.8f });
    EXPECT_EQ(main.threadsStarted, 1);
    EXPECT_TRUE(main.tint->needsRender());

    gate.release();
    main.waitForRender();
    EXPECT_EQ(main.threadsStarted, 1);
    // One finish for two changes: the thread that was already running took up the second one too,
    // and the pixel shows that the later parameters won.
    EXPECT_EQ(main.finished, 1);
    EXPECT_EQ(main.shownPixel(), TestTintLayer::tinted(grey, { packed::make(255, 0, 255, 0), 0.8f }));
    EXPECT_FALSE(main.renderer.hasRenderThread());
}

TEST(RenderRoad, BlockedRenderLeavesTheLayerDirty)
{
    FakeMainComponent main;
    main.renderer.renderBlocked = true;
    main.tint->changeParams({ grey, 0.5f });
    EXPECT_EQ(main.threadsStarted, 0);
    EXPECT_TRUE(main.tint->needsRender());

    main.renderer.renderBlocked = false;
    // The test sends the request itself once the flag is cleared. The single thread counted
    // afterwards shows that the blocked change had not started one.
    main.startRender(true, nullptr);
    main.waitForRender();
    EXPECT_EQ(main.threadsStarted, 1);
    EXPECT_FALSE(main.tint->needsRender());
}

// A render that runs out of memory on the render thread ends like any other: the failure is
// told once however often it repeats, and once the cause is gone the next change renders.
TEST(RenderRoad, ARenderThatThrowsIsToldOnceAndTheNextOneRenders)
{
    // The record of failures already told is shared by the whole program, so it is cleared here
    // and again at the end to keep tests independent of each other.
    workerFailures::forgetReported();
    juce::StringArray told;
    workerFailures::setReporter([&told](const juce::String& message) { told.add(message); });
    FakeMainComponent main;
    main.tint->beforeRender = [] { throw std::bad_alloc(); };
    for (int change = 0; change < 2; ++change)
    {
        // The amounts 0.2 and 0.3 differ, so the second pass is a real change and fails a second
        // time.
        main.tint->changeParams({ packed::make(255, 0, 0, 255), 0.2f + 0.1f * (float) change });
        main.waitForRender();
        EXPECT_FALSE(main.renderer.isRendering()) << change;
        EXPECT_FALSE(main.renderer.hasRenderThread()) << change;
    }
    // A failed render still counts as finished: two finishes, but one message.
    EXPECT_EQ(main.finished, 2);
    EXPECT_EQ(told.size(), 1);

    main.tint->beforeRender = nullptr;
    main.tint->changeParams({ packed::make(255, 0, 255, 0), 0.8f });
    main.waitForRender();
    EXPECT_EQ(main.finished, 3);
    EXPECT_EQ(main.shownPixel(), TestTintLayer::tinted(grey, { packed::make(255, 0, 255, 0), 0.8f }));
    // The reporter refers to the local string array, so it must be removed before the test
    // returns.
    workerFailures::setReporter(nullptr);
    workerFailures::forgetReported();
}

TEST(RenderRoad, RegionRenderIsRefusedWhilePreviewRuns)
{
    FakeMainComponent main;
    Gate gate;
    gate.close();
    main.tint->beforeRender = [&] { gate.pass(); };
    main.tint->changeParams({ grey, 0.5f });
    ASSERT_TRUE(main.renderer.hasRenderThread());
    const int rendersBefore = main.tint->renderCount.load();
    // Called while the preview is held at the gate; it has to return without rendering and without
    // waiting for the preview.
    main.tint->renderRegion(SxRectF(0, 0, 3, 3), false);
    gate.release();
    main.waitForRender();
    // Only the preview render (the region render did nothing).
    EXPECT_EQ(main.tint->renderCount.load(), rendersBefore + 1);

    main.tint->beforeRender = nullptr;
    // The preview left the layer clean, so it is marked again to give the region render something
    // to do. The count is read straight after the call, with no wait: this render is done by the
    // time it returns.
    main.tint->setNeedsRender(true);
    main.tint->renderRegion(SxRectF(0, 0, 3, 3), false);
    EXPECT_EQ(main.tint->renderCount.load(), rendersBefore + 2);
}

TEST(RenderRoad, RenderScaleFollowsTheFullSizeImage)
{
    FakeMainComponent main;
    EXPECT_FLOAT_EQ(main.getRenderScale(), 1.0f);
    SxImageRgbaBytes big(4096, 3000);
    main.fullSizeImage = &big;
    static_cast<StaticImageLayer*>(main.manager.getLayer(0))->image = &big;
    EXPECT_FLOAT_EQ(main.getRenderScale(), 4.0f);
    // The big image is a local declared after main and is destroyed first, so the layer must not
    // be left pointing at it.
    static_cast<StaticImageLayer*>(main.manager.getLayer(0))->image = main.work;
}

TEST(RenderRoad, GlContextIsHandedToTheRenderThread)
{
    if (!GPUImageOpenGLESContext::isAvailable())
        GTEST_SKIP() << "no GL context on this machine";

    FakeMainComponent main;
    // A GL context can be current on one thread at a time. This thread takes it first, so the
    // render thread can get it only if starting the render gives it up.
    ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
    ASSERT_TRUE(GPUImageOpenGLESContext::isHeldByCallingThread());

    // Written on the render thread and read on this one, hence atomic.
    std::atomic<bool> acquiredOnWorker { false };
    main.tint->beforeRender = [&] {
        acquiredOnWorker = GPUImageOpenGLESContext::acquire() && GPUImageOpenGLESContext::isHeldByCallingThread();
        GPUImageOpenGLESContext::release();
    };
    main.tint->changeParams({ grey, 0.5f });
    EXPECT_FALSE(GPUImageOpenGLESContext::isHeldByCallingThread());
    main.waitForRender();
    EXPECT_TRUE(acquiredOnWorker.load());
}

// Many changes from the message thread while renders run: the final composite shows the last one.
TEST(RenderRoad, StressRandomParameterChanges)
{
    FakeMainComponent main;
    // The fixed seed repeats the same changes from run to run, though the timing of the threads
    // still varies.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> amount(0.0f, 1.0f);
    std::uniform_int_distribution<int> byte(0, 255), pump(0, 3);
    TestTintLayer::Params last;

    for (int i = 0; i < 1000; ++i)
    {
        last = { packed::make(255, (uint8_t) byte(random), (uint8_t) byte(random), (uint8_t) byte(random)), amount(random) };
        main.tint->changeParams(last);
        // One change in four, on average, lets the message loop run for a moment, so some changes
        // meet a running render and others come after one has ended.
        if (pump(random) == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    main.waitForRender();
    // A change that came while the last thread ran is rendered by its composite step.
    EXPECT_FALSE(main.tint->needsRender());
    EXPECT_EQ(main.shownPixel(), TestTintLayer::tinted(grey, last));
    // How many renders finish depends on how many changes each one takes up, so a lower bound is
    // all that can be checked.
    EXPECT_GE(main.finished, 1);
}

//==============================================================================
namespace
{
    struct TimedJob : ThreadedActivityWindow
    {
        TimedJob(int sleepMs, juce::Component* parent) : ThreadedActivityWindow("Saving...", 1000, parent), ms(sleepMs) {}
        void run() override
        {
            if (ms > 0)
                juce::Thread::sleep(ms);
            // The last step of the job, so the time measured from here is the window's own delay
            // in closing. It is atomic because the test reads it from another thread.
            endedAt = juce::Time::getMillisecondCounterHiRes();
        }
        int ms;
        std::atomic<double> endedAt { 0.0 };
    };
}

TEST(ThreadedActivityWindow, ClosesSoonAfterItsJobEnds)
{
    juce::Component parent;
    parent.setSize(400, 300);

    // With 0 the job can end almost as soon as it starts; with 120 it ends while the window is
    // waiting for it.
    for (const int sleepMs : { 0, 120 })
    {
        TimedJob job(sleepMs, &parent);
        EXPECT_TRUE(job.runThread());
        const double closedAt = juce::Time::getMillisecondCounterHiRes();
        EXPECT_LT(closedAt - job.endedAt.load(), 50.0) << sleepMs;
        EXPECT_FALSE(job.getContainer()->isCurrentlyModal());
        EXPECT_FALSE(job.getContainer()->isVisible());
    }
}

TEST(ThreadedActivityWindow, HiResJobTakesTheFullSizeResult)
{
    FakeMainComponent main(16, 12);
    SxImageRgbaBytes* full = makeSolidImage(64, 48, grey);
    auto* base = static_cast<StaticImageLayer*>(main.manager.getLayer(0));
    // The layer shows the 64 by 48 image during the full-size render, while the work image stays
    // at 16 by 12. The widths 64 and 16 below tell the two results apart.
    base->image = full;
    main.manager.fullSize = true;
    main.manager.beginFullSizeRender(main.work, full);

    juce::Component parent;
    parent.setSize(200, 200);
    {
        RenderHiResActivityThread job(main.manager, main.work, true, &parent);
        ASSERT_TRUE(job.runThread());
        // Taking the result hands it to the caller, who must release it. The composite is just
        // looked at, inside the block where the job is still alive.
        SxImageRgbaBytes* result = job.takeHiResResult();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->width, 64);
        result->release();
        ASSERT_NE(job.getCompositeResult(), nullptr);
        EXPECT_EQ(job.getCompositeResult()->width, 16);
    }
    // By now the layer is back on the work image, so the full-size one can be released below
    // without leaving the layer a dead pointer.
    EXPECT_EQ(base->image, main.work);
    EXPECT_FALSE(main.manager.fullSize);
    full->release();
}
