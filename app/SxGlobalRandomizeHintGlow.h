#pragma once
// The pulsing hint on a randomize button: it paints nothing itself but pulses the target
// button's own colours for 240 frames of 50 ms, then puts them back.
#include "foundation/SxImageTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SxRoundRectangleButton;

class SxGlobalRandomizeHintGlow : public juce::Component, private juce::Timer
{
public:
    static constexpr int frameMilliseconds = 50;
    static constexpr int frameCount = 240;
    // The component property a button may carry: the colour its fill pulses toward.
    static inline const juce::Identifier fillColourProperty { "randomizeHintFillColour" };

    SxGlobalRandomizeHintGlow();
    ~SxGlobalRandomizeHintGlow() override;

    // A triangle wave of period 50 frames, faded in over the first 20 frames and out over the
    // last 40.
    static float intensityAt(int frame);

    // Pulses the button (only a round-rectangle button has colours to pulse); any earlier
    // target is restored first.
    void start(juce::Component* button);
    // Restores the target's colours and forgets it.
    void stop();
    // Moves on one frame; the timer calls it, tests may too.
    void advance();

    int getFrame() const noexcept { return frame; }
    SxRoundRectangleButton* getTarget() const noexcept { return target.getComponent(); }
    bool isRunning() const { return isTimerRunning(); }
    void stopTimer() { juce::Timer::stopTimer(); }

private:
    void timerCallback() override { advance(); }
    void applyFrame();

    juce::Component::SafePointer<SxRoundRectangleButton> target;
    int frame = 0;
    PackedColor savedFill = 0, savedOutline = 0;
};
