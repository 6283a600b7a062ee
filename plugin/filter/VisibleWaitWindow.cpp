#include "VisibleWaitWindow.h"

#include "platform/SxWindowSystem.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // The dialog's layout in pixels: 8-point text makes a dialog unit about 1.5 pixels wide and
    // 1.6 high.
    constexpr int contentWidth = 332, contentHeight = 41;
    const juce::Rectangle<int> marqueeBounds { 16, 10, 243, 23 };
    const juce::Rectangle<int> cancelBounds { 266, 10, 51, 23 };
    constexpr int captionHeight = 24;
    // How long the loop waits for the toolkit's events before it looks at posted messages.
    constexpr int loopStepMs = 10;

    uintptr_t click(int commandId)
    {
        return (uintptr_t) commandId;   // notification code 0: a click
    }
}

// The window on the desktop: its timer and its controls turn into the procedure's messages.
class VisibleWaitWindow::Window : public juce::DocumentWindow, private juce::Timer
{
public:
    Window(VisibleWaitWindow& ownerToTell, const juce::String& caption)
        : juce::DocumentWindow(caption, juce::Colours::lightgrey, 0, true), owner(ownerToTell)
    {
        marquee.setPercentageDisplay(false);
        content.addAndMakeVisible(marquee);
        marquee.setBounds(marqueeBounds);
        // The marquee keeps the focus, so Enter reaches the window as OK rather than clicking Cancel.
        marquee.setWantsKeyboardFocus(true);
        cancel.setWantsKeyboardFocus(false);
        cancel.onClick = [this] { owner.deliver(piDialogCommand, click(piDialogCancel), 0); };
        content.addAndMakeVisible(cancel);
        cancel.setBounds(cancelBounds);
        content.setSize(contentWidth, contentHeight);

        setTitleBarHeight(captionHeight);
        setResizable(false, false);
        setContentNonOwned(&content, true);
        setAlwaysOnTop(true);
        centreWithSize(getWidth(), getHeight());
        setVisible(true);
        toFront(true);
        marquee.grabKeyboardFocus();
    }

    ~Window() override
    {
        stopTimer();
        clearContentComponent();
    }

    void startTicking(int periodMs) { startTimer(periodMs); }
    void stopTicking() { stopTimer(); }

    bool keyPressed(const juce::KeyPress& key) override
    {
        if (key.isKeyCode(juce::KeyPress::returnKey))
            owner.deliver(piDialogCommand, click(piDialogOK), 0);
        else if (key.isKeyCode(juce::KeyPress::escapeKey))
            owner.deliver(piDialogCommand, click(piDialogCancel), 0);
        else
            return juce::DocumentWindow::keyPressed(key);
        return true;
    }

    // There is no close box: the wait ends with Cancel or with the application.
    void closeButtonPressed() override {}

private:
    void timerCallback() override { owner.deliver(piDialogTimer, 0, 0); }

    VisibleWaitWindow& owner;
    double progress = -1.0;   // below zero: the marquee
    juce::Component content;
    juce::ProgressBar marquee { progress };
    juce::TextButton cancel { "Cancel" };
};

VisibleWaitWindow::VisibleWaitWindow(LaunchDialog& dialogToRun, const juce::String& windowCaption)
    : dialog(dialogToRun), caption(windowCaption)
{
}

bool VisibleWaitWindow::canBeShown()
{
    // Without a window manager the toolkit's first window needs atoms nobody has made yet; making
    // them is also the proof that the X server answers.
    return juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty() && SxPlatform::ensureWindowManagerAtoms();
}

void VisibleWaitWindow::runModal()
{
    // The host's thread is the toolkit's message thread for the length of the wait.
    const juce::ScopedJuceInitialiser_GUI toolkit;
    // Deleted before the toolkit shuts down, however the loop is left.
    const auto shown = std::make_unique<Window>(*this, caption);
    window = shown.get();
    ended = false;
    deliver(piDialogInit, 0, 0);
    while (! ended)
    {
        // A quit request from the system leaves the loop nothing to wait for: treat it as Cancel.
        if (! juce::MessageManager::getInstance()->runDispatchLoopUntil(loopStepMs))
            post(piDialogCommand, click(piDialogCancel), 0);
        deliverPosted();
    }
    window = nullptr;
}

void VisibleWaitWindow::post(uint32_t message, uintptr_t param1, intptr_t param2)
{
    const std::lock_guard<std::mutex> guard(lock);
    queue.push_back({ message, param1, param2 });
}

void VisibleWaitWindow::deliverPosted()
{
    std::deque<Message> pending;
    {
        const std::lock_guard<std::mutex> guard(lock);
        pending.swap(queue);
    }
    for (const auto& next : pending)
        deliver(next.message, next.param1, next.param2);
}

void VisibleWaitWindow::deliver(uint32_t message, uintptr_t param1, intptr_t param2)
{
    if (! ended)
        dialog.handleMessage(*this, message, param1, param2);
}

void VisibleWaitWindow::startTimer(int periodMs)
{
    window->startTicking(periodMs);
}

void VisibleWaitWindow::stopTimer()
{
    window->stopTicking();
}

// The window is deleted by runModal once its loop has returned: this may come from its own click.
void VisibleWaitWindow::end(int)
{
    ended = true;
    window->stopTicking();
    window->setVisible(false);
}

void VisibleWaitWindow::showError(const juce::String& message)
{
    juce::AlertWindow alert(caption, message, juce::MessageBoxIconType::WarningIcon, window);
    alert.addButton("OK", 1, juce::KeyPress(juce::KeyPress::returnKey), juce::KeyPress(juce::KeyPress::escapeKey));
    alert.setAlwaysOnTop(true);
    alert.runModalLoop();
}
