#pragma once
// Sliders bound to one model variable of the effect, tool or layer that owns the panel.
#include "SxComponent.h"
#include "SxSliderLookAndFeel.h"

#include <cstdint>

// A toolkit slider that writes its value straight into the bound variable whenever the value
// changes with a notification, and shows values as whole numbers (percent for ranges under 3).
class SxSliderBase : public juce::Slider
{
public:
    explicit SxSliderBase(const juce::String& name);
    ~SxSliderBase() override;

    // Binds a float variable; a bound byte stays bound.
    void setValuePointer(float* value);
    // Binds a byte variable and unbinds the float.
    void setBytePointer(uint8_t* value);

    // Moves the slider to the bound variables' values without notifying anybody.
    void refreshValue();

    void valueChanged() override;
    double getValueFromText(const juce::String& text) override;
    juce::String getTextFromValue(double value) override;

    // Sets the kept look-and-feel on the slider again, then enables or disables it.
    virtual void setSliderEnabled(bool enabled);

    // A row with a look of its own (the hue slider) makes it the one the slider keeps. Not
    // owned: the row keeps it alive as long as the slider.
    void setKeptLookAndFeel(juce::LookAndFeel* look);

private:
    float* floatValue = nullptr;
    uint8_t* byteValue = nullptr;
    SxSharedSliderLookAndFeel sharedLook;
    juce::LookAndFeel* keptLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SxSliderBase)
};

// The component that holds one SxSliderBase: the base of the labelled slider rows. The model
// is written once, on mouse release; listeners registered with addSliderListener hear it.
class SxSlider : public SxComponent, public juce::Slider::Listener
{
public:
    // The value bubble shows inside popupParent, or inside the main component when null.
    SxSlider(const juce::String& name, juce::Component* popupParent);

    void setValuePointer(float* value);

    virtual void addSliderListener(juce::Slider::Listener* listener);
    virtual void setSliderEnabled(bool enabled);

    // Re-reads the bound variable without notifying anybody.
    void update() override;

    void sliderValueChanged(juce::Slider*) override {}

    SxSliderBase& getSlider() noexcept { return *slider; }

protected:
    // A child, deleted with this component.
    SxSliderBase* slider;
};
