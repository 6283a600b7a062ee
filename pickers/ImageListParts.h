#pragma once
// Small builders shared by the image lists' panels.
#include <juce_gui_basics/juce_gui_basics.h>

class SxColorComponent;

namespace imagelistparts
{
    extern const juce::Colour captionColour;

    // A UI picture that takes no clicks.
    juce::ImageComponent* makePicture(const juce::String& name, const juce::String& picture,
                                      juce::RectanglePlacement placement = juce::RectanglePlacement::stretchToFit);
    SxColorComponent* makeFill(const juce::String& id, juce::uint8 red, juce::uint8 green, juce::uint8 blue);
    // The centred panel title.
    juce::Label* makeTitleLabel(const juce::String& title);
    // Adds the child, visible, placed by the expression.
    void addAt(juce::Component& parent, juce::Component* child, const juce::String& bounds);
    // The expression with every "%d" replaced by the number.
    juce::String withExtra(const char* format, int extra);
}
