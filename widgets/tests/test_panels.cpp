/*
 * Checks the layout and drawing of panels, tiled strips, tab dots and the busy window by comparing
 * bounds and single pixels. The pictures are plain colours registered under the names the widgets
 * look up, so a pixel's colour tells which picture was drawn there. Pictures are drawn at half
 * their size, which explains most of the expected numbers. The panels and the dot row get their
 * size first and are then built, while the busy window takes its size from its picture.
 */
#include "ActivityIndicator.h"
#include "PixelExpect.h"
#include "SxActivityContainer.h"
#include "SxCircleTabsComponent.h"
#include "SxComponentTree.h"
#include "SxImageButtons.h"
#include "SxPanelComponent.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Colour titleRed { 200, 0, 0 }, bodyGreen { 0, 200, 0 }, bottomBlue { 0, 0, 200 };

    // Each band in a colour of its own; the insets transparent so the bands show beside them.
    void installPanelPictures()
    {
        using widgettest::setPicture;
        using widgettest::solidPicture;

        for (auto* side : { "left", "center", "right" })
        {
            // At half size these bands are 27 high, which is where the title and bottom heights in
            // the tests come from.
            setPicture(juce::String("ui_rpanel-top-") + side, solidPicture(32, 54, titleRed));
            setPicture(juce::String("ui_bpanel-") + side, solidPicture(32, 54, bodyGreen));
            setPicture(juce::String("ui_rpanel-bottom-") + side, solidPicture(32, 54, bottomBlue));
        }

        setPicture("ui_inset-rpanel-top", solidPicture(32, 54, juce::Colours::transparentBlack));
        setPicture("ui_inset-rpanel-center", solidPicture(32, 54, juce::Colours::transparentBlack));
    }

    juce::Rectangle<int> boundsOf(const juce::Component& root, const juce::String& name)
    {
        auto* found = findDescendantByName(root, name);
        // A missing child gives an empty rectangle, so the comparison fails with a message instead
        // of following a null pointer.
        return found != nullptr ? found->getBounds() : juce::Rectangle<int>();
    }
}

TEST(SxDialogPanelComponent, A400By150PanelHasTitleBodyAndBottomBands)
{
    installPanelPictures();
    SxDialogPanelComponent panel;
    // Size and title are given before the panel is built.
    panel.setSize(400, 150);
    panel.setTitle("Select Color");
    panel.buildPanel();

    const auto shot = widgettest::snapshot(panel);
    // The rows are the first and last of each band: 27 for the title, 150 - 27 - 27 = 96 for the
    // body, 27 for the bottom. Column 1 is used below because the inset starts at 3 and the fill
    // at 5, so the bands are uncovered there.
    const std::pair<int, juce::Colour> rows[] = { { 0, titleRed },    { 26, titleRed },   { 27, bodyGreen },
                                                  { 122, bodyGreen }, { 123, bottomBlue }, { 149, bottomBlue } };

    for (auto [y, colour] : rows)
        expectPixel(shot, 1, y, colour);

    // The dark fill inside the body.
    expectPixel(shot, 200, 75, juce::Colour(32, 32, 32));

    auto* title = panel.getTitleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getText(), "Select Color");
    // Centred across the panel, 105 + 190 / 2 = 200, and ending at 26, within the title band.
    EXPECT_EQ(title->getBounds(), juce::Rectangle<int>(105, 3, 190, 23));
    EXPECT_EQ(title->getParentComponent(), &panel);
}

TEST(SxPanelComponent, TheInsetAndFillFollowTheTitleAndBottomGapFlags)
{
    installPanelPictures();
    struct Case
    {
        bool untitled, bottomGap;
        juce::Rectangle<int> inset, fill;
    };
    // The fill is the inset less 2 pixels at either side. With a title the body runs from 27 for
    // 96 rows, and the bottom gap takes 10 of them, leaving 86. Without a title it starts at 23
    // and runs for 123, but only if there is no bottom gap: the last two cases are alike.
    const Case cases[] = {
        { false, false, { 3, 27, 394, 96 }, { 5, 27, 390, 96 } },
        { true, false, { 3, 23, 394, 123 }, { 5, 23, 390, 123 } },
        { false, true, { 3, 27, 394, 86 }, { 5, 27, 390, 86 } },
        { true, true, { 3, 27, 394, 86 }, { 5, 27, 390, 86 } },
    };

    for (const auto& c : cases)
    {
        SxPanelComponent panel(c.untitled, c.bottomGap);
        panel.setSize(400, 150);
        panel.buildPanel();

        EXPECT_EQ(boundsOf(panel, "centerInsetImgComp"), c.inset) << c.untitled << c.bottomGap;
        EXPECT_EQ(panel.getTitleLabel() == nullptr, c.untitled);
        // The bottom of a rectangle is exclusive, so one less is the last filled row, such as 27 +
        // 96 - 1 = 122. A fill that stops short shows up here.
        expectPixel(widgettest::snapshot(panel), c.fill.getCentreX(), c.fill.getBottom() - 1, juce::Colour(32, 32, 32));
    }
}

TEST(HorizontalTileComponent, AStripNarrowerThanItsCapsDrawsOnlyTheCaps)
{
    HorizontalTileComponent strip(widgettest::solidPicture(32, 20, juce::Colours::red),
                                  widgettest::solidPicture(32, 20, juce::Colours::lime),
                                  widgettest::solidPicture(32, 20, juce::Colours::blue));
    strip.setSize(20, 10);

    const auto shot = widgettest::snapshot(strip);
    // The left cap takes 0 … 15, the right cap 4 … 19 over it, and no centre is drawn.
    expectPixel(shot, 2, 5, juce::Colours::red);
    // Column 10 lies under both caps. Blue shows that the right one is drawn last, and red or lime
    // would fail.
    expectPixel(shot, 10, 5, juce::Colours::blue);
    expectPixel(shot, 19, 5, juce::Colours::blue);
}

TEST(SxCircleTabsComponent, CentresItsDotsInAHolderAndMarksTheSelectedOne)
{
    widgettest::setPicture("swipe_dot_normal", widgettest::solidPicture(15, 15, juce::Colours::grey));
    widgettest::setPicture("swipe_dot_active", widgettest::solidPicture(15, 15, juce::Colours::white));
    SxCircleTabsComponent row(3);

    // Building a row that has no size yet makes no holder and does no harm.
    row.build();
    EXPECT_EQ(row.getHolder(), nullptr);

    row.setSize(200, 40);
    row.build();
    ASSERT_NE(row.getHolder(), nullptr);
    // The dots stand 12 apart, so three need 36, and (200 - 36) / 2 = 82 centres them. Down the
    // row it is (40 - 10) / 2 = 15. Each dot is 7 wide, half of 15 rounded down.
    EXPECT_EQ(row.getHolder()->getBounds(), juce::Rectangle<int>(82, 15, 36, 10));
    ASSERT_EQ(row.getDots().size(), 3);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(row.getDots()[i]->getBounds(), juce::Rectangle<int>(12 * i, 0, 7, 7));

    // A dot shows its state by its picture alone, so one pixel is enough to tell white from grey.
    const auto isActive = [&row](int i) { return row.getDots()[i]->getImage().getPixelAt(0, 0) == juce::Colours::white; };
    EXPECT_TRUE(isActive(0));

    row.setSelectedTab(2);
    EXPECT_FALSE(isActive(0));
    EXPECT_TRUE(isActive(2));
    // With three dots the valid indices are 0 to 2. An index past either end is ignored and the
    // selection stays at 2.
    row.setSelectedTab(3);
    row.setSelectedTab(-1);
    EXPECT_TRUE(isActive(2));

    row.setCount(5);
    EXPECT_EQ(row.getDots().size(), 5);
    // Changing the count rebuilds the dots without a call to build. One child means the old holder
    // was replaced and not left beside the new one, which is 5 * 12 = 60 wide.
    EXPECT_EQ(row.getNumChildComponents(), 1);
    EXPECT_EQ(row.getHolder()->getWidth(), 60);
}

TEST(SxActivityContainer, IsHalfItsWindowPictureWithTitleAndSpinnerInPlace)
{
    // Registered before the container is made, because the container sizes itself: 472 by 338
    // halved is 236 by 169.
    widgettest::setPicture("activity-window2", widgettest::solidPicture(472, 338, juce::Colour(40, 40, 40)));
    SxActivityContainer busy;

    EXPECT_EQ(busy.getBounds(), juce::Rectangle<int>(0, 0, 236, 169));
    EXPECT_EQ(busy.getIndicator().getBounds(), juce::Rectangle<int>(65, 15, 100, 100));

    busy.setTitle("Saving...");
    EXPECT_EQ(busy.getTitle(), "Saving...");
    auto* title = findDescendantByName(busy, "SxActivityContainerTitleLabel");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getBounds().getCentre(), juce::Point<int>(118, 135));
    expectPixel(widgettest::snapshot(busy), 5, 5, juce::Colour(40, 40, 40));

    busy.startIndicator();
    // A loaded machine may deliver the first tick late: wait for it rather than for a fixed time.
    for (int waited = 0; waited < 3000 && busy.getIndicator().getStep() == 0; waited += 20)
        widgettest::pumpMessages(20);
    EXPECT_GT(busy.getIndicator().getStep(), 0);
    // Starting again goes back to step 0. No messages are pumped before the check, so a timer tick
    // cannot slip in between.
    busy.startIndicator();
    EXPECT_EQ(busy.getIndicator().getStep(), 0);
    busy.stopIndicator();

    busy.hideIndicator();
    EXPECT_FALSE(busy.getIndicator().isVisible());
    busy.showIndicator();
    EXPECT_TRUE(busy.getIndicator().isVisible());
}
