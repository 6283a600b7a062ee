#pragma once
#include "ApplicationProcess.h"

#include "plugin/sdk/PluginInterface.h"

#include <condition_variable>
#include <deque>
#include <mutex>

// Time as the start-up wait spends it; tests pass one that only counts.
class LaunchClock
{
public:
    virtual ~LaunchClock() = default;
    virtual void pause(int milliseconds) = 0;
};

class SystemLaunchClock : public LaunchClock
{
public:
    void pause(int milliseconds) override;
};

// The window the plug-in waits in while the application runs: a progress marquee and Cancel.
class WaitWindow
{
public:
    virtual ~WaitWindow() = default;
    virtual void startTimer(int periodMs) = 0;
    virtual void stopTimer() = 0;
    virtual void end(int code) = 0;
    // Shows why the application could not be started.
    virtual void showError(const juce::String& message) = 0;
};

// A wait window that runs its own message loop until the procedure ends it.
class ModalWaitWindow : public WaitWindow
{
public:
    // Delivers the initialisation, then the window's messages; returns when the window has ended.
    virtual void runModal() = 0;
    // Queues a message, as a click on the window would; safe from any thread.
    virtual void post(uint32_t message, uintptr_t param1, intptr_t param2) = 0;

protected:
    struct Message
    {
        uint32_t message;
        uintptr_t param1;
        intptr_t param2;
    };
};

// What the wait ended with: the filter's result and, for a failure, a message for the user.
struct LaunchOutcome
{
    OSErr result = noErr;
    juce::String message;
};

// The launch-and-wait procedure: the window's messages drive it. Initialisation starts the
// application and waits for it to show up; every later message checks that it still runs and
// ends the window when it has gone; Cancel (or OK, sent by Enter) ends the application.
class LaunchDialog
{
public:
    static constexpr int timerPeriodMs = 100;
    static constexpr int startUpTries = 81;
    static constexpr int startUpPauseMs = 50;
    static constexpr const char* hostModeArgument = "photoshop ";

    LaunchDialog(ApplicationProcess& process, LaunchClock& clock);

    // Clears the flags before a new window opens.
    void prepare(const juce::File& application);
    // One window message; true when the procedure handled it.
    bool handleMessage(WaitWindow& window, uint32_t message, uintptr_t param1, intptr_t param2);

    const LaunchOutcome& getOutcome() const noexcept { return outcome; }
    bool isLaunched() const noexcept { return launched; }
    bool isCancelled() const noexcept { return cancelled; }

    // At the filter's Finish: an application still running is ended.
    void endApplicationIfRunning();

private:
    void initialise(WaitWindow& window);
    void cancel(WaitWindow& window, int commandId);
    void fail(WaitWindow& window, const juce::String& message);

    ApplicationProcess& process;
    LaunchClock& clock;
    juce::File applicationPath;
    bool launched = false;
    bool cancelled = false;
    LaunchOutcome outcome;
};

// A wait window without a display: it delivers the initialisation, then a timer message every
// period and any command posted from elsewhere (Cancel), until the procedure ends it. Errors go
// to the standard error stream under the window's caption.
class HeadlessWaitWindow : public ModalWaitWindow
{
public:
    HeadlessWaitWindow(LaunchDialog& dialog, const juce::String& caption);

    void runModal() override;
    void post(uint32_t message, uintptr_t param1, intptr_t param2) override;

    void startTimer(int periodMs) override;
    void stopTimer() override;
    void end(int code) override;
    void showError(const juce::String& message) override;

private:
    LaunchDialog& dialog;
    juce::String caption;
    std::mutex lock;
    std::condition_variable posted;
    std::deque<Message> queue;
    int timerPeriodMs = 0;
    bool ended = false;
};
