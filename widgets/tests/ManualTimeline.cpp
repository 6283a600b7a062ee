/*
 * Replaces real timers and animation clocks with a counter that tests advance in fixed steps. Each
 * step collects newly started timers, fires those that are due, moves the animators on and
 * collects again.
 */
#include "ManualTimeline.h"

namespace widgettest
{
    void ManualTimeline::watchAnimator(EaseComponentAnimator& animator, juce::Component& owner)
    {
        // Animations a widget started in its constructor read the system's counter; the test
        // clock carries on from there.
        if (origin < 0)
            origin = (juce::int64) juce::Time::getMillisecondCounter() - now;

        animator.setClock([this] { return origin + now; });
        animators.push_back({ &animator, &owner });
    }

    void ManualTimeline::watchTimers(juce::MultiTimer& multiTimer, std::vector<int> ids, juce::Component& owner)
    {
        for (auto id : ids)
            timers.push_back({ &multiTimer, &owner, id });

        capture();
    }

    void ManualTimeline::capture()
    {
        for (auto& timer : timers)
            if (timer.owner != nullptr && timer.timers->isTimerRunning(timer.id))
            {
                // A 25 ms timer captured at 100 is due at 125 and, with steps ending on tens,
                // fires at 130.
                timer.due = now + timer.timers->getTimerInterval(timer.id);
                timer.timers->stopTimer(timer.id);
            }
    }

    // Fires one timer and returns, because the callback may add watched timers and so invalidate
    // the loop. The due time is cleared first; if the timer is still running or was restarted,
    // capture() gives it a new one later than now, which lets the caller's loop end.
    bool ManualTimeline::fireOneDue()
    {
        for (auto& timer : timers)
            if (timer.owner != nullptr && timer.due >= 0 && timer.due <= now)
            {
                timer.due = -1;
                timer.timers->timerCallback(timer.id);
                capture();
                return true;
            }

        return false;
    }

    void ManualTimeline::step()
    {
        capture();

        while (fireOneDue())
        {
        }

        for (auto& watched : animators)
            if (watched.owner != nullptr)
            {
                watched.animator->advance();
                // Listeners hear of an animation's end within the same step.
                watched.animator->dispatchPendingMessages();
            }

        capture();
    }

    void ManualTimeline::advanceTo(juce::int64 milliseconds)
    {
        while (now < milliseconds)
        {
            // The last step is shortened to land exactly on the requested time.
            now = juce::jmin(milliseconds, now + stepMilliseconds);
            step();
        }
    }
}
