// The slide-in content panel on a virtual display: building, opening beside the right edge down
// to the preset area, the ways it closes, the auto-close setting and its teardown.
#include "WidgetTestSupport.h"

#include "SxGenericSlideLayoutComponent.h"
#include "SxImageListSettings.h"
#include "SxScroller.h"

#include "SxComponentTree.h"
#include "SxDisplayComponents.h"
#include "SxImageButtons.h"
#include "SxLayoutController.h"
#include "SxMenuButtons.h"

#include <gtest/gtest.h>

namespace
{
    // Runs the message loop until the condition holds, for at most a few seconds; the panel's
    // slides run on the real clock here.
    bool waitUntil(const std::function<bool()>& condition)
    {
        // At most 250 rounds of 20 ms. The condition is asked once more at the end, so a change in
        // the last round still counts.
        for (int waited = 0; waited < 5000 && ! condition(); waited += 20)
            widgettest::pumpMessages(20);

        return condition();
    }

    // A window of 1024 by 700 with an effect column at the right, a preset strip along the bottom
    // and one row holding three swatches and a button. The panel is not built here, so that a test
    // can first change the row or delete it unbuilt.
    class PaperRows : public ::testing::Test
    {
    protected:
        PaperRows()
        {
            widgettest::installGalleryPictures();
            // The setting is shared by the whole process, so it is put into a known state here and
            // again in the destructor; a test that turns it off does not affect the next.
            SxImageListSettings::setShouldCloseImageList(true);
            main.showOnDesktop(1024, 700);

            effectControls = new SxColorComponent("effectControlComponent");
            effectControls->setComponentID("effectControlComponent");
            main.addAndMakeVisible(effectControls);
            // Left, top, right, bottom: in this window 768, 34, 1024 and 34 + 700 - 134 = 600,
            // which is where the preset area begins.
            setBoundsExpression(*effectControls, "parent.width - 256, 34, left + 256, top + parent.height - 134");

            presetArea = new SxColorComponent("presetControlComponent");
            presetArea->setComponentID("presetControlComponent");
            presetArea->setColour(packed::make(255, 65, 65, 65));
            main.addAndMakeVisible(presetArea);
            setBoundsExpression(*presetArea, "0, parent.height - 100, left + parent.width, top + 100");

            row = new SxGenericSlideLayoutComponent("paperChoices", "Paper Choices");
            row->panelTitle = "Paper";
            effectControls->addAndMakeVisible(row);
            row->setBounds(0, 10, 254, 31);

            for (int i = 0; i < 3; ++i)
            {
                auto* swatch = new SxColorComponent("paperRow" + juce::String(i));
                swatch->setColour(packed::make(255, 79, 195, 212));
                // The swatches share one expression with top 0; it is the layout controller that
                // stacks them.
                setBoundsExpression(*swatch, "0, 0, left + parent.width, top + 40");
                row->layoutController->addControl(swatch);
                rows.push_back(swatch);
            }

            // A control of the owner's that reports its clicks to the row.
            pick = new juce::TextButton("pickPaper");
            pick->setSize(80, 24);
            pick->addListener(row);
            row->layoutController->addControl(pick, true);
        }

        ~PaperRows() override { SxImageListSettings::setShouldCloseImageList(true); }

        // The row counts as open from the click on, while the panel is still sliding. The wait
        // lets a test click on the panel in its final place.
        void openPanel()
        {
            row->clickOpenButton();
            ASSERT_TRUE(row->isPanelOpen());
            ASSERT_TRUE(waitUntil([this] { return ! row->isAnimating(); }));
            widgettest::pumpMessages(50);
        }

        // The open state and the button's name change at once, while the slide and the hiding
        // finish later. The caller has to clear hiddenPanels before it opens the panel, or an
        // entry from an earlier close could satisfy the wait too soon.
        void expectClosedAfterwards()
        {
            EXPECT_FALSE(row->isPanelOpen());
            EXPECT_EQ(row->openButton->getName(), "ImageButtonClosed");
            // The modal state ends on a timer as long as the slide; a request during the slide
            // would be ignored, so both have to be over.
            EXPECT_TRUE(waitUntil([this] {
                return ! row->isAnimating() && ! main.hiddenPanels.empty() && main.hiddenPanels.back() == row->panel;
            }));
            EXPECT_FALSE(row->panel->isCurrentlyModal());
            // A closed panel is parked past the window's right edge.
            EXPECT_GE(row->panel->getX(), main.getWidth());
        }

        widgettest::FakeMainComponent main;
        // Plain pointers that the fixture does not delete: the components are children of main,
        // and some tests delete the row themselves.
        SxColorComponent* effectControls;
        SxColorComponent* presetArea;
        SxGenericSlideLayoutComponent* row;
        std::vector<juce::Component*> rows;
        juce::TextButton* pick;
    };
}

TEST_F(PaperRows, BuildingStacksTheRowsInTheScrollerAndParksThePanel)
{
    row->buildPanel();

    EXPECT_EQ(row->openButton->getName(), "ImageButtonClosed");
    // The button leaves 8 pixels free at the left of the row and takes the other 246.
    EXPECT_EQ(row->openButton->getBounds(), juce::Rectangle<int>(8, 0, 254 - 8, 31));
    // Building does not yet put the panel into the main component; opening does.
    EXPECT_EQ(row->panel->getParentComponent(), nullptr);
    EXPECT_EQ(row->scroller->getWidth(), 256);
    EXPECT_EQ(row->scroller->getViewedComponent(), row->content);
    EXPECT_EQ(row->content->getHeight(), row->layoutController->getContentHeight());
    // With swatches 40 high and 5 pixels between them, each starts 45 below the one before.
    EXPECT_EQ(rows[1]->getY(), rows[0]->getBottom() + 5);
    EXPECT_EQ(row->autoCloseCheckbox->getName(), "shouldCloseImageListCheckbox");
    EXPECT_TRUE(row->autoCloseCheckbox->isChecked());
}

TEST_F(PaperRows, TheCaptionsStayCentredOnButtonsSizedAfterTheyWereBuilt)
{
    // An effect page builds the row before it lays it out, so the open button starts empty.
    row->setBounds(0, 10, 0, 0);
    row->buildPanel();
    row->setBounds(0, 10, 254, 31);
    openPanel();

    // A braced list needs one type for its elements, hence the casts to the common base.
    for (auto* button : { static_cast<juce::Component*>(row->openButton), static_cast<juce::Component*>(row->closeButton) })
    {
        ASSERT_NE(button, nullptr);
        auto* caption = button->getNumChildComponents() > 0 ? dynamic_cast<juce::Label*>(button->getChildComponent(0)) : nullptr;
        ASSERT_NE(caption, nullptr) << button->getName();
        // Centres are whole pixels, so an odd and an even size can differ by one.
        EXPECT_LE(caption->getBounds().getCentre().getDistanceFrom(button->getLocalBounds().getCentre()), 1) << caption->getText();
    }
}

TEST_F(PaperRows, OpeningSlidesThePanelInFromBelowTheTopBarDownToThePresetArea)
{
    row->buildPanel();
    openPanel();

    EXPECT_TRUE(row->isPanelOpen());
    EXPECT_EQ(row->openButton->getName(), "ImageButtonOpened");
    EXPECT_EQ(row->panel->getParentComponent(), &main);
    EXPECT_EQ(main.shownPanels, std::vector<juce::Component*> { row->panel });
    // The panel may get its bounds expression after the slide has ended. Until it has one, a
    // change of the window's size would not move it.
    ASSERT_TRUE(waitUntil([this] { return getBoundsExpression(*row->panel).isNotEmpty(); }));
    // The panel starts at 768 and is 306 wide, so 50 pixels lie past the window's edge. Its height
    // of 567 from 34 ends at 601, one pixel over the top of the preset area at 600.
    EXPECT_EQ(row->panel->getBounds(), juce::Rectangle<int>(1024 - 256, 34, 306, 600 + 1 - 34));

    // It keeps to the preset area when the window changes size.
    main.setSize(1100, 800);
    // In the larger window the preset area starts at 800 - 100 = 700, so the height becomes 667
    // and the left edge 844.
    EXPECT_EQ(row->panel->getBounds(), juce::Rectangle<int>(1100 - 256, 34, 306, 700 + 1 - 34));

    widgettest::keepArtefact(widgettest::snapshot(main), "slide_in_content_panel.png");
}

TEST_F(PaperRows, CloseAndAPressOutsideBothCloseThePanel)
{
    row->buildPanel();

    // Both ways run on the same panel, so the second round also shows that a closed panel opens
    // again.
    for (const bool useCloseButton : { true, false })
    {
        SCOPED_TRACE(useCloseButton ? "Close" : "outside");
        main.hiddenPanels.clear();
        openPanel();

        if (useCloseButton)
            widgettest::clickOn(main, *row->closeButton, { 40.0f, 15.0f });
        else
            widgettest::clickOn(main, main, { 100.0f, 300.0f });

        expectClosedAfterwards();
    }
}

TEST_F(PaperRows, WithAutoCloseOnAClickOnAControlThatReportsToTheRowClosesThePanel)
{
    row->buildPanel();

    for (const bool autoClose : { false, true })
    {
        SCOPED_TRACE(autoClose);
        // Changed after the panel was built; the checkbox has to show the new value once the panel
        // is opened.
        SxImageListSettings::setShouldCloseImageList(autoClose);
        main.hiddenPanels.clear();
        openPanel();
        EXPECT_EQ(row->autoCloseCheckbox->isChecked(), autoClose);

        widgettest::clickOn(main, *pick, { 10.0f, 10.0f });

        if (autoClose)
        {
            expectClosedAfterwards();
        }
        else
        {
            // Time for a close that must not come: without it the checks could pass before a late
            // close took effect.
            widgettest::pumpMessages(400);
            EXPECT_TRUE(row->isPanelOpen());
            EXPECT_TRUE(row->panel->isCurrentlyModal());
            // Closed by hand, so that the next round starts from a closed panel.
            row->closePanel();
            ASSERT_TRUE(waitUntil([this] { return ! row->isAnimating(); }));
        }
    }
}

TEST_F(PaperRows, TheCheckboxWritesTheAutoCloseSetting)
{
    row->buildPanel();
    openPanel();
    ASSERT_TRUE(SxImageListSettings::shouldCloseImageList());

    widgettest::clickOn(main, *row->autoCloseCheckbox, { 5.0f, 5.0f });
    EXPECT_FALSE(SxImageListSettings::shouldCloseImageList());
    // A click on the checkbox changes the setting but does not itself close the panel.
    EXPECT_TRUE(row->isPanelOpen());
}

TEST_F(PaperRows, DeletingTheRowWhileOpenEndsTheModalStateAndDeletesTheRows)
{
    row->buildPanel();
    openPanel();
    // A SafePointer turns null when its component is deleted, so the checks below never touch
    // freed memory.
    juce::Component::SafePointer<juce::Component> firstRow(rows[0]), panel(row->panel);
    ASSERT_TRUE(panel->isCurrentlyModal());

    delete row;
    EXPECT_EQ(panel, nullptr);
    EXPECT_EQ(firstRow, nullptr);
    // A modal state left behind would keep blocking input to the rest of the window.
    EXPECT_EQ(juce::Component::getNumCurrentlyModalComponents(), 0);
}

// Without buildPanel() the swatches have not been put into a panel, so the row has to delete them
// by another way than in the test above.
TEST_F(PaperRows, ARowNeverBuiltDeletesTheControlsItWasGiven)
{
    juce::Component::SafePointer<juce::Component> firstRow(rows[0]);
    delete row;
    EXPECT_EQ(firstRow, nullptr);
}

TEST_F(PaperRows, TheMainComponentMayDeleteTheOpenPanelBeforeTheRow)
{
    row->buildPanel();
    openPanel();
    juce::Component::SafePointer<juce::Component> firstRow(rows[0]);

    // As at quit: the main component deletes its children, the panel among them, first.
    delete row->panel;
    // The swatches go with the panel that contains them, so the row must not delete them again
    // when its turn comes.
    EXPECT_EQ(firstRow, nullptr);

    // Under the address checker: nothing is deleted twice.
    delete row;
}
