/*
 * Opens a popover list from a button in a test window and checks its layout, the reports to its
 * owner and how it ends. A click on a row closes the call-out box and reports the row's index,
 * while a press outside reports a close without an index. The popover itself outlives the box and
 * belongs to its owner, so the tests cover keeping it, dropping it later and deleting it inside
 * the callback. Messages are pumped after clicks to let posted work finish.
 */
#include "PixelExpect.h"
#include "SxCallOutBox.h"
#include "SxPopoverComboBox.h"
#include "SxWidgetRoutines.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Colour rowText { 250, 250, 250 };

    // Records the two kinds of report separately, so a test can show that one came without the
    // other. Depending on drop it also gets rid of the popover from inside the selection callback.
    class Owner : public SxPopoverComboBoxCallback
    {
    public:
        void popoverItemSelected(SxPopoverComboBox* popover, int index) override
        {
            selected.push_back(index);

            if (drop == Drop::later)
                deleteAsynchronously(popover);
            else if (drop == Drop::atOnce)
                delete popover;
        }

        void popoverClosed(SxPopoverComboBox*) override { ++closed; }

        std::vector<int> selected;
        int closed = 0;
        enum class Drop { no, later, atOnce } drop = Drop::no;
    };

    struct Popover : ::testing::Test
    {
        Popover()
        {
            widgettest::setPicture("ShareTableButton_Down", widgettest::solidPicture(64, 64, juce::Colour(119, 119, 119)));
            widgettest::setPicture("breaker-bar_share", widgettest::solidPicture(250, 4, juce::Colour(90, 90, 90)));
            main.showOnDesktop(500, 500);
            main.addAndMakeVisible(button);
            button.setBounds(200, 20, 80, 24);
        }

        ~Popover() override { widgettest::forgetPictures(); }

        // Owned by the test, as by an owner that drops it after the showing.
        SxPopoverComboBox* make(int rows, int maximumHeight, const juce::String& name = "addLayerButtonComboBox")
        {
            // A second call replaces the popover of the first, which is deleted then. The pointer
            // returned is borrowed and ends with it. The list is 125 wide, which the row bounds in
            // the tests repeat.
            popover = std::make_unique<SxPopoverComboBox>(name, 125, maximumHeight, true);
            popover->callback = &owner;

            for (int i = 0; i < rows; ++i)
                popover->addItem("Row " + juce::String(i), 14.0f, rowText);

            return popover.get();
        }

        void clickRow(int index)
        {
            auto* row = popover->getItemButton(index);
            // Scrolls the row into view first, since a click on a row outside the visible part
            // would miss it.
            popover->getScroller()->setViewPosition(0, row->getY());
            widgettest::clickOn(main, *row, { 20.0f, 10.0f });
            widgettest::pumpMessages();
        }

        widgettest::FakeMainComponent main;
        juce::TextButton button { "add" };
        Owner owner;
        // Declared last and so destroyed first, while the owner, the button and the window it
        // refers to still exist.
        std::unique_ptr<SxPopoverComboBox> popover;
    };
}

TEST_F(Popover, TheListIsRowsPlusGapsHighUpToTheMaximumThenScrolls)
{
    struct Case
    {
        int rows, maximum, height;
        bool scrolls;
    };

    // A row takes 35 pixels with its gap, so five need 175. A maximum of 70 cuts the view to two
    // rows and brings up the scroll bar, and an empty list is 0 high.
    for (const auto& c : { Case { 5, 500, 175, false }, Case { 5, 70, 70, true }, Case { 0, 500, 0, false } })
    {
        SCOPED_TRACE(juce::String(c.rows) + " rows, at most " + juce::String(c.maximum));
        make(c.rows, c.maximum)->showPopover(&button);

        auto* scroller = popover->getScroller();
        EXPECT_EQ(scroller->getName(), "SxPopoverComponentScroller");
        EXPECT_EQ(scroller->getHeight(), c.height);
        // The content keeps its full height whatever the maximum is; only the view onto it is cut.
        EXPECT_EQ(scroller->getViewedComponent()->getHeight(), 35 * c.rows);
        EXPECT_EQ(scroller->getVerticalScrollBar().isVisible(), c.scrolls);
        EXPECT_FALSE(scroller->getHorizontalScrollBar().isVisible());
        ASSERT_NE(popover->getCallOutBox(), nullptr);
        EXPECT_EQ(main.shownPanels.back(), popover->getCallOutBox());
        // Drops the popover while its box is still open, then lets messages run before the next
        // case opens another.
        popover.reset();
        widgettest::pumpMessages();
    }
}

TEST_F(Popover, RowsAreNamedByIndexAndSeparatedByABreaker)
{
    make(3, 500)->showPopover(&button);
    auto* content = popover->getScroller()->getViewedComponent();

    for (int i = 0; i < 3; ++i)
    {
        auto* row = popover->getItemButton(i);
        EXPECT_EQ(row->getName(), juce::String(i));
        // Rows are 32 high and start every 35 pixels.
        EXPECT_EQ(row->getBounds(), juce::Rectangle<int>(0, 35 * i, 125, 32));
        EXPECT_EQ(row->getChildComponent(0)->getName(), "popovercomboBoxLabel" + juce::String(i));
    }

    // Three rows and three breakers, each 1 pixel below its row and half the picture high.
    ASSERT_EQ(content->getNumChildComponents(), 6);
    // Children alternate between row and breaker, so index 1 is the breaker below row 0. It starts
    // at 32 + 1 = 33 and is 2 high, half of 4, which ends it at 35, where the next row begins.
    EXPECT_EQ(content->getChildComponent(1)->getBounds(), juce::Rectangle<int>(3, 33, 119, 2));
    EXPECT_EQ(popover->getItemText(1), "Row 1");
}

TEST_F(Popover, ClickingTheThirdRowReportsTwoAndClosesTheBox)
{
    make(5, 500)->showPopover(&button);
    juce::Component::SafePointer<juce::Component> box(popover->getCallOutBox());

    clickRow(2);

    EXPECT_EQ(owner.selected, std::vector<int> { 2 });
    // Choosing a row is not also reported as a close. An owner that cleans up has to handle both
    // callbacks.
    EXPECT_EQ(owner.closed, 0);
    // The popover is still there to be asked, because this owner keeps it. What went away is the
    // box.
    EXPECT_EQ(popover->getCallOutBox(), nullptr);
    EXPECT_EQ(box, nullptr);
    EXPECT_EQ(juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F(Popover, APressOutsideReportsClosedAndNoIndex)
{
    make(5, 500)->showPopover(&button);

    // Low at the left of the 500 by 500 window, clear of both the button and the list, which is
    // 175 high.
    widgettest::pressAt(main, { 20.0f, 480.0f });
    widgettest::releaseAt(main, { 20.0f, 480.0f });
    widgettest::pumpMessages();

    EXPECT_TRUE(owner.selected.empty());
    EXPECT_EQ(owner.closed, 1);
    EXPECT_EQ(popover->getCallOutBox(), nullptr);
}

TEST_F(Popover, AnOwnerThatDropsThePopoverWhenARowIsChosenIsSafe)
{
    // Owners are to drop it later; one that deletes it at once must not crash either.
    for (auto drop : { Owner::Drop::later, Owner::Drop::atOnce })
    {
        owner.drop = drop;
        owner.selected.clear();
        // The only way to reach the popover once it has been released below, and the check that it
        // was deleted.
        juce::Component::SafePointer<SxPopoverComboBox> alive(make(5, 500));
        popover->showPopover(&button);
        // The callback will delete the popover, so the unique pointer must give it up first or it
        // would be deleted twice. The member is null from here on, which is why clickRow, which
        // goes through it, is not used.
        popover.release();

        widgettest::clickOn(main, *alive->getItemButton(1), { 20.0f, 10.0f });
        widgettest::pumpMessages();

        EXPECT_EQ(owner.selected, std::vector<int> { 1 });
        EXPECT_EQ(alive, nullptr);
        EXPECT_EQ(juce::Component::getNumCurrentlyModalComponents(), 0);
    }
}

TEST_F(Popover, SetItemEnabledMatchesTheExactTextOnly)
{
    auto* p = make(0, 500, "duplicateLayerPopoverBox");
    // The texts differ in case and in a trailing space, and the first and third are equal. Both
    // equal rows must be disabled and the near matches left alone. The popover has not been shown,
    // so this works on items before opening.
    p->addItem("Duplicate Layer", 14.0f, rowText);
    p->addItem("duplicate layer", 14.0f, rowText);
    p->addItem("Duplicate Layer", 14.0f, rowText);
    p->addItem("Duplicate Layer ", 14.0f, rowText);

    p->setItemEnabled("Duplicate Layer", false);

    const std::vector<bool> enabled { false, true, false, true };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p->getItemButton(i)->isEnabled(), enabled[(size_t) i]) << "row " << i;
}

TEST_F(Popover, ATextRowCannotBeChosenAndItsCaptionIsNotGreyed)
{
    auto* p = make(1, 500);
    // A text row takes an index like any other, here 1, although it can never be reported.
    p->addTextItem("Layers", 14.0f, rowText);
    p->showPopover(&button);

    auto* row = p->getItemButton(1);
    EXPECT_FALSE(row->isEnabled());
    clickRow(1);
    EXPECT_TRUE(owner.selected.empty());

    // Drawn white on black, the caption keeps its full brightness.
    auto* label = dynamic_cast<juce::Label*>(row->getChildComponent(0));
    ASSERT_NE(label, nullptr);
    label->setColour(juce::Label::backgroundColourId, juce::Colours::black);
    // Large bold letters give strokes wide enough for the middle line to cross pixels that are
    // fully covered. Thin text would be blended with the background and look dim in any case.
    label->setText("MMMMMMMM", juce::dontSendNotification);
    label->setFont(juce::Font(30.0f, juce::Font::bold));
    const auto image = widgettest::snapshot(*label);
    int brightest = 0;

    for (int x = 0; x < image.getWidth(); ++x)
        brightest = juce::jmax(brightest, (int) image.getPixelAt(x, image.getHeight() / 2).getRed());

    // The text colour is 250, so 245 leaves a little room for rounding. A caption dimmed to half
    // would reach only about 125.
    EXPECT_GE(brightest, 245);
}

TEST_F(Popover, ARowShowsItsHighlightOnlyUnderThePointer)
{
    make(2, 500)->showPopover(&button);
    auto* row = popover->getItemButton(0);

    // At the row's left end, clear of its caption.
    EXPECT_EQ(widgettest::snapshot(*row).getPixelAt(3, 16).getAlpha(), 0);

    // The state is set directly, so no mouse has to move. The grey 119 is the colour of the
    // picture the fixture registered, so the pixel proves that this picture is drawn for both
    // states.
    for (auto state : { juce::Button::buttonOver, juce::Button::buttonDown })
    {
        row->setState(state);
        expectPixel(widgettest::snapshot(*row), 3, 16, juce::Colour(119, 119, 119));
    }
}

TEST_F(Popover, Screenshot)
{
    // Starts without rows so that the picture can show ordinary rows and a text row together.
    make(0, 500);
    popover->addItem("Add Layer", 14.0f, rowText);
    popover->addItem("Duplicate Layer", 14.0f, rowText);
    popover->addTextItem("Presets", 14.0f, rowText);
    popover->addItem("Delete Layer", 14.0f, rowText);
    popover->showPopover(&button);
    widgettest::pumpMessages();

    const auto file = widgettest::keepArtefact(widgettest::snapshot(main), "popover.png");
    EXPECT_TRUE(file.existsAsFile());
}
