#pragma once
// A whole number in a small grey box. EditableNumber opens a one-line editor over the box on a
// click; Return or leaving the editor closes it and reports the typed text with its value held
// inside the box's range. NonEditableNumber is the same box without the editor.
#include "SxComponent.h"

class EditableNumber;
class SxColorComponent;
class SxLabel;

// How a number box reports what the user typed. Owners override what they need.
class EditableNumberCallback
{
public:
    virtual ~EditableNumberCallback() = default;

    // Return was pressed; value is the typed number held inside the box's range.
    virtual void numberReturnPressed(juce::String /*text*/, int /*value*/) {}
    // The editor lost the keyboard focus while open; the same arguments.
    virtual void numberFocusLost(juce::String /*text*/, int /*value*/) {}
};

class EditableNumber : public SxComponent, public juce::Button::Listener, public juce::TextEditor::Listener
{
public:
    static constexpr int maximumCharacters = 4;
    static constexpr const char* allowedCharacters = "0123456789+-";

    // The callback is not owned and may be null.
    EditableNumber(const juce::String& text, EditableNumberCallback* callback);

    // Both bounds are truncated to whole numbers.
    virtual void setRange(double minimum, double maximum);
    // Called for every click of a button that has the box as its listener.
    virtual void buttonPressed() {}
    // The editor's text read as a decimal whole number with an optional sign (0 when it does
    // not start with one), held inside the range.
    virtual int getValue();

    // Shows the text in the box and in the editor, telling nobody.
    void setText(const juce::String& text);
    juce::String getText() const;

    juce::TextEditor& getEditor() const noexcept { return *editor; }
    bool isEditorOpen() const;

    void buttonClicked(juce::Button*) override { buttonPressed(); }
    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent&) override;

    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;

protected:
    void openEditor();

private:
    enum class Ending
    {
        returnPressed,
        focusLost
    };

    void closeEditor(Ending ending);

    EditableNumberCallback* callback;
    juce::String text;
    int minimum = -100, maximum = 100;

    // Children of the box, deleted with it.
    SxColorComponent* background;
    SxColorComponent* highlight;
    SxLabel* label;
    juce::TextEditor* editor;
};

// Shows its number only: clicks never open the editor.
class NonEditableNumber : public EditableNumber
{
public:
    using EditableNumber::EditableNumber;

    void mouseUp(const juce::MouseEvent&) override {}
};

// The leading whole number of the text, with an optional sign ("+5" is 5, "-" and "x1" are 0),
// saturated to the int range.
int parseLeadingInteger(const juce::String& text);
