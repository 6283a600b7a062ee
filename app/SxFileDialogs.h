#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The questions the main component asks the user about files: which image to open, where to
// save, and the message when something cannot be done. The program answers them with the
// toolkit's native dialogs (SxNativeFileDialogs); tests answer them from a script.
class SxFileDialogs
{
public:
    virtual ~SxFileDialogs() = default;

    // The chosen file, or juce::File() when cancelled.
    virtual juce::File chooseFileToOpen(const juce::String& title, const juce::String& patterns) = 0;
    // Starts at the proposal; the chosen file, or juce::File() when cancelled.
    virtual juce::File chooseFileToSave(const juce::String& title, const juce::String& patterns,
                                        const juce::File& proposal, bool warnAboutOverwriting) = 0;
    virtual void showError(const juce::String& title, const juce::String& message) = 0;
};

class SxNativeFileDialogs : public SxFileDialogs
{
public:
    juce::File chooseFileToOpen(const juce::String& title, const juce::String& patterns) override;
    juce::File chooseFileToSave(const juce::String& title, const juce::String& patterns, const juce::File& proposal,
                                bool warnAboutOverwriting) override;
    void showError(const juce::String& title, const juce::String& message) override;
};
