#pragma once
// Moves, resizes and fades components along an easing curve. The clock is injectable so that
// tests can step animations by hand; by default it is the system's millisecond counter and
// the animator ticks every 10 ms while animations exist.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace sxeasing
{
    constexpr int sineOut = 1;
    constexpr int backIn = 9;
    constexpr int backOut = 10;
}

// The value of an easing curve at time t of the duration, from begin to begin + change. The
// curves the widgets use are sine out (1), back in (9) and back out (10); any other type moves
// linearly.
double computeEasing(int type, double t, double begin, double change, double duration);

class EaseComponentAnimator : public juce::ChangeBroadcaster, private juce::Timer
{
public:
    using Clock = std::function<juce::int64()>;

    explicit EaseComponentAnimator(Clock clock = {});
    ~EaseComponentAnimator() override;

    void setClock(Clock newClock) { clock = std::move(newClock); }

    // Drops the component's positioner and animates it to the bounds and alpha over the
    // duration (1 ms when less than 2), replacing a running animation of the same component.
    // No proxy image is drawn: the component moves itself.
    void animateComponent(juce::Component* component, juce::Rectangle<int> finalBounds, float finalAlpha,
                          int milliseconds, bool useProxy, double startSpeed, double endSpeed, int easing);

    // Nothing when the component is visible at full alpha; else alpha 0, visible, then to 1.
    void fadeIn(juce::Component* component, int milliseconds);
    // Hides the component at once.
    void fadeOut(juce::Component* component, int milliseconds);

    bool isAnimating(const juce::Component* component) const;
    bool isAnimating() const noexcept { return !tasks.empty(); }

    // Stops every animation, optionally putting each component at its final bounds and alpha.
    void cancelAllAnimations(bool moveToFinal);

    // One step at the clock's current time; the timer calls it, tests may too.
    void advance();

private:
    struct Task;

    void timerCallback() override;
    juce::int64 now() const;

    Clock clock;
    std::vector<std::unique_ptr<Task>> tasks;
};
