#include "SxFileDialogs.h"

juce::File SxNativeFileDialogs::chooseFileToOpen(const juce::String& title, const juce::String& patterns)
{
    juce::FileChooser dialog(title, juce::File(), patterns, true);
    return dialog.browseForFileToOpen() ? dialog.getResult() : juce::File();
}

juce::File SxNativeFileDialogs::chooseFileToSave(const juce::String& title, const juce::String& patterns,
                                                 const juce::File& proposal, bool warnAboutOverwriting)
{
    juce::FileChooser dialog(title, proposal, patterns, true);
    return dialog.browseForFileToSave(warnAboutOverwriting) ? dialog.getResult() : juce::File();
}

void SxNativeFileDialogs::showError(const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::WarningIcon, title, message);
}
