#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The questions the main component asks before it replaces a document or a preset. The
// program answers them with the toolkit's native message boxes; tests answer from a script.
class SxQuestionDialogs
{
public:
    enum Answer { cancel = 0, yes = 1, no = 2 };

    virtual ~SxQuestionDialogs() = default;

    // Yes, No or Cancel, without icon.
    virtual Answer askYesNoCancel(const juce::String& title, const juce::String& message) = 0;
    // OK (true) or Cancel, with the information icon.
    virtual bool askOkCancel(const juce::String& title, const juce::String& message) = 0;
    // OK or Cancel without icon, attached to the component; the answer (true for OK) comes
    // later on the message thread, and the program goes on meanwhile.
    virtual void askOkCancelLater(const juce::String& title, const juce::String& message, juce::Component* attachedTo,
                                  std::function<void(bool)> answered);
};

class SxNativeQuestionDialogs : public SxQuestionDialogs
{
public:
    Answer askYesNoCancel(const juce::String& title, const juce::String& message) override;
    bool askOkCancel(const juce::String& title, const juce::String& message) override;
};
