/*
 * Turns mouse drags, wheel moves and timer ticks into view positions for a juce::Viewport. With
 * drag scrolling enabled, a press stops both timers, drag events move the view and measure its
 * speed, and a fast enough release starts the kinetic timer. animateScrollTo records a start and a
 * change per axis, which stepAnimation plays back against the clock. Each timer is stopped as it
 * fires, and its step starts it again while motion is left.
 */
#include "SxScroller.h"

#include "SxEaseComponentAnimator.h"
#include "SxLayoutViewport.h"

#include <cmath>

namespace
{
    constexpr int dragThreshold = 8;
    constexpr float kineticStartVelocity = 0.07f;
    constexpr float decayFraction = 0.07f;
    constexpr float minimumDecay = 0.005f;
    constexpr float wheelPixelsPerUnit = 14.0f * 16.0f;
}

SxScroller::SxScroller(const juce::String& name) : juce::Viewport(name), look(std::make_unique<SxScrollerLookAndFeel>())
{
    setLookAndFeel(look.get());
}

SxScroller::~SxScroller()
{
    stopTimer(kineticTimer);
    stopTimer(animationTimer);

    // The content's children are deleted here, so they must be heap objects that nothing else
    // deletes.
    if (auto* viewed = getViewedComponent())
        viewed->deleteAllChildren();

    // The base class outlives the look member, so its pointer must be cleared before look is
    // destroyed.
    setLookAndFeel(nullptr);
}

juce::int64 SxScroller::now() const
{
    return clock ? clock() : (juce::int64) juce::Time::getMillisecondCounter();
}

juce::Point<int> SxScroller::clampToContent(juce::Point<int> position) const
{
    auto* viewed = getViewedComponent();

    if (viewed == nullptr)
        return {};

    // jmax keeps the upper limit at 0 when the content is smaller than the view. Content 500 wide
    // in a view 200 wide allows x from 0 to 300.
    return { juce::jlimit(0, juce::jmax(0, viewed->getWidth() - getViewWidth()), position.x),
             juce::jlimit(0, juce::jmax(0, viewed->getHeight() - getViewHeight()), position.y) };
}

bool SxScroller::animateScrollTo(juce::Point<int> target, bool keepX, bool keepY)
{
    stopTimer(kineticTimer);

    const auto current = getViewPosition();
    animation = {};
    animation.startX = (float) current.x;
    animation.startY = (float) current.y;
    animation.changeX = keepX ? 0.0f : (float) (target.x - current.x);
    animation.changeY = keepY ? 0.0f : (float) (target.y - current.y);

    const juce::Point<int> end((int) (animation.startX + animation.changeX), (int) (animation.startY + animation.changeY));

    // Both ends are clamped, so a target beyond the edge counts as the edge: with a limit of 300,
    // going from 300 to 450 starts nothing.
    if (clampToContent(current) == clampToContent(end))
        return false;

    startTimer(animationTimer, tickMilliseconds);
    return true;
}

void SxScroller::visibleAreaChanged(const juce::Rectangle<int>& newVisibleArea)
{
    if (callback != nullptr)
        callback->scrollerVisibleAreaChanged(this, newVisibleArea);
}

void SxScroller::mouseDown(const juce::MouseEvent& e)
{
    if (!dragScrollEnabled)
        return;

    stopTimer(kineticTimer);
    stopTimer(animationTimer);
    setViewPosition(getViewPosition());
    dragging = false;
    lastPosition = e.getEventRelativeTo(this).getPosition();
    lastEventTime = e.eventTime.toMilliseconds();
}

void SxScroller::mouseDrag(const juce::MouseEvent& e)
{
    if (!dragScrollEnabled)
        return;

    // Set again below only while the pointer is past the threshold, so a drag that ends back near
    // its start gets no kinetic scroll.
    dragging = false;

    const auto current = e.getEventRelativeTo(this).getPosition();
    const auto step = lastPosition - current;
    const int axisStep = axisOf(step);
    direction = axisStep < 0 ? -1 : 1;

    const auto time = e.eventTime.toMilliseconds();
    auto interval = (float) (time - lastEventTime);
    lastEventTime = time;
    lastStep = (float) axisStep;

    // Two events can carry the same millisecond, which would divide by zero below.
    if (interval == 0.0f)
        interval = 1.0f;

    lastInterval = interval;
    velocity = std::abs((float) axisStep / interval);

    // Until the threshold is passed, lastPosition stays at the press point, so the first move
    // covers the whole distance since then.
    if (std::abs(axisOf(e.getOffsetFromDragStart())) > dragThreshold)
    {
        moveViewAlongAxis((float) axisStep);

        if (horizontalDragScroll)
            lastPosition.x = current.x;
        else
            lastPosition.y = current.y;

        dragging = true;
    }

    // Releasing over an item after a scroll must not click it.
    if (dragging && e.eventComponent != this)
        setInterceptsMouseClicks(false, false);
}

void SxScroller::mouseUp(const juce::MouseEvent& e)
{
    if (!dragScrollEnabled)
        return;

    // Comes before the dragging check because a drag that returned within the threshold has
    // cleared dragging while clicks are still switched off.
    if (e.eventComponent != this)
        setInterceptsMouseClicks(true, true);

    if (!dragging)
        return;

    lastPosition = e.getEventRelativeTo(this).getPosition();

    if (velocity > kineticStartVelocity)
        startTimer(kineticTimer, tickMilliseconds);
}

void SxScroller::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (!ownWheelOnly)
        juce::Viewport::mouseWheelMove(e, wheel);

    if (e.eventComponent != this || !dragScrollEnabled || getViewedComponent() == nullptr)
        return;

    const float d = std::abs(wheel.deltaY) > std::abs(wheel.deltaX) ? wheel.deltaY : wheel.deltaX;

    if (d == 0.0f)
        return;

    float f = d * wheelPixelsPerUnit;

    // A tiny wheel move still scrolls one pixel: 0.002 gives 0.448, raised to 1, while 0.1 gives
    // 22.4, rounded to 22.
    if (std::abs(f) < 1.0f)
        f = f > 0.0f ? 1.0f : -1.0f;

    const int maxX = juce::jmax(0, getViewedComponent()->getWidth() - getViewWidth());
    const int x = juce::jlimit(0, maxX, getViewPositionX() - juce::roundToInt(f));
    stopTimer(kineticTimer);
    stopTimer(animationTimer);
    setViewPosition(x, getViewPositionY());
}

void SxScroller::moveViewAlongAxis(float step)
{
    const auto position = getViewPosition();

    if (horizontalDragScroll)
        setViewPosition((int) ((float) position.x + step), position.y);
    else
        setViewPosition(position.x, (int) ((float) position.y + step));
}

void SxScroller::timerCallback(int timerID)
{
    stopTimer(timerID);

    if (timerID == kineticTimer)
        stepKinetic();
    else if (timerID == animationTimer)
        stepAnimation();
}

void SxScroller::stepKinetic()
{
    // Speed is in pixels per millisecond: 1.0 drops to 0.93 and moves the view by 27.9 pixels.
    // Below about 0.071 the fixed minimum takes over, so the speed reaches zero instead of
    // shrinking forever.
    velocity -= juce::jmax(velocity * decayFraction, minimumDecay);

    if (velocity < 0.0f)
        velocity = 0.0f;

    const float step = velocity * (float) tickMilliseconds;
    moveViewAlongAxis(direction < 0 ? -step : step);

    if (velocity > 0.0f)
        startTimer(kineticTimer, tickMilliseconds);
}

void SxScroller::stepAnimation()
{
    const auto time = now();

    // Time counts from the first tick, not from animateScrollTo, so the wait for that tick does
    // not shorten the animation.
    if (!animation.started)
    {
        animation.started = true;
        animation.startTime = time;
    }

    // Capped so that a late tick, say at 430 of 400 ms, is eased as the exact end and becomes the
    // last one.
    animation.elapsed = (int) juce::jmin<juce::int64>(time - animation.startTime, animation.duration);

    auto coordinate = [this](float start, float change) {
        if (change == 0.0f)
            return start;
        return (float) computeEasing(sxeasing::sineOut, animation.elapsed, start, change, animation.duration);
    };

    setViewPosition((int) coordinate(animation.startX, animation.changeX), (int) coordinate(animation.startY, animation.changeY));
    repaint();

    if (animation.elapsed < animation.duration)
        startTimer(animationTimer, tickMilliseconds);
}

void installScrollerForLayouts()
{
    setLayoutViewportMaker([](const juce::String& name, bool dragScroll) -> std::unique_ptr<juce::Viewport> {
        auto scroller = std::make_unique<SxScroller>(name);
        scroller->horizontalDragScroll = false;
        // When false, the scroller's own wheel step is off too, and the standard viewport wheel
        // handling remains.
        scroller->dragScrollEnabled = dragScroll;
        scroller->setInterceptsMouseClicks(true, true);
        return scroller;
    });
}
