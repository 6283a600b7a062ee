// Stacking arithmetic of the layout controller and its show/hide animation, with the timers
// and the animation clock driven by hand.
#include "SxComponentTree.h"
#include "SxLayoutComponent.h"
#include "SxLabelSliders.h"

#include <gtest/gtest.h>

#include <new>

namespace
{
    juce::Component* row(int height, const juce::String& name = {})
    {
        auto* c = new juce::Component(name);
        c->setSize(100, height);
        return c;
    }

    struct Controller : public ::testing::Test
    {
        Controller()
        {
            controller.setTopMargin(10);
            controller.setSize(253, 600);
        }

        SxLayoutController controller { 10 };
    };

    struct HeightCase
    {
        const char* what;
        std::vector<int> heights;
        int offsetRow, topOffset, spacingRow, spacingAfter;
        int expected;
    };
}

TEST_F(Controller, EmptyControllerIsItsTopMargin)
{
    EXPECT_EQ(controller.computeContentHeight(true), 10);
    controller.relayout();
    EXPECT_EQ(controller.getContentHeight(), 10);

    SxLayoutComponent container(false, true);
    container.setSize(256, 400);
    container.updateContentHeight();
    EXPECT_EQ(container.getInnerComponent().getHeight(), 15);
}

TEST(LayoutArithmetic, StackedHeights)
{
    const HeightCase cases[] = {
        { "one row", { 44 }, -1, 0, -1, 0, 10 + 44 },
        { "spacing between rows only", { 44, 30 }, -1, 0, -1, 0, 10 + 44 + 10 + 30 },
        { "last row adds no spacing after", { 44, 30 }, -1, 0, 1, 7, 10 + 44 + 10 + 30 },
        { "spacing after a middle row", { 44, 30 }, -1, 0, 0, 7, 10 + 44 + 10 + 7 + 30 },
        { "top offset of the last row", { 44, 30 }, 1, 12, -1, 0, 10 + 44 + 10 + 12 + 30 },
    };

    for (const auto& c : cases)
    {
        SxLayoutController controller(10);
        controller.setTopMargin(10);
        controller.setSize(253, 600);
        std::vector<juce::Component*> rows;

        for (int h : c.heights)
        {
            rows.push_back(row(h));
            controller.addControl(rows.back());
        }

        if (c.offsetRow >= 0)
            controller.setControlTopOffset(rows[(size_t) c.offsetRow], c.topOffset);
        if (c.spacingRow >= 0)
            controller.setControlSpacingAfter(rows[(size_t) c.spacingRow], c.spacingAfter);

        EXPECT_EQ(controller.computeContentHeight(false), c.expected) << c.what;
        controller.relayout();
        EXPECT_EQ(controller.getContentHeight(), c.expected) << c.what;
    }
}

TEST_F(Controller, RelayoutStacksRowsFullWidth)
{
    auto* a = row(44);
    auto* b = row(30);
    controller.addControl(a);
    controller.addControl(b);
    controller.relayout();

    EXPECT_EQ(a->getBounds(), juce::Rectangle<int>(0, 10, 253, 44));
    EXPECT_EQ(b->getBounds(), juce::Rectangle<int>(0, 64, 253, 30));
    EXPECT_EQ(b->getParentComponent(), &controller);
    EXPECT_EQ(getBoundsExpression(*b), "0, 64, left + parent.width, top + 30");
}

TEST_F(Controller, FadedRowTakesNoSpaceAndHiddenRowsAreSkippedOnlyWhenAsked)
{
    auto* a = row(44);
    auto* faded = row(30);
    auto* c = row(20);
    for (auto* r : { a, faded, c })
        controller.addControl(r);

    faded->setAlpha(0.0f);
    controller.relayout();
    EXPECT_EQ(c->getY(), 10 + 44 + 10);
    EXPECT_EQ(controller.getContentHeight(), 10 + 44 + 10 + 20);

    faded->setAlpha(1.0f);
    controller.queueVisibilityChange(faded, false);
    EXPECT_EQ(controller.computeContentHeight(true), 10 + 44 + 10 + 20);
    EXPECT_EQ(controller.computeContentHeight(false), 10 + 44 + 10 + 30 + 10 + 20);
}

TEST_F(Controller, ZeroHeightRowBecomes45High)
{
    auto* empty = row(0);
    controller.addControl(empty);
    controller.relayout();
    EXPECT_EQ(empty->getHeight(), 45);

    auto* full = row(0);
    controller.addFullWidthControl(full, false);
    EXPECT_EQ(full->getBounds().getWidth(), 253);
    EXPECT_EQ(full->getHeight(), 45);
    controller.relayout();
}

TEST_F(Controller, KeepBoundsRowKeepsItsGeometryAndItsExpression)
{
    std::unique_ptr<juce::Component> first(row(45));
    controller.addControl(first.get());
    auto* kept = new juce::Component();
    controller.addControl(kept, true);
    controller.relayout(); // now a child, so its expression can be evaluated
    setBoundsExpression(*kept, "20, 3, left + 100, top + 30");
    controller.relayout();

    EXPECT_EQ(kept->getBounds(), juce::Rectangle<int>(20, 65, 100, 30));
    EXPECT_EQ(getBoundsExpression(*kept), "20, 3, left + 100, top + 30");

    controller.setControlTopOffset(kept, 10);
    controller.relayout();
    EXPECT_EQ(kept->getBounds(), juce::Rectangle<int>(20, 75, 100, 30));

    // keep-bounds outlives clearControls, the offsets do not.
    controller.clearControls();
    controller.addControl(kept);
    controller.relayout();
    EXPECT_EQ(kept->getBounds(), juce::Rectangle<int>(20, 10, 100, 30));
}

TEST_F(Controller, InsertBeforeTheSecondRowGoesToTheTop)
{
    juce::Component* rows[4];
    for (auto*& r : rows)
    {
        r = row(10);
        controller.addControl(r);
    }

    auto* beforeSecond = row(10);
    controller.insertControlBefore(beforeSecond, rows[1], false);
    EXPECT_EQ(controller.getControls().indexOf(beforeSecond), 0);

    // rows[2] now sits at index 3; an index of 2 or more is kept.
    auto* beforeFourth = row(10);
    controller.insertControlBefore(beforeFourth, rows[2], false);
    EXPECT_EQ(controller.getControls().indexOf(beforeFourth), 3);

    auto* missing = row(10);
    auto* appended = row(10);
    controller.insertControlBefore(appended, missing, false);
    EXPECT_EQ(controller.getControls().getLast(), appended);
    delete missing;

    controller.relayout();
}

TEST_F(Controller, SettingsOfADeletedControlAreNotInheritedAtTheSameAddress)
{
    alignas(juce::Component) unsigned char storage[sizeof(juce::Component)];

    auto* first = new (storage) juce::Component();
    first->setSize(50, 20);
    controller.setControlTopOffset(first, 25);
    controller.setControlSpacingAfter(first, 9);
    first->~Component();

    auto* second = new (storage) juce::Component();
    second->setSize(50, 20);
    controller.addControl(second);
    controller.addControl(row(10));
    EXPECT_EQ(controller.computeContentHeight(false), 10 + 20 + 10 + 10);
    controller.removeControl(second);
    controller.relayout();
    second->~Component();
}

TEST_F(Controller, FindsControlsAndSlidersByName)
{
    auto* plain = row(10, "amount");
    auto* slider = new SxLabelSlider("amount", nullptr, "Amount");
    controller.addControl(plain);
    controller.addControl(slider);

    EXPECT_EQ(controller.findControl("amount"), plain);
    EXPECT_EQ(controller.findSlider("amount"), slider);
    EXPECT_EQ(controller.findSlider("none"), nullptr);
    EXPECT_EQ(controller.findControl("none"), nullptr);
    controller.relayout();
}

// ---------------------------------------------------------------------------------------------

namespace
{
    struct Animation : public ::testing::Test
    {
        Animation()
        {
            for (auto* animator : { &panel.getAnimator(), &controller().getAnimator() })
                animator->setClock([this] { return now; });

            panel.setSize(256, 600);
            for (int i = 0; i < 3; ++i)
            {
                rows[i] = row(40, "row" + juce::String(i));
                panel.addControl(rows[i], false);
            }
            panel.relayout();

            // The middle row starts hidden.
            controller().queueVisibilityChange(rows[1], false);
            panel.relayoutAnimated(0, true);
            controller().finishAnimations();
        }

        SxLayoutController& controller() { return panel.getController(); }

        void advanceTo(juce::int64 time)
        {
            now = time;
            controller().getAnimator().advance();
            panel.getAnimator().advance();
        }

        juce::int64 now = 1000;
        SxLayoutComponent panel { false, true };
        juce::Component* rows[3] {};
    };
}

TEST_F(Animation, ImmediateHideTakesTheRowOutAtOnce)
{
    EXPECT_EQ(rows[1]->getAlpha(), 0.0f);
    EXPECT_EQ(rows[2]->getY(), 10 + 40 + 10);
    EXPECT_EQ(panel.getInnerComponent().getHeight(), 10 + 40 + 10 + 40 + 5);
}

TEST_F(Animation, QueueingAHideOfAHiddenRowQueuesNothingButMarksItHidden)
{
    controller().clearVisibilityQueue();
    controller().queueVisibilityChange(rows[1], false);
    EXPECT_EQ(controller().getQueueSize(), 0u);
    EXPECT_TRUE(controller().isQueuedHidden(rows[1]));
}

TEST_F(Animation, ShowOneHideAnotherRunsTheTimersInOrder)
{
    auto& c = controller();
    c.clearVisibilityQueue();
    c.queueVisibilityChange(rows[1], true);
    c.queueVisibilityChange(rows[2], false);
    panel.relayoutAnimated(400, false);

    // The fade-out starts at once; the slide waits for it.
    EXPECT_FALSE(rows[2]->isVisible());
    EXPECT_TRUE(c.isTimerRunning(SxLayoutController::slideInTimer));
    EXPECT_EQ(c.getTimerInterval(SxLayoutController::slideInTimer), 350);

    c.timerCallback(SxLayoutController::slideInTimer);
    EXPECT_FALSE(c.isTimerRunning(SxLayoutController::slideInTimer));
    EXPECT_EQ(c.getTimerInterval(SxLayoutController::fadeInTimer), 150);
    EXPECT_TRUE(c.getAnimator().isAnimating(rows[1]));

    advanceTo(now + 400);
    EXPECT_EQ(rows[1]->getY(), 10 + 40 + 10);
    EXPECT_EQ(rows[1]->getAlpha(), 0.0f);

    c.timerCallback(SxLayoutController::fadeInTimer);
    EXPECT_EQ(c.getTimerInterval(SxLayoutController::cleanupTimer), 150);
    advanceTo(now + 400);
    EXPECT_EQ(rows[1]->getAlpha(), 1.0f);
    EXPECT_TRUE(rows[1]->isVisible());

    c.timerCallback(SxLayoutController::cleanupTimer);
    EXPECT_EQ(c.getQueueSize(), 0u);
    EXPECT_FALSE(c.isQueuedHidden(rows[2]));
}

TEST_F(Animation, HideOnlySlidesAfterTheStep)
{
    auto& c = controller();
    c.clearVisibilityQueue();
    c.queueVisibilityChange(rows[0], false);
    c.applyVisibilityQueue(400, false);
    EXPECT_EQ(c.getTimerInterval(SxLayoutController::slideOutTimer), 155);

    c.timerCallback(SxLayoutController::slideOutTimer);
    EXPECT_EQ(c.getTimerInterval(SxLayoutController::cleanupTimer), 150);
    advanceTo(now + 400);
    EXPECT_EQ(rows[2]->getY(), 10);
}

TEST_F(Animation, FinishAnimationsRightAfterApplyingShowsEverythingInPlace)
{
    auto& c = controller();
    c.clearVisibilityQueue();
    c.queueVisibilityChange(rows[1], true);
    c.queueVisibilityChange(rows[2], false);
    c.applyVisibilityQueue(400, false);
    c.finishAnimations();

    EXPECT_EQ(rows[1]->getAlpha(), 1.0f);
    EXPECT_TRUE(rows[1]->isVisible());
    EXPECT_EQ(rows[1]->getY(), 10 + 40 + 10);
    EXPECT_FALSE(c.getAnimator().isAnimating());
    for (int id : { 105, 106, 110 })
        EXPECT_FALSE(c.isTimerRunning(id));
}

TEST_F(Animation, ShrinkingContentAnimatesOver800MsGrowingResizesAtOnce)
{
    auto& inner = panel.getInnerComponent();
    const int before = inner.getHeight();

    controller().clearVisibilityQueue();
    controller().queueVisibilityChange(rows[1], false);
    controller().queueVisibilityChange(rows[2], false);
    panel.relayoutAnimated(400, false);
    EXPECT_EQ(inner.getHeight(), before);
    EXPECT_TRUE(panel.getAnimator().isAnimating(&inner));

    advanceTo(now + 799);
    EXPECT_TRUE(panel.getAnimator().isAnimating(&inner));
    advanceTo(now + 1);
    // The first row is not last in the list, so its spacing stays.
    EXPECT_EQ(inner.getHeight(), 10 + 40 + 10 + 5);
    controller().finishAnimations();

    controller().clearVisibilityQueue();
    controller().queueVisibilityChange(rows[1], true);
    controller().queueVisibilityChange(rows[2], true);
    panel.relayoutAnimated(400, false);
    EXPECT_EQ(inner.getHeight(), 10 + 40 + 10 + 40 + 10 + 40 + 5);
    EXPECT_FALSE(panel.getAnimator().isAnimating(&inner));
    controller().finishAnimations();
}

TEST(LayoutContainer, UpdateReachesControlsAddedThroughIt)
{
    struct Counting : public SxComponent
    {
        void update() override { ++updates; }
        int updates = 0;
    };

    SxLayoutComponent panel(true, false);
    auto* a = new Counting();
    auto* b = new Counting();
    panel.addControl(a, false);
    panel.addControlPair(b, new Counting(), false);
    panel.update();
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 1);

    panel.removeControl(a);
    panel.update();
    EXPECT_EQ(a->updates, 1);
    panel.relayout();
    delete a;
}
