/*
 * Moves and fades components over time along selectable easing curves. A component's task records
 * where it starts and where it must end; startTask lists the task and starts a shared timer, and
 * advance() then passes the elapsed milliseconds to the listed tasks and drops those that report
 * they are done. A task changes either the component or a snapshot shown in its place, and at the
 * end puts the component into its final state. Moving a component can run code that cancels
 * animations or deletes the animator, so such loops walk a copy of the list and check a weak
 * reference.
 */
#include "SxEaseComponentAnimator.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Sets how far the back curves swing past their range: backInCurve dips about 10 % of c below
    // the start, at roughly 42 % of the time.
    constexpr float overshoot = 1.70158f;
    // Each half of the in-out curve covers only c / 2, so it needs the larger constant to dip by
    // the same 10 % of c.
    constexpr float inOutOvershoot = 2.5949094f; // 1.70158 * 1.525
    constexpr float halfPi = juce::MathConstants<float>::halfPi;
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    constexpr int tickMilliseconds = 10;

    float powerOfTwo(float exponent) { return (float) std::pow(2.0, (double) exponent); }

    // The elastic curves' oscillation: period p, phase q.
    float elasticWave(float u, float d, float p) { return std::sin((u * d - p / 4.0f) * twoPi / p); }
}

namespace sxeasing
{
    // The curves share one convention: t is the elapsed time, b the start value, c the change (not
    // the end value) and d the duration. Apart from float rounding they give b at t = 0 and b + c
    // at t = d. With b = 100 and c = 40, sineInOutCurve gives 120 at half time.
    float sineInCurve(float t, float b, float c, float d) { return -c * std::cos(t / d * halfPi) + c + b; }
    float sineOutCurve(float t, float b, float c, float d) { return c * std::sin(t / d * halfPi) + b; }
    float sineInOutCurve(float t, float b, float c, float d) { return -c / 2.0f * (std::cos(pi * t / d) - 1.0f) + b; }

    float quadInCurve(float t, float b, float c, float d)
    {
        const float u = t / d;
        return c * u * u + b;
    }

    float quadOutCurve(float t, float b, float c, float d)
    {
        const float u = t / d;
        return -c * u * (u - 2.0f) + b;
    }

    float quadInOutCurve(float t, float b, float c, float d)
    {
        // u runs from 0 to 2, so each half of the curve spans 1. Both formulas give b + c / 2 at u
        // = 1, which keeps the join free of a jump.
        const float u = t / (d / 2.0f);
        if (u < 1.0f)
            return c / 2.0f * u * u + b;
        return -c / 2.0f * ((u - 1.0f) * (u - 3.0f) - 1.0f) + b;
    }

    float circInCurve(float t, float b, float c, float d)
    {
        const float u = t / d;
        // Needs t no greater than d, as the root of a negative number would give NaN. useTimeslice
        // keeps to this by ending a task once its progress reaches 1.
        return -c * (std::sqrt(1.0f - u * u) - 1.0f) + b;
    }

    float circOutCurve(float t, float b, float c, float d)
    {
        const float u = t / d - 1.0f;
        return c * std::sqrt(1.0f - u * u) + b;
    }

    float circInOutCurve(float t, float b, float c, float d)
    {
        const float u = t / (d / 2.0f);
        if (u < 1.0f)
            return -c / 2.0f * (std::sqrt(1.0f - u * u) - 1.0f) + b;
        // Shifts the second half to the range -1 to 0, so the root rises from 0 to 1 and carries
        // on from the middle value.
        const float v = u - 2.0f;
        return c / 2.0f * (std::sqrt(1.0f - v * v) + 1.0f) + b;
    }

    float backInCurve(float t, float b, float c, float d)
    {
        const float u = t / d;
        return c * u * u * ((overshoot + 1.0f) * u - overshoot) + b;
    }

    float backOutCurve(float t, float b, float c, float d)
    {
        const float u = t / d - 1.0f;
        return c * (u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f) + b;
    }

    float backInOutCurve(float t, float b, float c, float d)
    {
        const float u = t / (d / 2.0f);
        if (u < 1.0f)
            return c / 2.0f * u * u * ((inOutOvershoot + 1.0f) * u - inOutOvershoot) + b;
        const float v = u - 2.0f;
        return c / 2.0f * (v * v * ((inOutOvershoot + 1.0f) * v + inOutOvershoot) + 2.0f) + b;
    }

    float elasticInCurve(float t, float b, float c, float d)
    {
        // The power of two never becomes zero, so the start is returned exactly: at t = 0 the
        // formula would give 2^-10 * 0.5, leaving the value about 0.0005 * c off b.
        if (t == 0.0f)
            return b;
        if (t / d == 1.0f)
            return b + c;
        const float u = t / d - 1.0f;
        return -c * powerOfTwo(10.0f * u) * elasticWave(u, d, 0.3f * d) + b;
    }

    float elasticOutCurve(float t, float b, float c, float d)
    {
        if (t == 0.0f)
            return b;
        if (t / d == 1.0f)
            return b + c;
        const float u = t / d;
        // The swing around b + c shrinks with time: halfway through, the factor is 2^-5, so the
        // value is within c / 32 of its end.
        return c * powerOfTwo(-10.0f * u) * elasticWave(u, d, 0.3f * d) + c + b;
    }

    float elasticInOutCurve(float t, float b, float c, float d)
    {
        const float half = t / (d / 2.0f);
        if (t == 0.0f)
            return b;
        if (half == 2.0f)
            return b + c;
        // The period is 0.45 * d here against 0.3 * d in the one-way curves. u below runs from -1
        // to 1, so the swing grows up to the middle and fades after it.
        const float p = d * (0.3f * 1.5f);
        const float u = half - 1.0f;
        if (half < 1.0f)
            return -c / 2.0f * powerOfTwo(10.0f * u) * elasticWave(u, d, p) + b;
        return c / 2.0f * powerOfTwo(-10.0f * u) * elasticWave(u, d, p) + c + b;
    }

    float bounceOutCurve(float t, float b, float c, float d)
    {
        // Four arcs of one parabola, each shifted to its own centre and raised so that it meets
        // its neighbour at b + c. At half time u = 0.5 falls in the second arc: 0.5 - 1.5 / 2.75
        // is about -0.0455, and 7.5625 times its square plus 0.75 gives 0.765625 * c.
        float u = t / d;
        if (u < 1.0f / 2.75f)
            return c * (7.5625f * u * u) + b;
        if (u < 2.0f / 2.75f)
        {
            u -= 1.5f / 2.75f;
            return c * (7.5625f * u * u + 0.75f) + b;
        }
        if ((double) u < 2.5 / 2.75)
        {
            u -= 2.25f / 2.75f;
            return c * (7.5625f * u * u + 0.9375f) + b;
        }
        u -= 2.625f / 2.75f;
        return c * (7.5625f * u * u + 0.984375f) + b;
    }

    // The outward bounce with time and value both reversed: at half time it gives c - 0.765625 * c
    // = 0.234375 * c above b.
    float bounceInCurve(float t, float b, float c, float d) { return c - bounceOutCurve(d - t, 0.0f, c, d) + b; }

    float bounceInOutCurve(float t, float b, float c, float d)
    {
        // Each half plays a full bounce at double speed and half height. At t = d / 4 the inner
        // call is at its own midpoint, which gives 0.234375 * c * 0.5, about 0.117 * c.
        if (t < d / 2.0f)
            return (c - bounceOutCurve(d - 2.0f * t, 0.0f, c, d)) * 0.5f + b;
        return bounceOutCurve(2.0f * t - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
    }
}

float computeEasing(int type, float t, float b, float c, float d)
{
    using Curve = float (*)(float, float, float, float);
    // The type number is the index into this table, so the entries must stay in the order of the
    // type constants, and a new curve needs an entry as well as a higher numTypes.
    static constexpr Curve curves[sxeasing::numTypes] = {
        sxeasing::sineInCurve,    sxeasing::sineOutCurve,    sxeasing::sineInOutCurve,
        sxeasing::quadInCurve,    sxeasing::quadOutCurve,    sxeasing::quadInOutCurve,
        sxeasing::circInCurve,    sxeasing::circOutCurve,    sxeasing::circInOutCurve,
        sxeasing::backInCurve,    sxeasing::backOutCurve,    sxeasing::backInOutCurve,
        sxeasing::elasticInCurve, sxeasing::elasticOutCurve, sxeasing::elasticInOutCurve,
        sxeasing::bounceInCurve,  sxeasing::bounceOutCurve,  sxeasing::bounceInOutCurve,
    };

    // An unknown type gives 0, not the start value b.
    if (type < 0 || type >= sxeasing::numTypes)
        return 0.0f;

    // Every curve divides by the duration; an instant animation is already at its end.
    if (!(d > 0.0f))
        return b + c;

    return curves[type](t, b, c, d);
}

// ---------------------------------------------------------------------------------------------

ProxyComponent::ProxyComponent(juce::Component& source)
    : image(source.createComponentSnapshot(source.getLocalBounds(), true, 1.0f))
{
    // The snapshot was taken in the initialiser, while the source was still as the user saw it.
    // Copying bounds, transform and alpha makes it appear in the same place and at the same
    // strength.
    setBounds(source.getBounds());
    setTransform(source.getTransform());
    setAlpha(source.getAlpha());
    setInterceptsMouseClicks(false, false);

    // Joins the source's own parent so that both use the same coordinates. A source that is a
    // desktop window gets a second window, which ignores key presses so that typing does not go to
    // the picture.
    if (auto* parent = source.getParentComponent())
        parent->addAndMakeVisible(this);
    else if (source.isOnDesktop() && source.getPeer() != nullptr)
        addToDesktop(source.getPeer()->getStyleFlags() | juce::ComponentPeer::windowIgnoresKeyPresses);

    setVisible(true);
    // Directly behind the source, so siblings that covered the source also cover the snapshot.
    toBehind(&source);
}

void ProxyComponent::paint(juce::Graphics& g)
{
    // Drawn at full opacity because the fade is applied through the component's own alpha; the
    // picture stretches as the bounds change.
    g.setOpacity(1.0f);
    g.drawImage(image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

// ---------------------------------------------------------------------------------------------

EaseComponentAnimatorAnimationTask::EaseComponentAnimatorAnimationTask(juce::Component* c) : component(c)
{
}

EaseComponentAnimatorAnimationTask::~EaseComponentAnimatorAnimationTask()
{
    deleteProxy();
}

void EaseComponentAnimatorAnimationTask::deleteProxy()
{
    // Null when the proxy's parent has deleted it already.
    delete proxy.getComponent();
    proxy = nullptr;
}

// Serves new and running tasks alike: the start values are read from the component as it is now,
// so a redirected move continues from its present place and gets the full new duration.
void EaseComponentAnimatorAnimationTask::reset(juce::Rectangle<int> finalBounds, float finalAlpha, int milliseconds,
                                               bool useProxy, double /*startSpeed*/, double /*endSpeed*/, int easing)
{
    auto* c = component.get();
    jassert(c != nullptr);

    msElapsed = 0;
    // At least 1, because useTimeslice divides by it.
    msTotal = juce::jmax(1, milliseconds);
    destination = finalBounds;
    destAlpha = finalAlpha;
    isMoving = finalBounds != c->getBounds();
    isChangingAlpha = finalAlpha != c->getAlpha();
    startLeft = c->getX();
    startTop = c->getY();
    startRight = c->getRight();
    startBottom = c->getBottom();
    startAlpha = c->getAlpha();
    easingType = easing;

    // A snapshot left from an earlier run goes before the next one is made, so a task has one at
    // most.
    deleteProxy();
    usesProxy = useProxy;
    if (useProxy)
        proxy = new ProxyComponent(*c);

    // With a snapshot the component hides behind it until moveToFinalDestination; without one it
    // must be visible to be seen moving.
    c->setVisible(! useProxy);
}

float EaseComponentAnimatorAnimationTask::ease(double start, double end) const
{
    return computeEasing(easingType, (float) msElapsed, (float) start, (float) (end - start), (float) msTotal);
}

juce::Rectangle<int> EaseComponentAnimatorAnimationTask::steppedBounds() const
{
    // The four edges are eased rather than position and size. Left and top drop their fraction
    // while right and bottom round up, so at positive coordinates the box is not smaller than the
    // exact one: a left edge at 5.0 and a right edge at 107.5 give x = 5 and a width of 108 - 5 =
    // 103.
    const int x = (int) ease(startLeft, destination.getX());
    const int y = (int) ease(startTop, destination.getY());
    const int right = (int) std::ceil(ease(startRight, destination.getRight()));
    const int bottom = (int) std::ceil(ease(startBottom, destination.getBottom()));
    return { x, y, right - x, bottom - y };
}

bool EaseComponentAnimatorAnimationTask::useTimeslice(int elapsedMilliseconds)
{
    // What moves: the snapshot, or the component itself. Either may have been deleted since
    // the last step (the snapshot with its parent's children), and moving it may delete it.
    juce::Component::SafePointer<juce::Component> target(usesProxy ? proxyComponent() : component.get());

    if (target == nullptr)
    {
        // When only the snapshot is gone, the component still receives its final bounds, alpha and
        // visibility.
        moveToFinalDestination();
        return false;
    }

    msElapsed += elapsedMilliseconds;
    const double progress = msElapsed / (double) msTotal;

    // With a total of 200 ms, the step that brings msElapsed from 190 to 200 ends here, so the end
    // state is set exactly and not taken from the curve. A clock that ran backwards far enough to
    // make the progress negative ends the task too.
    if (progress < 0.0 || progress >= 1.0)
    {
        moveToFinalDestination();
        return false;
    }

    bool busy = false;

    if (isMoving)
    {
        // Busy until a step lands on the destination.
        const auto bounds = steppedBounds();
        if (bounds != destination)
        {
            target->setBounds(bounds);
            busy = true;
        }
    }

    // Tested again because setBounds above may have deleted the target.
    if (isChangingAlpha && target != nullptr)
    {
        target->setAlpha(ease(startAlpha, destAlpha));
        // A fade runs its full time: returning here skips the early end below, which a plain move
        // takes as soon as a step equals the destination.
        return true;
    }

    // Also ends, on its first step, a task that has neither a move nor a fade to do.
    if (!busy)
        moveToFinalDestination();

    return busy;
}

void EaseComponentAnimatorAnimationTask::moveToFinalDestination()
{
    juce::Component::SafePointer<juce::Component> c(component.get());
    if (c == nullptr)
        return;

    // Either call may run code that deletes the component, hence the test before each further use.
    c->setAlpha((float) destAlpha);
    if (c != nullptr)
        c->setBounds(finalBounds());

    // reset hid the component behind its snapshot. It comes back only if it ends with some
    // opacity, so a component that was faded out stays hidden.
    if (usesProxy && c != nullptr)
        c->setVisible(destAlpha > 0.0);
}

// ---------------------------------------------------------------------------------------------

EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask::
    EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask(juce::Component* c, juce::Component* linked)
    : EaseComponentAnimatorAnimationTask(c), linkedComponent(linked)
{
}

juce::Rectangle<int> EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask::steppedBounds() const
{
    const int x = (int) ease(startLeft, destination.getX());
    const int y = (int) ease(startTop, destination.getY());
    const int right = (int) ease(startRight, destination.getRight());
    // The bottom edge is not eased but follows the linked component's current top: with y = 40 and
    // the linked top at 300 the height is 260. advance() steps newer tasks first, so a linked
    // component whose animation was started later in the same animator has already moved in this
    // tick.
    const int linkedTop = linkedComponent != nullptr ? linkedComponent->getY() : destination.getBottom();
    return { x, y, right - x, linkedTop - y };
}

juce::Rectangle<int> EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask::finalBounds() const
{
    if (linkedComponent == nullptr)
        return destination;

    // The height is measured to the linked component when the task ends, so the two still meet if
    // that one stopped somewhere other than planned.
    return destination.withHeight(linkedComponent->getY() - destination.getY());
}

// ---------------------------------------------------------------------------------------------

EaseComponentAnimator::EaseComponentAnimator(Clock clockToUse) : clock(std::move(clockToUse))
{
}

EaseComponentAnimator::~EaseComponentAnimator()
{
    // No tick may arrive while the tasks are being taken down.
    stopTimer();
    deleteAllTasks();
}

juce::int64 EaseComponentAnimator::now() const
{
    return clock ? clock() : (juce::int64) juce::Time::getMillisecondCounter();
}

void EaseComponentAnimator::deleteAllTasks()
{
    // A task deletes its snapshot, whose parent's callbacks then run: the list is emptied
    // before any task goes, so that what they do never meets it half taken apart.
    auto ending = std::move(tasks);
    tasks.clear();
    while (!ending.empty())
        ending.pop_back();
}

void EaseComponentAnimator::removeTask(const EaseComponentAnimatorAnimationTask* task)
{
    auto found = std::find_if(tasks.begin(), tasks.end(), [task](const Task& t) { return t.get() == task; });
    if (found == tasks.end())
        return;

    // Held until the list no longer names it: its end may run code that looks at the list.
    const Task ending = *found;
    tasks.erase(found);
    sendChangeMessage();
}

EaseComponentAnimatorAnimationTask* EaseComponentAnimator::findTask(const juce::Component* component) const
{
    // The newest task wins. A null result tells the animate methods to make a new task; otherwise
    // the one found is reset, so a component does not collect competing tasks.
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it)
        if ((*it)->getComponent() == component)
            return it->get();

    return nullptr;
}

void EaseComponentAnimator::startTask(EaseComponentAnimatorAnimationTask* task, bool isNew,
                                      juce::Rectangle<int> finalBounds, float finalAlpha, int milliseconds,
                                      bool useProxy, double startSpeed, double endSpeed, int easing)
{
    if (isNew)
    {
        // The list takes ownership before reset runs, since reset makes the snapshot and changes
        // visibility, which can call other code.
        tasks.emplace_back(task);
        sendChangeMessage();
    }

    task->reset(finalBounds, finalAlpha, milliseconds, useProxy, startSpeed, endSpeed, easing);

    if (!isTimerRunning())
    {
        // Set only when the timer was idle. While it runs, lastTime belongs to the tasks already
        // under way, and changing it would take elapsed time away from them.
        lastTime = now();
        startTimer(tickMilliseconds);
    }
}

void EaseComponentAnimator::animateComponent(juce::Component* component, juce::Rectangle<int> finalBounds,
                                             float finalAlpha, int milliseconds, bool useProxy, double startSpeed,
                                             double endSpeed, int easing)
{
    if (component == nullptr)
        return;

    // Removes a positioner such as a bounds expression, which could otherwise put the component
    // back while it is being moved. The component keeps plain bounds afterwards.
    component->setPositioner(nullptr);

    auto* task = findTask(component);
    const bool isNew = task == nullptr;
    if (isNew)
        task = new EaseComponentAnimatorAnimationTask(component);

    startTask(task, isNew, finalBounds, finalAlpha, milliseconds, useProxy, startSpeed, endSpeed, easing);
}

void EaseComponentAnimatorLinkedBottomToTopComponent::animateComponentLinked(
    juce::Component* component, juce::Rectangle<int> finalBounds, float finalAlpha, int milliseconds, bool useProxy,
    double startSpeed, double endSpeed, int easing, juce::Component* linkedComponent)
{
    if (component == nullptr)
        return;

    // The link is used only when a task is created; a task already running for this component is
    // reset and keeps the link it has.
    auto* task = findTask(component);
    const bool isNew = task == nullptr;
    if (isNew)
        task = new EaseComponentAnimatorLinkedBottomToTopComponentAnimationTask(component, linkedComponent);

    startTask(task, isNew, finalBounds, finalAlpha, milliseconds, useProxy, startSpeed, endSpeed, easing);
}

void EaseComponentAnimator::fadeOut(juce::Component* component, int milliseconds)
{
    if (component == nullptr)
        return;

    // The snapshot does the visible fading, which is why the component itself can be hidden at
    // once below. Passing on the current destination lets a move already under way still arrive
    // there.
    if (component->isShowing() && milliseconds > 0)
        animateComponent(component, getComponentDestination(component), 0.0f, milliseconds, true, 1.0, 1.0,
                         sxeasing::sineOut);

    component->setVisible(false);
}

void EaseComponentAnimator::fadeIn(juce::Component* component, int milliseconds)
{
    // A component that is already fully shown is left alone, so a repeated call does not make it
    // blink.
    if (component == nullptr || (component->isVisible() && component->getAlpha() == 1.0f))
        return;

    // Alpha goes to 0 before the component becomes visible, otherwise it could flash at full
    // strength; it is also the start value that reset reads.
    component->setAlpha(0.0f);
    component->setVisible(true);
    animateComponent(component, getComponentDestination(component), 1.0f, milliseconds, false, 1.0, 1.0,
                     sxeasing::sineIn);
}

void EaseComponentAnimator::cancelAnimation(juce::Component* component, bool moveToFinal)
{
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it)
        if ((*it)->getComponent() == component)
        {
            // Holding the task keeps it alive through its final move, during which other code may
            // remove it from the list.
            const Task task = *it;
            const juce::WeakReference<EaseComponentAnimator> self(this);
            if (moveToFinal)
                task->moveToFinalDestination();
            // The final move may have deleted this animator, and its list with it.
            if (self != nullptr)
                removeTask(task.get());
            return;
        }
}

void EaseComponentAnimator::cancelAllAnimations(bool moveToFinal)
{
    if (tasks.empty())
        return;

    if (moveToFinal)
    {
        // Moving a component may start, cancel or delete: walk a copy, and stop when this
        // animator went with its owner.
        const auto running = tasks;
        const juce::WeakReference<EaseComponentAnimator> self(this);
        for (auto it = running.rbegin(); it != running.rend() && self != nullptr; ++it)
            (*it)->moveToFinalDestination();
        if (self == nullptr)
            return;
    }

    // Also drops tasks that were started during the final moves above. Without moveToFinal the
    // components are left as their last step placed them.
    deleteAllTasks();
    sendChangeMessage();
}

bool EaseComponentAnimator::isAnimating(const juce::Component* component) const
{
    return findTask(component) != nullptr;
}

juce::Rectangle<int> EaseComponentAnimator::getComponentDestination(juce::Component* component) const
{
    // Reports where a moving component will end, not where it is now, so a fade started in the
    // middle of a move does not stop it short.
    if (auto* task = findTask(component))
        return task->getDestination();

    return component != nullptr ? component->getBounds() : juce::Rectangle<int>();
}

void EaseComponentAnimator::advance()
{
    const auto time = now();
    // With no earlier tick to measure from, no time counts as passed.
    const int elapsed = (lastTime == 0 || lastTime == time) ? 0 : (int) (time - lastTime);

    // Newest first, over a copy: a moved component's resize may start or cancel animations of
    // this animator, or delete the widget that owns it (and so the animator).
    const auto running = tasks;
    const juce::WeakReference<EaseComponentAnimator> self(this);

    for (auto it = running.rbegin(); it != running.rend(); ++it)
    {
        const auto& task = *it;
        // A task stepped earlier in this pass may have cancelled this one. The copy still keeps it
        // alive, but it must not move its component any more.
        const bool stillListed = std::find(tasks.begin(), tasks.end(), task) != tasks.end();
        if (!stillListed || task->useTimeslice(elapsed))
        {
            if (self == nullptr)
                return;
            continue;
        }

        if (self == nullptr)
            return;
        // Looks the task up again, so nothing happens if its last step already took it off the
        // list.
        removeTask(task.get());
    }

    // The time read at the start of the pass is stored, so time spent moving components counts
    // towards the next tick.
    lastTime = time;

    // Checked after the pass because a step may have added tasks; the next startTask sets lastTime
    // afresh and restarts the timer.
    if (tasks.empty())
        stopTimer();
}

void EaseComponentAnimator::timerCallback()
{
    advance();
}
