/*
 * Pulses a button's fill, outline and label colours from a timer and puts them back at the end.
 * start() saves the colours, each timer tick goes through advance() to applyFrame(), which blends
 * from the saved colours by intensityAt(), and stop() restores them.
 */
#include "SxGlobalRandomizeHintGlow.h"

#include "widgets/SxImageButtons.h"
#include "widgets/SxWidgetStyle.h"

namespace
{
    const juce::Colour labelColour { 250, 250, 250 };
    const juce::Colour labelPulseColour { 255, 20, 20 };

    PackedColor towards(PackedColor from, juce::Colour to, float amount)
    {
        return sxstyle::toPackedColor(sxstyle::toColour(from).interpolatedWith(to, amount));
    }
}

SxGlobalRandomizeHintGlow::SxGlobalRandomizeHintGlow()
{
    setName("globalRandomizeHintGlow");
    setInterceptsMouseClicks(false, false);
}

SxGlobalRandomizeHintGlow::~SxGlobalRandomizeHintGlow()
{
    juce::Timer::stopTimer();
    stop();
}

float SxGlobalRandomizeHintGlow::intensityAt(int f)
{
    // Frame 10 gives 0.4 from the wave times 10/20, so 0.2; frame 225 is a peak of 1 times 15/40,
    // so 0.375. Frame 240 would give 0.
    const int p = f % 50;
    const float base = (float) (p < 26 ? p : 50 - p) / 25.0f;
    if (f < 20)
        return base * (float) f / 20.0f;
    if (f <= 200)
        return base;
    return base * (float) (frameCount - f) / 40.0f;
}

void SxGlobalRandomizeHintGlow::start(juce::Component* button)
{
    // Must come before the save below: restarting on a button in mid-pulse would otherwise save
    // its pulsed colours as the originals.
    stop();
    frame = 0;
    target = dynamic_cast<SxRoundRectangleButton*>(button);
    if (auto* t = target.getComponent())
    {
        savedFill = t->fill;
        savedOutline = t->outline;
    }
    applyFrame();
    setVisible(true);
    startTimer(frameMilliseconds);
    repaint();
}

void SxGlobalRandomizeHintGlow::advance()
{
    ++frame;
    if (frame < frameCount)
    {
        applyFrame();
        repaint();
        return;
    }
    juce::Timer::stopTimer();
    stop();
    setVisible(false);
}

void SxGlobalRandomizeHintGlow::applyFrame()
{
    auto* t = target.getComponent();
    auto* label = t != nullptr ? t->getLabel() : nullptr;
    if (label == nullptr)
        return;

    const float amount = intensityAt(frame);
    const auto pulse = t->getProperties()[fillColourProperty];
    // Without the property only the label pulses, toward red; fill and outline stay as they are.
    if (! pulse.isVoid())
    {
        const auto towardColour = juce::Colour::fromString(pulse.toString());
        t->fill = towards(savedFill, towardColour, amount);
        t->outline = towards(savedOutline, towardColour, amount);
        label->setColour(juce::Label::textColourId, labelColour.interpolatedWith(juce::Colours::black, amount));
    }
    else
    {
        label->setColour(juce::Label::textColourId, labelColour.interpolatedWith(labelPulseColour, amount));
    }
    t->repaint();
    label->repaint();
}

// Leaves the timer running, so a caller that wants the pulse to end stops the timer as well.
void SxGlobalRandomizeHintGlow::stop()
{
    auto* t = target.getComponent();
    if (t != nullptr && t->getLabel() != nullptr)
    {
        t->getLabel()->setColour(juce::Label::textColourId, labelColour);
        t->fill = savedFill;
        t->outline = savedOutline;
        t->repaint();
        t->getLabel()->repaint();
    }
    target = nullptr;
}
