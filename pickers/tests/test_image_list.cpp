// The image list on a virtual display: opening and closing the slide-in panel, picks and their
// reports, selection by name, the thumbnail caches and the variants.
#include "ImageListTestSupport.h"
#include "foundation/SxProgramDataFolder.h"
#include "WidgetTestSupport.h"

#include "GenericImageList.h"
#include "ImageListButton.h"
#include "ImageListVariants.h"
#include "SxImageListSettings.h"
#include "SxLabelImageList.h"
#include "SxCallOutBox.h"
#include "SxColorPicker.h"
#include "SxColorPickerRows.h"
#include "SxComponentTree.h"
#include "SxPanelComponent.h"
#include "SxDisplayComponents.h"
#include "SxScroller.h"

#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageStore.h"

#include <gtest/gtest.h>

using namespace imagelisttest;

namespace
{
    // The order matters, since tests pick by index: Paper-01 is 0, Stone 1, Canvas 2, Linen 3 and
    // Felt 4.
    const juce::StringArray packEntries { "Paper-01.jpg", "Stone.png", "Canvas.jpg", "Linen.jpg", "Felt.jpg" };

    // The toolkit's image cache lives as long as the test program: each test gets a pack
    // name of its own, so no test sees thumbnails another one decoded.
    juce::String freshPackName()
    {
        // The number keeps rising for the whole run, giving Papers1, Papers2 and so on, which also
        // differ from the plain "Papers" used by tests outside this fixture.
        static int count = 0;
        return "Papers" + juce::String(++count);
    }

    // Runs the list inside a window on the real clock, so the tests wait with pumpMessages() for
    // slides and reports, with margins around the 300 ms slide and the report at 350 ms.
    class ImageListOnScreen : public ::testing::Test
    {
    protected:
        // The effect controls sit at x = 1024 - 256 = 768 and y = 33, which is where the open
        // panel has to come to rest.
        ImageListOnScreen()
        {
            widgettest::installGalleryPictures();
            SxImageListSettings::setShouldCloseImageList(true);
            main.showOnDesktop(1024, 700);
            effectControls.setName("effectControlComponent");
            effectControls.setComponentID("effectControlComponent");
            main.addAndMakeVisible(effectControls);
            effectControls.setBounds(768, 33, 256, 600);
            main.addAndMakeVisible(row);
            row.setBounds(0, 100, 300, 60);
        }

        // The list goes first, while the window its panel may still be attached to exists. The
        // auto-close setting is static and outlives the fixture, so it is put back to true after
        // the test that turns it off.
        ~ImageListOnScreen() override
        {
            list.reset();
            SxImageListSettings::setShouldCloseImageList(true);
        }

        // The options come before refreshPanel() because that call builds the panel and its
        // buttons from them. To change one later, call destroyPanel(), set it and call
        // refreshPanel() again, as the hover test does.
        GenericImageList& makeSlideInList()
        {
            list = std::make_unique<GenericImageList>(false, false, "", false);
            list->setThumbnailSource(packName, {});
            list->columnCount = 3;
            list->itemSize = 65;
            list->slideInMode = true;
            list->title = "Worn Paper";
            list->listener = &listener;
            row.addAndMakeVisible(*list);
            list->setBounds(245, 10, 50, 50);
            list->refreshPanel();
            return *list;
        }

        // Waits 450 ms, longer than the slide, so callers start with the panel at rest.
        GenericImageList& openSlideInList()
        {
            auto& l = makeSlideInList();
            l.clickThumbnailButton();
            widgettest::pumpMessages(450);
            return l;
        }

        // Has to stay above pack, which is initialised from it.
        const juce::String packName = freshPackName();
        TestPack pack { packName, packEntries };
        widgettest::FakeMainComponent main;
        juce::Component effectControls;
        juce::Component row;
        RecordingListener listener;
        // Declared last and so destroyed first, ahead of the listener, window and pack that it
        // uses.
        std::unique_ptr<GenericImageList> list;
    };
}

TEST_F(ImageListOnScreen, OpeningSlidesThePanelInBesideTheRightEdge)
{
    auto& l = makeSlideInList();
    EXPECT_EQ(l.thumbnailButton->getName(), "ImageButtonClosed");
    // refreshPanel() has already built the panel, but it stays without a parent until the list is
    // opened.
    EXPECT_EQ(l.panel->getParentComponent(), nullptr);

    l.clickThumbnailButton();
    EXPECT_TRUE(l.isPanelOpen());
    EXPECT_EQ(l.thumbnailButton->getName(), "ImageButtonOpened");
    // The panel joins the window as soon as the button is clicked; its final position can be
    // checked only after the slide.
    EXPECT_EQ(l.panel->getParentComponent(), &main);
    EXPECT_FALSE(main.shownPanels.empty());

    widgettest::pumpMessages(450);
    EXPECT_EQ(l.panel->getX(), 1024 - 256);
    EXPECT_EQ(l.panel->getY(), 33);
    EXPECT_EQ((int) l.itemButtons.size(), packEntries.size());
}

TEST_F(ImageListOnScreen, ScreenshotOfTheOpenSlideInList)
{
    // The picture is kept for a person to look at. The test itself checks just that the file was
    // written, not what it shows.
    openSlideInList();
    const auto file = widgettest::keepArtefact(widgettest::snapshot(main), "image_list_slide_in.png");
    EXPECT_TRUE(file.existsAsFile());
}

TEST_F(ImageListOnScreen, PanelDeletedWithTheMainComponentsChildrenIsNotDeletedAgain)
{
    auto& l = openSlideInList();
    // What a main component that owns its children does at quit.
    delete l.panel;
    // The list's destructor has to notice that the panel has gone. No value can be compared for
    // that: a second delete would crash or be caught by the sanitizer before SUCCEED() is reached.
    list.reset();
    SUCCEED();
}

TEST_F(ImageListOnScreen, AutoClosePickSlidesOutThenReportsAfterTheSlide)
{
    auto& l = openSlideInList();
    l.buttonClicked(l.itemButtons[2]);

    // isPanelOpen() turns false as soon as the slide out starts, while the panel keeps its parent
    // until the slide ends. Code that needs the panel gone has to check the parent.
    EXPECT_FALSE(l.isPanelOpen());
    EXPECT_TRUE(listener.reports.empty());

    // Well inside the 300 ms slide: still attached, nothing reported yet.
    widgettest::pumpMessages(120);
    EXPECT_EQ(l.panel->getParentComponent(), &main);
    EXPECT_TRUE(listener.reports.empty());

    // Well after the report at 350 ms.
    widgettest::pumpMessages(500);
    // By now 620 ms have passed since the pick, beyond both the slide and the report.
    EXPECT_EQ(l.panel->getParentComponent(), nullptr);
    EXPECT_EQ(listener.reports, std::vector<int> { 2 });
    EXPECT_FALSE(main.hiddenPanels.empty());
}

TEST_F(ImageListOnScreen, WithoutAutoCloseThePickIsReportedAtOnceAndThePanelStays)
{
    // Set before the list is built and opened, so the whole run uses the setting.
    SxImageListSettings::setShouldCloseImageList(false);
    auto& l = openSlideInList();
    l.buttonClicked(l.itemButtons[1]);
    // Nothing slides here, but the report is still delivered through the message loop, so some
    // messages have to run first.
    widgettest::pumpMessages(50);

    EXPECT_EQ(listener.reports, std::vector<int> { 1 });
    EXPECT_TRUE(l.isPanelOpen());
    EXPECT_EQ(l.panel->getParentComponent(), &main);
}

TEST_F(ImageListOnScreen, EscapeClosesThePanelLikeClose)
{
    auto& l = openSlideInList();
    widgettest::pressKey(main, juce::KeyPress(juce::KeyPress::escapeKey));
    widgettest::pumpMessages(450);

    EXPECT_FALSE(l.isPanelOpen());
    EXPECT_EQ(l.thumbnailButton->getName(), "ImageButtonClosed");
    EXPECT_EQ(l.panel->getParentComponent(), nullptr);
    // Escape closes without a choice, so unlike an auto-close pick it must not reach the listener.
    EXPECT_TRUE(listener.reports.empty());
}

TEST_F(ImageListOnScreen, APressOutsideThePanelClosesIt)
{
    auto& l = openSlideInList();
    // The point avoids both the panel, which starts at x = 768, and the row with the thumbnail
    // button, which ends at y = 160.
    widgettest::pressAt(main, { 100.0f, 400.0f });
    widgettest::releaseAt(main, { 100.0f, 400.0f });
    widgettest::pumpMessages(450);

    EXPECT_FALSE(l.isPanelOpen());
    EXPECT_EQ(l.panel->getParentComponent(), nullptr);
}

TEST_F(ImageListOnScreen, OpeningDuringTheClosingSlideDoesNothing)
{
    auto& l = openSlideInList();
    l.closePanel();
    // No messages run between the two calls, so the closing slide is certainly still under way
    // when the click arrives.
    l.clickThumbnailButton();

    EXPECT_FALSE(l.isPanelOpen());
    // The wait shows that the ignored click did not stop the slide: it still ends with the panel
    // detached.
    widgettest::pumpMessages(450);
    EXPECT_EQ(l.panel->getParentComponent(), nullptr);
}

TEST_F(ImageListOnScreen, SecondBuildDecodesNothingUntilItemsAreReloaded)
{
    auto& l = makeSlideInList();
    // The number of reads in the first build is a baseline and not a fixed figure, so the test
    // checks only whether the count grows afterwards.
    const int afterFirst = pack.getOpenCount();
    EXPECT_GT(afterFirst, 0);

    l.destroyPanel();
    l.refreshPanel();
    EXPECT_EQ(pack.getOpenCount(), afterFirst);
    // Rules out that the count stayed the same merely because the rebuilt list has no pictures.
    EXPECT_TRUE(l.getThumbnail(1).isValid());

    // Reloading drops the grid's cached thumbnails so changed contents show.
    l.reloadItems();
    EXPECT_GT(pack.getOpenCount(), afterFirst);
}

TEST_F(ImageListOnScreen, ChosenItemIsShownAboutOneAndAHalfRowsBelowTheTopAtTheNextOpening)
{
    auto& l = makeSlideInList();
    l.setSelectedIndex(4);
    const int y = l.itemButtons[4]->getY();
    // With an itemSize of 65 the lift is 32 + 65 = 97. An item at y = 120 gives a saved position
    // of 23, while one at y = 100 gives 3, which counts as the top because it is under 10. An item
    // at or above the lift keeps its own y, again with anything under 10 taken as 0.
    const int lift = l.itemSize / 2 + l.itemSize;
    EXPECT_EQ(l.savedViewPosition, juce::Point<int>(0, y > lift ? (y - lift < 10 ? 0 : y - lift) : (y < 10 ? 0 : y)));

    l.setSelectedIndex(0);
    // The first item leaves the view at the top, which also shows that the position saved for item
    // 4 is replaced.
    EXPECT_EQ(l.savedViewPosition, juce::Point<int>(0, 0));
}

// The second constructor argument selects the call-out box in place of the sliding panel.
TEST_F(ImageListOnScreen, CallOutListOpensABoxAndAPickDismissesIt)
{
    // The content is sized from the bounds string against the main component, also when the
    // string follows its parent (an empty one does).
    const std::pair<const char*, juce::Rectangle<int>> cases[] {
        { "473, 115, left + 360, top + 350", { 473, 115, 360, 350 } },
        { "", { 0, 0, 1024, 700 } },
    };

    for (const auto& [bounds, expected] : cases)
    {
        // Both rounds share one listener, so the first round's report has to go before the second
        // is checked.
        listener.reports.clear();
        // The new list is built before the assignment destroys the old one, so for a moment both
        // exist.
        list = std::make_unique<GenericImageList>(false, true, bounds, false);
        list->setThumbnailSource(packName, {});
        list->columnCount = 3;
        list->slideInMode = true;
        list->listener = &listener;
        row.addAndMakeVisible(*list);
        list->setBounds(245, 10, 50, 50);
        list->refreshPanel();
        ASSERT_NE(list->callOutContent, nullptr);
        // The content has its size after refreshPanel() already, before any box is opened around
        // it.
        EXPECT_EQ(list->callOutContent->getBounds(), expected);

        list->clickThumbnailButton();
        ASSERT_NE(list->callOutBox, nullptr);
        EXPECT_EQ(list->callOutBox->getParentComponent(), &main);

        list->buttonClicked(list->itemButtons[1]);
        widgettest::pumpMessages(50);
        EXPECT_EQ(listener.reports, std::vector<int> { 1 });
        // The list's pointer to the box has to read null after the dismissal, or a later use would
        // reach a deleted box.
        EXPECT_EQ(list->callOutBox, nullptr);
    }
}

TEST_F(ImageListOnScreen, ColourPickerListShowsTheStoredColourAndReportsAgainOnClose)
{
    PackedColor colour = packed::make(255, 200, 0, 0);
    // The plain pointer keeps the derived type, which is needed to reach colorPicker; the
    // fixture's list owns the object.
    auto* l = new SxColorPickerImageList("Old Border", "Background Color", &colour, false, false, "");
    list.reset(l);
    l->setThumbnailSource(packName, {});
    l->columnCount = 3;
    l->slideInMode = true;
    l->listener = &listener;
    row.addAndMakeVisible(*l);
    l->setBounds(245, 10, 50, 50);
    l->refreshPanel();
    ASSERT_NE(l->colorPicker, nullptr);

    // The model changes while the panel is away; the next opening shows the new colour.
    colour = packed::make(255, 0, 0, 200);
    l->clickThumbnailButton();
    widgettest::pumpMessages(450);
    EXPECT_EQ(l->colorPicker->getPicker().getColor(), colour);

    l->buttonClicked(l->closeButton);
    widgettest::pumpMessages(50);
    // Closing by the button reports although no item was picked, and does so within 50 ms, without
    // waiting for the slide.
    EXPECT_EQ(listener.reports, std::vector<int> { 0 });

    // A press outside reports once the slide is over.
    widgettest::pumpMessages(400);
    l->clickThumbnailButton();
    widgettest::pumpMessages(450);
    l->dismissFromOutside();
    widgettest::pumpMessages(120);
    // The count is still 1 in the middle of the slide; the second report is looked for 620 ms
    // after the dismissal.
    EXPECT_EQ(listener.reports.size(), 1u);
    widgettest::pumpMessages(500);
    EXPECT_EQ(listener.reports.size(), 2u);
}

TEST_F(ImageListOnScreen, HoverPreviewPointerNeverOutlivesItsBox)
{
    auto& l = makeSlideInList();
    // The panel was built without previews, so it is taken down and built again with the option
    // on.
    l.destroyPanel();
    l.hoverPreviews = true;
    l.refreshPanel();
    l.clickThumbnailButton();
    widgettest::pumpMessages(450);

    auto* button = dynamic_cast<ImageListButton*>(l.itemButtons[0]);
    ASSERT_NE(button, nullptr);
    // A made-up event lets the test call mouseEnter() and mouseExit() directly, whatever the
    // position of the real pointer.
    const auto event = juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0, 0, 0, 0,
                                        button, button, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(),
                                        0, false);
    button->mouseEnter(event);
    auto* box = ImageListButton::getShownPreviewBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContent().getName(), "hoverOverComponent");

    // Whoever deletes the box, the shared pointer reads null afterwards.
    delete box;
    EXPECT_EQ(ImageListButton::getShownPreviewBox(), nullptr);
    // Leaving the button after its box was deleted elsewhere must not delete the box again, and
    // must clear the button's own pointer too.
    button->mouseExit(event);
    EXPECT_EQ(button->hoverComponent, nullptr);

    button->mouseEnter(event);
    EXPECT_NE(ImageListButton::getShownPreviewBox(), nullptr);
    button->mouseExit(event);
    // The check comes after a run of the message loop, so the test does not require the box to be
    // gone the moment mouseExit() returns.
    widgettest::pumpMessages(50);
    EXPECT_EQ(ImageListButton::getShownPreviewBox(), nullptr);
}

//==============================================================================
namespace
{
    // Here the list shows its grid in itself: no window, no panel sliding in, and pictures taken
    // from blocks in memory.
    class InlineImageList : public ::testing::Test
    {
    protected:
        InlineImageList()
        {
            blocks.applyTo(list);
            list.itemNames = { "Paper", "Stone", "Canvas", "Linen" };
            list.columnCount = 2;
            list.listener = &listener;
            list.setSize(200, 300);
            list.refreshPanel();
        }

        // Declared before the list, so the blocks outlive the list that was set up from them.
        DataBlocks blocks { 4 };
        GenericImageList list { false, false, "", false };
        RecordingListener listener;
    };
}

TEST_F(InlineImageList, ReportCarriesTheIndexAtTheTimeItRuns)
{
    list.buttonClicked(list.itemButtons[1]);
    // Reports are asynchronous: a later change of the choice wins, and they coalesce.
    EXPECT_TRUE(listener.reports.empty());
    // The first click has queued a report but no messages have run. By the time they do, the index
    // is 3, so one report arrives with 3, not two with 1 and 3.
    list.setSelectedIndex(3);
    list.buttonClicked(list.itemButtons[3]);
    widgettest::pumpMessages(50);

    EXPECT_EQ(listener.reports, std::vector<int> { 3 });
}

TEST_F(InlineImageList, PickMovesTheSelectionFrameToTheItem)
{
    list.buttonClicked(list.itemButtons[2]);
    const auto& button = *list.itemButtons[2];
    // The frame starts 3 pixels left of and above the button, so that it surrounds the picture.
    EXPECT_EQ(list.selectionFrame->getPosition(), button.getPosition() - juce::Point<int>(3, 3));
    EXPECT_EQ(list.selectedIndex, 2);
}

TEST_F(InlineImageList, IndexOutsideTheListIsNeverReported)
{
    list.setSelectedIndex(-1);
    // The update queued here runs inside pumpMessages(), after the index was set again, this time
    // to 4, one past the last valid index of 3. The direct handleAsyncUpdate() call then tests the
    // same guard without the queue.
    list.triggerAsyncUpdate();
    list.setSelectedIndex(4);
    widgettest::pumpMessages(50);
    list.handleAsyncUpdate();

    EXPECT_TRUE(listener.reports.empty());
}

TEST(MultiSelectionImageList, ClickingTogglesNamesInTheOrderTurnedOn)
{
    DataBlocks blocks(3);
    MultiSelectionImageList list("multi", false, false, "");
    blocks.applyTo(list);
    list.itemNames = { "a", "b", "c" };
    list.setSize(200, 300);
    list.refreshPanel();

    // Step by step the names become c, then c a, then c a b; the second click on c takes it out
    // and leaves a b. Were they kept in list order, a different click order would not show.
    for (int i : { 2, 0, 1, 2 })
        list.buttonClicked(list.itemButtons[(size_t) i]);

    EXPECT_EQ(list.selectedNames, juce::StringArray({ "a", "b" }));
    // Several picks are expected here, so the list offers no checkbox for closing after one.
    EXPECT_EQ(list.autoCloseCheckbox, nullptr);
}

TEST(SxHorizontalMobileImageList, SlideInStripWithoutRowCountStillLaysOutOneRow)
{
    DataBlocks blocks(5);
    SxHorizontalMobileImageList strip("strip");
    blocks.applyTo(strip);
    strip.slideInMode = true;
    strip.setSize(50, 50);
    strip.refreshPanel();

    // A strip with no row count set has to fall back to one row; the checks below confirm it
    // through equal y and growing x.
    EXPECT_EQ(strip.rowCount, 1);
    ASSERT_EQ(strip.itemButtons.size(), 5u);
    EXPECT_EQ(strip.itemButtons[1]->getY(), strip.itemButtons[0]->getY());
    EXPECT_GT(strip.itemButtons[1]->getX(), strip.itemButtons[0]->getX());
}

//==============================================================================
namespace
{
    // Reads its pictures from a table in a database file, here "papers" in "store.db" inside the
    // application's data folder.
    class StoredImageList : public ::testing::Test
    {
    protected:
        StoredImageList()
        {
            // A folder of its own: tests run side by side, and two named by the same millisecond
            // shared one, which the first to end deleted under the other.
            SxAppDataFolder::setApplicationName("CorvellaPickersTest-" + juce::Uuid().toString());
            // The tests expect the items in the order they were stored: paper is 0, stone 1 and
            // canvas 2. Storing comes before setThumbnailSource(), which takes up the items as
            // soon as it is called.
            for (const auto* key : { "paper", "stone", "canvas" })
            {
                const auto png = pngOf(juce::Colours::orange);
                storeBlob(png.getData(), png.getSize(), key, "papers", "store.db");
            }
            list.setThumbnailSource("papers", "store.db");
            list.setSize(200, 300);
            list.refreshPanel();
        }

        ~StoredImageList() override
        {
            // The folder has to go before the name is put back, because getFolder() follows the
            // current application name. The other way round, this would delete the default
            // application's folder.
            SxAppDataFolder::getFolder().deleteRecursively();
            SxAppDataFolder::setApplicationName(SxAppDataFolder::defaultApplicationName);
        }

        GenericImageList list { false, false, "", false };
    };

    // An expected index of -1 means that nothing is selected.
    struct NameCase
    {
        const char* name;
        int expected;
    };
}

TEST_F(StoredImageList, SelectItemByNameIgnoresCaseFolderAndExtension)
{
    ASSERT_EQ(list.itemCount, 3);
    EXPECT_TRUE(list.getThumbnail(1).isValid());

    // "/photos/old/Paper.JPG" has to lose its folder and its extension and match whatever the
    // case, which leaves "paper" at index 0.
    for (const auto& c : { NameCase { "STONE", 1 }, NameCase { "/photos/old/Paper.JPG", 0 },
                           NameCase { "canvas.png", 2 }, NameCase { "missing", -1 } })
    {
        // Starting from 1 shows that an unknown name really clears the selection to -1 and does
        // not leave the former choice in place.
        list.setSelectedIndex(1);
        list.selectItemByName(c.name);
        EXPECT_EQ(list.selectedIndex, c.expected) << c.name;
    }

    // The last case above left nothing selected, and the frame is then parked outside the visible
    // area.
    EXPECT_EQ(list.selectionFrame->getPosition(), juce::Point<int>(-200, -200));
}

TEST_F(StoredImageList, TableNamesThatAreNotPlainIdentifiersListNothing)
{
    // A table name cannot be bound as a query parameter, so it becomes part of the SQL text. A
    // name with other characters has to be refused before any query runs.
    list.setThumbnailSource("papers; DROP TABLE papers", "store.db");
    EXPECT_EQ(list.itemCount, 0);

    list.setThumbnailSource("papers", "store.db");
    // Finding all three items again shows that the table was not touched.
    EXPECT_EQ(list.itemCount, 3);
}

// An unknown name selects item 0 here, while a list read from the database goes to -1. Code that
// handles both kinds of source cannot rely on -1 for a missing name.
TEST(PackImageList, SelectItemByNameIgnoresCaseAndFallsBackToTheFirstItem)
{
    TestPack pack("Papers", packEntries);
    GenericImageList list(false, false, "", false);
    list.setThumbnailSource("Papers", {});

    for (const auto& c : { NameCase { "stone", 1 }, NameCase { "CANVAS", 2 }, NameCase { "nothing", 0 } })
    {
        // Index 3 is not the expected result of any case, so each one has to move the selection to
        // pass.
        list.setSelectedIndex(3);
        list.selectItemByName(c.name);
        EXPECT_EQ(list.selectedIndex, c.expected) << c.name;
    }
}

//==============================================================================
TEST(ImageListRows, SingleRowPlacesCaptionAndThumbnailAtTheRight)
{
    TestPack pack("Papers", packEntries);
    juce::Component panel;
    panel.setSize(300, 400);
    auto* row = new SxLabelImageList("ovleryImageList", "Worn Paper", SxImageListThumbnails::fromPack("Papers"),
                                     "Worn Paper", false, false, "", true, true);
    panel.addAndMakeVisible(row);
    // Comes after the row was added, because parent.width needs a parent to refer to. With the
    // panel 300 wide, the row becomes 300 by 60.
    setBoundsExpression(*row, "0, 0, left + parent.width, top + 60");

    EXPECT_EQ(row->getBounds(), juce::Rectangle<int>(0, 0, 300, 60));
    // The thumbnail ends at 295, 5 pixels short of the row's right edge, and the caption ends at
    // 230, 15 pixels before the thumbnail.
    EXPECT_EQ(row->list->getBounds(), juce::Rectangle<int>(245, 10, 50, 50));
    EXPECT_EQ(row->captionLabel->getBounds(), juce::Rectangle<int>(80, 25, 150, 23));
    EXPECT_EQ(row->list->getName(), "ovleryImageList");
    EXPECT_EQ(row->list->itemCount, packEntries.size());
    EXPECT_TRUE(row->list->slideInMode);
    // Adding a child does not pass ownership in JUCE, so the row is deleted by hand while its
    // parent still exists.
    delete row;
}

TEST(ImageListRows, DualRowFollowsTheFirstCaptionAndSelectsPerList)
{
    TestPack pack("Papers", packEntries);
    juce::Component panel;
    panel.setSize(300, 400);
    auto* row = new SxLabelDualImageList("edgeImageList", "Shade", SxImageListThumbnails::fromPack("Papers"),
                                         "Shade Pattern", "Edge", SxImageListThumbnails::fromPack("Papers"),
                                         "Edge Style", false, false, "");
    panel.addAndMakeVisible(row);
    setBoundsExpression(*row, "0, 0, left + parent.width, top + 60");

    // The first list follows the width of its caption's text, which depends on the font, so the
    // expected x is computed and not a fixed number.
    EXPECT_EQ(row->list1->getX(), row->captionLabel1->getTextWidth() + 20);
    EXPECT_EQ(row->list2->getBounds(), juce::Rectangle<int>(249, 10, 50, 50));
    // The second list is named by the title given with the first source, not by "Edge Style"; a
    // search by component name has to use this one.
    EXPECT_EQ(row->list2->getName(), "Shade Pattern");

    // Both lists show the same pack, so "Stone" exists in each. Giving the first list another
    // index beforehand shows that the name lookup leaves it alone.
    row->list1->setSelectedIndex(3);
    row->selectItemByNameInSecondList("Stone");
    EXPECT_EQ(row->list2->selectedIndex, 1);
    EXPECT_EQ(row->list1->selectedIndex, 3);
    delete row;
}

TEST(ImageListRows, RowFromNoEmbeddedThumbnailsHasAnEmptyPanel)
{
    // With a count of 0 the three null tables must not be read at all.
    SxLabelImageList row("list", "Caption", SxImageListThumbnails::fromData(0, nullptr, nullptr, nullptr), "Title",
                         false, false, "", true, true);
    EXPECT_EQ(row.list->itemCount, 0);
    EXPECT_TRUE(row.list->itemButtons.empty());
}

TEST(ProgramFolderPictures, JpegFilesAreFoundRecursivelyInTheSubfolder)
{
    const auto folder = SxProgramDataFolder::getFolder().getChildFile("ImageListTestTemplates");
    // Clears what an interrupted earlier run may have left, since extra pictures would end up in
    // the result.
    folder.deleteRecursively();
    ASSERT_TRUE(folder.getChildFile("nested").createDirectory());

    // The contents are a single letter and no picture, so files are chosen by extension alone,
    // with .JPG and .jpg treated alike.
    for (const auto* name : { "one.JPG", "nested/two.jpg", "notes.txt", "three.png" })
        folder.getChildFile(name).replaceWithText("x");

    auto found = listJpegFilesInProgramFolder("ImageListTestTemplates");
    juce::StringArray names;
    for (const auto& file : found)
        names.add(file.getFileName());
    // A folder search promises no order, so the names are sorted before they are compared.
    names.sort(true);

    EXPECT_EQ(names, juce::StringArray({ "one.JPG", "two.jpg" }));
    EXPECT_TRUE(listJpegFilesInProgramFolder("NoSuchFolder").isEmpty());
    folder.deleteRecursively();
}

// The last constructor argument makes the list a panel embedded in another component. It has
// nothing to slide away, so its owner has to be told to close it.
TEST(EmbeddedPanelImageList, CloseTellsTheCloseListenerInsteadOfSliding)
{
    struct CloseListener : public SxControlChangedCallback
    {
        void controlChanged(juce::Component* control) override { closed.push_back(control); }
        std::vector<juce::Component*> closed;
    } closeListener;

    DataBlocks blocks(3);
    GenericImageList list(false, false, "", true);
    blocks.applyTo(list);
    list.closeListener = &closeListener;
    list.columnCount = 3;
    list.setSize(256, 400);
    list.refreshPanel();

    ASSERT_NE(list.closeButton, nullptr);
    // The close button lies in the list itself and not in a separate panel.
    EXPECT_EQ(list.closeButton->getParentComponent(), &list);
    list.buttonClicked(list.closeButton);
    // The callback arrives at once, without the message loop, and passes the close button, not the
    // list, as the changed control.
    EXPECT_EQ(closeListener.closed, std::vector<juce::Component*> { list.closeButton });
}
