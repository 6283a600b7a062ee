#include "SxEmailSignupDialog.h"

#include "SubmitEmailThread.h"

#include "widgets/SxComponentTree.h"
#include "widgets/SxDocumentCanvas.h"
#include "widgets/SxMainComponentServices.h"
#include "widgets/SxWidgetRoutines.h"

namespace
{
    constexpr const char* invitation = "Fill in email address to sign up for Corvane Newsletters and new product "
                                       "announcements. (You can opt-out at any time)";

    juce::TextEditor* makeInfoLabel()
    {
        auto* label = new juce::TextEditor("savePresetLabel");
        label->setMultiLine(true, true);
        label->setReturnKeyStartsNewLine(false);
        label->setReadOnly(true);
        label->setCaretVisible(false);
        label->setScrollbarsShown(false);
        label->setEscapeAndReturnKeysConsumed(false);
        label->setSize(245, 55);
        setBoundsExpression(*label, "20, 35, left+245, top+55");
        label->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        // A label, not a box: no frame, and the text from the top edge so its four lines fit.
        label->setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        label->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
        label->setBorder({});
        label->setIndents(0, 0);
        label->setColour(juce::TextEditor::textColourId, juce::Colours::white);
        label->setText(invitation, false);
        label->applyFontToAllText(juce::Font(14.0f, juce::Font::plain));
        return label;
    }

    juce::TextEditor* makeAddressBox()
    {
        auto* box = new juce::TextEditor("presetNameBox");
        box->setSize(150, 25);
        setBoundsExpression(*box, "parent.width / 2 - (width / 2), 100, left+150, top+25");
        box->setPopupMenuEnabled(false);
        box->setEscapeAndReturnKeysConsumed(false);
        box->setInputRestrictions(SxEmailSignupDialog::maximumAddressLength);
        return box;
    }
}

SxEmailSignupDialog::SxEmailSignupDialog(juce::Component* owner)
    : SxSlidingDialog("EmailSignup", { dialogHeight, 0.0f, "savePresetDoneButton", "cancelPresetDoneButton", dialogWidth },
                      owner)
{
    infoLabel = makeInfoLabel();
    open(infoLabel, makeAddressBox());
}

void SxEmailSignupDialog::closingStarted(juce::Button*)
{
    if (auto* services = getMainComponentServices())
        services->hideModalPanel(this);
}

void SxEmailSignupDialog::closingFinished(juce::Button* clicked)
{
    if (clicked->getName() != "savePresetDoneButton")
    {
        deleteAsynchronously(this);
        return;
    }

    const auto email = getTextBox()->getText();
    deleteParts();
    infoLabel = nullptr;
    (new SxEmailDialogPassMessage(this, email))->post();
}

SxEmailDialogPassMessage::SxEmailDialogPassMessage(SxEmailSignupDialog* signupDialog, const juce::String& address)
    : dialog(signupDialog), email(address)
{
}

void SxEmailDialogPassMessage::messageCallback()
{
    if (dialog == nullptr)
        return;

    if (auto* services = getMainComponentServices())
        if (auto* canvas = services->getDocumentCanvas(); canvas != nullptr && canvas->getCanvasComponent().isShowing())
            canvas->getCanvasComponent().grabKeyboardFocus();

    // The dialog is out of view and holds nothing; the request blocks for its bounded time.
    submitEmailSignup(email);
    delete dialog.getComponent();
}
