// Tab pages of a control panel, the tab bar and the floating tab caption.
#include "SxControlTabs.h"
#include "SxLabelSliders.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Colour accent(79, 195, 212);

    // Tab indices start at 0, so -1 means that no index has been stored yet.
    struct RememberedTab : public SxSelectedTabStore
    {
        void setSelectedControlTabIndex(int index) override { stored = index; }
        int stored = -1;
    };

    struct ShownTabs : public SxMainTabComponentCallback
    {
        void tabShown(SxMainTabComponent* tab) override { shown.push_back(tab); }
        std::vector<SxMainTabComponent*> shown;
    };

    // A main component with the tab bar above the tab pages, 256 pixels wide like the
    // effect control area.
    struct Panel : public ::testing::Test
    {
        Panel()
        {
            widgettest::installGalleryPictures();
            widgettest::setPicture("icon_tab_home", widgettest::solidPicture(56, 56, juce::Colours::grey));
            widgettest::setPicture("icon_tab_home_down", widgettest::solidPicture(56, 56, accent));

            main.setSize(256, 560);
            main.addAndMakeVisible(bar);
            main.addAndMakeVisible(tabs);
            bar.setBounds(0, 0, 256, 40);
            tabs.setBounds(0, 40, 256, 520);
            // Bar and pages are linked both ways: a click on the bar has to select a page, and a
            // selection made on the pages has to move the bar's highlight.
            tabs.tabBar = &bar;
            tabs.layer = &remembered;
            bar.tabController = &tabs;
            bar.centred = true;
        }

        // The fixture owns the pages. The controller lets go of them first, then they are deleted
        // here in the body, while the floats their sliders point to still exist as members.
        ~Panel() override
        {
            tabs.clearTabs();
            for (auto* tab : pages)
                delete tab;
        }

        SxMainTabComponent* makeTab(int index, int rows)
        {
            auto* tab = new SxMainTabComponent(true, true);
            const auto shade = juce::Colour::greyLevel(0.3f + 0.2f * (float) index);
            tab->setTabImages(widgettest::solidPicture(56, 56, shade), widgettest::solidPicture(56, 56, accent),
                              widgettest::solidPicture(56, 56, accent.brighter()));
            tab->setName(juce::String(index));
            tab->setSize(256, 1000);
            tab->tabCallback = &shownTabs;

            for (int i = 0; i < rows; ++i)
            {
                // Each float has its own heap block, so the pointers given to earlier sliders stay
                // valid when the vector grows.
                values.push_back(std::make_unique<float>(0.1f * (float) (i % 10)));
                auto* row = new SxLabelSlider("row" + juce::String(i), nullptr, "Setting " + juce::String(i + 1));
                row->setValuePointer(values.back().get());
                tab->addControl(row, false);
            }

            // The rows are laid out once, after the last of them is in.
            tab->relayout();
            tab->update();
            pages.push_back(tab);
            return tab;
        }

        // The order matters: the bar is built from the pages already added, and only then can one
        // be selected. Passing false leaves the remembered index at -1, yet the page shown is
        // still reported once. The first page gets the row count asked for, the others two rows.
        void fill(int tabCount, int rowsInFirst)
        {
            tabs.clearTabs();
            for (int i = 0; i < tabCount; ++i)
                tabs.addTab(makeTab(i, i == 0 ? rowsInFirst : 2));
            tabs.buildTabBar();
            tabs.selectTab(0, false);
        }

        widgettest::FakeMainComponent main;
        SxTabSegmentController bar;
        SxMainTabController tabs;
        RememberedTab remembered;
        ShownTabs shownTabs;
        std::vector<SxMainTabComponent*> pages;
        std::vector<std::unique_ptr<float>> values;
    };
}

TEST_F(Panel, OneTabHidesTheBarAndPaintsNoHighlight)
{
    fill(1, 3);

    ASSERT_NE(bar.getContainer(), nullptr);
    EXPECT_FALSE(bar.getContainer()->isVisible());

    // Samples every eighth pixel along the middle of the 40 pixel high bar; a highlight painted
    // without its buttons would show up as a non-zero alpha.
    const auto shot = widgettest::snapshot(bar);
    for (int x = 0; x < shot.getWidth(); x += 8)
        EXPECT_EQ(shot.getPixelAt(x, 20).getAlpha(), 0) << x;
}

TEST_F(Panel, SeveralTabsShowTheBarCentredAndHighlightTheSelection)
{
    fill(3, 2);

    auto* container = bar.getContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_TRUE(container->isVisible());
    // Each 56 pixel picture is shown 28 wide and brings 14 of spacing: 84 + 42 = 126. Centred on
    // 128, the container starts at 128 - 63 = 65.
    const int totalWidth = 3 * 28 + 3 * 14;
    EXPECT_EQ(container->getBounds(), juce::Rectangle<int>(128 - totalWidth / 2, 0, totalWidth, 40));
    // Half a spacing, 7, comes before the first button, so the second starts at 7 + 28 + 14 = 49.
    // Vertically (40 - 28) / 2 leaves 6 above it.
    EXPECT_EQ(bar.getButtons()[1]->getBounds(), juce::Rectangle<int>(7 + 28 + 14, 6, 28, 28));
    EXPECT_EQ(bar.getButtons()[2]->getName(), "2");

    const auto shot = widgettest::snapshot(bar);
    // One pixel into the container is still left of the first button, which begins at 7, so the
    // highlight is read and not the picture.
    EXPECT_EQ(shot.getPixelAt(container->getX() + 1, 1), juce::Colour(52, 52, 52));
    EXPECT_EQ(tabs.getTabs()[0]->getAlpha(), 1.0f);
    EXPECT_EQ(tabs.getTabs()[1]->getAlpha(), 0.0f);
}

TEST_F(Panel, SelectingRemembersOnlyWhenAskedAndNotifiesOnce)
{
    fill(3, 2);
    EXPECT_EQ(remembered.stored, -1);
    EXPECT_EQ(shownTabs.shown.size(), 1u);

    // Selecting the page already shown reports nothing, even with remembering switched on.
    tabs.selectTab(0, true);
    EXPECT_EQ(shownTabs.shown.size(), 1u);

    tabs.selectTab(2, false);
    EXPECT_EQ(remembered.stored, -1);
    EXPECT_EQ(bar.getSelectedButton(), bar.getButtons()[2]);

    // Selecting by page, unlike selecting by index, has no flag: the index is looked up and
    // remembered.
    tabs.selectTabComponent(tabs.getTabs()[1]);
    EXPECT_EQ(remembered.stored, 1);
    EXPECT_EQ(shownTabs.shown.back(), tabs.getTabs()[1]);
    EXPECT_EQ(tabs.getTabs()[2]->getAlpha(), 0.0f);

    // The selected button takes no clicks, and a click reaching it anyway does nothing.
    bool takesClicks = true, children = true;
    bar.getSelectedButton()->getInterceptsMouseClicks(takesClicks, children);
    EXPECT_FALSE(takesClicks);
    const auto count = shownTabs.shown.size();
    bar.buttonClicked(bar.getSelectedButton());
    EXPECT_EQ(shownTabs.shown.size(), count);
}

TEST_F(Panel, ClickingATabShowsACaptionThatRemovesItselfAndItsBackdrop)
{
    fill(3, 2);
    const int childrenBefore = main.getNumChildComponents();

    bar.buttonClicked(bar.getButtons()[1]);
    EXPECT_EQ(tabs.getSelectedIndex(), 1);
    EXPECT_EQ(remembered.stored, 1);
    ASSERT_EQ(main.getNumChildComponents(), childrenBefore + 1);

    // Children are numbered from 0, so the one just added sits at the old count. The safe pointer
    // turns null when the backdrop is deleted, which lets the test ask about it later without
    // touching freed memory.
    auto* backdrop = main.getChildComponent(childrenBefore);
    juce::Component::SafePointer<juce::Component> watched(backdrop);
    auto* caption = dynamic_cast<juce::Label*>(backdrop->getChildComponent(0));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getText(), "1");

    // Pumping the caption's own timers would take 1.65 s; the last one deletes it.
    widgettest::pumpMessages(1800);
    EXPECT_EQ(watched.getComponent(), nullptr);
    EXPECT_EQ(main.getNumChildComponents(), childrenBefore);
}

TEST(TabCaption, StaysInsideTheMainComponent)
{
    widgettest::FakeMainComponent main;
    main.setSize(256, 400);
    juce::Component nearRight, nearLeft;
    main.addAndMakeVisible(nearRight);
    main.addAndMakeVisible(nearLeft);
    nearRight.setBounds(240, 100, 16, 16);
    nearLeft.setBounds(0, 100, 16, 16);

    auto* right = new SxTabTextAnimationComponent();
    right->setText("A rather long title");
    right->placeOver(nearRight, -5);
    // The target ends at 256 and is 16 wide, while the backdrop is at least 30, so it has to move
    // left until its right edge meets the window's.
    EXPECT_EQ(right->getBackdrop()->getRight(), 256);
    // The target's top at 100, the offset of -5 and a further 4 give a bottom edge at 91.
    EXPECT_EQ(right->getBackdrop()->getBottom(), 100 - 5 - 4);
    EXPECT_EQ(right->getBackdrop()->getWidth(), right->getLabel()->getTextWidth() + 30);
    delete right;

    auto* left = new SxTabTextAnimationComponent();
    left->setText("A rather long title");
    left->placeOver(nearLeft, -5);
    EXPECT_EQ(left->getBackdrop()->getX(), 0);
    // Runs the delete timer's work directly instead of waiting. The caption is gone after this, so
    // the pointer must not be used again. Two children left means that both captions, this one and
    // the one deleted by hand, took their backdrops along.
    left->timerCallback(SxTabTextAnimationComponent::deleteTimer);
    EXPECT_EQ(main.getNumChildComponents(), 2);
}

TEST_F(Panel, ScreenshotOfAPanelWithThreeTabsAndTenRows)
{
    fill(3, 10);
    main.showOnDesktop(256, 560);
    widgettest::pumpMessages(50);

    const auto shot = widgettest::snapshot(main);
    const auto file = widgettest::keepArtefact(shot, "control_tabs_panel.png");
    ASSERT_TRUE(file.existsAsFile());

    EXPECT_EQ(shot.getWidth(), 256);
    auto* firstTab = tabs.getTabs()[0];
    EXPECT_EQ(firstTab->getController().getNumControls(), 10);
    // A top margin of 10, ten rows of 44 and nine gaps of 10 make 540. The inner component adds 5
    // for 545, more than the 520 pixels the pages are given.
    EXPECT_EQ(firstTab->getController().getContentHeight(), 10 + 10 * 44 + 9 * 10);
    EXPECT_EQ(firstTab->getInnerComponent().getHeight(), 10 + 10 * 44 + 9 * 10 + 5);
    // The tab bar's highlight behind the first button.
    EXPECT_EQ(shot.getPixelAt(bar.getContainer()->getX() + 2, 2), juce::Colour(52, 52, 52));
}
