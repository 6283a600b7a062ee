#pragma once
// Plain colour swatches without a selector: one colour, and one that stands for no colour.
#include "SxBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SxColorButton : public juce::Button, public SxUpdateComponent
{
public:
    SxColorButton(const juce::String& name, juce::Colour colour, juce::Colour borderColour, bool framed);

    juce::Colour colour, borderColour;
    bool framed;

    // A channel as shown while hovered or pressed: darkened, then lifted when that leaves it
    // too dark to see.
    static int shiftedChannel(int channel, bool pressed);

protected:
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};

class SxTransparencyColorButton : public juce::Button, public SxUpdateComponent
{
public:
    explicit SxTransparencyColorButton(const juce::String& name);

    void setSelected(bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }

protected:
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    bool selected = true;
};

// Shared with the pickers: a checkerboard of white and black squares over the area.
void paintCheckerboard(juce::Graphics& g, juce::Rectangle<int> area, int squareWidth, int squareHeight);
// The grey (pressed) or white (hovered) veil at alpha 0.35 over the whole area; none when idle.
void paintPressVeil(juce::Graphics& g, juce::Rectangle<int> area, bool isMouseOver, bool isButtonDown);
// A black 1-pixel rectangle one pixel inside the area, and the outer colour at its edge.
void paintSwatchFrame(juce::Graphics& g, juce::Rectangle<int> area, juce::Colour outer);
