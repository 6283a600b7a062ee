#include "SxFileDialogs.h"

namespace
{
    // The chooser is a window of its own: when it closes the keys go back to where they were,
    // so Ctrl+S or typing work at once and not only after a click into the window.
    class KeysGoBackAfterwards
    {
    public:
        KeysGoBackAfterwards()
            : focused(juce::Component::getCurrentlyFocusedComponent()),
              window(juce::TopLevelWindow::getActiveTopLevelWindow())
        {
        }
        ~KeysGoBackAfterwards()
        {
            juce::Component* target = focused != nullptr && focused->isShowing() ? focused.getComponent() : window.getComponent();
            if (target == nullptr || ! target->isShowing())
                return;
            if (auto* peer = target->getPeer(); peer != nullptr && ! peer->isFocused())
                peer->grabFocus();
            target->grabKeyboardFocus();
        }

    private:
        juce::Component::SafePointer<juce::Component> focused, window;
    };
}

juce::File SxNativeFileDialogs::chooseFileToOpen(const juce::String& title, const juce::String& patterns)
{
    const KeysGoBackAfterwards keys;
    juce::FileChooser dialog(title, juce::File(), patterns, true);
    return dialog.browseForFileToOpen() ? dialog.getResult() : juce::File();
}

juce::File SxNativeFileDialogs::chooseFileToSave(const juce::String& title, const juce::String& patterns,
                                                 const juce::File& proposal, bool warnAboutOverwriting)
{
    const KeysGoBackAfterwards keys;
    juce::FileChooser dialog(title, proposal, patterns, true);
    return dialog.browseForFileToSave(warnAboutOverwriting) ? dialog.getResult() : juce::File();
}

void SxNativeFileDialogs::showError(const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::WarningIcon, title, message);
}
