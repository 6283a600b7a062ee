// The tab page controller: fading between pages on the test's own clock, and taking the
// height of the shown page's rows.
#include "ManualTimeline.h"
#include "WidgetTestSupport.h"

#include "SxTabController.h"

#include "SxComponentTree.h"
#include "SxLayoutComponent.h"

#include <gtest/gtest.h>

namespace
{
    // Three pages without rows sit on a 600 by 600 main component. The controller reads its
    // selection through a pointer to the fixture's own int, so a test changes page by writing that
    // int and calling update().
    class TabPages : public ::testing::Test
    {
    protected:
        TabPages()
        {
            main.showOnDesktop(600, 600);
            main.addAndMakeVisible(tabs);
            setBoundsExpression(tabs, "0, 0, left + 230, top + 200");
            tabs.buildPages(3, 0, 0);
            timeline.watchAnimator(tabs.getAnimator(), tabs);
            timeline.watchTimers(tabs, { SxTabController::fadeInTimer }, tabs);
        }

        // A row of that height on the page.
        void addRow(int page, int height)
        {
            auto* row = new SxComponent("row");
            row->setSize(230, height);
            tabs.getPage(page)->addFullWidthControl(row, false);
            // Laid out, the row is the page's child and goes with it.
            tabs.getPage(page)->relayout();
        }

        void select(int page)
        {
            // The write has to come before update(), which is where the controller looks at the
            // selection.
            selected = page;
            tabs.update();
            timeline.capture();
        }

        juce::Component& page(int index) { return *tabs.getPage(index); }

        widgettest::FakeMainComponent main;
        // Declared before the controller because its address goes into the controller's
        // constructor. Members are destroyed in reverse order, so the timeline goes first, then
        // the tabs it watches, then this int.
        int selected = 0;
        SxTabController tabs { &selected, "toolEffectTabController" };
        widgettest::ManualTimeline timeline;
    };
}

TEST_F(TabPages, PagesStartHiddenAndTheFirstUpdateFadesTheSelectedOneIn)
{
    for (int i = 0; i < tabs.getNumPages(); ++i)
        EXPECT_FALSE(page(i).isVisible()) << "a page not shown takes no presses";

    select(0);
    timeline.advanceTo(500);
    EXPECT_TRUE(page(0).isVisible());
    EXPECT_EQ(page(0).getAlpha(), 1.0f);
    EXPECT_EQ(tabs.getShownIndex(), 0);
}

TEST_F(TabPages, SwitchingFadesTheOldPageOutBeforeTheNewOneFadesIn)
{
    select(0);
    timeline.advanceTo(1000);

    select(2);
    const auto start = timeline.elapsed();
    // The new page has to wait for fadeInTimer, so right after the switch nothing moves on it yet.
    EXPECT_FALSE(tabs.getAnimator().isAnimating(&page(2)));

    timeline.advanceTo(start + 200);
    EXPECT_FALSE(page(0).isVisible());
    EXPECT_FALSE(tabs.getAnimator().isAnimating(&page(0))) << "page 0 has gone at 200 ms";
    EXPECT_FALSE(page(2).isVisible()) << "nothing overlaps the fade-out";

    // The fade-in begins between 200 and 220 ms after the switch, so page 2 is visible but still
    // partly transparent here, and it is opaque by 420 ms.
    timeline.advanceTo(start + 220);
    EXPECT_TRUE(page(2).isVisible());
    EXPECT_LT(page(2).getAlpha(), 1.0f);
    EXPECT_EQ(tabs.getShownIndex(), 2);

    timeline.advanceTo(start + 420);
    EXPECT_EQ(page(2).getAlpha(), 1.0f);
    EXPECT_FALSE(tabs.getAnimator().isAnimating(&page(2)));
}

TEST_F(TabPages, SelectingTheShownPageStartsNothing)
{
    select(1);
    timeline.advanceTo(1000);

    // The selection is still 1, so this is a plain refresh: it must neither arm the timer nor
    // restart an animation.
    tabs.update();
    EXPECT_FALSE(tabs.isTimerRunning(SxTabController::fadeInTimer));
    EXPECT_FALSE(tabs.getAnimator().isAnimating());
    EXPECT_TRUE(page(1).isVisible());
}

TEST_F(TabPages, NoSelectionFadesTheShownPageOutAndNoneIn)
{
    addRow(1, 120);
    select(1);
    timeline.advanceTo(1000);

    select(-1);
    // With -1 there is no next page, so no fade-in may be left pending behind the fade-out.
    EXPECT_FALSE(tabs.isTimerRunning(SxTabController::fadeInTimer));
    timeline.advanceTo(2000);
    for (int i = 0; i < tabs.getNumPages(); ++i)
        EXPECT_FALSE(page(i).isVisible());
    EXPECT_EQ(tabs.getHeight(), 120) << "with no page there are no rows to follow: the height stays";
}

TEST_F(TabPages, TheControllerTakesTheHeightOfTheSelectedPagesRows)
{
    addRow(1, 200);
    addRow(1, 150);
    select(1);

    // The rows add up to 200 + 150 = 350, which replaces the 200 set by the fixture. The clock has
    // not been advanced, so the height does not wait for the fade. The text is compared exactly,
    // spacing included.
    EXPECT_EQ(getBoundsExpression(tabs), "0, 0, left+230, top + 350");
    EXPECT_EQ(tabs.getBounds(), juce::Rectangle<int>(0, 0, 230, 350));
    // Pages 0 and 2 have no rows and are not selected, yet they get the same bounds as page 1.
    for (int i = 0; i < tabs.getNumPages(); ++i)
        EXPECT_EQ(page(i).getBounds(), juce::Rectangle<int>(0, 0, 230, 350));
}
