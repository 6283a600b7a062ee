#pragma once
#include "LaunchDialog.h"

#include <deque>
#include <memory>
#include <mutex>

// The wait window on the screen: the deliverable's caption, a marquee and Cancel; Enter answers
// OK and Escape Cancel, as the procedure expects. It runs a message loop of its own on the calling
// thread (the host's), with the toolkit's GUI set up for the length of that loop.
class VisibleWaitWindow : public ModalWaitWindow
{
public:
    VisibleWaitWindow(LaunchDialog& dialog, const juce::String& caption);

    // True when a window can be shown: DISPLAY is set and the X server answers.
    static bool canBeShown();

    void runModal() override;
    void post(uint32_t message, uintptr_t param1, intptr_t param2) override;

    void startTimer(int periodMs) override;
    void stopTimer() override;
    void end(int code) override;
    void showError(const juce::String& message) override;

private:
    class Window;

    void deliver(uint32_t message, uintptr_t param1, intptr_t param2);
    void deliverPosted();

    LaunchDialog& dialog;
    juce::String caption;
    Window* window = nullptr;   // while runModal runs
    bool ended = false;

    std::mutex lock;
    std::deque<Message> queue;
};
