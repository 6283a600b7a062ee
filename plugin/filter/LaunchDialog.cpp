/*
 * Starts the application and keeps a modal wait window open until it exits, fails to start or is
 * cancelled. The window delivers messages to LaunchDialog::handleMessage, which starts, watches or
 * ends the process, records the outcome and closes the window through its end method. prepare must
 * run before each modal loop. HeadlessWaitWindow supplies that loop without a screen, using a
 * queue that other threads may post to.
 */
#include "LaunchDialog.h"

#include <chrono>
#include <iostream>
#include <thread>

void SystemLaunchClock::pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

LaunchDialog::LaunchDialog(ApplicationProcess& processToWatch, LaunchClock& clockToUse)
    : process(processToWatch), clock(clockToUse)
{
}

void LaunchDialog::prepare(const juce::File& application)
{
    applicationPath = application;
    launched = cancelled = false;
    outcome = {};
}

// Cancellation and process exit are checked before the message itself, so whichever message comes
// next notices them.
bool LaunchDialog::handleMessage(WaitWindow& window, uint32_t message, uintptr_t param1, intptr_t)
{
    if (cancelled)
    {
        outcome.result = userCanceledErr;
        return true;
    }
    if (launched && ! process.isRunning())
    {
        outcome = {};
        window.stopTimer();
        window.end(0);
        launched = false;
        return true;
    }

    switch (message)
    {
        case piDialogInit:
            initialise(window);
            return true;
        case piDialogCommand:
        {
            // The low 16 bits hold the command and the next 16 the notification: 0x00010002 is
            // command 2 with notification 1 and is not treated as a click.
            const int commandId = (int) (param1 & 0xffff), notification = (int) ((param1 >> 16) & 0xffff);
            if ((commandId == piDialogOK || commandId == piDialogCancel) && notification == 0)
            {
                cancel(window, commandId);
                return true;
            }
            return false;
        }
        // The tick needs no work of its own; it exists to bring control past the isRunning check
        // above.
        case piDialogTimer:
            return true;
        default:
            return false;
    }
}

void LaunchDialog::initialise(WaitWindow& window)
{
    window.startTimer(timerPeriodMs);
    launched = false;

    const bool started = process.start(applicationPath, { hostModeArgument });
    for (int attempt = 0; attempt < startUpTries && ! launched; ++attempt)
    {
        launched = started && process.hasShownUp();
        clock.pause(startUpPauseMs);
    }
    if (launched)
        return;

    const auto reason = started ? juce::String("it did not start in time") : process.startError();
    fail(window, "Corvella could not be started from \"" + applicationPath.getFullPathName() + "\": " + reason + ".");
}

void LaunchDialog::cancel(WaitWindow& window, int commandId)
{
    // Only the copy this run started is ended; the user's own copies keep running.
    process.end();
    window.stopTimer();
    cancelled = true;
    outcome = { userCanceledErr, {} };
    window.end(commandId);
}

void LaunchDialog::fail(WaitWindow& window, const juce::String& message)
{
    outcome = { errReportString, message };
    window.stopTimer();
    window.showError(message);
    window.end(0);
}

void LaunchDialog::endApplicationIfRunning()
{
    // forget drops the process object, so ending has to come first.
    process.end();
    process.forget();
}

HeadlessWaitWindow::HeadlessWaitWindow(LaunchDialog& dialogToRun, const juce::String& windowCaption)
    : dialog(dialogToRun), caption(windowCaption)
{
}

void HeadlessWaitWindow::runModal()
{
    // Delivered before the mutex is taken, because the dialog calls back into startTimer and
    // possibly end, which lock it. After a failed start ended is already set and the loop is
    // skipped.
    dialog.handleMessage(*this, piDialogInit, 0, 0);
    std::unique_lock<std::mutex> guard(lock);
    while (! ended)
    {
        if (queue.empty())
        {
            const auto wake = [this] { return ! queue.empty() || ended; };
            // Without a timer only a post or end wakes the loop. With one, a quiet period queues a
            // tick.
            if (timerPeriodMs <= 0)
                posted.wait(guard, wake);
            else if (! posted.wait_for(guard, std::chrono::milliseconds(timerPeriodMs), wake))
                queue.push_back({ piDialogTimer, 0, 0 });
            continue;
        }
        const auto next = queue.front();
        queue.pop_front();
        // The handler may call stopTimer or end, which would deadlock on a mutex still held here.
        guard.unlock();
        dialog.handleMessage(*this, next.message, next.param1, next.param2);
        guard.lock();
    }
}

void HeadlessWaitWindow::post(uint32_t message, uintptr_t param1, intptr_t param2)
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        queue.push_back({ message, param1, param2 });
    }
    posted.notify_all();
}

// The procedure calls these from inside runModal's delivery, with the lock released.
void HeadlessWaitWindow::startTimer(int periodMs)
{
    const std::lock_guard<std::mutex> guard(lock);
    timerPeriodMs = periodMs;
}

void HeadlessWaitWindow::stopTimer()
{
    const std::lock_guard<std::mutex> guard(lock);
    timerPeriodMs = 0;
}

void HeadlessWaitWindow::end(int)
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        ended = true;
    }
    posted.notify_all();
}

void HeadlessWaitWindow::showError(const juce::String& message)
{
    std::cerr << caption << ": " << message << std::endl;
}
