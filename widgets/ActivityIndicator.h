#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The spinner of the busy display: a picture turned in 16 steps per turn, or a still picture
// once stopped.
class ActivityIndicator : public juce::Component, private juce::Timer
{
public:
    ActivityIndicator();

    // From the first step, turning every 50 ms.
    void start();
    void stop();
    // A stopped indicator keeps its rotation and shows the still picture.
    void setStopped(bool shouldBeStopped);

    int getStep() const noexcept { return step; }

    void paint(juce::Graphics& g) override;

private:
    void timerCallback() override;

    int step = 0;
    bool stopped = false;
};
