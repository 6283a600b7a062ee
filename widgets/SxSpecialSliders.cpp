/*
 * Builds slider rows by adding captions, buttons or further sliders beside the one slider that
 * SxSlider creates. Positions are given as expressions for left, top, right and bottom, which may
 * refer to the parent or to a sibling by its component ID. Clicks go through forwardClick to the
 * row's listener, while slider values travel through the pointers bound to each slider. The
 * children are created with new, and each row's destructor deletes them.
 */
#include "SxSpecialSliders.h"

#include "SxColorChipSliders.h"
#include "SxComponentTree.h"
#include "SxMainComponentServices.h"
#include "SxWidgetStyle.h"

namespace
{
    // The red, green and blue captions: centred, 190 wide over a slider or 23 wide beside it.
    juce::Label* addChannelCaption(juce::Component& row, const juce::String& name, const juce::String& text, int width)
    {
        // The row becomes the label's parent below and its destructor deletes it, so the returned
        // pointer is for placing the label, not for freeing it.
        auto* label = new juce::Label(name);
        styleCaptionLabel(*label, text);
        label->setSize(width, 23);
        label->setJustificationType(juce::Justification::centred);
        row.addAndMakeVisible(label);
        return label;
    }

    void forwardClick(SxControlChangedCallback* listener, juce::Button* button)
    {
        // The listener starts out null and is set by the owner later, so a click before that is
        // dropped.
        if (listener != nullptr)
            listener->controlChanged(button);
    }
}

SxHueSelectionSlider::SxHueSelectionSlider(const juce::String& name, juce::Component* popupParent,
                                           const juce::String& text)
    : SxSlider(name, popupParent), hueLook(std::make_unique<SxHueSelectSliderLookAndFeel>())
{
    // Both calls are needed: the second puts the hue look on the slider now, the first makes it
    // the look that setSliderEnabled sets again. Without the first, enabling or disabling the row
    // would bring back the previously kept look.
    slider->setKeptLookAndFeel(hueLook.get());
    slider->setLookAndFeel(hueLook.get());
    setBoundsExpression(*this, "10, 0, left + parent.width, top + 67");
    addRowCaption(*this, "SxHueSelectionSliderLabel", text);
    // The fourth value is a bottom edge. With the row 67 high, top is 19 and bottom 19 + 67 - 19 =
    // 67, leaving the slider 48 high below the caption.
    setBoundsExpression(*slider, "0, 19, left + parent.width, top + parent.height - 19");
}

SxHueSelectionSlider::~SxHueSelectionSlider()
{
    // This has to happen in the body: members are destroyed before the base class part, so a
    // slider left to the base would outlive hueLook while still pointing at it.
    deleteAllChildren();
}

void SxHueSelectionSlider::buttonClicked(juce::Button* button)
{
    forwardClick(listener, button);
}

SxBlackAndWhiteButtonSlider::SxBlackAndWhiteButtonSlider(const juce::String& name, juce::Component* popupParent,
                                                         const juce::String& text)
    : SxSlider(name, popupParent)
{
    // In this case neither the row nor its slider is given bounds, so the owner must place both,
    // and must check the button pointers before using them.
    if (text.isEmpty())
        return;

    setBoundsExpression(*this, "0, 0, left + parent.width, top + 44");
    addRowCaption(*this, "SxLabelSliderLabel", text);
    // In a row 300 wide the slider spans 5 to 201, the white button 206 to 250 and the black
    // button 255 to 299.
    setBoundsExpression(*slider, "5, 10, left + parent.width - 104, top + 34");

    whiteButton = new SxColorButton(name + "white", juce::Colours::white, juce::Colours::black, true);
    blackButton = new SxColorButton(name + "black", juce::Colours::black, juce::Colours::white, true);
    for (auto* button : { whiteButton, blackButton })
    {
        addAndMakeVisible(button);
        // Both buttons report to the same buttonClicked; a listener can tell them apart by
        // comparing the pointer with whiteButton and blackButton.
        button->addListener(this);
    }
    setBoundsExpression(*whiteButton, "parent.width - 94, 12, left + 44, top + 23");
    setBoundsExpression(*blackButton, "parent.width - 45, 12, left + 44, top + 23");
}

SxBlackAndWhiteButtonSlider::~SxBlackAndWhiteButtonSlider()
{
    deleteAllChildren();
}

void SxBlackAndWhiteButtonSlider::buttonClicked(juce::Button* button)
{
    forwardClick(listener, button);
}

SxRGBSlider::SxRGBSlider(const juce::String& name, juce::Component* /*popupParent: the weights always show
                                                                    their values in the main component*/,
                         const juce::String& /*caption: not shown*/, bool compact)
    : SxSlider(name, nullptr)
{
    const int captionWidth = compact ? 23 : 190;
    auto* redLabel = addChannelCaption(*this, "SxRGBSliderRedLabel", compact ? "R" : "Red", captionWidth);
    auto* greenLabel = addChannelCaption(*this, "SxRGBSliderGreenLabel", compact ? "G" : "Green", captionWidth);
    auto* blueLabel = addChannelCaption(*this, "SxRGBSliderBlueLabel", compact ? "B" : "Blue", captionWidth);

    // The default form makes blue before green, the compact one green before blue.
    if (compact)
    {
        greenSlider = addWeightSlider("Green");
        blueSlider = addWeightSlider("Blue");
    }
    else
    {
        blueSlider = addWeightSlider("Blue");
        greenSlider = addWeightSlider("Green");
    }

    slider->setTooltip("Red Filter Strength.");
    blueSlider->setTooltip("Blue Filter Strength.");
    greenSlider->setTooltip("Green Filter Strength.");
    // The expressions below find siblings by these IDs, so the IDs must be set first and must
    // match the names in the strings exactly.
    slider->setComponentID("SxRGBSliderRedSlider");
    greenSlider->setComponentID("SxRGBSliderGreenSlider");
    blueSlider->setComponentID("SxRGBSliderBlueSlider");

    if (compact)
    {
        // In a row 300 wide, red spans 15 to 90, green 120 to 195 and blue 225 to 300. The gap of
        // 30 holds the next letter, which starts 15 left of its slider.
        setBoundsExpression(*slider, "15, 0, left + (parent.width / 3 - 25), top + 34");
        setBoundsExpression(*greenSlider, "SxRGBSliderRedSlider.right + 30, 0, left + (parent.width / 3) - 25, top +\t34");
        setBoundsExpression(*blueSlider, "SxRGBSliderGreenSlider.right + 30, 0, left + (parent.width / 3) - 25, top + 34");
        setBoundsExpression(*redLabel, "SxRGBSliderRedSlider.left - 15, 5, left + 20, top + 23");
        setBoundsExpression(*greenLabel, "SxRGBSliderGreenSlider.left - 15, 5, left + 20, top + 23");
        setBoundsExpression(*blueLabel, "SxRGBSliderBlueSlider.left - 15, 5, left + 20, top + 23");
        return;
    }

    // In a row 300 wide, red spans 5 to 105, green 105 to 200 and blue 200 to 300.
    setBoundsExpression(*slider, "5, 10, left + parent.width - (parent.width / 3 * 2), top + 34");
    setBoundsExpression(*greenSlider, "5 + (parent.width / 3), 10, left + parent.width - 5 - (parent.width / 3 * 2), top +\t34");
    setBoundsExpression(*blueSlider, "(parent.width / 3 * 2), 10, left + parent.width - (parent.width / 3 * 2), top + 34");
    // Subtracting 95, half the caption's width, centres it over the slider: red, from 5 to 105,
    // gives 50 + 5 - 95 = -40, so the caption runs from -40 to 150 around 55.
    setBoundsExpression(*redLabel, "(SxRGBSliderRedSlider.width / 2) + SxRGBSliderRedSlider.left - 95, 0, left + 190, top + 23");
    setBoundsExpression(*greenLabel, "(SxRGBSliderGreenSlider.width / 2) + SxRGBSliderGreenSlider.left - 95, 0, left + 190, top + 23");
    setBoundsExpression(*blueLabel, "(SxRGBSliderBlueSlider.width / 2) + SxRGBSliderBlueSlider.left - 95, 0, left + 190, top + 23");
}

SxRGBSlider::~SxRGBSlider()
{
    deleteAllChildren();
}

SxSliderBase* SxRGBSlider::addWeightSlider(const juce::String& suffix)
{
    // Without main component services the popup parent is passed as null. The row's name plus the
    // suffix names the slider, so a row "mix" gets "mixGreen" and "mixBlue", while red is not
    // renamed.
    auto* services = getMainComponentServices();
    auto* weight = makeSecondarySlider(*this, services != nullptr ? &services->getMainComponent() : nullptr);
    weight->setName(getName() + suffix);
    return weight;
}

void SxRGBSlider::setRedValuePointer(float* value)
{
    slider->setValuePointer(value);
}

void SxRGBSlider::setGreenValuePointer(float* value)
{
    greenSlider->setValuePointer(value);
}

void SxRGBSlider::setBlueValuePointer(float* value)
{
    blueSlider->setValuePointer(value);
}

// The sliders keep the bare pointer and nothing here takes it out again, so the layer must outlive
// the row or be removed through the three slider getters.
void SxRGBSlider::addLayerListener(juce::Slider::Listener* layer)
{
    if (layer == nullptr)
        return;

    slider->addListener(layer);
    blueSlider->addListener(layer);
    greenSlider->addListener(layer);
}

// Replaces the base version because all three weights have to be re-read from their variables,
// without notifying listeners.
void SxRGBSlider::update()
{
    slider->refreshValue();
    blueSlider->refreshValue();
    greenSlider->refreshValue();
}

SxLabelSliderButton::SxLabelSliderButton(const juce::String& name, juce::Component* popupParent,
                                         const juce::String& text, const juce::String& buttonText)
    : SxSlider(name, popupParent), caption(new SxLabel("SxLabelSliderButton", text))
{
    setBoundsExpression(*this, "0, 0, left + parent.width, top + 23");
    styleCaptionLabel(*caption, text);
    caption->setSize(80, 23);
    caption->setJustificationType(juce::Justification::centredRight);
    addAndMakeVisible(caption);
    caption->setTopLeftPosition(0, 0);

    // Here the third value is measured from the parent, not from left: in a row 300 wide the
    // slider spans 80 to 240 and the button 245 to 295.
    setBoundsExpression(*slider, "80, 2, parent.width - 60, top + 23");

    button = new SxRoundRectangleButton(name + "Button", buttonText, {}, 3, packed::make(255, 69, 69, 69),
                                        packed::make(255, 129, 129, 129), packed::make(255, 79, 195, 212),
                                        packed::make(255, 59, 59, 59));
    addAndMakeVisible(button);
    setBoundsExpression(*button, "parent.width - 55, 2, left + 50, top + 21");
    button->addListener(this);
}

SxLabelSliderButton::~SxLabelSliderButton()
{
    deleteAllChildren();
}

// The parameter is called clicked because button is already a member.
void SxLabelSliderButton::buttonClicked(juce::Button* clicked)
{
    forwardClick(listener, clicked);
}
