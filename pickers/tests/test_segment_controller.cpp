// The segmented rows: widths and shapes, naming, selection, clicks, arrows and drawing.
#include "SxSegmentController.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Keeps each report in the order it came; the entries at the same place in both lists belong
    // to the same call.
    struct RecordingCallback : public SegmentControllerCallback
    {
        void segmentSelected(int index, juce::Component* source) override
        {
            indices.push_back(index);
            sources.push_back(source);
        }
        std::vector<int> indices;
        std::vector<juce::Component*> sources;
    };

    // The two row classes add segments through differently named methods. The if constexpr drops
    // the branch that does not fit, so a row needs just its own method. The segments are named S0,
    // S1 and so on.
    template <typename Row>
    void addNames(Row& row, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            if constexpr (std::is_same_v<Row, SegmentController>)
                row.addSegments("S" + juce::String(i), 1);
            else
                row.addSegment("S" + juce::String(i));
        }
    }

    // A click as the toolkit delivers it: through the button's listeners.
    void click(juce::Button& button)
    {
        // triggerClick() posts a message instead of calling the listeners at once, so the message
        // loop has to run before the result can be checked.
        button.triggerClick();
        widgettest::pumpMessages(20);
    }

    // Whatever is neither left nor right counts as centre, a null pointer included.
    const char* shapeOf(const SxSegmentButton* button)
    {
        if (dynamic_cast<const SxSegmentLeftButton*>(button) != nullptr)
            return "left";
        if (dynamic_cast<const SxSegmentRightButton*>(button) != nullptr)
            return "right";
        return "centre";
    }
}

TEST(SegmentController, SegmentWidthsFillTheRowAndTheLastReachesTheRightEdge)
{
    struct Case
    {
        bool fillWidth;
        int count;
        std::vector<int> widths;
    };

    // The last segment takes up what the others leave. Filling 200 with three gives 66, 66 and 200
    // - 132 = 68; without filling, four give 47 three times and 200 - 141 = 59.
    for (const auto& c : { Case { false, 4, { 47, 47, 47, 59 } }, Case { true, 4, { 50, 50, 50, 50 } },
                           Case { true, 3, { 66, 66, 68 } }, Case { true, 1, { 200 } } })
    {
        SegmentController row(c.fillWidth);
        row.setBounds(0, 0, 200, 27);
        addNames(row, c.count);
        row.buildButtons();

        std::vector<int> widths;
        int x = 0;
        for (auto* button : row.getButtons())
        {
            // Each button has to start where the one before it ended, so the row has neither gaps
            // nor overlaps.
            EXPECT_EQ(button->getX(), x);
            EXPECT_EQ(button->getHeight(), 27);
            widths.push_back(button->getWidth());
            x += button->getWidth();
        }
        EXPECT_EQ(widths, c.widths) << "fillWidth " << c.fillWidth << ", " << c.count << " segments";
        EXPECT_STREQ(shapeOf(row.getButtons().getFirst()), "left") << "a single segment is drawn with the left shape";
        // Building selects the first segment by itself.
        EXPECT_EQ(row.getSelectedSegment(), 0);
    }
}

TEST(SegmentController, ShapesNamesAndCaptions)
{
    SegmentController row(true);
    row.setBounds(0, 0, 240, 22);
    row.addSegments("Low", 1);
    row.addSegments("Mid", 1);
    row.addSegments("High", 1);
    // One tooltip for three segments; it goes to the first.
    row.addTooltip("the low one");
    row.buildButtons();

    const auto& buttons = row.getButtons();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_STREQ(shapeOf(buttons[0]), "left");
    EXPECT_STREQ(shapeOf(buttons[1]), "centre");
    EXPECT_STREQ(shapeOf(buttons[2]), "right");

    for (int i = 0; i < 3; ++i)
    {
        // A button's name is its index, not its text; the text is in the caption.
        EXPECT_EQ(buttons[i]->getName(), juce::String(i));
        EXPECT_EQ(buttons[i]->owner, &row);
        auto* caption = buttons[i]->getCaption();
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getName(), "SxSegmentButtonsLabel");
        EXPECT_EQ(caption->getText(), row.getSegmentNames()[i]);
        EXPECT_EQ(caption->getBounds().getCentre(), buttons[i]->getLocalBounds().getCentre());
    }
    // A tooltip list that exists but is short leaves the rest without one.
    EXPECT_EQ(buttons[0]->getTooltip(), "the low one");
    EXPECT_EQ(buttons[1]->getTooltip(), "");
}

TEST(SegmentController, EmptyTextNumbersAppendedSegmentsAfterTheExistingOnes)
{
    SegmentController row(true);
    row.addSegments("Left", 1);
    row.addSegments("Right", 1);
    // The numbers are positions in the whole list: two segments exist, so the three new ones
    // become 3, 4 and 5.
    row.addSegments("", 3);

    EXPECT_EQ(row.getSegmentNames(), juce::StringArray({ "Left", "Right", "3", "4", "5" }));
}

TEST(SegmentController, OutOfRangeSelectionPicksTheLastSegmentOnThePlainRowOnly)
{
    // One index below the range and one above it.
    for (int index : { -1, 99 })
    {
        SegmentController plain(true);
        plain.setBounds(0, 0, 150, 27);
        addNames(plain, 3);
        plain.buildButtons();
        plain.setSelectedSegment(index);
        EXPECT_EQ(plain.getSelectedSegment(), 2) << index;

        SxScrollingSegmentController scrolling(false);
        scrolling.setBounds(0, 0, 400, 27);
        addNames(scrolling, 3);
        scrolling.buildButtons();
        scrolling.setSelectedSegment(index);
        // The scrolling row ignores the call and keeps segment 0, which was selected when it was
        // built.
        EXPECT_EQ(scrolling.getSelectedSegment(), 0) << index;
    }
}

TEST(SegmentController, ClicksOnThePlainRowReportNewChoicesOnly)
{
    widgettest::pumpMessages(0);
    SegmentController row(true);
    RecordingCallback callback;
    row.callback = &callback;
    row.setBounds(0, 0, 150, 27);
    addNames(row, 3);
    row.buildButtons();

    // Segment 0 has been selected since the row was built, so this click is no new choice.
    click(*row.getButtons()[0]);
    EXPECT_TRUE(callback.indices.empty()) << "the selected segment is silent";

    click(*row.getButtons()[2]);
    EXPECT_EQ(callback.indices, std::vector<int>({ 2 }));
    EXPECT_EQ(callback.sources, std::vector<juce::Component*>({ &row }));
    EXPECT_EQ(row.getSelectedSegment(), 2);

    // The row's setEnabled() blocks clicks through a state of its own, so isEnabled() cannot tell
    // whether the row takes them.
    row.setEnabled(false);
    click(*row.getButtons()[1]);
    EXPECT_EQ(callback.indices.size(), 1u) << "a disabled row ignores clicks";
    EXPECT_EQ(row.getSelectedSegment(), 2);
    EXPECT_TRUE(row.isEnabled()) << "the toolkit's own state is left alone";
}

TEST(SegmentController, TheScrollingRowReportsTheSelectedSegmentAgain)
{
    SxScrollingSegmentController row(false);
    RecordingCallback callback;
    row.callback = &callback;
    row.setBounds(0, 0, 400, 27);
    addNames(row, 3);
    row.buildButtons();

    click(*row.getButtons()[0]);
    click(*row.getButtons()[1]);
    click(*row.getButtons()[1]);
    // Three clicks give three reports, though the first and the last hit a segment that was
    // selected already.
    EXPECT_EQ(callback.indices, std::vector<int>({ 0, 1, 1 }));
    EXPECT_EQ(row.getSelectedSegment(), 1);
}

TEST(SegmentController, CentredScrollingRowFitsItsStripOrShowsArrows)
{
    SxScrollingSegmentController row(true);
    row.segmentWidth = 100;
    row.setBounds(0, 0, 400, 27);
    addNames(row, 2);
    row.buildButtons();
    row.setSize(400, 27);
    // setSize() with the size the row already has does not make JUCE call resized(), so the test
    // calls it.
    row.resized();

    EXPECT_FALSE(row.getLeftArrow()->isVisible());
    EXPECT_FALSE(row.getRightArrow()->isVisible());
    // Two segments of 100 make a strip of 200, centred in 400 at x = 100.
    EXPECT_EQ(row.getScroller()->getBounds(), juce::Rectangle<int>(100, 0, 200, 27));

    row.clearSegments();
    addNames(row, 10);
    row.buildButtons();
    // buildButtons() centres the strip whatever its width: (400 - 1000) / 2 = -300. It is
    // resized() that then cuts it down to the row.
    EXPECT_EQ(row.getScroller()->getBounds(), juce::Rectangle<int>(-300, 0, 1000, 27));

    row.resized();
    // The strip is wider than the row, so 30 pixels at each end go to the arrows and 400 - 60 =
    // 340 remain.
    EXPECT_EQ(row.getScroller()->getBounds(), juce::Rectangle<int>(30, 0, 340, 27));
    EXPECT_TRUE(row.getRightArrow()->isVisible());
    EXPECT_FALSE(row.getLeftArrow()->isVisible());

    // 660 is the furthest position. Scrolling there has to switch the arrows by itself, without
    // another resized().
    row.getScroller()->setViewPosition(1000 - 340, 0);
    EXPECT_FALSE(row.getRightArrow()->isVisible()) << "the strip is at its end";
    EXPECT_TRUE(row.getLeftArrow()->isVisible());
}

TEST(SegmentController, ArrowsScrollByOneSegmentAndSelectNothing)
{
    SxScrollingSegmentController row(false);
    RecordingCallback callback;
    row.callback = &callback;
    row.segmentWidth = 100;
    row.setBounds(0, 0, 400, 27);
    addNames(row, 10);
    row.buildButtons();
    row.resized();
    // A selection made in code; the empty list checked below shows that it is not reported either.
    row.setSelectedSegment(4);

    click(*row.getRightArrow());
    click(*row.getRightArrow());
    // Two clicks of one segment's width, 100 pixels each, well short of the end at 660.
    EXPECT_EQ(row.getScroller()->getViewPositionX(), 200);
    click(*row.getLeftArrow());
    EXPECT_EQ(row.getScroller()->getViewPositionX(), 100);

    EXPECT_TRUE(callback.indices.empty());
    EXPECT_EQ(row.getSelectedSegment(), 4);
}

TEST(SegmentController, PicturesSwitchToTheTallSetAtHeight27)
{
    // 26 and 27 are the two sides of the switch. The pictures are twice as high as rows of 22 and
    // 27, and other heights use the one from their side of it.
    for (auto [height, pictureHeight] : { std::pair { 22, 44 }, std::pair { 26, 44 }, std::pair { 27, 54 }, std::pair { 40, 54 } })
        EXPECT_EQ(SxSegmentButton::pictureHeightFor(height), pictureHeight) << height;
}

TEST(SegmentController, DisabledRowsDimLeftAndCentreButNotASelectedRightSegment)
{
    // The test disables this parent, not the row, whose own setEnabled() leaves JUCE's state
    // alone. In JUCE a child of a disabled parent reports itself as disabled.
    juce::Component parent;
    parent.setBounds(0, 0, 300, 27);
    SegmentController row(true);
    parent.addAndMakeVisible(row);
    row.setBounds(0, 0, 300, 27);
    addNames(row, 3);
    row.buildButtons();

    // The middle of a segment: inside the filled "on" picture, between the outline bands.
    auto middleAlpha = [&](int index) {
        // y = 13 is the middle of a row 27 high.
        auto* button = row.getButtons()[index];
        return widgettest::snapshot(*button).getPixelAt(button->getWidth() / 2, 13).getAlpha();
    };

    for (int i = 0; i < 3; ++i)
    {
        row.setSelectedSegment(i);
        EXPECT_EQ(middleAlpha(i), 255) << i;
    }

    parent.setEnabled(false);
    row.setSelectedSegment(0);
    // 102 is 40 percent of 255; the tolerance of 2 allows for rounding.
    EXPECT_NEAR(middleAlpha(0), 102, 2);
    row.setSelectedSegment(1);
    EXPECT_NEAR(middleAlpha(1), 102, 2);
    row.setSelectedSegment(2);
    // The right shape keeps its full opacity when disabled, unlike the two others, and this check
    // holds it to that.
    EXPECT_EQ(middleAlpha(2), 255);
    EXPECT_EQ(middleAlpha(1), 0) << "an unselected segment is hollow";
}
