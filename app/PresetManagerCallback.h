#pragma once
// How the preset bar under the canvas drives the main component: presets chosen or deleted,
// styles and apps picked from its tabs, and the randomize button.
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class PresetManagerCallback
{
public:
    // A full-size render runs: the bar leaves the document alone.
    virtual bool isBusy() = 0;
    virtual void presetSelected(const juce::File& preset) = 0;
    virtual void presetFilesChanged() = 0;
    virtual void randomizeEffect() = 0;
    virtual void effectSelected(int styleIndex) = 0;
    virtual std::vector<juce::Image> getCategoryIcons() = 0;
    virtual std::vector<juce::String> getCategoryTitles() = 0;
    virtual void categorySelected(int appIndex, int styleIndex, bool announce) = 0;
    virtual void categorySelectedByName(const juce::String& title, int styleIndex, bool announce) = 0;
    virtual void presetGroupChanged() = 0;

protected:
    ~PresetManagerCallback() = default;
};
