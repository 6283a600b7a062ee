/*
 * Lends one process-wide OpenGL ES 2 context to one thread at a time. acquire creates the context
 * if needed, waits for its turn, makes the context current and counts the use; release counts
 * down, and the last one frees the context and wakes the waiting threads. Holder, count, wait
 * limit and driver details are guarded by one mutex. Each successful acquire needs a release on
 * the same thread, though a thread that ends while holding the context gives it up by itself.
 */
#include "GPUImageOpenGLESContext.h"
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <cstring>

namespace
{
    // Gives the context up when a thread that holds it ends, so that the next thread's acquire
    // succeeds. Armed on each thread the first time it takes the context.
    struct ReleaseOnThreadExit
    {
        bool armed = false;
        ~ReleaseOnThreadExit()
        {
            // Does nothing on a thread that has already released the context, since
            // detachFromThread checks the holder first.
            if (armed)
                GPUImageOpenGLESContext::detachFromThread();
        }
    };

    thread_local ReleaseOnThreadExit releaseOnThreadExit;

    // Matches whole words only. Looking for "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image"
    // rejects the first hit, which is followed by an underscore, and accepts the second, which
    // ends the string.
    bool hasExtension(const char* extensions, const char* name)
    {
        if (extensions == nullptr)
            return false;
        const auto length = std::strlen(name);
        for (const char* p = std::strstr(extensions, name); p != nullptr; p = std::strstr(p + length, name))
        {
            // The start of the string is tested first, so p[-1] is never read in front of it.
            const bool startsWord = p == extensions || p[-1] == ' ';
            const bool endsWord = p[length] == ' ' || p[length] == '\0';
            if (startsWord && endsWord)
                return true;
        }
        return false;
    }

    bool initialise(EGLDisplay display)
    {
        EGLint major = 0, minor = 0;
        return display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor) == EGL_TRUE;
    }

    // Mesa's surfaceless platform needs no window system, so the context works headless.
    EGLDisplay surfacelessDisplay()
    {
        // EGL answers null here when it has no client extensions, which hasExtension treats as not
        // found.
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (! hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
            return EGL_NO_DISPLAY;
        // Looked up at run time, because an EGL library need not export extension functions.
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr)
            return EGL_NO_DISPLAY;
        return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
}

GPUImageOpenGLESContext& GPUImageOpenGLESContext::sharedContext()
{
    // Never destroyed: threads still running at exit, and the thread-exit release of the main
    // thread, may reach it while static objects are being torn down.
    static auto* const instance = new GPUImageOpenGLESContext();
    return *instance;
}

GPUImageOpenGLESContext::~GPUImageOpenGLESContext()
{
    std::lock_guard<std::mutex> guard(lock);
    if (heldByCallingThread())
        dropFromCallingThread();
}

// A false return adds no use, so it must not be paired with a release. A thread that already holds
// the context may acquire it again without waiting.
bool GPUImageOpenGLESContext::acquire()
{
    auto& context = sharedContext();
    std::unique_lock<std::mutex> guard(context.lock);
    if (! context.createEglContext())
        return false;

    if (! context.waitForTurn(guard))
    {
        // Only the first refusal is logged; later ones just return false.
        if (! context.refusalLogged)
            juce::Logger::writeToLog("GPU: another thread held the shared GL context for longer than "
                                     + juce::String(context.turnWaitLimit.count()) + " ms; GPU work on this thread failed");
        context.refusalLogged = true;
        return false;
    }

    // Made current whatever the count, so that the context is current after every acquire
    // (cheaply: most acquires come from a thread that already has it current).
    const bool alreadyCurrent = context.heldByCallingThread() && eglGetCurrentContext() == context.eglContext;
    // On failure the count and the holder are still untouched, so nothing has to be undone.
    if (! alreadyCurrent
        && eglMakeCurrent(context.eglDisplay, context.eglSurface, context.eglSurface, context.eglContext) != EGL_TRUE)
        return false;
    ++context.useCount;
    context.holder = std::this_thread::get_id();
    noteThreadHoldsContext();
    return true;
}

bool GPUImageOpenGLESContext::waitForTurn(std::unique_lock<std::mutex>& guard)
{
    // The wait gives up the mutex while asleep, which lets the holder get in to release. The
    // condition is checked before sleeping and after each wake-up, so the result is false only if
    // another thread still holds the context when the limit runs out.
    return turnEnded.wait_for(guard, turnWaitLimit, [this] { return ! heldByAnotherThread(); });
}

std::chrono::milliseconds GPUImageOpenGLESContext::getTurnWaitLimit()
{
    auto& context = sharedContext();
    std::lock_guard<std::mutex> guard(context.lock);
    return context.turnWaitLimit;
}

// The limit is shared by the whole process, so it applies to other threads' waits too. Nested
// scopes restore each other's values in reverse order.
ScopedContextTurnWaitLimit::ScopedContextTurnWaitLimit(std::chrono::milliseconds limit)
{
    auto& context = GPUImageOpenGLESContext::sharedContext();
    std::lock_guard<std::mutex> guard(context.lock);
    previous = context.turnWaitLimit;
    context.turnWaitLimit = limit;
}

ScopedContextTurnWaitLimit::~ScopedContextTurnWaitLimit()
{
    auto& context = GPUImageOpenGLESContext::sharedContext();
    std::lock_guard<std::mutex> guard(context.lock);
    context.turnWaitLimit = previous;
}

void GPUImageOpenGLESContext::release()
{
    auto& context = sharedContext();
    std::lock_guard<std::mutex> guard(context.lock);
    // Only the holder counts down: a stray release elsewhere must not shorten the holder's
    // turn, nor leave a debt that the next thread's first release would pay off mid-pass.
    if (! context.createEglContext() || ! context.heldByCallingThread())
        return;

    // After two nested acquires the first release leaves a count of 1 and the context current; the
    // second reaches 0 and ends the turn.
    if (--context.useCount <= 0)
    {
        context.useCount = 0;
        context.dropFromCallingThread();
    }
}

// Ends the turn whatever the count: three outstanding acquires are dropped at once, and releases
// that come afterwards are ignored because the thread is no longer the holder.
void GPUImageOpenGLESContext::detachFromThread()
{
    auto& context = sharedContext();
    std::lock_guard<std::mutex> guard(context.lock);
    if (! context.heldByCallingThread())
        return;
    context.dropFromCallingThread();
    // Clearing this after the wake-up is fine, as waiting threads cannot look before the mutex is
    // unlocked.
    context.useCount = 0;
}

// May create the context as a side effect. Once creation has failed, the answer stays false.
bool GPUImageOpenGLESContext::isAvailable()
{
    auto& context = sharedContext();
    std::lock_guard<std::mutex> guard(context.lock);
    return context.createEglContext();
}

bool GPUImageOpenGLESContext::isHeldByCallingThread()
{
    auto& context = sharedContext();
    std::lock_guard<std::mutex> guard(context.lock);
    return context.heldByCallingThread();
}

int32_t GPUImageOpenGLESContext::getUseCount()
{
    auto& context = sharedContext();
    std::lock_guard<std::mutex> guard(context.lock);
    return context.useCount;
}

juce::String GPUImageOpenGLESContext::getVersionString()
{
    auto& context = sharedContext();
    std::lock_guard<std::mutex> guard(context.lock);
    // The string is read from the driver during creation, so asking for it has to trigger creation
    // first.
    context.createEglContext();
    return context.versionString;
}

juce::String GPUImageOpenGLESContext::getRendererString()
{
    auto& context = sharedContext();
    std::lock_guard<std::mutex> guard(context.lock);
    context.createEglContext();
    return context.rendererString;
}

int32_t GPUImageOpenGLESContext::getMaxTextureSize()
{
    auto& context = sharedContext();
    std::lock_guard<std::mutex> guard(context.lock);
    context.createEglContext();
    return context.maxTextureSize;
}

// The caller must hold the mutex. Either outcome sticks: later calls return it without trying
// again.
bool GPUImageOpenGLESContext::createEglContext()
{
    if (eglContext != EGL_NO_CONTEXT || creationFailed)
        return eglContext != EGL_NO_CONTEXT;

    if (! initialiseDisplay())
        return abandonCreation("no EGL display could be initialised");
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE)
        return abandonCreation("the OpenGL ES API is not available");
    // The failing step has already cleaned up and logged, so abandonCreation is not called a
    // second time.
    if (! createSurfaceAndContext())
        return false;
    if (eglMakeCurrent(eglDisplay, eglSurface, eglSurface, eglContext) != EGL_TRUE)
        return abandonCreation("the context could not be made current");

    eglSwapInterval(eglDisplay, 0);
    // Needs the context current, since GL answers these queries only then.
    readLimits();
    // Nobody holds the context yet: the acquire that follows makes it current for its caller.
    eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    return true;
}

bool GPUImageOpenGLESContext::initialiseDisplay()
{
    eglDisplay = surfacelessDisplay();
    // The default display is tried when the surfaceless one is missing or will not initialise.
    if (initialise(eglDisplay))
        return true;
    eglDisplay = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    return initialise(eglDisplay);
}

bool GPUImageOpenGLESContext::createSurfaceAndContext()
{
    // The colour sizes are minimums, so a deeper configuration may be chosen; EGL_NONE ends the
    // list.
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
        EGL_SAMPLE_BUFFERS, EGL_DONT_CARE,
        EGL_RED_SIZE, 8,
        EGL_GREEN_SIZE, 8,
        EGL_BLUE_SIZE, 8,
        EGL_ALPHA_SIZE, 8,
        EGL_NONE
    };
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig can succeed with no matches, hence the separate check of the count.
    if (eglChooseConfig(eglDisplay, configAttributes, &config, 1, &configCount) != EGL_TRUE || configCount < 1)
        return abandonCreation("no RGBA8 pbuffer configuration for OpenGL ES 2");

    // One pixel is enough: the surface serves to make the context current, while filters draw into
    // their own framebuffers.
    const EGLint surfaceAttributes[] = { EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE };
    eglSurface = eglCreatePbufferSurface(eglDisplay, config, surfaceAttributes);
    if (eglSurface == EGL_NO_SURFACE)
        return abandonCreation("the 1 x 1 pbuffer could not be created");

    const EGLint contextAttributes[] = { EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE };
    eglContext = eglCreateContext(eglDisplay, config, EGL_NO_CONTEXT, contextAttributes);
    if (eglContext == EGL_NO_CONTEXT)
        return abandonCreation("the OpenGL ES 2 context could not be created");
    return true;
}

void GPUImageOpenGLESContext::readLimits()
{
    if (const auto* version = glGetString(GL_VERSION))
        versionString = juce::String(reinterpret_cast<const char*>(version));
    if (const auto* renderer = glGetString(GL_RENDERER))
        rendererString = juce::String(reinterpret_cast<const char*>(renderer));
    // Starts at 0, so a query that writes nothing yields minimumTextureSize.
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    maxTextureSize = juce::jmax((int32_t) size, minimumTextureSize);
}

// Creation is tried once, so this is logged once. The display is kept, as a half-initialised
// EGL may still be asked about it. Always false, for the caller to return.
bool GPUImageOpenGLESContext::abandonCreation(const char* failedStep)
{
    // Read first, because the EGL calls below would replace the error of the step that failed.
    const auto error = eglGetError();
    if (eglDisplay != EGL_NO_DISPLAY)
    {
        // Unbound before being destroyed, as EGL puts off destroying a context that is still
        // current.
        eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (eglContext != EGL_NO_CONTEXT)
            eglDestroyContext(eglDisplay, eglContext);
        if (eglSurface != EGL_NO_SURFACE)
            eglDestroySurface(eglDisplay, eglSurface);
    }
    eglContext = EGL_NO_CONTEXT;
    eglSurface = EGL_NO_SURFACE;
    creationFailed = true;
    juce::Logger::writeToLog(juce::String("GPU: the shared GL context is unavailable (") + failedStep
                             + ", EGL error 0x" + juce::String::toHexString((int) error)
                             + "); GPU passes cannot run");
    return false;
}

// The caller must hold the mutex and be the holding thread, because eglMakeCurrent acts only on
// the thread that calls it.
void GPUImageOpenGLESContext::dropFromCallingThread()
{
    eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    // A default-constructed id matches no running thread, so it stands for nobody.
    holder = std::thread::id();
    // All waiting threads wake, but one takes the turn and the rest go on waiting within their
    // limits.
    turnEnded.notify_all();
}

void GPUImageOpenGLESContext::noteThreadHoldsContext()
{
    // The flag is per thread, so this must run on the thread that has just acquired the context.
    releaseOnThreadExit.armed = true;
}
