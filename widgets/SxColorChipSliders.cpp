/*
 * Lays out slider rows with one or two colour chips and carries a picked colour from a chip to the
 * owner's variable. A chip calls its row's colorChanged(), which chooses the bound colour and
 * passes it to writeAndReport(); that ends in update(), where the row reads its bound values back.
 * Chips are set without notification, so this path does not start itself again. The rows create
 * captions, chips, pads and second sliders with plain new and free them through
 * deleteAllChildren() in their destructors.
 */
#include "SxColorChipSliders.h"
#include "SxBoundValueLock.h"

#include "SxComponentTree.h"

namespace
{
    // The alpha comes first, then red, green and blue.
    const PackedColor unsetChipColour = packed::make(255, 135, 206, 250);

    // The pad of the round rows: shows its bubble in the popup parent while dragged.
    SxOffsetControl* addDirectionPad(SxComponent& row, juce::Component* popupParent)
    {
        auto* pad = new SxOffsetControl(row.getName() + "Blue");
        // The layout of SxLabelSliderDualColorPickerRoundSlider refers to the pad by this ID, so
        // the two must change together.
        pad->setComponentID("rotarySlider");
        row.addAndMakeVisible(pad);
        // A provisional size: both round rows replace it with a 54 by 54 bounds expression.
        pad->setSize(row.getWidth(), row.getHeight());
        pad->showBubble = true;
        pad->bubbleParent = popupParent;
        return pad;
    }
}

juce::Label* addRowCaption(juce::Component& row, const juce::String& name, const juce::String& text,
                           juce::Point<int> position)
{
    // The row's child list is what keeps the label; the returned pointer is for positioning and
    // must not be deleted by the caller while the row still holds it.
    auto* label = new juce::Label(name);
    styleCaptionLabel(*label, text);
    row.addAndMakeVisible(label);
    label->setTopLeftPosition(position);
    return label;
}

SxColorPicker* makeColorChip(SxComponent& row, const juce::String& suffix, bool dialogMode,
                             SxColorPickerCallback& listener)
{
    auto* chip = new SxColorPicker(row.getName() + suffix, juce::Colours::white, juce::Colours::white, false, dialogMode);
    row.addAndMakeVisible(chip);
    // From here on the chip calls back into the row, so the row has to outlive it. The setColor()
    // below sends no notification and therefore does not reach the listener.
    chip->listener = &listener;
    chip->setColor(unsetChipColour);
    return chip;
}

// setColor() does nothing on a chip switched off with setPickerEnabled(false), so such a chip
// keeps its last colour even when the bound one has changed.
void showBoundColor(SxColorPicker& chip, const PackedColor* colour)
{
    if (colour != nullptr)
        chip.setColor(*colour);
    chip.repaint();
}

SxColorChipSliderRow::SxColorChipSliderRow(const juce::String& name, juce::Component* popupParent,
                                           PackedColor* colour)
    : SxSlider(name, popupParent), colorPointer(colour)
{
}

// The order matters: the listener finds the new colour already in the bound variable, and update()
// runs last so that whatever the listener changed there is shown too. With a null target nothing
// is written, but the listener is still told. The listener must not delete the row, because
// update() is called on it afterwards.
void SxColorChipSliderRow::writeAndReport(PackedColor* target, PackedColor colour, juce::Component* reported)
{
    if (target != nullptr)
        sx::writeBoundValue(*this, *target, colour);
    if (listener != nullptr)
        listener->controlChanged(reported);
    update();
}

SxColorChipSelectionSlider::SxColorChipSelectionSlider(const juce::String& name, juce::Component* popupParent,
                                                       const juce::String& text, PackedColor* colour, bool dialog,
                                                       bool captionOnLeft)
    : SxColorChipSliderRow(name, popupParent, colour)
{
    setBoundsExpression(*this, "0, 0, left + parent.width, top + 44");
    caption = addRowCaption(*this, "SxLabelSliderLabel", text);
    // The third term is the right edge, so "left + n" sets a width of n. In a row 300 wide the
    // slider runs from 5 to 250 and the chip from 255 to 299.
    setBoundsExpression(*slider, "5, 10, left + parent.width - 5 - 50, top + 34");
    chip = makeColorChip(*this, "Color", dialog, *this);
    setBoundsExpression(*chip, "parent.width - 1 - 44, 16, left + 44, top + 23");

    // Replaces the positions set above. The slider's third term has no "left +" here and is the
    // edge itself: in a row 300 wide it runs from 60 to 240, leaving the left part to the caption.
    if (captionOnLeft)
    {
        caption->setTopLeftPosition(0, 5);
        setBoundsExpression(*slider, "60, 0, parent.width - 5 - 55, top + 34");
        setBoundsExpression(*chip, "parent.width - 1 - 44, 6, left + 44, top + 23");
    }
}

SxColorChipSelectionSlider::~SxColorChipSelectionSlider()
{
    // Frees the caption and chip while the row's own members still exist; their pointers are
    // dangling after this.
    deleteAllChildren();
}

void SxColorChipSelectionSlider::colorChanged(SxColorPicker*, PackedColor colour)
{
    writeAndReport(colorPointer, colour, this);
}

void SxColorChipSelectionSlider::update()
{
    slider->refreshValue();
    showBoundColor(*chip, colorPointer);
}

SxTwoColorChipSelectionSlider::SxTwoColorChipSelectionSlider(const juce::String& name, juce::Component* popupParent,
                                                             const juce::String& text, PackedColor* first,
                                                             PackedColor* secondColour, bool dialog)
    : SxColorChipSliderRow(name, popupParent, first), secondColorPointer(secondColour)
{
    // The row is 5 narrower than its parent, and the children's expressions below measure from the
    // row. At a row width of 300 the slider takes 5 to 190, the first chip 197 to 241 and the
    // second 251 to 295.
    setBoundsExpression(*this, "0, 0, left + parent.width - 5, top + 44");
    caption = addRowCaption(*this, "SxLabelSliderLabel", text);
    setBoundsExpression(*slider, "5, 10, left + parent.width - 5 - 110, top + 34");
    chip = makeColorChip(*this, "Color", dialog, *this);
    secondChip = makeColorChip(*this, "Color2", dialog, *this);
    setBoundsExpression(*chip, "parent.width - 5 - 98, 12, left + 44, top + 23");
    setBoundsExpression(*secondChip, "parent.width - 5 - 44, 12, left + 44, top + 23");
}

SxTwoColorChipSelectionSlider::~SxTwoColorChipSelectionSlider()
{
    deleteAllChildren();
}

void SxTwoColorChipSelectionSlider::colorChanged(SxColorPicker* picker, PackedColor colour)
{
    // Both chips report to this one method, so the picker's address decides which bound colour is
    // written.
    PackedColor* target = picker == chip ? colorPointer : (picker == secondChip ? secondColorPointer : nullptr);
    writeAndReport(target, colour, this);
}

void SxTwoColorChipSelectionSlider::update()
{
    slider->refreshValue();
    showBoundColor(*chip, colorPointer);
    showBoundColor(*secondChip, secondColorPointer);
}

SxColorChipDualSelectionSlider::SxColorChipDualSelectionSlider(const juce::String& name, juce::Component* popupParent,
                                                               const juce::String& text,
                                                               const juce::String& secondaryCaption,
                                                               PackedColor* colour, bool dialog)
    : SxColorChipSliderRow(name, popupParent, colour)
{
    setBoundsExpression(*this, "0, 0, left + parent.width, top + 44");
    caption = addRowCaption(*this, "SxLabelSliderLabel", text);
    setBoundsExpression(*addRowCaption(*this, "SxLabelTwoSlidersLabelSecondary", secondaryCaption),
                        "((parent.width - 5 - 45) / 2), 0, left + 190, top + 23");

    second = makeSecondarySlider(*this, popupParent);
    // The two sliders share what is left after 50 is set aside for the chip. A row 300 wide has
    // halves of 125: the first slider takes 5 to 125, the second 130 to 245 and the chip 250 to
    // 294.
    setBoundsExpression(*slider, "5, 10, left + ((parent.width - 5 - 45) / 2) - 5, top + 34");
    setBoundsExpression(*second, "((parent.width - 5 - 45) / 2) + 5, 10, left + ((parent.width - 5 - 45) / 2) - 10, top + 34");
    chip = makeColorChip(*this, "Color", dialog, *this);
    setBoundsExpression(*chip, "parent.width - 5 - 45, 16, left + 44, top + 23");
}

SxColorChipDualSelectionSlider::~SxColorChipDualSelectionSlider()
{
    deleteAllChildren();
}

void SxColorChipDualSelectionSlider::setSecondValuePointer(float* value)
{
    second->setValuePointer(value);
}

// The same listener hears both sliders and has to tell them apart by the slider passed to it. It
// is not removed here, so it must outlive the sliders or remove itself.
void SxColorChipDualSelectionSlider::addLayerListener(juce::Slider::Listener* layer)
{
    if (layer == nullptr)
        return;

    slider->addListener(layer);
    second->addListener(layer);
}

void SxColorChipDualSelectionSlider::setSliderEnabled(bool enabled)
{
    slider->setSliderEnabled(enabled);
    second->setSliderEnabled(enabled);
}

void SxColorChipDualSelectionSlider::colorChanged(SxColorPicker*, PackedColor colour)
{
    writeAndReport(colorPointer, colour, this);
}

void SxColorChipDualSelectionSlider::update()
{
    slider->refreshValue();
    second->refreshValue();
    showBoundColor(*chip, colorPointer);
}

SxLabelSliderColorPickerRoundSlider::SxLabelSliderColorPickerRoundSlider(const juce::String& name,
                                                                         juce::Component* popupParent,
                                                                         const juce::String& text, PackedColor* colour,
                                                                         bool dialog)
    : SxColorChipSliderRow(name, popupParent, colour)
{
    setBoundsExpression(*this, "0, 0, left + parent.width - 5, top + 51");
    caption = addRowCaption(*this, "SxLabelSliderLabel", text);
    pad = addDirectionPad(*this, popupParent);
    // In a row 300 wide the slider ends at 190, the pad takes 191 to 245 and the chip 250 to 294.
    setBoundsExpression(*slider, "5, 21, left + parent.width - 10 - 50 - 55, top + 20");
    chip = makeColorChip(*this, "Color", dialog, *this);
    setBoundsExpression(*chip, "parent.width - 50, 17, left + 44, top + 23");
    setBoundsExpression(*pad, "parent.width - 54 - 55, 0, left + 54, top + 54");
}

SxLabelSliderColorPickerRoundSlider::~SxLabelSliderColorPickerRoundSlider()
{
    deleteAllChildren();
}

void SxLabelSliderColorPickerRoundSlider::colorChanged(SxColorPicker*, PackedColor colour)
{
    writeAndReport(colorPointer, colour, this);
}

void SxLabelSliderColorPickerRoundSlider::update()
{
    slider->refreshValue();
    showBoundColor(*chip, colorPointer);
    // The pad has its own binding, separate from colorPointer, so it refreshes itself.
    pad->update();
}

SxLabelSliderDualColorPickerRoundSlider::SxLabelSliderDualColorPickerRoundSlider(
    const juce::String& name, juce::Component* popupParent, const juce::String& text, PackedColor* first,
    PackedColor* secondColour, bool dialog)
    : SxColorChipSliderRow(name, popupParent, first), secondColorPointer(secondColour)
{
    setBoundsExpression(*this, "0, 0, left + parent.width - 5, top + 51");
    caption = addRowCaption(*this, "SxLabelSliderLabel", text);
    setBoundsExpression(*slider, "5, 21, left + parent.width - 163, top + 20");
    // The expressions in this row form a chain: the pad starts at the slider's right edge, the
    // first chip at the pad's and the second at the first chip's. Each ID is set before the
    // expression that names it. A row 300 wide gives slider 5 to 142, pad 147 to 201 and chips 206
    // to 250 and 255 to 299.
    slider->setComponentID("slider");
    pad = addDirectionPad(*this, popupParent);
    setBoundsExpression(*pad, "slider.right + 5, 0, left + 54, top + 54");
    chip = makeColorChip(*this, "Color", dialog, *this);
    chip->setComponentID("colorPicker");
    setBoundsExpression(*chip, "rotarySlider.right + 5, 17, left + 44, top + 23");
    secondChip = makeColorChip(*this, "Color2", dialog, *this);
    setBoundsExpression(*secondChip, "colorPicker.right + 5, 17, left + 44, top + 23");
}

SxLabelSliderDualColorPickerRoundSlider::~SxLabelSliderDualColorPickerRoundSlider()
{
    deleteAllChildren();
}

void SxLabelSliderDualColorPickerRoundSlider::colorChanged(SxColorPicker* picker, PackedColor colour)
{
    // Told apart by identity: a row whose own name contains "color" must not misroute.
    PackedColor* target = picker == secondChip ? secondColorPointer : (picker == chip ? colorPointer : nullptr);
    // The picker is passed on, where the other rows pass themselves, so the listener can tell
    // which of the two colours changed.
    writeAndReport(target, colour, picker);
}

void SxLabelSliderDualColorPickerRoundSlider::update()
{
    slider->refreshValue();
    showBoundColor(*chip, colorPointer);
    showBoundColor(*secondChip, secondColorPointer);
    pad->update();
}
