#pragma once
// Moves, resizes and fades components along an easing curve, optionally through an image copy
// that moves in the component's place. The clock is injectable so that tests can step
// animations by hand; by default it is the system's millisecond counter and the animator ticks
// every 10 ms while animations exist. Message thread only.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The eighteen easing curves (Robert Penner's equations), by the numbers the callers store.
namespace sxeasing
{
    enum Type
    {
        sineIn = 0, sineOut, sineInOut,
        quadIn, quadOut, quadInOut,
        circIn, circOut, circInOut,
        backIn, backOut, backInOut,
        elasticIn, elasticOut, elasticInOut,
        bounceIn, bounceOut, bounceInOut,
        numTypes
    };

    float sineInCurve(float t, float b, float c, float d);
    float sineOutCurve(float t, float b, float c, float d);
    float sineInOutCurve(float t, float b, float c, float d);
    float quadInCurve(float t, float b, float c, float d);
    float quadOutCurve(float t, float b, float c, float d);
    float quadInOutCurve(float t, float b, float c, float d);
    float circInCurve(float t, float b, float c, float d);
    float circOutCurve(float t, float b, float c, float d);
    float circInOutCurve(float t, float b, float c, float d);
    float backInCurve(float t, float b, float c, float d);
    float backOutCurve(float t, float b, float c, float d);
    float backInOutCurve(float t, float b, float c, float d);
    float elasticInCurve(float t, float b, float c, float d);
    float elasticOutCurve(float t, float b, float c, float d);
    float elasticInOutCurve(float t, float b, float c, float d);
    float bounceInCurve(float t, float b, float c, float d);
    float bounceOutCurve(float t, float b, float c, float d);
    float bounceInOutCurve(float t, float b, float c, float d);
}

// The value of curve `type` at time t of duration d, starting at b and changing by c: b at
// t = 0 and b + c at t = d. An unknown type gives 0; a duration of 0 or less gives b + c.
float computeEasing(int type, float t, float b, float c, float d);

// A snapshot of a component that is animated in its place (its fade-out, mostly): it lets the
// component itself be hidden or deleted while the picture of it still moves.
class ProxyComponent : public juce::Component
{
public:
    explicit ProxyComponent(juce::Component& source);

    void paint(juce::Graphics& g) override;

private:
    juce::Image image;
};

// One animation of one component. Its snapshot lives among the component's siblings, so the
// parent may delete it first (deleteAllChildren): the task then only forgets it.
class EaseComponentAnimatorAnimationTask
{
public:
    explicit EaseComponentAnimatorAnimationTask(juce::Component* component);
    virtual ~EaseComponentAnimatorAnimationTask();

    virtual void reset(juce::Rectangle<int> finalBounds, float finalAlpha, int milliseconds, bool useProxy,
                       double startSpeed, double endSpeed, int easing);
    // Moves the animation on by the elapsed milliseconds; true while it still has work to do.
    virtual bool useTimeslice(int elapsedMilliseconds);
    virtual void moveToFinalDestination();

    juce::Component* getComponent() const noexcept { return component.get(); }
    juce::Rectangle<int> getDestination() const noexcept { return destination; }

protected:
    float ease(double start, double end) const;
    // The bounds of a step from the eased edges, and the bounds at the end; the linked task
    // keeps its bottom on its linked component instead.
    virtual juce::Rectangle<int> steppedBounds() const;
    virtual juce::Rectangle<int> finalBounds() const { return destination; }

    juce::Component* proxyComponent() const noexcept { return proxy.getComponent(); }
    void deleteProxy();

    juce::WeakReference<juce::Component> component;
    juce::Component::SafePointer<ProxyComponent> proxy;
    juce::Rectangle<int> destination;
    double destAlpha = 1.0;
    int msElapsed = 0, msTotal = 1;
    double startLeft = 0, startTop = 0, startRight = 0, startBottom = 0;
    double startAlpha = 1.0;
    bool isMoving = false, isChangingAlpha = false, usesProxy = false;
    int easingType = sxeasing::sineIn;
};

// An animation whose component keeps its bottom edge on the top edge of another component.
class EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask : public EaseComponentAnimatorAnimationTask
{
public:
    EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask(juce::Component* component,
                                                                 juce::Component* linkedComponent);

protected:
    juce::Rectangle<int> steppedBounds() const override;
    juce::Rectangle<int> finalBounds() const override;

private:
    juce::Component::SafePointer<juce::Component> linkedComponent;
};

class EaseComponentAnimator : public juce::ChangeBroadcaster, private juce::Timer
{
public:
    using Clock = std::function<juce::int64()>;

    explicit EaseComponentAnimator(Clock clock = {});
    // Deletes the remaining animations without moving their components.
    ~EaseComponentAnimator() override;

    void setClock(Clock newClock) { clock = std::move(newClock); }

    // Drops the component's positioner (its relative layout would fight the motion) and
    // animates it to the bounds and alpha, replacing a running animation of the same component.
    // The speeds are accepted for the callers' sake and do not shape the motion.
    virtual void animateComponent(juce::Component* component, juce::Rectangle<int> finalBounds, float finalAlpha,
                                  int milliseconds, bool useProxy, double startSpeed, double endSpeed, int easing);

    // Nothing when the component is visible at full alpha; else alpha 0, visible, then to 1.
    void fadeIn(juce::Component* component, int milliseconds);
    // Hides the component; while it is showing, a snapshot of it fades out in its place.
    void fadeOut(juce::Component* component, int milliseconds);

    void cancelAnimation(juce::Component* component, bool moveToFinal);
    // Stops every animation, optionally putting each component at its final bounds and alpha.
    void cancelAllAnimations(bool moveToFinal);

    bool isAnimating(const juce::Component* component) const;
    bool isAnimating() const noexcept { return !tasks.empty(); }
    juce::Rectangle<int> getComponentDestination(juce::Component* component) const;

    // One timer step at the clock's current time; the timer calls it, tests may too.
    void advance();
    // Whether the 10 ms tick runs; it runs exactly while animations exist.
    bool isTicking() const { return isTimerRunning(); }

protected:
    EaseComponentAnimatorAnimationTask* findTask(const juce::Component* component) const;
    // Resets the task, adding it (with a change message) when it is new, and runs the timer.
    void startTask(EaseComponentAnimatorAnimationTask* task, bool isNew, juce::Rectangle<int> finalBounds,
                   float finalAlpha, int milliseconds, bool useProxy, double startSpeed, double endSpeed,
                   int easing);

private:
    using Task = std::shared_ptr<EaseComponentAnimatorAnimationTask>;

    void timerCallback() override;
    juce::int64 now() const;
    void deleteAllTasks();
    void removeTask(const EaseComponentAnimatorAnimationTask* task);

    Clock clock;
    // Shared so that a step in progress keeps its task alive when a moved component's
    // listener cancels it, or deletes the animator's owner.
    std::vector<Task> tasks;
    juce::int64 lastTime = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE(EaseComponentAnimator)
};

class EaseComponentAnimatorLinkedBottomToTopComponent : public EaseComponentAnimator
{
public:
    using EaseComponentAnimator::EaseComponentAnimator;

    // As animateComponent, but the positioner stays and the component's bottom follows the
    // linked component's top; a running task keeps the linked component it was made with.
    virtual void animateComponentLinked(juce::Component* component, juce::Rectangle<int> finalBounds,
                                        float finalAlpha, int milliseconds, bool useProxy, double startSpeed,
                                        double endSpeed, int easing, juce::Component* linkedComponent);
};
