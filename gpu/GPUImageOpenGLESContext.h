#pragma once
#include <EGL/egl.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <juce_core/juce_core.h>

// The one OpenGL ES 2 context that all GPU work of the program shares. It belongs to no
// window: an EGL context on a 1 × 1 pbuffer (every filter draws into its own framebuffers).
//
// Whichever thread is about to issue GL calls acquires it; acquires nest and are counted, and
// release drops the context from the thread when the count comes back to 0. Every acquire is
// paired with a release (ContextHold below), so a thread holds the context for one pass or
// one chain of passes and then gives it up.
//
// The context is held by at most one thread. An acquire from a second thread while another
// holds it waits for its turn: the holder's last release hands the context over. Only a
// holder that keeps it beyond the turn wait limit (a minute; tests lower it) has the waiting
// acquire refused, logged once: that thread's GPU work then fails instead of waiting for
// ever. A thread that ends while holding the context gives it up on its way out. When the
// context cannot be created, that is logged once, isAvailable() says so, and acquire always
// returns false; GPU work then leaves its images untouched.
class GPUImageOpenGLESContext
{
public:
    // Process-wide switch for a desktop OpenGL variant. Only the EGL context is built on this
    // platform, so the switch is kept for the callers that clear it and is never honoured.
    static inline std::atomic<bool> useDesktopGL { false };

    // The single instance, created on first use and kept until the process ends.
    static GPUImageOpenGLESContext& sharedContext();

    // Counts up and makes the context current on the calling thread (creating it on first
    // use), after waiting for another holder to give it up. False when the context is
    // unavailable or another thread held it beyond the wait limit; the count is then unchanged.
    static bool acquire();
    // Counts down; at 0 the calling thread drops the context, and a waiting thread takes it.
    // Does nothing on a thread other than the holder, and nothing when the context is
    // unavailable.
    static void release();
    // When the calling thread holds the context: drops it and sets the count to 0.
    static void detachFromThread();

    // Whether the context exists (creating it on first call); false after a failed creation,
    // which is never retried.
    static bool isAvailable();
    // Whether the calling thread holds the context.
    static bool isHeldByCallingThread();
    // The acquire count of the holder (0 when nobody holds the context).
    static int32_t getUseCount();

    // GL_VERSION of the context, read when it was created; empty when unavailable.
    static juce::String getVersionString();
    // GL_RENDERER of the context, read when it was created ("llvmpipe (LLVM 15.0.6, 256 bits)"
    // on Mesa's software rasteriser); empty when unavailable.
    static juce::String getRendererString();
    // GL_MAX_TEXTURE_SIZE read when the context was created, never below 2048.
    static int32_t getMaxTextureSize();

    // How long an acquire waits for another thread's turn to end before it is refused.
    static std::chrono::milliseconds getTurnWaitLimit();

    virtual ~GPUImageOpenGLESContext();

private:
    friend class ScopedContextTurnWaitLimit;
    static constexpr int32_t minimumTextureSize = 2048;
    static constexpr std::chrono::milliseconds defaultTurnWaitLimit { 60000 };

    GPUImageOpenGLESContext() = default;
    GPUImageOpenGLESContext(const GPUImageOpenGLESContext&) = delete;
    GPUImageOpenGLESContext& operator=(const GPUImageOpenGLESContext&) = delete;

    // Creates the display, pbuffer and context once; true when they exist. Caller holds `lock`.
    bool createEglContext();
    bool initialiseDisplay();
    bool createSurfaceAndContext();
    void readLimits();
    bool abandonCreation(const char* failedStep);
    void dropFromCallingThread();
    bool heldByCallingThread() const { return holder == std::this_thread::get_id(); }
    bool heldByAnotherThread() const { return holder != std::thread::id() && ! heldByCallingThread(); }
    // Waits (the caller holding `lock`) until no other thread holds the context; false when
    // the turn wait limit passed first.
    bool waitForTurn(std::unique_lock<std::mutex>& guard);
    static void noteThreadHoldsContext();

    EGLContext eglContext = EGL_NO_CONTEXT;
    EGLDisplay eglDisplay = EGL_NO_DISPLAY;
    EGLSurface eglSurface = EGL_NO_SURFACE;
    int32_t useCount = 0;
    bool creationFailed = false;
    std::thread::id holder;           // default id: nobody holds the context
    bool refusalLogged = false;
    std::chrono::milliseconds turnWaitLimit = defaultTurnWaitLimit;
    juce::String versionString;
    juce::String rendererString;
    int32_t maxTextureSize = minimumTextureSize;
    mutable std::mutex lock;
    std::condition_variable turnEnded; // told whenever the holder gives the context up
};

// Holds the shared context for the scope of a call (a pass, a chain, one filter operation):
// one acquire, released at the end. False when the context could not be had.
class ContextHold
{
public:
    ContextHold() : held(GPUImageOpenGLESContext::acquire()) {}
    ~ContextHold()
    {
        if (held)
            GPUImageOpenGLESContext::release();
    }
    ContextHold(const ContextHold&) = delete;
    ContextHold& operator=(const ContextHold&) = delete;
    explicit operator bool() const noexcept { return held; }

private:
    bool held;
};

// While it lives, an acquire waits at most this long for another thread's turn (tests that
// hold the context elsewhere on purpose use it to be refused quickly).
class ScopedContextTurnWaitLimit
{
public:
    explicit ScopedContextTurnWaitLimit(std::chrono::milliseconds limit);
    ~ScopedContextTurnWaitLimit();
    ScopedContextTurnWaitLimit(const ScopedContextTurnWaitLimit&) = delete;
    ScopedContextTurnWaitLimit& operator=(const ScopedContextTurnWaitLimit&) = delete;

private:
    std::chrono::milliseconds previous;
};
