// The captioned mode row: binding, names and placement.
#include "SxLabelSegmentController.h"

#include "SxDisplayComponents.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Notes who called and what the bound int held during the call. Reading it inside the callback
    // is what lets a test tell a write before the notification from one after it. With nothing
    // bound it records -1, which is no valid segment index.
    struct CountingOwner : public SxControlChangedCallback
    {
        void controlChanged(juce::Component* control) override
        {
            controls.push_back(control);
            valueSeen = bound != nullptr ? *bound : -1;
        }
        std::vector<juce::Component*> controls;
        int* bound = nullptr;
        int valueSeen = -1;
    };

    // A row of four options in a 256-wide panel, as an effect panel builds it.
    struct ModeRow
    {
        explicit ModeRow(int* value, bool captionLeft = false, bool compact = false)
            : row(new SxLabelSegmentController("blackBoostSegmentControl", "Black Boost", value, captionLeft, compact))
        {
            // The bounds are set by hand here, so the expected positions can use the fixed width
            // of 256.
            panel.setSize(256, 100);
            panel.addAndMakeVisible(row);
            row->setBounds(0, 0, 256, 50);
            for (auto* name : { "Off", "Low", "Mid", "High" })
                row->addSegments(name, 1);
            // Comes after the loop so that all four options are there when the buttons are made;
            // the click test picks its button by index.
            row->buildButtons();
        }

        SxComponent panel;
        SxLabelSegmentController* row;
    };
}

TEST(LabelSegmentController, AClickWritesTheIndexThenTellsTheListener)
{
    int value = 0;
    ModeRow mode(&value);
    CountingOwner owner;
    owner.bound = &value;
    mode.row->listener = &owner;

    mode.row->getSegments().getButtons()[1]->triggerClick();
    // triggerClick() only posts a message, so the click takes effect once the message loop has
    // run. Without this the checks would still see 0.
    widgettest::pumpMessages(20);

    EXPECT_EQ(value, 1);
    EXPECT_EQ(owner.valueSeen, 1) << "the model is written before the owner hears of it";
    EXPECT_EQ(owner.controls, std::vector<juce::Component*>({ mode.row }));

    mode.row->listener = nullptr;
    // Calls the segment callback directly, with no message to wait for, to show that the null
    // listener is skipped while index 3 is still written.
    mode.row->segmentSelected(3, &mode.row->getSegments());
    EXPECT_EQ(value, 3) << "without a listener the row only writes";
}

TEST(LabelSegmentController, UpdateShowsTheModelClampedToTheOptions)
{
    struct Case
    {
        int stored, shown;
    };

    // With four options the valid indexes are 0 to 3, so 99 shows the last and -4 the first.
    for (auto c : { Case { 3, 3 }, Case { 2, 2 }, Case { 99, 3 }, Case { -4, 0 } })
    {
        int value = c.stored;
        ModeRow mode(&value);
        CountingOwner owner;
        mode.row->listener = &owner;

        mode.row->update();

        EXPECT_EQ(mode.row->getSegments().getSelectedSegment(), c.shown) << c.stored;
        EXPECT_EQ(mode.row->getSelectedIndex(), c.shown) << c.stored;
        // Showing the model is not a user's choice, so update() must not call the listener, even
        // when the stored value had to be clamped.
        EXPECT_TRUE(owner.controls.empty());
    }
}

TEST(LabelSegmentController, SegmentNamesRoundTrip)
{
    struct Case
    {
        const char* text;
        const char* names;
    };

    // A single name is padded to three segments whose extra names are one space each, while two
    // names stay two. In every case the new names replace the four options ModeRow added.
    for (auto c : { Case { "A,B,C", "A,B,C" }, Case { "A", "A, , " }, Case { "Soft,Hard", "Soft,Hard" } })
    {
        int value = 0;
        ModeRow mode(&value);
        mode.row->setSegmentNames(c.text);

        EXPECT_EQ(mode.row->getSegmentNames(), c.names) << c.text;
        // The expected count comes from splitting the expected text, so "A, , " stands for three
        // buttons.
        EXPECT_EQ(mode.row->getSegments().getButtons().size(), juce::StringArray::fromTokens(c.names, ",", {}).size());
    }
}

TEST(LabelSegmentController, SegmentsSitBelowOrRightOfTheCaption)
{
    struct Case
    {
        bool captionLeft, compact;
        int y, height;
    };

    for (auto c : { Case { false, false, 20, 27 }, Case { false, true, 20, 22 }, Case { true, false, 0, 27 },
                    Case { true, true, 0, 22 } })
    {
        int value = 0;
        ModeRow mode(&value, c.captionLeft, c.compact);
        const auto bounds = mode.row->getSegments().getBounds();
        // The caption's text width depends on the font, so it is measured rather than written as a
        // number. Below the caption the segments start at x 8 and are 248 wide; in both layouts
        // they reach the right edge.
        const int left = c.captionLeft ? mode.row->getCaption().getTextWidth() + 5 : 8;

        EXPECT_EQ(bounds, juce::Rectangle<int>(left, c.y, 256 - left, c.height)) << c.captionLeft << c.compact;
        EXPECT_EQ(mode.row->getSegments().getName(), "presetSegmentController");
    }
}
