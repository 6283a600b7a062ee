/*
 * Runs the number box: a label shows the text, and a hidden one-line editor on top of it takes
 * over during an edit. A click copies the label's text into the editor and gives it the focus;
 * Return or loss of focus copies the typed text back, hides the editor and reports to the
 * callback. The value is parsed afresh from the editor's text at each request and held in the
 * range, so label and editor must be kept in step.
 */
#include "SxEditableNumber.h"

#include "SxComponentTree.h"
#include "SxDisplayComponents.h"

#include <limits>

namespace
{
    // Left, top, right and bottom edges: a child of a 40 by 16 box gets 0, 0, 40, 16.
    constexpr const char* fillParent = "0, 0, left + parent.width, top + parent.height";

    SxColorComponent* makeFill(juce::uint8 red, juce::uint8 green, juce::uint8 blue)
    {
        auto* fill = new SxColorComponent();
        fill->setColour(packed::make(255, red, green, blue));
        fill->setOpaque(true);
        fill->setInterceptsMouseClicks(false, false);
        return fill;
    }
}

int parseLeadingInteger(const juce::String& text)
{
    auto p = text.getCharPointer();
    bool negative = false;

    if (*p == '+' || *p == '-')
        negative = p.getAndAdvance() == '-';

    juce::int64 magnitude = 0;
    const juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;

    // Clamped at every digit, so a long run of digits cannot overflow the 64-bit sum. The limit is
    // one above the largest int because the negative side reaches that far: 9999999999 stops at
    // 2147483648, which ends as 2147483647, or as -2147483648 after a minus sign.
    for (; *p >= '0' && *p <= '9'; ++p)
        magnitude = juce::jmin(limit, magnitude * 10 + (*p - '0'));

    const auto value = negative ? -magnitude : magnitude;
    return (int) juce::jlimit((juce::int64) std::numeric_limits<int>::min(),
                              (juce::int64) std::numeric_limits<int>::max(), value);
}

EditableNumber::EditableNumber(const juce::String& initialText, EditableNumberCallback* numberCallback)
    : callback(numberCallback),
      text(initialText),
      background(makeFill(65, 65, 65)),
      highlight(makeFill(255, 255, 255)),
      label(new SxLabel({}, initialText)),
      editor(new juce::TextEditor("EditableNumberTextEditor"))
{
    addAndMakeVisible(background);
    setBoundsExpression(*background, fillParent);
    addChildComponent(highlight);
    setBoundsExpression(*highlight, fillParent);

    // The label lets its clicks through, so that a click anywhere opens the editor.
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setJustificationType(juce::Justification::centredRight);
    label->setColour(juce::Label::textColourId, juce::Colours::white);
    label->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(label);
    setBoundsExpression(*label, fillParent);

    editor->setMultiLine(false);
    editor->addListener(this);
    editor->setBorder({});
    editor->setText(initialText, false);
    editor->setFont(editor->getFont().withHeight(12.0f));
    // setFont affects only text added later, so the number already inserted needs this as well.
    editor->applyFontToAllText(editor->getFont());
    editor->setInputRestrictions(maximumCharacters, allowedCharacters);
    // A click replaces the number rather than adding to it, as in a spin field.
    editor->setSelectAllWhenFocused(true);
    addChildComponent(editor);
    setBoundsExpression(*editor, fillParent);
}

void EditableNumber::setRange(double newMinimum, double newMaximum)
{
    minimum = (int) newMinimum;
    maximum = (int) newMaximum;
}

int EditableNumber::getValue()
{
    // A box given an inverted range holds values at its minimum rather than asserting.
    return juce::jmax(minimum, juce::jmin(maximum, parseLeadingInteger(editor->getText())));
}

// getText reads the label and getValue reads the editor, so both take the new text.
void EditableNumber::setText(const juce::String& newText)
{
    text = newText;
    label->setText(newText, juce::dontSendNotification);
    editor->setText(newText, false);
}

juce::String EditableNumber::getText() const
{
    return label->getText();
}

bool EditableNumber::isEditorOpen() const
{
    return editor->isVisible();
}

void EditableNumber::mouseUp(const juce::MouseEvent&)
{
    openEditor();
}

void EditableNumber::openEditor()
{
    highlight->setVisible(true);
    editor->setText(label->getText(), false);
    // The editor has to be showing before it can take the keyboard focus.
    editor->setVisible(true);
    editor->grabKeyboardFocus();
}

void EditableNumber::textEditorReturnKeyPressed(juce::TextEditor&)
{
    closeEditor(Ending::returnPressed);
}

void EditableNumber::textEditorFocusLost(juce::TextEditor&)
{
    closeEditor(Ending::focusLost);
}

void EditableNumber::closeEditor(Ending ending)
{
    // Hiding the editor after Return takes its focus away too; that second ending is not a
    // second entry and is not reported.
    if (! editor->isVisible())
        return;

    const auto typed = editor->getText();
    // The label keeps the text as typed, while the callback also gets the held value: 250 with the
    // default range shows 250 and reports 100.
    label->setText(typed, juce::dontSendNotification);
    editor->setVisible(false);
    const int value = getValue();

    if (callback != nullptr)
    {
        if (ending == Ending::returnPressed)
            callback->numberReturnPressed(typed, value);
        else
            callback->numberFocusLost(typed, value);
    }

    highlight->setVisible(false);
}
