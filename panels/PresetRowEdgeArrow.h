#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// A chevron at one end of a scrolling tab row that shows more tabs lie beyond that end; a
// click pages the row that way. The tabs beneath fade into the row's colour under it.
class PresetRowEdgeArrow : public juce::Button
{
public:
    PresetRowEdgeArrow(const juce::String& name, bool pointsLeft, juce::Colour rowColour);

    void paintButton(juce::Graphics& g, bool over, bool down) override;

    const bool pointsLeft;

private:
    const juce::Colour rowColour;
};
