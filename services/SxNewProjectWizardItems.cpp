/*
 * Implements a tile picked by a click and a text box that turns into an editor. Both report to an
 * optional listener through controlChanged, passing themselves as the source. The tile reports
 * when a press on it is released inside it. The box keeps its text in a label, copies it to the
 * editor when editing begins and back as the user types, and reports on Return or loss of focus.
 * Its buildUI must run before editing can begin.
 */
#include "SxNewProjectWizardItems.h"

#include "SxNewProjectWizard.h"

#include "widgets/SxComponentTree.h"
#include "widgets/SxDisplayComponents.h"

namespace
{
    const juce::Colour accent(81, 196, 212);
    // The last two values are the right and bottom edges, so a child of an 80 by 30 parent gets 0,
    // 0, 80, 30.
    constexpr const char* fillingBounds = "0, 0, left + parent.width, top + parent.height";
}

//==============================================================================
SxNewProjectImageSizeButton::SxNewProjectImageSizeButton(const juce::String& text, SxControlChangedCallback* l)
    : SxComponent(juce::String()), listener(l)
{
    auto* label = new SxLabel("sxNewProjectImageSizeButtonLabel", text);
    label->setFont(juce::Font(12.0f));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centred);
    // The label covers the whole tile and would otherwise take the clicks meant for it.
    label->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(label);
    setBoundsExpression(*label, fillingBounds);
}

void SxNewProjectImageSizeButton::setSelected(bool shouldBeSelected, bool shouldRepaint)
{
    selected = shouldBeSelected;
    if (shouldRepaint)
        repaint();
}

bool SxNewProjectImageSizeButton::contains(const juce::MouseEvent& e) const
{
    return e.x >= 0 && e.x <= getWidth() && e.y >= 0 && e.y <= getHeight();
}

void SxNewProjectImageSizeButton::mouseDown(const juce::MouseEvent&)
{
    // A selected tile ignores the mouse, so a click cannot deselect it; that takes
    // setSelected(false, ...).
    if (selected)
        return;
    pressed = true;
    repaint();
}

void SxNewProjectImageSizeButton::mouseDrag(const juce::MouseEvent& e)
{
    if (selected)
        return;
    // Drags keep arriving after the pointer leaves the tile, so the pressed look goes out and
    // comes back with it.
    pressed = contains(e);
    repaint();
}

void SxNewProjectImageSizeButton::mouseUp(const juce::MouseEvent& e)
{
    if (selected || ! pressed || ! contains(e))
        return;
    // Selected before the listener is called, so the listener already finds the new state; the
    // repaint below covers both changes.
    setSelected(true, false);
    pressed = false;
    repaint();
    if (listener != nullptr)
        listener->controlChanged(this);
}

void SxNewProjectImageSizeButton::paint(juce::Graphics& g)
{
    juce::Path tile;
    tile.addRectangle(0.0f, 0.0f, (float) getWidth(), (float) getHeight());
    if (pressed)
    {
        g.setColour(juce::Colour(80, 80, 80));
        g.fillPath(tile);
    }
    if (selected)
    {
        g.setColour(accent);
        g.fillPath(tile);
    }
    g.setColour(accent);
    // The stroke is centred on the tile's edge, so only the inner 1.5 of its 3 pixels show.
    g.strokePath(tile, juce::PathStrokeType(3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

//==============================================================================
SxNewProjectTextBoxItem::SxNewProjectTextBoxItem(const juce::String& t, SxControlChangedCallback* l)
    : SxComponent(juce::String()), text(t), listener(l)
{
}

void SxNewProjectTextBoxItem::buildUI()
{
    auto* backdrop = new SxColorComponent();
    backdrop->setColour(packed::make(255, 77, 77, 77));
    addAndMakeVisible(backdrop);
    setBoundsExpression(*backdrop, fillingBounds);

    highlight = new SxColorComponent();
    addChildComponent(highlight);
    setBoundsExpression(*highlight, fillingBounds);

    label = new SxLabel({}, text);
    label->setFont(juce::Font(12.0f));
    label->setJustificationType(juce::Justification::centred);
    label->setColour(juce::Label::textColourId, juce::Colours::white);
    // The label lies over the box, so its mouse events are passed on to the box.
    label->addMouseListener(this, false);
    addAndMakeVisible(label);
    setBoundsExpression(*label, fillingBounds);

    editor = new juce::TextEditor("SxNewProjectTextBoxItemTextEditor");
    editor->setMultiLine(false);
    editor->setIndents(editor->getLeftIndent(), 2);
    editor->setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor->addListener(this);
    editor->setText(text, false);
    editor->setSelectAllWhenFocused(true);
    editor->setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(maximumLength, allowedCharacters),
                           true);
    editor->setFont(juce::Font(12.0f));
    // setFont affects only text added later; this restyles the text set above.
    editor->applyFontToAllText(juce::Font(12.0f));
    addChildComponent(editor);
    setBoundsExpression(*editor, fillingBounds);
}

juce::String SxNewProjectTextBoxItem::getText() const
{
    return label != nullptr ? label->getText() : juce::String();
}

void SxNewProjectTextBoxItem::beginEditing()
{
    // No editor means buildUI has not run, and then highlight and label are null too.
    if (editor == nullptr)
        return;
    highlight->setVisible(true);
    // Sends no change message, which would hide the highlight just shown.
    editor->setText(label->getText(), false);
    editor->setVisible(true);
    // A hidden component cannot take the focus, so the editor is shown first.
    editor->grabKeyboardFocus();
}

bool SxNewProjectTextBoxItem::keyPressed(const juce::KeyPress& key)
{
    // Claiming Tab keeps JUCE from moving the focus by its own order.
    return key.isKeyCode(juce::KeyPress::tabKey);
}

void SxNewProjectTextBoxItem::endEditing()
{
    label->setText(editor->getText(), juce::dontSendNotification);
    editor->setVisible(false);
}

void SxNewProjectTextBoxItem::textEditorTextChanged(juce::TextEditor&)
{
    // Keeps getText current during typing, though the listener is not told yet.
    label->setText(editor->getText(), juce::dontSendNotification);
    highlight->setVisible(false);
}

void SxNewProjectTextBoxItem::textEditorReturnKeyPressed(juce::TextEditor&)
{
    // Updates the label first, because getText reads the label and not the editor.
    endEditing();
    if (listener != nullptr)
        listener->controlChanged(this);
    highlight->setVisible(false);
}

void SxNewProjectTextBoxItem::textEditorFocusLost(juce::TextEditor&)
{
    endEditing();
    // A preset tile picked while the box was open has set the size already; the box must not
    // write its stale number over it.
    const bool presetJustChosen = owner != nullptr && owner->sizePresetChosen;
    if (! presetJustChosen && listener != nullptr)
        listener->controlChanged(this);
    // Cleared on every focus loss, so a preset silences one report at most.
    if (owner != nullptr)
        owner->sizePresetChosen = false;
    highlight->setVisible(false);
}
