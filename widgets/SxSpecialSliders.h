#pragma once
// Slider rows that fit no family: the hue slider, the strength slider with black and white
// vignette buttons, the three red/green/blue weights, and a slider with a push button. The
// rows act on no click themselves; they pass the clicked button to their listener.
#include "SxColorButtons.h"
#include "SxDisplayComponents.h"
#include "SxImageButtons.h"
#include "SxLabelSliders.h"

#include <memory>

// The slider's 0 to 1 value is the chosen hue.
class SxHueSelectionSlider : public SxSlider, public juce::Button::Listener, public SxControlChangedCallback
{
public:
    SxHueSelectionSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption);
    ~SxHueSelectionSlider() override;

    void paint(juce::Graphics&) override {}
    void buttonClicked(juce::Button* button) override;
    void controlChanged(juce::Component*) override {}

    // Not owned; set by the owner.
    SxControlChangedCallback* listener = nullptr;

private:
    // Outlives the slider, which goes with the children in the destructor body.
    std::unique_ptr<SxHueSelectSliderLookAndFeel> hueLook;
};

class SxBlackAndWhiteButtonSlider : public SxSlider, public juce::Button::Listener
{
public:
    // Without a caption nothing but the slider is built and both buttons are null.
    SxBlackAndWhiteButtonSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption);
    ~SxBlackAndWhiteButtonSlider() override;

    void buttonClicked(juce::Button* button) override;

    // Not owned.
    SxControlChangedCallback* listener = nullptr;
    SxColorButton* whiteButton = nullptr;
    SxColorButton* blackButton = nullptr;
};

// The inherited slider is the red weight; setSliderEnabled reaches it only.
class SxRGBSlider : public SxSlider
{
public:
    SxRGBSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption, bool compact);
    ~SxRGBSlider() override;

    void setRedValuePointer(float* value);
    void setGreenValuePointer(float* value);
    void setBlueValuePointer(float* value);
    void addLayerListener(juce::Slider::Listener* layer);
    void update() override;

    SxSliderBase& getRedSlider() noexcept { return *slider; }
    SxSliderBase& getGreenSlider() noexcept { return *greenSlider; }
    SxSliderBase& getBlueSlider() noexcept { return *blueSlider; }

private:
    SxSliderBase* addWeightSlider(const juce::String& suffix);

    SxSliderBase* blueSlider;
    SxSliderBase* greenSlider;
};

class SxLabelSliderButton : public SxSlider, public juce::Button::Listener
{
public:
    SxLabelSliderButton(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                        const juce::String& buttonText);
    ~SxLabelSliderButton() override;

    void buttonClicked(juce::Button* button) override;

    SxRoundRectangleButton& getButton() noexcept { return *button; }

    // Not owned.
    SxControlChangedCallback* listener = nullptr;

private:
    SxLabel* caption;
    SxRoundRectangleButton* button;
};
