/*
 * Spins a picture by giving the component a new rotation on each timer tick; sixteen steps of pi /
 * 8 make one turn in about 0.8 seconds.
 */
#include "ActivityIndicator.h"

#include "SxUiImages.h"

namespace
{
    constexpr int stepsPerTurn = 16;
    constexpr int stepMs = 50;
}

ActivityIndicator::ActivityIndicator() = default;

void ActivityIndicator::start()
{
    step = 0;
    startTimer(stepMs);
}

void ActivityIndicator::stop()
{
    stopTimer();
}

void ActivityIndicator::setStopped(bool shouldBeStopped)
{
    stopped = shouldBeStopped;
    repaint();
}

void ActivityIndicator::timerCallback()
{
    // The timer keeps running, so clearing the flag resumes from the step reached.
    if (stopped)
        return;

    // The transform works in the parent's coordinates, so the centre is taken there too.
    const auto centre = getBounds().toFloat().getCentre();
    setTransform(juce::AffineTransform::rotation((float) step * juce::MathConstants<float>::pi / 8.0f, centre.x,
                                                 centre.y));
    step = (step + 1) % stepsPerTurn;
}

void ActivityIndicator::paint(juce::Graphics& g)
{
    const auto picture = getUiJuceImage(stopped ? "Activity_Indicator_Still" : "Activity_Indicator");

    if (picture.isValid())
        g.drawImage(picture, getLocalBounds().toFloat());
}
