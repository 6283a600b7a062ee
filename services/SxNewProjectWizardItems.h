#pragma once
// The new-project wizard's two small widgets: a selectable size tile and a number box that
// shows a label until it is clicked.
#include "widgets/SxComponent.h"

class SxColorComponent;
class SxNewProjectWizard;

class SxNewProjectImageSizeButton : public SxComponent
{
public:
    SxNewProjectImageSizeButton(const juce::String& text, SxControlChangedCallback* listener);

    virtual void setSelected(bool shouldBeSelected, bool shouldRepaint);
    bool isSelected() const noexcept { return selected; }
    bool isPressed() const noexcept { return pressed; }

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    // Not owned.
    SxControlChangedCallback* listener;

private:
    bool contains(const juce::MouseEvent& e) const;

    bool selected = false, pressed = false;
};

class SxNewProjectTextBoxItem : public SxComponent, public juce::Button::Listener, public juce::TextEditor::Listener
{
public:
    static constexpr int maximumLength = 4;
    static constexpr const char* allowedCharacters = "0123456789+-";

    SxNewProjectTextBoxItem(const juce::String& text, SxControlChangedCallback* listener);

    virtual void itemClicked() {}
    virtual void buildUI();

    // Shows the editor over the label with the keyboard focus.
    void beginEditing();
    // The shown number ("" before buildUI).
    juce::String getText() const;

    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent&) override { beginEditing(); }
    // Tab stays in the box: the two boxes are the only fields and move nowhere on it.
    bool keyPressed(const juce::KeyPress& key) override;

    void buttonClicked(juce::Button*) override { itemClicked(); }
    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override {}

    juce::TextEditor* getEditor() const noexcept { return editor; }
    juce::Label* getLabel() const noexcept { return label; }
    SxColorComponent* getHighlight() const noexcept { return highlight; }

    juce::String text;
    // Not owned.
    SxControlChangedCallback* listener;
    SxNewProjectWizard* owner = nullptr;

private:
    // The label takes the editor's text and the editor goes.
    void endEditing();

    // Children, deleted with the item.
    juce::Label* label = nullptr;
    juce::TextEditor* editor = nullptr;
    SxColorComponent* highlight = nullptr;
};
