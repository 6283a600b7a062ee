#include "GPUImageOpenGLESContext.h"
#include "GpuTestSupport.h"
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <thread>

namespace
{
    using Context = GPUImageOpenGLESContext;

    bool contextIsCurrentHere() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

    // Runs the function on a new thread and waits for it.
    template <typename Function>
    void onWorkerThread(Function&& function)
    {
        std::thread worker(std::forward<Function>(function));
        worker.join();
    }

    // Every test starts and ends with the context held by nobody.
    class SharedGLContext : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(Context::isAvailable()) << "no EGL/GLES2 implementation (Mesa) on this machine";
            Context::detachFromThread();
        }
        void TearDown() override { Context::detachFromThread(); }
    };
}

TEST_F(SharedGLContext, AcquireMakesAnEs2ContextCurrentAndKeepsItsLimits)
{
    ASSERT_TRUE(Context::acquire());
    EXPECT_EQ(Context::getUseCount(), 1);
    EXPECT_TRUE(contextIsCurrentHere());
    EXPECT_TRUE(Context::isHeldByCallingThread());

    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(juce::String(version).startsWith("OpenGL ES")) << version;
    EXPECT_EQ(Context::getVersionString(), juce::String(version));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(Context::getRendererString(), juce::String(renderer));

    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    EXPECT_GT(maxTextureSize, 0);
    EXPECT_EQ(Context::getMaxTextureSize(), std::max(maxTextureSize, 2048));
    EXPECT_GE(Context::getMaxTextureSize(), 2048);

    Context::release();
    EXPECT_EQ(Context::getUseCount(), 0);
    EXPECT_FALSE(contextIsCurrentHere());
    EXPECT_FALSE(Context::isHeldByCallingThread());
}

TEST_F(SharedGLContext, NestedAcquiresAreCountedAndTheLastReleaseDropsTheContext)
{
    ASSERT_TRUE(Context::acquire());
    ASSERT_TRUE(Context::acquire());
    EXPECT_EQ(Context::getUseCount(), 2);

    Context::release();
    EXPECT_EQ(Context::getUseCount(), 1);
    EXPECT_TRUE(contextIsCurrentHere());

    Context::release();
    EXPECT_EQ(Context::getUseCount(), 0);
    EXPECT_FALSE(contextIsCurrentHere());
}

// A stray release would otherwise leave a debt that the next holder's first release pays off
// in the middle of its pass, dropping the context under it.
TEST_F(SharedGLContext, AReleaseWithoutAnAcquireChangesNothing)
{
    Context::release();
    EXPECT_EQ(Context::getUseCount(), 0);
    EXPECT_FALSE(contextIsCurrentHere());

    ASSERT_TRUE(Context::acquire());
    ASSERT_TRUE(Context::acquire());
    Context::release();
    EXPECT_EQ(Context::getUseCount(), 1);
    EXPECT_TRUE(contextIsCurrentHere());
    Context::release();
    EXPECT_FALSE(contextIsCurrentHere());
}

TEST_F(SharedGLContext, DetachDropsTheContextOnlyOnTheThreadThatHoldsIt)
{
    ASSERT_TRUE(Context::acquire());
    ASSERT_TRUE(Context::acquire());

    onWorkerThread([] { Context::detachFromThread(); });
    EXPECT_EQ(Context::getUseCount(), 2);
    EXPECT_TRUE(contextIsCurrentHere());

    Context::detachFromThread();
    EXPECT_EQ(Context::getUseCount(), 0);
    EXPECT_FALSE(contextIsCurrentHere());
}

TEST_F(SharedGLContext, AfterADetachAWorkerThreadTakesTheContextAndReadsBackAClearedPixel)
{
    ASSERT_TRUE(Context::acquire());
    ASSERT_TRUE(Context::acquire());
    Context::detachFromThread();

    bool acquired = false;
    GLubyte pixel[4] = {};
    onWorkerThread([&] {
        acquired = Context::acquire();
        glClearColor(1.0f, 0.5f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        Context::release();
    });

    ASSERT_TRUE(acquired);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_NEAR(pixel[1], 128, 1);
    EXPECT_NEAR(pixel[2], 64, 1);
    EXPECT_EQ(pixel[3], 255);
    EXPECT_EQ(Context::getUseCount(), 0);
}

// The second thread waits while the first holds the context, takes it at the first's last
// release, and its release does not touch the first's count while it waits.
TEST_F(SharedGLContext, ASecondThreadWaitsItsTurnAndTakesTheContextWhenTheHolderLetsGo)
{
    ASSERT_TRUE(Context::acquire());
    ASSERT_TRUE(Context::acquire());
    std::atomic<bool> acquired { false }, currentOnWorker { false };
    std::thread worker([&] {
        Context::release(); // not the holder: must not touch the holder's count
        acquired = Context::acquire();
        currentOnWorker = contextIsCurrentHere();
        Context::release();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(acquired.load());
    EXPECT_EQ(Context::getUseCount(), 2);
    EXPECT_TRUE(contextIsCurrentHere());

    Context::release();
    EXPECT_FALSE(acquired.load()) << "handed over before the last release";
    Context::release();
    worker.join();
    EXPECT_TRUE(acquired.load());
    EXPECT_TRUE(currentOnWorker.load());
    EXPECT_EQ(Context::getUseCount(), 0);
    ASSERT_TRUE(Context::acquire());
    EXPECT_TRUE(contextIsCurrentHere());
}

// A holder that never lets go makes the others' acquires fail after the wait limit, logged
// once however often they try; once it lets go they take the context again.
TEST_F(SharedGLContext, AHolderBeyondTheWaitLimitHasTheOthersRefusedAndLoggedOnce)
{
    RecordingLogger logger;
    const ScopedContextTurnWaitLimit shortWait(std::chrono::milliseconds(50));
    ASSERT_TRUE(Context::acquire());
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        bool acquired = true, currentOnWorker = true;
        onWorkerThread([&] {
            acquired = Context::acquire();
            currentOnWorker = contextIsCurrentHere();
        });
        EXPECT_FALSE(acquired);
        EXPECT_FALSE(currentOnWorker);
        EXPECT_EQ(Context::getUseCount(), 1);
        EXPECT_TRUE(contextIsCurrentHere());
    }
    EXPECT_LE(logger.messages().size(), 1);

    Context::release();
    bool acquiredAfterRelease = false;
    onWorkerThread([&] {
        acquiredAfterRelease = Context::acquire();
        Context::release();
    });
    EXPECT_TRUE(acquiredAfterRelease);
}

TEST_F(SharedGLContext, AThreadThatEndsWhileHoldingTheContextGivesItUp)
{
    onWorkerThread([] {
        Context::acquire();
        Context::acquire(); // left counted, as filter operations do
    });

    EXPECT_FALSE(Context::isHeldByCallingThread());
    EXPECT_EQ(Context::getUseCount(), 0);
    ASSERT_TRUE(Context::acquire());
    EXPECT_TRUE(contextIsCurrentHere());
}

// Runs in a fresh process in which EGL finds no driver, so the context cannot be created.
TEST(SharedGLContextWithoutDriver, CreationFailureIsLoggedOnceAndNeverRetried)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/no_vendor.json", 1);
            RecordingLogger logger;
            bool anyAcquired = false;
            for (int i = 0; i < 3; ++i)
            {
                anyAcquired = Context::acquire() || anyAcquired;
                Context::release();
            }
            const bool consistent = ! anyAcquired && ! Context::isAvailable() && Context::getUseCount() == 0
                                    && Context::getMaxTextureSize() == 2048 && Context::getVersionString().isEmpty()
                                    && Context::getRendererString().isEmpty();
            fprintf(stderr, "log lines: %d\n", logger.messages().size());
            std::exit(consistent && logger.messages().size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "log lines: 1");
}
