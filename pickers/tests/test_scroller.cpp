// Drag, kinetic and animated scrolling, with mouse events and the clock made by hand.
#include "SxLayoutComponent.h"
#include "SxLayoutViewport.h"
#include "SxScroller.h"

#include <gtest/gtest.h>

namespace
{
    // A view of 100 by 100 over content 1000 high, so y can run from 0 to 900. The helpers build
    // mouse events and hand them straight to the scroller's handlers, and the tests call
    // timerCallback() themselves, so that no result depends on real time.
    struct Scroller : public ::testing::Test
    {
        Scroller()
        {
            scroller.horizontalDragScroll = false;
            scroller.setSize(100, 100);
            auto* content = new juce::Component();
            content->setSize(100, 1000);
            // The true hands the content over to the viewport, which deletes it.
            scroller.setViewedComponent(content, true);
            // Starts away from the top, so that the view has room to move both ways.
            scroller.setViewPosition(0, 100);
            // The scroller reads its time from now, which a test sets before it calls a tick.
            scroller.setClock([this] { return now; });
        }

        // Carries the position and time of the last press as well, from which JUCE works out the
        // drag distance. The casts are needed because MouseEvent takes non-const components and
        // this method is const.
        juce::MouseEvent event(juce::Point<float> position, juce::int64 time) const
        {
            return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, {},
                                    juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                    const_cast<SxScroller*>(&scroller), const_cast<SxScroller*>(&scroller),
                                    juce::Time(time), downPosition, juce::Time(downTime), 1, true);
        }

        void press(float y, juce::int64 time)
        {
            // Stored before the event is built, because event() reads both values.
            downPosition = { 50.0f, y };
            downTime = time;
            scroller.mouseDown(event(downPosition, time));
        }

        // x stays at 50 as in press(), so the drags are purely vertical.
        void drag(float y, juce::int64 time) { scroller.mouseDrag(event({ 50.0f, y }, time)); }
        void release(float y, juce::int64 time) { scroller.mouseUp(event({ 50.0f, y }, time)); }
        int viewY() const { return scroller.getViewPositionY(); }

        SxScroller scroller { "scroller" };
        juce::int64 now = 0;
        juce::Point<float> downPosition;
        juce::int64 downTime = 0;
    };
}

TEST_F(Scroller, DragOfEightPixelsOrLessNeverMoves)
{
    press(50, 1000);
    // Distances of 2, 5, 8 and 8 pixels from the press at 50: both directions, with the limit
    // itself still counted as no drag.
    for (float y : { 48.0f, 45.0f, 42.0f, 58.0f })
    {
        drag(y, 1010);
        EXPECT_EQ(viewY(), 100) << y;
        EXPECT_FALSE(scroller.isDragging());
    }

    // Past the threshold the view takes the whole way from where the pointer last moved it.
    drag(41, 1020);
    // 50 - 41 = 9 pixels, one over the limit, and all 9 are applied: 100 + 9.
    EXPECT_EQ(viewY(), 109);
    EXPECT_TRUE(scroller.isDragging());

    // Back within 8 pixels of the start: no following, and no kinetic motion on release.
    drag(45, 1200);
    EXPECT_FALSE(scroller.isDragging());
    release(45, 1210);
    EXPECT_FALSE(scroller.isTimerRunning(SxScroller::kineticTimer));
}

TEST_F(Scroller, FirstKineticStepAfterAReleaseAtOnePixelPerMillisecond)
{
    press(50, 1000);
    // 20 pixels up in 20 ms is 1 pixel per millisecond. Moving the pointer up moves the view down,
    // which gives a positive velocity.
    drag(30, 1020);
    EXPECT_EQ(viewY(), 120);
    EXPECT_FLOAT_EQ(scroller.getVelocity(), 1.0f);

    release(30, 1020);
    ASSERT_TRUE(scroller.isTimerRunning(SxScroller::kineticTimer));
    EXPECT_EQ(scroller.getTimerInterval(SxScroller::kineticTimer), 30);

    scroller.timerCallback(SxScroller::kineticTimer);
    // The velocity is damped before the step is taken: 1.0 * 0.93, then 0.93 * 30 ms. Stepping
    // first would move the view by 30.
    EXPECT_NEAR(scroller.getVelocity(), 0.93f, 1e-6);
    EXPECT_EQ(viewY(), 120 + 27); // 27.9 pixels, truncated
    EXPECT_TRUE(scroller.isTimerRunning(SxScroller::kineticTimer));

    // It runs down to rest, and a press stops it at once.
    press(50, 2000);
    EXPECT_FALSE(scroller.isTimerRunning(SxScroller::kineticTimer));
}

TEST_F(Scroller, KineticMotionDecaysToRest)
{
    press(50, 1000);
    drag(30, 1020);
    release(30, 1020);

    int ticks = 0;
    // The limit on ticks keeps a motion that fails to stop from hanging the test.
    while (scroller.isTimerRunning(SxScroller::kineticTimer) && ticks < 1000)
    {
        scroller.timerCallback(SxScroller::kineticTimer);
        ++ticks;
    }

    // Exactly zero, which damping by 0.93 alone would not reach within 1000 ticks; the scroller
    // has to set it at the end.
    EXPECT_EQ(scroller.getVelocity(), 0.0f);
    EXPECT_LT(ticks, 1000);
}

TEST_F(Scroller, SlowReleaseStopsAtOnce)
{
    press(50, 1000);
    drag(36, 1200); // 14 pixels in 200 ms: 0.07 px/ms
    // 14 pixels is past the drag limit, so it is the low speed and not the distance that prevents
    // the motion on release.
    EXPECT_TRUE(scroller.isDragging());
    release(36, 1200);
    EXPECT_FALSE(scroller.isTimerRunning(SxScroller::kineticTimer));
}

TEST_F(Scroller, AnimatingToTheCurrentPositionStartsNothing)
{
    press(50, 1000);
    drag(30, 1020);
    release(30, 1020);
    ASSERT_TRUE(scroller.isTimerRunning(SxScroller::kineticTimer));

    // The call returns false as there is nowhere to go, yet it still ends the kinetic motion that
    // was running.
    EXPECT_FALSE(scroller.animateScrollTo({ 0, viewY() }, false, false));
    EXPECT_FALSE(scroller.isTimerRunning(SxScroller::kineticTimer));
    EXPECT_FALSE(scroller.isTimerRunning(SxScroller::animationTimer));

    // Beyond the end clamps to the end; from there it is the current position too.
    scroller.setViewPosition(0, 900);
    EXPECT_FALSE(scroller.animateScrollTo({ 0, 5000 }, false, false));
    // The x of 40 clamps to 0, as the content is no wider than the view. The y differs from the
    // current 900, but with these flags that does not start an animation.
    EXPECT_FALSE(scroller.animateScrollTo({ 40, 100 }, false, true));
}

TEST_F(Scroller, AnimationReachesItsTarget400MsAfterTheFirstTick)
{
    ASSERT_TRUE(scroller.animateScrollTo({ 0, 500 }, true, false));
    ASSERT_TRUE(scroller.isTimerRunning(SxScroller::animationTimer));

    now = 7000;
    // The first tick sets the start time, so the view is still at 100 although the clock has
    // jumped from 0 to 7000 since the call.
    scroller.timerCallback(SxScroller::animationTimer);
    EXPECT_EQ(viewY(), 100);

    now = 7200;
    scroller.timerCallback(SxScroller::animationTimer);
    // Half the time gives sin(45 degrees), about 0.707, so the view is at 382 and already past the
    // middle: the motion is fast at first and slows towards the end.
    EXPECT_EQ(viewY(), (int) (100 + 400 * std::sin(0.5 * juce::MathConstants<double>::halfPi)));

    now = 7399;
    scroller.timerCallback(SxScroller::animationTimer);
    // One millisecond early the curve is at about 499.997, which truncates to 499.
    EXPECT_LT(viewY(), 500);
    EXPECT_TRUE(scroller.isTimerRunning(SxScroller::animationTimer));

    now = 7400;
    scroller.timerCallback(SxScroller::animationTimer);
    EXPECT_EQ(viewY(), 500);
    EXPECT_FALSE(scroller.isTimerRunning(SxScroller::animationTimer));
}

TEST_F(Scroller, TellsItsCallbackOfTheVisibleArea)
{
    struct Recorder : public SxScrollerCallback
    {
        void scrollerVisibleAreaChanged(SxScroller*, const juce::Rectangle<int>& area) override { areas.push_back(area); }
        std::vector<juce::Rectangle<int>> areas;
    } recorder;

    scroller.callback = &recorder;
    scroller.setViewPosition(0, 250);
    ASSERT_FALSE(recorder.areas.empty());
    EXPECT_EQ(recorder.areas.back(), juce::Rectangle<int>(0, 250, 100, 100));
    // The recorder is a local and goes before the fixture's scroller does, so the pointer is taken
    // back first.
    scroller.callback = nullptr;
}

TEST(LayoutScroller, LayoutContainersScrollThroughTheInstalledScroller)
{
    installScrollerForLayouts();
    {
        SxLayoutComponent scrolling(false, true);
        auto* scroller = dynamic_cast<SxScroller*>(scrolling.getScroller());
        ASSERT_NE(scroller, nullptr);
        EXPECT_EQ(scroller->getName(), "SxLayoutComponentScroller");
        EXPECT_FALSE(scroller->horizontalDragScroll);
        EXPECT_TRUE(scroller->dragScrollEnabled);
        EXPECT_EQ(scroller->getScrollBarThickness(), 10);

        // Differs from the first container in the second argument, which turns off both the drag
        // scrolling and the vertical bar.
        SxLayoutComponent fixed(false, false);
        auto* fixedScroller = dynamic_cast<SxScroller*>(fixed.getScroller());
        ASSERT_NE(fixedScroller, nullptr);
        EXPECT_FALSE(fixedScroller->dragScrollEnabled);
        EXPECT_FALSE(fixedScroller->isVerticalScrollBarShown());
    }
    setLayoutViewportMaker(nullptr);
}

TEST_F(Scroller, OwnWheelStepScrollsHorizontallyOnlyOverTheScrollerItself)
{
    auto* content = scroller.getViewedComponent();
    // Widened so that there is a horizontal range, 0 to 900; the fixture's content is exactly as
    // wide as the view.
    content->setSize(1000, 1000);
    auto* child = new juce::Component();
    content->addAndMakeVisible(child);
    child->setBounds(0, 0, 100, 100);
    scroller.ownWheelOnly = true;
    scroller.setViewPosition(500, 100);

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -0.25f;

    // The same event with the child as its component, as if the pointer were over the child.
    const auto onChild = event({ 10.0f, 10.0f }, 0).getEventRelativeTo(child);
    scroller.mouseWheelMove(onChild, wheel);
    EXPECT_EQ(scroller.getViewPosition(), juce::Point<int>(500, 100));

    scroller.mouseWheelMove(event({ 10.0f, 10.0f }, 0), wheel);
    // A delta of -0.25 moves the view 56 pixels to the right, a rate of 224 pixels for a delta of
    // 1.
    EXPECT_EQ(scroller.getViewPosition(), juce::Point<int>(500 + 56, 100));

    // A tiny delta still moves one pixel.
    wheel.deltaY = 0.001f;
    scroller.mouseWheelMove(event({ 10.0f, 10.0f }, 0), wheel);
    // At that rate 0.001 would be 0.224 pixels and round to nothing; the step is raised to one
    // pixel, to the left as the delta is positive.
    EXPECT_EQ(scroller.getViewPositionX(), 500 + 56 - 1);
}
