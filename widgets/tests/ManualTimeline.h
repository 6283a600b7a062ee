#pragma once
// A clock of the test's own for widgets that run on timers and animations. The timers a
// watched widget starts are taken over (the real ones stopped) and fired when the test clock
// reaches them; watched animators read the test clock and are stepped with it. Nothing then
// depends on how fast the machine is.
#include "SxEaseComponentAnimator.h"

#include <juce_events/juce_events.h>

#include <vector>

namespace widgettest
{
    class ManualTimeline
    {
    public:
        static constexpr int stepMilliseconds = 10;

        ManualTimeline() = default;
        ManualTimeline(const ManualTimeline&) = delete;
        ManualTimeline& operator=(const ManualTimeline&) = delete;

        // Milliseconds since the timeline began.
        juce::int64 elapsed() const noexcept { return now; }

        // The owner is watched for deletion: a widget may delete itself on one of its timers.
        void watchAnimator(EaseComponentAnimator& animator, juce::Component& owner);
        void watchTimers(juce::MultiTimer& timers, std::vector<int> ids, juce::Component& owner);

        // Takes over the timers started since the last look, as started now. Call it right after
        // an action that may start timers; advancing calls it at every step.
        void capture();

        // Runs the clock forward to that many milliseconds since the timeline began.
        void advanceTo(juce::int64 milliseconds);
        void advanceBy(juce::int64 milliseconds) { advanceTo(now + milliseconds); }

    private:
        struct PendingTimer
        {
            juce::MultiTimer* timers;
            juce::Component::SafePointer<juce::Component> owner;
            int id;
            juce::int64 due = -1;
        };

        struct WatchedAnimator
        {
            EaseComponentAnimator* animator;
            juce::Component::SafePointer<juce::Component> owner;
        };

        void step();
        bool fireOneDue();

        // Where the test clock meets the system's counter; set when the first animator is
        // watched, just after its widget started animating, so such animations are never behind.
        juce::int64 origin = -1;
        juce::int64 now = 0;
        std::vector<PendingTimer> timers;
        std::vector<WatchedAnimator> animators;
    };
}
