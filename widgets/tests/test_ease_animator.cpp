// The easing curves and the component animator, stepped by a clock of the test's own.
#include "SxEaseComponentAnimator.h"

#include <gtest/gtest.h>

#include <memory>

TEST(Easing, EveryCurveRunsFromStartToStartPlusChange)
{
    for (int type = 0; type < sxeasing::numTypes; ++type)
    {
        SCOPED_TRACE(type);
        EXPECT_NEAR(computeEasing(type, 0.0f, 20.0f, 80.0f, 300.0f), 20.0f, 1.0e-3f);
        EXPECT_NEAR(computeEasing(type, 300.0f, 20.0f, 80.0f, 300.0f), 100.0f, 1.0e-3f);
    }
}

TEST(Easing, ExactEndsAndUnknownTypes)
{
    EXPECT_EQ(computeEasing(18, 150.0f, 20.0f, 80.0f, 300.0f), 0.0f);
    EXPECT_EQ(computeEasing(-1, 150.0f, 20.0f, 80.0f, 300.0f), 0.0f);
    EXPECT_EQ(computeEasing(sxeasing::elasticIn, 0.0f, 20.0f, 80.0f, 300.0f), 20.0f);
    EXPECT_EQ(computeEasing(sxeasing::elasticIn, 300.0f, 20.0f, 80.0f, 300.0f), 100.0f);
    EXPECT_EQ(computeEasing(sxeasing::quadInOut, 300.0f, 20.0f, 80.0f, 300.0f), 100.0f);
    // No division by a zero duration: an instant animation is at its end.
    EXPECT_EQ(computeEasing(sxeasing::sineOut, 0.0f, 20.0f, 80.0f, 0.0f), 100.0f);
}

TEST(Easing, MidpointsOfRepresentativeCurves)
{
    struct Case { int type; float expected; };
    // b = 0, c = 1, d = 1, t = 0.5.
    const Case cases[] = {
        { sxeasing::sineIn, 1.0f - std::cos(juce::MathConstants<float>::pi / 4.0f) },
        { sxeasing::sineOut, std::sin(juce::MathConstants<float>::pi / 4.0f) },
        { sxeasing::sineInOut, 0.5f },
        { sxeasing::quadIn, 0.25f },
        { sxeasing::quadOut, 0.75f },
        { sxeasing::quadInOut, 0.5f },
        { sxeasing::backIn, 0.25f * (2.70158f * 0.5f - 1.70158f) },
        { sxeasing::bounceOut, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f },
        { sxeasing::bounceInOut, 0.5f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_NEAR(computeEasing(c.type, 0.5f, 0.0f, 1.0f, 1.0f), c.expected, 1.0e-5f);
    }
}

namespace
{
    struct Animator : ::testing::Test
    {
        Animator()
        {
            parent.setSize(600, 400);
            parent.addAndMakeVisible(box);
            box.setBounds(0, 10, 50, 40);
        }

        void advanceTo(juce::int64 time)
        {
            while (now < time)
            {
                now = juce::jmin(time, now + 10);
                animator.advance();
            }
        }

        int changeMessages()
        {
            animator.dispatchPendingMessages();
            return counter.count;
        }

        struct Counter : juce::ChangeListener
        {
            void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
            int count = 0;
        };

        juce::int64 now = 1000;
        EaseComponentAnimator animator { [this] { return now; } };
        Counter counter;
        juce::Component parent, box;

        void SetUp() override { animator.addChangeListener(&counter); }
        void TearDown() override { animator.removeChangeListener(&counter); }
    };
}

TEST_F(Animator, BackOutOvershootsAndEndsExactlyOnTarget)
{
    const juce::Rectangle<int> target { 200, 10, 50, 40 };
    animator.animateComponent(&box, target, 1.0f, 300, false, 0.0, 0.0, sxeasing::backOut);

    int furthest = 0;
    while (animator.isAnimating())
    {
        advanceTo(now + 10);
        furthest = juce::jmax(furthest, box.getX());
    }

    EXPECT_GT(furthest, target.getX());
    EXPECT_EQ(box.getBounds(), target);
    EXPECT_LE(now, 1000 + 310);
}

TEST_F(Animator, KeepsOneTaskPerComponentAndTheLastTargetWins)
{
    animator.animateComponent(&box, { 100, 10, 50, 40 }, 1.0f, 200, false, 0.0, 0.0, sxeasing::sineOut);
    EXPECT_EQ(changeMessages(), 1);
    advanceTo(1100);
    // A reset of the same task: no new task, so no message.
    animator.animateComponent(&box, { 300, 10, 50, 40 }, 1.0f, 200, false, 0.0, 0.0, sxeasing::sineOut);
    EXPECT_EQ(changeMessages(), 1);

    // Timing restarted at the second call: still moving 150 ms later.
    advanceTo(1250);
    EXPECT_TRUE(animator.isAnimating(&box));
    EXPECT_LT(box.getX(), 300);

    advanceTo(1310);
    EXPECT_FALSE(animator.isAnimating(&box));
    EXPECT_EQ(box.getX(), 300);
}

TEST_F(Animator, TheTimerRunsOnlyWhileAnimating)
{
    EXPECT_FALSE(animator.isTicking());
    animator.animateComponent(&box, { 100, 10, 50, 40 }, 0.5f, 100, false, 0.0, 0.0, sxeasing::sineIn);
    EXPECT_TRUE(animator.isTicking());
    EXPECT_EQ(changeMessages(), 1);

    advanceTo(1200);
    EXPECT_FALSE(animator.isAnimating());
    EXPECT_FALSE(animator.isTicking());
    EXPECT_NEAR(box.getAlpha(), 0.5f, 1.0f / 255.0f); // components keep alpha in 8 bits
    EXPECT_EQ(changeMessages(), 2);
}

TEST_F(Animator, ShortDurationsReachTheDestinationAtTheNextStep)
{
    for (int ms : { 0, -5, 1 })
    {
        SCOPED_TRACE(ms);
        box.setBounds(0, 10, 50, 40);
        animator.animateComponent(&box, { 40, 20, 60, 30 }, 1.0f, ms, false, 0.0, 0.0, sxeasing::backIn);
        advanceTo(now + 10);
        EXPECT_EQ(box.getBounds(), juce::Rectangle<int>(40, 20, 60, 30));
        EXPECT_FALSE(animator.isAnimating());
    }
}

TEST_F(Animator, FadesInFromZeroUnlessAlreadyFullyVisible)
{
    animator.fadeIn(&box, 200);
    EXPECT_FALSE(animator.isAnimating(&box));

    box.setAlpha(0.5f);
    animator.fadeIn(&box, 200);
    EXPECT_EQ(box.getAlpha(), 0.0f);
    EXPECT_TRUE(box.isVisible());
    advanceTo(1100);
    EXPECT_GT(box.getAlpha(), 0.0f);
    advanceTo(1300);
    EXPECT_EQ(box.getAlpha(), 1.0f);
}

TEST_F(Animator, FadeOutHidesAtOnceAndFadesASnapshotInItsPlace)
{
    juce::Component other;
    parent.addAndMakeVisible(other);
    animator.fadeOut(&other, 0);
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(animator.isAnimating());

    // Off screen nothing is "showing": put the parent on the desktop for the snapshot.
    parent.addToDesktop(0);
    parent.setVisible(true);
    const int children = parent.getNumChildComponents();
    animator.fadeOut(&box, 200);
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(animator.isAnimating(&box));
    EXPECT_EQ(parent.getNumChildComponents(), children + 1);
    advanceTo(1100);
    EXPECT_LT(parent.getChildComponent(parent.getIndexOfChildComponent(&box) - 1)->getAlpha(), 1.0f);

    advanceTo(1300);
    EXPECT_FALSE(animator.isAnimating());
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(parent.getNumChildComponents(), children);
    parent.removeFromDesktop();
}

TEST_F(Animator, CancelAllMovesEveryComponentToItsDestinationWithOneMessage)
{
    juce::Component other;
    parent.addAndMakeVisible(other);
    animator.animateComponent(&box, { 100, 10, 50, 40 }, 1.0f, 300, false, 0.0, 0.0, sxeasing::sineOut);
    animator.animateComponent(&other, { 5, 6, 7, 8 }, 0.25f, 300, false, 0.0, 0.0, sxeasing::sineOut);
    const int before = changeMessages();

    animator.cancelAllAnimations(true);
    EXPECT_EQ(changeMessages(), before + 1);
    EXPECT_EQ(box.getX(), 100);
    EXPECT_EQ(other.getBounds(), juce::Rectangle<int>(5, 6, 7, 8));
    EXPECT_NEAR(other.getAlpha(), 0.25f, 1.0f / 255.0f);
    EXPECT_FALSE(animator.isAnimating());
}

TEST_F(Animator, ADeletedComponentEndsItsAnimation)
{
    auto doomed = std::make_unique<juce::Component>();
    parent.addAndMakeVisible(*doomed);
    animator.animateComponent(doomed.get(), { 100, 10, 50, 40 }, 1.0f, 300, false, 0.0, 0.0, sxeasing::sineOut);
    doomed.reset();

    advanceTo(1010);
    EXPECT_FALSE(animator.isAnimating());
    EXPECT_FALSE(animator.isTicking());
}

TEST(LinkedAnimator, KeepsTheBottomOnTheLinkedComponentsTop)
{
    juce::int64 now = 1000;
    EaseComponentAnimatorLinkedBottomToTopComponent animator { [&] { return now; } };
    juce::Component parent, panel, bar;
    parent.setSize(600, 600);
    parent.addAndMakeVisible(panel);
    parent.addAndMakeVisible(bar);
    panel.setBounds(0, 0, 100, 300);
    bar.setBounds(0, 300, 100, 40);

    animator.animateComponentLinked(&panel, { 0, 100, 100, 200 }, 1.0f, 200, false, 0.0, 0.0, sxeasing::sineOut,
                                    &bar);
    for (int step = 1; animator.isAnimating(); ++step)
    {
        bar.setTopLeftPosition(0, 300 + step * 4); // the bar moves down meanwhile
        now += 10;
        animator.advance();
        EXPECT_EQ(panel.getBottom(), bar.getY()) << "step " << step;
    }

    EXPECT_FALSE(animator.isAnimating());
    EXPECT_EQ(panel.getY(), 100);
}

TEST(LinkedAnimator, ALinkedComponentDeletedMidwayLeavesThePanelAtItsDestination)
{
    juce::int64 now = 1000;
    EaseComponentAnimatorLinkedBottomToTopComponent animator { [&] { return now; } };
    juce::Component parent, panel;
    auto bar = std::make_unique<juce::Component>();
    parent.setSize(600, 600);
    parent.addAndMakeVisible(panel);
    parent.addAndMakeVisible(*bar);
    panel.setBounds(0, 0, 100, 300);
    bar->setBounds(0, 300, 100, 40);

    animator.animateComponentLinked(&panel, { 0, 100, 100, 200 }, 1.0f, 200, false, 0.0, 0.0, sxeasing::sineOut,
                                    bar.get());
    now += 50;
    animator.advance();
    bar.reset();

    while (animator.isAnimating())
    {
        now += 10;
        animator.advance();
    }
    EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(0, 100, 100, 200));
}

TEST_F(Animator, ASlowMoveKeepsGoingThroughStepsThatMoveNoPixel)
{
    animator.animateComponent(&box, { 3, 10, 50, 40 }, 1.0f, 300, false, 0.0, 0.0, sxeasing::sineIn);
    advanceTo(1100);
    EXPECT_TRUE(animator.isAnimating(&box));
    EXPECT_LT(box.getX(), 3);

    advanceTo(1310);
    EXPECT_EQ(box.getX(), 3);
}
