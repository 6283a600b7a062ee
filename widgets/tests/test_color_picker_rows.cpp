/*
 * Checks the label rows that hold one or more pickers, and one row of plain swatches. The picker
 * rows are bound to colour fields: update() reads the fields into the pickers, and colorChanged()
 * writes the sender's field and then tells the listener about the row. The tests call these
 * directly, so they need no window; only the swatch row is clicked with the mouse.
 */
#include "SxColorButtons.h"
#include "SxColorPickerRows.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    class RecordingListener : public SxControlChangedCallback
    {
    public:
        void controlChanged(juce::Component* control) override { controls.push_back(control); }
        std::vector<juce::Component*> controls;
    };

    const PackedColor skyBlue = packed::make(255, 135, 206, 250);

    // Returns the pickers' left edges, checking on the way that each is 23 square and 25 down. It
    // uses EXPECT because a gtest ASSERT returns without a value and cannot stand in a function
    // that returns one.
    std::vector<int> pickerColumns(const SxLabelColorPickersRow& row)
    {
        std::vector<int> columns;

        for (int i = 0; i < row.getNumPickers(); ++i)
        {
            EXPECT_EQ(row.getPicker(i).getBounds().withX(0), juce::Rectangle<int>(0, 25, 23, 23));
            columns.push_back(row.getPicker(i).getX());
        }

        return columns;
    }
}

TEST(SxLabelColorPicker, WritesAndReportsOnlyAColourItDoesNotHold)
{
    PackedColor colour = packed::make(255, 10, 20, 30);
    SxLabelColorPicker row("paper", "Paper Color", &colour, false, false);
    RecordingListener listener;
    row.listener = &listener;
    EXPECT_EQ(row.getPicker().getName(), "paperColor");
    EXPECT_EQ(row.getPicker().getColor(), colour);

    row.colorChanged(&row.getPicker(), colour);
    EXPECT_TRUE(listener.controls.empty());

    const auto chosen = packed::make(255, 1, 2, 3);
    row.colorChanged(&row.getPicker(), chosen);
    EXPECT_EQ(colour, chosen);
    EXPECT_EQ(listener.controls, std::vector<juce::Component*> { &row });
    // The picker was not given the colour by this test, so the row must have set it.
    EXPECT_EQ(row.getPicker().getColor(), chosen);
}

TEST(SxLabelFiveColorPickers, SpreadsItsPickersAcrossTheRow)
{
    PackedColor c[6] {};
    SxLabelFiveColorPickers five("five", "Colors", &c[0], &c[1], &c[2], &c[3], &c[4], false);
    five.setSize(225, 50);
    // The step is 47 pixels, and the last picker ends at 199 + 23 = 222, leaving 3 of the 225.
    EXPECT_EQ(pickerColumns(five), (std::vector<int> { 11, 58, 105, 152, 199 }));

    SxLabelSixColorPickers six("six", "Colors", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], false);
    six.setSize(250, 50);
    // The step is 43 except for the last, which is 41: 224 + 23 = 247 again leaves 3 of the 250.
    // An even step would give 226 instead.
    EXPECT_EQ(pickerColumns(six), (std::vector<int> { 11, 54, 97, 140, 183, 224 }));
}

TEST(SxLabelSixColorPickers, ShowsSkyBlueUntilTheFirstUpdateThenTheBoundColours)
{
    PackedColor c[6];
    // Red runs from 0 to 200 in steps of 40, so the six colours differ and a picker bound to the
    // wrong field would show.
    for (int i = 0; i < 6; ++i)
        c[i] = packed::make(255, (juce::uint8) (i * 40), 0, 0);

    SxLabelSixColorPickers row("six", "Colors", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], false);
    RecordingListener listener;
    row.listener = &listener;

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(row.getPicker(i).getColor(), skyBlue);

    row.update();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(row.getPicker(i).getColor(), c[i]);
    // Reading the fields is not a change by the user, so update() stays silent.
    EXPECT_TRUE(listener.controls.empty());

    // Only the sending picker's field is written.
    row.colorChanged(&row.getPicker(4), skyBlue);
    EXPECT_EQ(c[4], skyBlue);
    EXPECT_EQ(c[3], packed::make(255, 120, 0, 0));
    EXPECT_EQ(listener.controls, std::vector<juce::Component*> { &row });
}

TEST(SxLabelSevenColorButton, ShowsSevenOpaqueSwatchesAndPassesTheClickedOne)
{
    widgettest::FakeMainComponent main;
    main.showOnDesktop(300, 100);
    // The first two entries have alpha 0 and 128, to show that the row makes its swatches opaque:
    // the first must come out as full red.
    const PackedColor colours[7] = { packed::make(0, 255, 0, 0),  packed::make(128, 0, 255, 0), packed::make(255, 0, 0, 255),
                                     packed::make(255, 9, 9, 9),   packed::make(255, 1, 1, 1),   packed::make(255, 2, 2, 2),
                                     packed::make(255, 3, 3, 3) };
    auto* row = new SxLabelSevenColorButton("tone", "Tone", colours);
    main.addAndMakeVisible(row);
    RecordingListener listener;
    row->listener = &listener;
    ASSERT_EQ(row->getWidth(), 290);

    for (int i = 0; i < 7; ++i)
    {
        auto& swatch = row->getButton(i);
        EXPECT_EQ(swatch.getName(), "tone" + juce::String(i));
        // Each swatch starts 42 pixels after the one before, so the fourth is at 11 + 3 * 42 =
        // 137.
        EXPECT_EQ(swatch.getBounds(), juce::Rectangle<int>(11 + i * (23 + 19), 25, 23, 23));
        EXPECT_TRUE(swatch.colour.isOpaque());
    }
    EXPECT_EQ(row->getButton(0).colour, juce::Colours::red);

    widgettest::clickOn(main, row->getButton(3), { 10.0f, 10.0f });
    // The listener gets the swatch and not the row, and can read the choice from its name or
    // colour.
    EXPECT_EQ(listener.controls, std::vector<juce::Component*> { &row->getButton(3) });
}
