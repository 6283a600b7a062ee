#pragma once
// Two small modal dialogs that slide down from the top edge of the main component, take a line
// (or a block) of text and slide up again. Both add themselves to the main component and delete
// themselves when they have closed; their creators keep no pointer to delete.
#include "SxEaseComponentAnimator.h"
#include "SxPanelComponent.h"

class SxNamingDialog;
#include "SxImageButtons.h"
class SxTextEditSimpleDialog;

// The dialog is given so that an owner with several naming dialogs can tell them apart; it is
// deleted right after the call.
class SxNamingDialogCallback
{
public:
    virtual void nameEntered(SxNamingDialog* dialog, const juce::String& name) = 0;

protected:
    ~SxNamingDialogCallback() = default;
};

class SxTextEditSimpleDialogListener
{
public:
    virtual void textEdited(const juce::String& text, SxTextEditSimpleDialog* dialog) = 0;

protected:
    ~SxTextEditSimpleDialogListener() = default;
};

// What the two dialogs share: the slide down and up, the Ok and Cancel buttons, the caption,
// and Escape and Return as Cancel and Ok.
class SxSlidingDialog : public SxDialogPanelComponent, public juce::Button::Listener, public juce::ChangeListener
{
public:
    static constexpr int slideInMilliseconds = 450;
    static constexpr int slideOutMilliseconds = 400;

    ~SxSlidingDialog() override;

    void buttonClicked(juce::Button* button) override;
    bool keyPressed(const juce::KeyPress& key) override;

    EaseComponentAnimator& getAnimator() noexcept { return animator; }
    juce::TextEditor* getTextBox() const noexcept { return textBox; }
    juce::Button* getOkButton() const noexcept { return okButton; }
    juce::Button* getCancelButton() const noexcept { return cancelButton; }

protected:
    struct Style
    {
        int height;
        float captionCentreY;
        const char* okName;
        const char* cancelName;
        int width = 400;
    };

    SxSlidingDialog(const juce::String& name, const Style& style, juce::Component* parent);

    // Builds the panel, the caption and the buttons below the text box, then slides in.
    void open(const juce::String& caption, juce::TextEditor* box);
    // The same with a caption of the dialog's own, placed by the dialog (and owned by it).
    void open(juce::Component* caption, juce::TextEditor* box);

    // Whether a press of this button may close the dialog now.
    virtual bool mayClose(juce::Button*) { return true; }
    // The slide-up has begun.
    virtual void closingStarted(juce::Button* /*clicked*/) {}
    // The slide-up has finished; the dialog is still there.
    virtual void closingFinished(juce::Button* clicked) = 0;

    juce::Button* getClickedButton() const noexcept { return clickedButton; }
    // Deletes the caption, text box and buttons once the dialog is out of view.
    void deleteParts();

private:
    void close(juce::Button* button);
    void changeListenerCallback(juce::ChangeBroadcaster*) override;

    const Style style;
    EaseComponentAnimator animator;
    juce::TextEditor* textBox = nullptr;
    SxRoundRectangleButton* okButton = nullptr;
    SxRoundRectangleButton* cancelButton = nullptr;
    juce::Button* clickedButton = nullptr;
};

// Asks for a name and delivers it after the dialog has left the screen, from a posted message.
class SxNamingDialog : public SxSlidingDialog
{
public:
    static constexpr int maximumNameLength = 30;
    static inline const char* allowedCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_- ";

    // Without a parent the dialog goes into the main component.
    SxNamingDialog(const juce::String& name, SxNamingDialogCallback* callback, const juce::String& caption,
                   juce::Component* parent = nullptr);

    SxNamingDialogCallback* getCallback() const noexcept { return callback; }
    // A callback that goes before the dialog closes calls this; the name then reaches nobody.
    void clearCallback() noexcept { callback = nullptr; }

protected:
    // Callers build file names from the name: a blank one is refused here.
    bool mayClose(juce::Button* button) override;
    void closingStarted(juce::Button* clicked) override;
    void closingFinished(juce::Button* clicked) override;

private:
    SxNamingDialogCallback* callback;
};

// Carries the name to the callback once the dialog is out of view and no longer modal.
class SxNameDialogPassMessage : public juce::CallbackMessage
{
public:
    SxNameDialogPassMessage(SxNamingDialog* dialog, const juce::String& name);
    void messageCallback() override;

private:
    juce::Component::SafePointer<SxNamingDialog> dialog;
    juce::String name;
};

// Edits a text in a given font; Ok hands the text to the listener at once.
class SxTextEditSimpleDialog : public SxSlidingDialog
{
public:
    SxTextEditSimpleDialog(const juce::String& name, SxTextEditSimpleDialogListener* listener,
                           const juce::String& initialText, const juce::Font& font, bool multiLine);

protected:
    void closingStarted(juce::Button* clicked) override;
    void closingFinished(juce::Button* clicked) override;

private:
    SxTextEditSimpleDialogListener* listener;
};
