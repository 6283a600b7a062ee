#pragma once
#include <EGL/egl.h>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <juce_core/juce_core.h>

// The one OpenGL ES 2 context that all GPU work of the program shares. It belongs to no
// window: an EGL context on a 1 × 1 pbuffer (every filter draws into its own framebuffers).
//
// Whichever thread is about to issue GL calls acquires it; acquires nest and are counted, and
// release drops the context from the thread when the count comes back to 0. Most filter
// operations only acquire, so the context normally stays current on the last thread that ran
// a pass until that thread detaches it (the GUI thread does so before it starts a worker).
//
// The context is held by at most one thread: an acquire from a second thread while another
// still holds it is refused (it returns false and that thread gets no current context). A
// thread that ends while holding the context gives it up on its way out, so the next thread
// can take it. When the context cannot be created, that is logged once, isAvailable() says
// so, and acquire always returns false; GPU work then leaves its images untouched.
class GPUImageOpenGLESContext
{
public:
    // Process-wide switch for a desktop OpenGL variant. Only the EGL context is built on this
    // platform, so the switch is kept for the callers that clear it and is never honoured.
    static inline std::atomic<bool> useDesktopGL { false };

    // The single instance, created on first use and kept until the process ends.
    static GPUImageOpenGLESContext& sharedContext();

    // Counts up and makes the context current on the calling thread (creating it on first
    // use). False when the context is unavailable or held by another thread; the count is
    // then unchanged.
    static bool acquire();
    // Counts down; at 0 or below the calling thread drops the context. Does nothing on a
    // thread other than the holder, and nothing when the context is unavailable.
    static void release();
    // When the calling thread holds the context: drops it and sets the count to 0.
    static void detachFromThread();

    // Whether the context exists (creating it on first call); false after a failed creation,
    // which is never retried.
    static bool isAvailable();
    // Whether the calling thread holds the context.
    static bool isHeldByCallingThread();
    // The acquire count of the holder (0 when nobody holds the context, possibly below 0
    // after a release without an acquire).
    static int32_t getUseCount();

    // GL_VERSION of the context, read when it was created; empty when unavailable.
    static juce::String getVersionString();
    // GL_RENDERER of the context, read when it was created ("llvmpipe (LLVM 15.0.6, 256 bits)"
    // on Mesa's software rasteriser); empty when unavailable.
    static juce::String getRendererString();
    // GL_MAX_TEXTURE_SIZE read when the context was created, never below 2048.
    static int32_t getMaxTextureSize();

    virtual ~GPUImageOpenGLESContext();

private:
    static constexpr int32_t minimumTextureSize = 2048;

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
    static void noteThreadHoldsContext();

    EGLContext eglContext = EGL_NO_CONTEXT;
    EGLDisplay eglDisplay = EGL_NO_DISPLAY;
    EGLSurface eglSurface = EGL_NO_SURFACE;
    int32_t useCount = 0;
    bool creationFailed = false;
    std::thread::id holder;           // default id: nobody holds the context
    bool refusalLogged = false;
    juce::String versionString;
    juce::String rendererString;
    int32_t maxTextureSize = minimumTextureSize;
    mutable std::mutex lock;
};
