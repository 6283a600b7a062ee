#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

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
};

class SxNativeQuestionDialogs : public SxQuestionDialogs
{
public:
    Answer askYesNoCancel(const juce::String& title, const juce::String& message) override;
    bool askOkCancel(const juce::String& title, const juce::String& message) override;
};
