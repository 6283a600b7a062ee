/*
 * Lays out a caption with one or several colour swatches and keeps the swatches in step with the
 * colours they are bound to. In the multi-picker rows a pick arrives in colorChanged, which writes
 * the bound colour, tells the row's listener and reads the colours back through update. Picker i
 * and colour pointer i belong together by position, so the two vectors must keep the same order
 * and length. Subclasses supply the horizontal spacing, which resized applies. The seven-swatch
 * row stands apart: it binds nothing and passes clicks on to its listener.
 */
#include "SxColorPickerRows.h"
#include "SxBoundValueLock.h"

#include "SxColorButtons.h"
#include "SxComponentTree.h"
#include "SxLabelSliders.h"
#include "SxWidgetStyle.h"

namespace
{
    constexpr int swatchSize = 23, swatchY = 25;
    const PackedColor lightSkyBlue = packed::make(255, 135, 206, 250);

    // The label comes back so that the caller can place it: the single-picker row sets it against
    // its swatch, the others put it in the top left corner.
    juce::Label* addCaption(juce::Component& row, const juce::String& name, const juce::String& text)
    {
        auto* label = new juce::Label(name);
        styleCaptionLabel(*label, text);
        row.addAndMakeVisible(label);
        return label;
    }

    SxColorPicker* makePicker(const juce::String& rowName, bool dialogMode)
    {
        return new SxColorPicker(rowName + "Color", juce::Colours::white, juce::Colours::white, false, dialogMode);
    }
}

SxLabelColorPicker::SxLabelColorPicker(const juce::String& name, const juce::String& caption, PackedColor* colour,
                                       bool large, bool dialogMode)
    : SxBoundColorPickerComponent(name, colour, makePicker(name, dialogMode))
{
    setBoundsExpression(*this, large ? "0, 0, left + parent.width, top + 60" : "0, 0, left + parent.width, top + 35");

    auto* label = addCaption(*this, "SxLabelColorPickerLabel", caption);
    label->setJustificationType(juce::Justification::centredRight);
    // In a half-width row the caption's space left of the picker is narrower than the label:
    // the label starts at the row's edge there and squeezes a long caption, which the row
    // would otherwise cut at its start.
    label->setMinimumHorizontalScale(0.7f);
    // In a small row 300 wide the caption runs from 300 - 22 - 5 - 190 = 83 to 273, and the swatch
    // starts at 276. At 150 wide the first sum is -67, so max holds the caption's left edge at 0.
    setBoundsExpression(*label, large ? "parent.width - 50 - 10 - 150, (parent.height / 2) - 5, left + 150, top + 23"
                                      : "max(0, parent.width - (23  - 1) - 5 - 190), 0, parent.width - (23  - 1) - 5, top + 23");

    addAndMakeVisible(picker);
    setBoundsExpression(*picker, large ? "parent.width - 50 - 1, 10, left + 50, top + 50"
                                       : "parent.width - 23 - 1, 0, left + 23, top + 23");
}

SxLabelColorPickersRow::SxLabelColorPickersRow(const juce::String& name, const juce::String& caption,
                                               const std::vector<PackedColor*>& colours, bool dialogMode,
                                               const char* boundsExpression)
    : SxComponent(name), colorPointers(colours)
{
    setBoundsExpression(*this, boundsExpression);
    addCaption(*this, "SxLabelFiveColorPickersLabel", caption)->setTopLeftPosition(0, 0);

    // The bound colours show from the first update on.
    for (size_t i = 0; i < colorPointers.size(); ++i)
    {
        auto* picker = makePicker(name, dialogMode);
        addAndMakeVisible(picker);
        picker->listener = this;
        // A picker whose pointer is null keeps this colour through update, which passes over it.
        picker->setColor(lightSkyBlue);
        pickers.push_back(picker);
    }
}

// An index outside the row is ignored. The swatch shows the newly bound colour at the next update.
void SxLabelColorPickersRow::setColorPointer(int index, PackedColor* pointer)
{
    if (juce::isPositiveAndBelow(index, (int) colorPointers.size()))
        colorPointers[(size_t) index] = pointer;
}

void SxLabelColorPickersRow::colorChanged(SxColorPicker* source, PackedColor colour)
{
    const auto found = std::find(pickers.begin(), pickers.end(), source);

    // A source that is not one of the row's pickers writes nothing, yet the listener is still
    // told.
    if (found != pickers.end())
    {
        auto* pointer = colorPointers[(size_t) (found - pickers.begin())];

        // With nothing bound, or the same colour already stored, the listener is not told, so a
        // repeated report does not count as a change.
        if (pointer == nullptr || colour == *pointer)
            return;

        sx::writeBoundValue(*this, *pointer, colour);
    }

    if (listener != nullptr)
        listener->controlChanged(this);

    // Comes after the listener, so a colour it adjusts in response is the one the swatches end up
    // showing.
    update();
}

void SxLabelColorPickersRow::update()
{
    for (size_t i = 0; i < pickers.size(); ++i)
    {
        if (colorPointers[i] == nullptr)
            continue;

        pickers[i]->setColor(*colorPointers[i]);
        pickers[i]->repaint();
    }
}

void SxLabelColorPickersRow::buttonClicked(juce::Button*)
{
    if (listener != nullptr)
        listener->controlChanged(this);
}

void SxLabelColorPickersRow::resized()
{
    // Without a width the gap turns negative: five pickers at width 0 would get (0 - 125) / 4 =
    // -31 and step leftwards.
    if (getWidth() == 0)
        return;

    for (size_t i = 0; i < pickers.size(); ++i)
        pickers[i]->setBounds(pickerX((int) i, getWidth()), swatchY, swatchSize, swatchSize);
}

SxLabelFiveColorPickers::SxLabelFiveColorPickers(const juce::String& name, const juce::String& caption,
                                                 PackedColor* first, PackedColor* second, PackedColor* third,
                                                 PackedColor* fourth, PackedColor* fifth, bool dialogMode)
    : SxLabelColorPickersRow(name, caption, { first, second, third, fourth, fifth }, dialogMode,
                             "0, 0, left + parent.width - 10, top + 50")
{
}

// At width 325 the gap is 50 and the left edges are 11, 83, 155, 227 and 299, so the last swatch
// ends at 322. The division drops its remainder, which stays free at the right.
int SxLabelFiveColorPickers::pickerX(int index, int width) const
{
    const int gap = (width - 125) / 4;
    return 11 + index * (22 + gap);
}

SxLabelSixColorPickers::SxLabelSixColorPickers(const juce::String& name, const juce::String& caption,
                                               PackedColor* first, PackedColor* second, PackedColor* third,
                                               PackedColor* fourth, PackedColor* fifth, PackedColor* sixth,
                                               bool dialogMode)
    : SxLabelColorPickersRow(name, caption, { first, second, third, fourth, fifth, sixth }, dialogMode,
                             "0, 0, left + parent.width - 6, top + 50")
{
}

void SxLabelSixColorPickers::setTooltip(const juce::String& text)
{
    for (auto* picker : pickers)
        picker->setTooltip(text);
}

// At width 348 the gap is 40: the first five start at 11, 74, 137, 200 and 263, the last at 324
// rather than 326, ending at 347.
int SxLabelSixColorPickers::pickerX(int index, int width) const
{
    const int gap = (width - 148) / 5;
    // The last one sits two pixels left of the regular step, which keeps it inside the row.
    return index < 5 ? 11 + index * (23 + gap) : 124 + 5 * gap;
}

SxLabelSevenColorButton::SxLabelSevenColorButton(const juce::String& name, const juce::String& caption,
                                                 const PackedColor (&colours)[numButtons])
    : SxComponent(name), colorPointers(&colours)
{
    setBoundsExpression(*this, "0, 0, left + parent.width - 10, top + 50");
    addCaption(*this, "SxLabelSevenColorButtonsLabel", caption)->setTopLeftPosition(0, 0);

    for (int i = 0; i < numButtons; ++i)
    {
        // Forced to full alpha, so a colour stored as transparent still shows as a solid swatch.
        const auto colour = sxstyle::toColour((*colorPointers)[i]).withAlpha((juce::uint8) 255);
        auto* button = new SxColorButton(name + juce::String(i), colour, juce::Colours::black, true);
        addAndMakeVisible(button);
        button->addListener(this);
        buttons.push_back(button);
    }
}

void SxLabelSevenColorButton::setTooltip(const juce::String& text)
{
    buttons.front()->setTooltip(text);
}

// Passes on the clicked swatch, where the picker rows pass the row itself.
void SxLabelSevenColorButton::buttonClicked(juce::Button* button)
{
    if (listener != nullptr)
        listener->controlChanged(button);
}

void SxLabelSevenColorButton::resized()
{
    if (getWidth() == 0)
        return;

    // A width of 291 gives a gap of 20, so the left edges lie 43 apart, from 11 to 269.
    const int gap = (getWidth() - 171) / 6;

    for (int i = 0; i < numButtons; ++i)
        buttons[(size_t) i]->setBounds(11 + i * (swatchSize + gap), swatchY, swatchSize, swatchSize);
}
