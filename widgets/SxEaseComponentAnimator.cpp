#include "SxEaseComponentAnimator.h"


#include <cmath>

namespace
{
    constexpr double overshoot = 1.70158;
    constexpr int tickMilliseconds = 10;
}

double computeEasing(int type, double t, double begin, double change, double duration)
{
    if (duration <= 0.0)
        return begin + change;

    const double u = t / duration;

    switch (type)
    {
        case sxeasing::sineOut:
            return begin + change * std::sin(u * juce::MathConstants<double>::halfPi);
        case sxeasing::backIn:
            return change * u * u * ((overshoot + 1.0) * u - overshoot) + begin;
        case sxeasing::backOut:
        {
            const double w = u - 1.0;
            return change * (w * w * ((overshoot + 1.0) * w + overshoot) + 1.0) + begin;
        }
        default:
            return begin + change * u;
    }
}

struct EaseComponentAnimator::Task
{
    juce::Component::SafePointer<juce::Component> component;
    juce::Rectangle<int> startBounds, finalBounds;
    float startAlpha = 1.0f, finalAlpha = 1.0f;
    juce::int64 startTime = 0;
    int duration = 1;
    int easing = 0;

    // True once the component has reached its target (or is gone).
    bool step(juce::int64 now)
    {
        if (component == nullptr)
            return true;

        const auto elapsed = (double) juce::jmin<juce::int64>(now - startTime, duration);

        if (elapsed >= duration)
        {
            moveToFinal();
            return true;
        }

        auto ease = [&](double from, double to) { return computeEasing(easing, elapsed, from, to - from, duration); };
        component->setBounds(juce::roundToInt(ease(startBounds.getX(), finalBounds.getX())),
                             juce::roundToInt(ease(startBounds.getY(), finalBounds.getY())),
                             juce::jmax(0, juce::roundToInt(ease(startBounds.getWidth(), finalBounds.getWidth()))),
                             juce::jmax(0, juce::roundToInt(ease(startBounds.getHeight(), finalBounds.getHeight()))));
        component->setAlpha((float) juce::jlimit(0.0, 1.0, ease(startAlpha, finalAlpha)));
        return false;
    }

    void moveToFinal()
    {
        if (component == nullptr)
            return;

        component->setBounds(finalBounds);
        component->setAlpha(finalAlpha);
    }
};

EaseComponentAnimator::EaseComponentAnimator(Clock clockToUse) : clock(std::move(clockToUse))
{
}

EaseComponentAnimator::~EaseComponentAnimator()
{
    stopTimer();
}

juce::int64 EaseComponentAnimator::now() const
{
    return clock ? clock() : (juce::int64) juce::Time::getMillisecondCounter();
}

void EaseComponentAnimator::animateComponent(juce::Component* component, juce::Rectangle<int> finalBounds,
                                             float finalAlpha, int milliseconds, bool /*useProxy*/,
                                             double /*startSpeed*/, double /*endSpeed*/, int easing)
{
    if (component == nullptr)
        return;

    // The positioner would put the component back on the next parent resize; the kept text
    // stays, so layouts that read expressions back still find it.
    component->setPositioner(nullptr);

    Task* task = nullptr;

    for (auto& existing : tasks)
        if (existing->component == component)
            task = existing.get();

    if (task == nullptr)
    {
        tasks.push_back(std::make_unique<Task>());
        task = tasks.back().get();
        task->component = component;
    }

    task->startBounds = component->getBounds();
    task->finalBounds = finalBounds;
    task->startAlpha = component->getAlpha();
    task->finalAlpha = finalAlpha;
    task->startTime = now();
    task->duration = milliseconds < 2 ? 1 : milliseconds;
    task->easing = easing;

    if (!isTimerRunning())
    {
        startTimer(tickMilliseconds);
        sendChangeMessage();
    }
}

void EaseComponentAnimator::fadeIn(juce::Component* component, int milliseconds)
{
    if (component == nullptr || (component->isVisible() && component->getAlpha() >= 1.0f))
        return;

    component->setAlpha(0.0f);
    component->setVisible(true);
    animateComponent(component, component->getBounds(), 1.0f, milliseconds, false, 1.0, 1.0, sxeasing::sineOut);
}

void EaseComponentAnimator::fadeOut(juce::Component* component, int /*milliseconds*/)
{
    if (component != nullptr)
        component->setVisible(false);
}

bool EaseComponentAnimator::isAnimating(const juce::Component* component) const
{
    for (auto& task : tasks)
        if (task->component == component)
            return true;

    return false;
}

void EaseComponentAnimator::cancelAllAnimations(bool moveToFinal)
{
    auto cancelled = std::move(tasks);
    tasks.clear();

    if (moveToFinal)
        for (auto& task : cancelled)
            task->moveToFinal();

    stopTimer();
    sendChangeMessage();
}

void EaseComponentAnimator::advance()
{
    const auto time = now();

    for (size_t i = 0; i < tasks.size();)
    {
        if (tasks[i]->step(time))
            tasks.erase(tasks.begin() + (std::ptrdiff_t) i);
        else
            ++i;
    }

    if (tasks.empty() && isTimerRunning())
    {
        stopTimer();
        sendChangeMessage();
    }
}

void EaseComponentAnimator::timerCallback()
{
    advance();
}
