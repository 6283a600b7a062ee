#pragma once
// The newsletter sign-up: a small panel that slides down from the top of the main component,
// takes an e-mail address and, after Ok and its slide-up, sends it and goes away.
#include "widgets/SxNamingDialog.h"

class SxEmailSignupDialog : public SxSlidingDialog
{
public:
    static constexpr int dialogWidth = 300;
    static constexpr int dialogHeight = 200;
    // The longest address mail systems carry.
    static constexpr int maximumAddressLength = 254;

    // Adds itself to the owner (the main component when none is given), slides in and becomes
    // the modal panel. It deletes itself; the caller keeps no pointer.
    explicit SxEmailSignupDialog(juce::Component* owner = nullptr);

    juce::TextEditor* getInfoLabel() const noexcept { return infoLabel; }

protected:
    void closingStarted(juce::Button* clicked) override;
    void closingFinished(juce::Button* clicked) override;

private:
    juce::TextEditor* infoLabel = nullptr;
};

// Carries the address from the closed dialog to the request, on the message thread.
class SxEmailDialogPassMessage : public juce::CallbackMessage
{
public:
    SxEmailDialogPassMessage(SxEmailSignupDialog* dialog, const juce::String& email);

    // The canvas takes the keyboard focus, the address is sent, then the dialog is deleted.
    void messageCallback() override;

private:
    juce::Component::SafePointer<SxEmailSignupDialog> dialog;
    juce::String email;
};
