#pragma once
// The small tab above a docked preset bar that expands it over the canvas and collapses it
// again: a light tab with rounded top corners and a chevron pointing the way it will go.
#include <juce_gui_basics/juce_gui_basics.h>

class SxExpandTabButton : public juce::Button
{
public:
    explicit SxExpandTabButton(const juce::String& name);

    void paintButton(juce::Graphics& g, bool over, bool down) override;

    bool pointsUp = true;
};
