/*
 * Slides a modal dialog down over its parent, takes a text and slides it up again. A subclass
 * constructor makes the text box and calls open, which adds the buttons and starts the slide.
 * Button presses, Escape and Return all meet in close; when the slide up has ended, the animator's
 * change notice leads to closingFinished. The button kept in clickedButton marks the dialog as
 * going and tells the subclass how it was closed.
 */
#include "SxNamingDialog.h"

#include "SxComponentTree.h"
#include "SxDocumentCanvas.h"
#include "SxImageButtons.h"
#include "SxMainComponentServices.h"
#include "SxWidgetRoutines.h"
#include "SxWidgetStyle.h"

namespace
{
    // How far above its resting place the dialog starts and how far it rises when it goes.
    constexpr int peekHeight = 24;
    constexpr int riseBeyond = 47;

    const PackedColor turquoise = packed::make(255, 79, 195, 212);
    const PackedColor okFill = packed::make(255, 81, 196, 212);
    const PackedColor okPressedFill = packed::make(255, 61, 176, 192);
    const PackedColor cancelOutline = packed::make(255, 75, 75, 75);
    const PackedColor cancelPressedFill = packed::make(255, 59, 59, 59);

    juce::Component* mainComponent()
    {
        auto* services = getMainComponentServices();
        return services != nullptr ? &services->getMainComponent() : nullptr;
    }

    void showModal(juce::Component* panel, bool show)
    {
        if (auto* services = getMainComponentServices())
        {
            if (show)
                services->showModalPanel(panel, true);
            else
                services->hideModalPanel(panel);
        }
    }
}

SxSlidingDialog::SxSlidingDialog(const juce::String& name, const Style& dialogStyle, juce::Component* parent)
    : style(dialogStyle)
{
    setName(name);

    if (parent == nullptr)
        parent = mainComponent();

    if (parent != nullptr)
        parent->addAndMakeVisible(this);

    // The position expression reads the dialog's own width, so the size is set first. The dialog
    // then waits wholly above the parent: at a height of 150 its top is at -151 and its bottom at
    // -1.
    setSize(style.width, style.height);
    setBoundsExpression(*this, "(parent.width / 2) - (width / 2), " + juce::String(-1 - style.height) + ", left+"
                                   + juce::String(style.width) + ", top+" + juce::String(style.height));
    setTitle({});
    buildPanel();
}

SxSlidingDialog::~SxSlidingDialog()
{
    // The listener goes first, so that cancelling a slide can't call back into a dialog that is
    // being destroyed.
    animator.removeChangeListener(this);
    animator.cancelAllAnimations(false);
}

void SxSlidingDialog::open(const juce::String& captionText, juce::TextEditor* box)
{
    auto* caption = new juce::Label("savePresetLabel", captionText);
    caption->setFont(juce::Font(sxstyle::captionFontHeight));
    caption->setColour(juce::Label::textColourId, sxstyle::captionText);
    caption->setSize(190, 23);
    caption->setJustificationType(juce::Justification::centred);
    caption->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(caption);
    caption->setCentreRelative(0.5f, style.captionCentreY);
    open(static_cast<juce::Component*>(nullptr), box);
}

void SxSlidingDialog::open(juce::Component* caption, juce::TextEditor* box)
{
    if (caption != nullptr)
        addAndMakeVisible(caption);

    textBox = box;
    addAndMakeVisible(textBox);

    okButton = new SxRoundRectangleButton(style.okName, "Ok", {}, 3, turquoise, turquoise, okFill, okPressedFill);
    cancelButton = new SxRoundRectangleButton(style.cancelName, "Cancel", {}, 3, cancelOutline, cancelOutline,
                                              turquoise, cancelPressedFill);
    // The text box needs its bounds by now: the name box, 25 high at 60, puts the buttons at 97.
    // At a width of 400 Cancel spans 124 to 195 and Ok 205 to 276.
    const int buttonsTop = textBox->getBottom() + 12;
    okButton->setBounds(getWidth() / 2 + 5, buttonsTop, 71, 22);
    cancelButton->setBounds(getWidth() / 2 - 76, buttonsTop, 71, 22);

    for (auto* button : { okButton, cancelButton })
    {
        button->addListener(this);
        addAndMakeVisible(button);
    }

    if (textBox->isShowing())
        textBox->grabKeyboardFocus();

    // A dialog 150 high moves down by 126, from -151 to -25, so its top 25 rows stay hidden above
    // the parent's edge.
    animator.animateComponent(this, getBounds().translated(0, getHeight() - peekHeight), 1.0f, slideInMilliseconds,
                              false, 0.0, 0.0, sxeasing::backOut);
    showModal(this, true);
}

void SxSlidingDialog::buttonClicked(juce::Button* button)
{
    close(button);
}

bool SxSlidingDialog::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
        close(cancelButton);
    else if (key == juce::KeyPress::returnKey)
        close(okButton);
    else
        return false;

    return true;
}

void SxSlidingDialog::close(juce::Button* button)
{
    // A second press while the dialog moves, or once it has begun to go, changes nothing.
    if (button == nullptr || clickedButton != nullptr || animator.isAnimating(this) || !mayClose(button))
        return;

    // Recorded before the listener is added, because changeListenerCallback ignores every notice
    // while no button is set.
    clickedButton = button;
    animator.animateComponent(this, getBounds().translated(0, -getHeight() - riseBeyond), 1.0f,
                              slideOutMilliseconds, false, 0.5, 0.5, sxeasing::backIn);
    // Keeps further typing out of the text box, which the naming dialog reads only after the
    // slide.
    juce::Component::unfocusAllComponents();
    animator.addChangeListener(this);
    closingStarted(button);
}

// The frame made by buildPanel goes too, since it is a child like the rest. The pointers are
// cleared at once, so a later key press ends in close at its null button.
void SxSlidingDialog::deleteParts()
{
    deleteAllChildren();
    textBox = nullptr;
    okButton = cancelButton = nullptr;
    clickedButton = nullptr;
}

void SxSlidingDialog::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (clickedButton == nullptr || animator.isAnimating(this))
        return;

    // Taken off first, so that one closing leads to one closingFinished.
    animator.removeChangeListener(this);
    closingFinished(clickedButton);
}

SxNamingDialog::SxNamingDialog(const juce::String& name, SxNamingDialogCallback* namingCallback,
                               const juce::String& caption, juce::Component* parent)
    : SxSlidingDialog(name, { 150, 0.3f, "savePresetDoneButton", "cancelPresetDoneButton" }, parent),
      callback(namingCallback)
{
    auto* box = new juce::TextEditor("presetNameBox");
    box->setSize(220, 25);
    setBoundsExpression(*box, "parent.width / 2 - (width / 2), 60, left+220, top+25");
    // Lets Escape and Return pass from the box up to the dialog's keyPressed.
    box->setEscapeAndReturnKeysConsumed(false);
    box->setInputRestrictions(maximumNameLength, allowedCharacters);
    open(caption, box);
}

bool SxNamingDialog::mayClose(juce::Button* button)
{
    // The trim serves this test alone: three spaces keep the dialog open, while a name with spaces
    // around it is delivered with them. Cancel passes whatever the box holds.
    if (button != getOkButton() || getTextBox()->getText().trim().isNotEmpty())
        return true;

    getTextBox()->grabKeyboardFocus();
    return false;
}

void SxNamingDialog::closingStarted(juce::Button*)
{
    showModal(this, false);
}

void SxNamingDialog::closingFinished(juce::Button* clicked)
{
    if (clicked->getName() != "savePresetDoneButton")
    {
        // This runs inside a callback from the animator, which is a member of the dialog, so the
        // dialog can't be deleted on the spot.
        deleteAsynchronously(this);
        return;
    }

    // Read before deleteParts, which deletes the box and the clicked button.
    const auto name = getTextBox()->getText();
    deleteParts();
    (new SxNameDialogPassMessage(this, name))->post();
}

SxNameDialogPassMessage::SxNameDialogPassMessage(SxNamingDialog* namingDialog, const juce::String& enteredName)
    : dialog(namingDialog), name(enteredName)
{
}

void SxNameDialogPassMessage::messageCallback()
{
    auto* target = dialog.getComponent();

    if (target == nullptr)
        return;

    if (auto* services = getMainComponentServices())
        if (auto* canvas = services->getDocumentCanvas(); canvas != nullptr && canvas->getCanvasComponent().isShowing())
            canvas->getCanvasComponent().grabKeyboardFocus();

    if (auto* callback = target->getCallback())
        callback->nameEntered(target, name);

    // Asked for again, since the callback may have deleted the dialog itself; the pointer is then
    // null and the delete does nothing.
    delete dialog.getComponent();
}

SxTextEditSimpleDialog::SxTextEditSimpleDialog(const juce::String& name, SxTextEditSimpleDialogListener* textListener,
                                               const juce::String& initialText, const juce::Font& font,
                                               bool multiLine)
    : SxSlidingDialog(name, { 200, 0.212f, "SxTextEditSimpleDialogDoneButton",
                              "cancelSxTextEditSimpleDialogDoneButton" },
                      nullptr),
      listener(textListener)
{
    auto* box = new juce::TextEditor("SxRipTextItemTextEditor");
    box->setSize(370, 86);
    setBoundsExpression(*box, "parent.width / 2 - (370 / 2), 50, left+370, top+86");
    box->setTextToShowWhenEmpty("Bubble Text....", juce::Colour(105, 105, 105));
    box->setMultiLine(multiLine, true);
    box->setText(initialText, false);
    box->setReturnKeyStartsNewLine(true);
    box->setTooltip("Type text here.");
    // Comes after setText, so that the text already in the box takes the font.
    box->applyFontToAllText(font);
    box->setCaretPosition(box->getTotalNumChars());
    box->setScrollBarThickness(10);
    open("Edit Text", box);
}

void SxTextEditSimpleDialog::closingStarted(juce::Button* clicked)
{
    // The box still exists at this point. An empty text is delivered too, since this dialog
    // doesn't override mayClose.
    if (clicked->getName() == "SxTextEditSimpleDialogDoneButton" && listener != nullptr)
        listener->textEdited(getTextBox()->getText(), this);
}

void SxTextEditSimpleDialog::closingFinished(juce::Button*)
{
    // Unlike the naming dialog, this one stays modal until the slide up has ended.
    showModal(this, false);
    deleteParts();
    deleteAsynchronously(this);
}
