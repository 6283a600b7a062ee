#pragma once
// The category browser's group button: a down chevron and the selected group's name, which
// opens the list of groups.
#include <juce_gui_basics/juce_gui_basics.h>

class PresetGroupButton : public juce::Button
{
public:
    explicit PresetGroupButton(const juce::String& name);

    static juce::Font textFont() { return juce::Font(14.0f, juce::Font::bold); }
    // The opacity of icon and text: dimmed while disabled, pressed or hovered.
    static float alphaFor(bool enabled, bool over, bool down);

    juce::Colour textColour { 67, 67, 67 };

protected:
    void paintButton(juce::Graphics& g, bool over, bool down) override;

private:
    juce::Image icon;
};
