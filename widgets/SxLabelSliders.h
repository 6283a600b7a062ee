#pragma once
// Captioned slider rows: one line of a control panel with a caption and one, two or three
// sliders bound to the owner's float fields. The owner registers itself as the sliders'
// listener; the rows never report changes themselves.
#include "SxDisplayComponents.h"
#include "SxSlider.h"

// A caption in the shared style: plain 12-pixel text in (250, 250, 250), 190 x 23, left
// justified, clicks passed through to the row, added as a visible child of the row.
void styleCaptionLabel(juce::Label& label, const juce::String& text);

// A slider beside the row's first one: no text box, value bubble in the popup parent, change
// notification on release.
SxSliderBase* makeSecondarySlider(juce::Component& row, juce::Component* popupParent);

class SxLabelSlider : public SxSlider
{
public:
    SxLabelSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                  bool labelOnLeft = false);
    ~SxLabelSlider() override;

    void setLabelOnLeft(bool on);
    SxLabel& getCaption() noexcept { return *caption; }

private:
    SxLabel* caption;
    bool labelOnLeft = false;
};

// A slider from -1 to 1 with a caption at each end and a centre mark.
class SxNegativeToOneLabelSlider : public SxSlider
{
public:
    SxNegativeToOneLabelSlider(const juce::String& name, juce::Component* popupParent, const juce::String& lowCaption,
                               const juce::String& highCaption);
    ~SxNegativeToOneLabelSlider() override;
};

class SxLabelTwoSliders : public SxSlider
{
public:
    SxLabelTwoSliders(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                      const juce::String& secondaryCaption);
    ~SxLabelTwoSliders() override;

    void setSecondValuePointer(float* value);
    // Registers the listener on both sliders; null registers nothing.
    void addLayerListener(juce::Slider::Listener* layer);

    void setSliderEnabled(bool enabled) override;
    void update() override;

    SxSliderBase& getSecondSlider() noexcept { return *second; }

private:
    SxSliderBase* second;
};

class SxLabelThreeSliders : public SxSlider
{
public:
    SxLabelThreeSliders(const juce::String& name, juce::Component* popupParent, const juce::String& firstCaption,
                        const juce::String& secondCaption, const juce::String& thirdCaption);
    ~SxLabelThreeSliders() override;

    void setSecondValuePointer(float* value);
    void setThirdValuePointer(float* value);
    void addLayerListener(juce::Slider::Listener* layer);

    void setSliderEnabled(bool enabled) override;
    void update() override;

    SxSliderBase& getSecondSlider() noexcept { return *second; }
    SxSliderBase& getThirdSlider() noexcept { return *third; }

private:
    SxSliderBase* second;
    SxSliderBase* third;
};

// A caption over a rotary knob.
class SxLabelRoundSlider : public SxSlider
{
public:
    SxLabelRoundSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption);
    ~SxLabelRoundSlider() override;
};
