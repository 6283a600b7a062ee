/*
 * Ties a slider to a float or byte variable through a raw pointer, which must stay valid for as
 * long as it is set. refreshValue carries the variable into the slider silently, and valueChanged
 * writes the user's choice back. The two text conversions use the same percent test, so a
 * displayed text is read back on the same scale. SxSlider wraps such a slider with a range of 0 to
 * 1 and a pop-up value display.
 */
#include "SxSlider.h"
#include "SxBoundValueLock.h"

#include "SxComponentTree.h"
#include "SxMainComponentServices.h"

#include <cmath>

namespace
{
    // Ranges narrower than this are shown and typed as percent.
    constexpr double percentRangeLimit = 3.0;

    bool showsPercent(const juce::Slider& slider)
    {
        // A range of 0 to 1 is percent, 0 to 255 is not, and a width of exactly 3 is already shown
        // plain.
        return slider.getMaximum() - slider.getMinimum() < percentRangeLimit;
    }

    // Truncated toward zero and held inside 0..255, so a mis-set range cannot wrap the byte.
    uint8_t toByte(double value)
    {
        // 254.9 becomes 254. A NaN fails both comparisons and gives 0.
        if (value >= 255.0)
            return 255;

        return value > 0.0 ? (uint8_t) value : 0;
    }
}

SxSliderBase::SxSliderBase(const juce::String& name) : juce::Slider(name), keptLook(&sharedLook.get())
{
    setSliderStyle(juce::Slider::LinearHorizontal);
    setLookAndFeel(keptLook);
    setScrollWheelEnabled(false);
}

SxSliderBase::~SxSliderBase()
{
    // The shared look may go with our hold on it: nothing may still point at it then.
    setLookAndFeel(nullptr);
}

void SxSliderBase::setValuePointer(float* value)
{
    floatValue = value;
}

void SxSliderBase::setBytePointer(uint8_t* value)
{
    byteValue = value;
    floatValue = nullptr;
}

void SxSliderBase::refreshValue()
{
    // Without a notification valueChanged does not run, so the variable keeps its exact value:
    // with a step of 0.01, 0.333 shows as 0.33 but is not overwritten.
    if (floatValue != nullptr)
        setValue(*floatValue, juce::dontSendNotification);

    if (byteValue != nullptr)
        setValue(*byteValue, juce::dontSendNotification);
}

// The toolkit calls this before it tells the listeners, so they find the variable already updated.
void SxSliderBase::valueChanged()
{
    if (floatValue != nullptr)
        sx::writeBoundValue(*this, *floatValue, (float) getValue());

    if (byteValue != nullptr)
        sx::writeBoundValue(*this, *byteValue, toByte(getValue()));

    juce::Slider::valueChanged();
}

juce::String SxSliderBase::getTextFromValue(double value)
{
    // In a range of 0 to 1, 0.5 shows as 50, and 0.125 becomes 12.5 and shows as 12.
    if (showsPercent(*this))
        value *= 100.0;

    // The default rounding mode sends halves to the even neighbour.
    return juce::String((juce::int64) std::nearbyint(value)) + getTextValueSuffix();
}

double SxSliderBase::getValueFromText(const juce::String& text)
{
    auto t = text.trimStart();
    const auto suffix = getTextValueSuffix();

    if (suffix.isNotEmpty() && t.endsWith(suffix))
        t = t.dropLastCharacters(suffix.length());

    while (t.startsWithChar('+'))
        t = t.substring(1).trimStart();

    // Reading stops at the first other character, so "50 %" gives 50, or 0.5 on a percent slider.
    // Text without a leading number gives 0.
    const double number = t.initialSectionContainingOnly("0123456789.,-").getDoubleValue();
    return showsPercent(*this) ? number / 100.0 : number;
}

void SxSliderBase::setSliderEnabled(bool enabled)
{
    setLookAndFeel(keptLook);
    setEnabled(enabled);
}

void SxSliderBase::setKeptLookAndFeel(juce::LookAndFeel* look)
{
    // Null goes back to the shared look.
    keptLook = look != nullptr ? look : &sharedLook.get();
    setLookAndFeel(keptLook);
}

SxSlider::SxSlider(const juce::String& name, juce::Component* popupParent)
    : SxComponent(name), slider(new SxSliderBase(name))
{
    addAndMakeVisible(slider);
    setBoundsExpression(*slider, "0, 0, left + parent.width - 5, top + 20");

    // If this finds no main component either, the parent stays null and the toolkit gives the
    // pop-up a desktop window of its own.
    if (popupParent == nullptr)
        if (auto* services = getMainComponentServices())
            popupParent = &services->getMainComponent();

    slider->setRange(0.0, 1.0, 0.01);
    slider->setValue(0.5, juce::dontSendNotification);
    slider->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    slider->setPopupDisplayEnabled(true, false, popupParent);
    // A drag therefore writes the bound variable once, when the mouse is released.
    slider->setChangeNotificationOnlyOnRelease(true);
    slider->addListener(this);
}

void SxSlider::setValuePointer(float* value)
{
    slider->setValuePointer(value);
}

void SxSlider::addSliderListener(juce::Slider::Listener* listener)
{
    slider->addListener(listener);
}

void SxSlider::setSliderEnabled(bool enabled)
{
    slider->setSliderEnabled(enabled);
}

void SxSlider::update()
{
    slider->refreshValue();
}
