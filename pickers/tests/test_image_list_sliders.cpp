// The strength sliders with thumbnail choosers: geometry, forwarding and the colour chip.
#include "SxImageListSliders.h"

#include "ImageListTestSupport.h"
#include "SxLayoutComponent.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // The rows take their bounds from the panel that holds them, so a test reads a row's width or
    // child bounds only after this struct has placed it. Every test that uses it declares it after
    // the main component and the pack, so the panel is destroyed before both.
    struct InPanel
    {
        explicit InPanel(juce::Component* row)
        {
            // The size has to be set before relayout(), because row expressions such as "left +
            // parent.width" are worked out from the parent's size.
            panel.setSize(256, 600);
            panel.addControl(row, false);
            panel.relayout();
        }

        SxLayoutComponent panel { false, true };
    };

    // Stands in for the effect that owns the colour. The row writes through a pointer to the
    // colour field, and each callback copies that field, so the seen list shows what the model
    // held at the moment of the call, not at the end of the test.
    struct Owner : public SxControlChangedCallback
    {
        void controlChanged(juce::Component* control) override
        {
            controls.push_back(control);
            seen.push_back(colour);
        }
        // Differs from the tint the test sends, so a callback made before the write would record
        // 1, 2, 3 and fail the comparison.
        PackedColor colour = packed::make(255, 1, 2, 3);
        std::vector<juce::Component*> controls;
        std::vector<PackedColor> seen;
    };

    // Built before any test runs, and so before any TestPack exists. The packs the tests create
    // have to use the same name, "papers".
    const auto paperPack = SxImageListThumbnails::fromPack("papers");
}

// Positions are counted from the right edge because the width comes from the panel. The list spans
// width - 55 to width - 5, and the chip spans width - 105 to width - 61, which leaves 6 pixels
// between them.
TEST(ImageListSliders, ColourChipRowIs60HighWithChipAndThumbnailAtTheRight)
{
    widgettest::FakeMainComponent main;
    imagelisttest::TestPack pack("papers", { "Rough", "Smooth", "Laid" });
    Owner owner;
    auto* row = new SxColorChipImageListSlider("grunge", nullptr, "Grunge", &owner.colour, paperPack, "Grunge Texture", false);
    InPanel placed(row);
    const int width = row->getWidth();

    EXPECT_EQ(row->getHeight(), 60);
    EXPECT_EQ(row->getList().getBounds(), juce::Rectangle<int>(width - 55, 10, 50, 50));
    EXPECT_EQ(row->getChip().getBounds(), juce::Rectangle<int>(width - 105, 25, 44, 23));
    EXPECT_EQ(row->getList().columnCount, 3);
    EXPECT_EQ(row->getList().title, "Grunge Texture");
    EXPECT_TRUE(row->getList().slideInMode);
}

TEST(ImageListSliders, AColourReachesTheOwnerWithTheChipAfterTheModelIsWritten)
{
    widgettest::FakeMainComponent main;
    imagelisttest::TestPack pack("papers", { "Rough", "Smooth" });
    Owner owner;
    auto* row = new SxColorChipImageListSlider("grunge", nullptr, "Grunge", &owner.colour, paperPack, "Grunge", false);
    InPanel placed(row);
    row->listener = &owner;
    const PackedColor tint = packed::make(255, 90, 60, 30);

    // Calls the chip's callback directly, so no colour picker has to open. The one-element vectors
    // below also prove that the owner is called exactly once, with the chip rather than the row as
    // the sender.
    row->colorChanged(&row->getChip(), tint);

    EXPECT_EQ(owner.seen, std::vector<PackedColor>({ tint }));
    EXPECT_EQ(owner.controls, std::vector<juce::Component*>({ &row->getChip() }));
    EXPECT_EQ(row->getChip().getColor(), tint);
}

TEST(ImageListSliders, LabelRowsPlaceSliderAndListByLayout)
{
    widgettest::FakeMainComponent main;
    imagelisttest::TestPack pack("papers", { "Rough", "Smooth" });
    struct Case
    {
        // The inset is the distance from the row's right edge to the slider's right edge. The list
        // starts at width - 51, so the gap between them is 4 pixels in the normal layout and 9 in
        // the compact one.
        bool compact;
        int height, sliderX, sliderRightInset, listY;
    };

    for (auto c : { Case { false, 60, 5, 55, 10 }, Case { true, 50, 100, 60, 0 } })
    {
        auto* row = new SxLabelImageListSlider("paper", nullptr, "Paper", paperPack, "Paper", false, false,
                                               "0, 0, left + parent.width, top + parent.height", true, true, c.compact);
        InPanel placed(row);
        const int width = row->getWidth();

        EXPECT_EQ(row->getHeight(), c.height) << c.compact;
        EXPECT_EQ(row->getSlider().getX(), c.sliderX) << c.compact;
        EXPECT_EQ(row->getSlider().getRight(), width - c.sliderRightInset) << c.compact;
        // Has to stop the test on failure, because getList() can return null and the next lines
        // dereference it.
        ASSERT_NE(row->getList(), nullptr);
        EXPECT_EQ(row->getList()->getBounds(), juce::Rectangle<int>(width - 51, c.listY, 50, 50)) << c.compact;
        EXPECT_EQ(row->getList()->getName(), "paper");
    }
}

TEST(ImageListSliders, UpdateFollowsTheSelectedNameOnlyWhenOneIsBound)
{
    widgettest::FakeMainComponent main;
    imagelisttest::TestPack pack("papers", { "Rough", "Smooth", "Laid" });
    auto* row = new SxLabelImageListSlider("paper", nullptr, "Paper", paperPack, "Paper", false, false,
                                           "0, 0, left + parent.width, top + parent.height", true, true);
    InPanel placed(row);
    // Index 2 is "Laid". It differs from the index of "Smooth", so the last check passes only if
    // update() really moves the selection.
    row->getList()->setSelectedIndex(2);

    row->update();
    EXPECT_EQ(row->getList()->selectedIndex, 2) << "no bound name: the list's choice stays";

    const juce::String chosen = "Smooth";
    // The row keeps a pointer to the string, not a copy, so the string has to stay alive while
    // update() can read it.
    row->selectedName = &chosen;
    row->update();
    EXPECT_EQ(row->getList()->selectedIndex, 1);
}

TEST(ImageListSliders, RowsWithoutCaptionBuildNoListAndIgnoreListCalls)
{
    SxLabelImageListSlider plain("paper", nullptr, "", paperPack, "Paper", false, false, {}, true, true);
    SxLabelImageListTwoSliders two("grain", nullptr, "", "Size", paperPack, "Grain", false);

    EXPECT_EQ(plain.getList(), nullptr);
    EXPECT_EQ(two.getList(), nullptr);
    // These calls have no expectations of their own: the test passes if each one copes with the
    // null list.
    plain.selectItemByName("Rough");
    plain.update();
    two.update();
    two.setSliderEnabled(false);
}

TEST(ImageListSliders, TwoSlidersShareTheRowLeftOfTheList)
{
    widgettest::FakeMainComponent main;
    imagelisttest::TestPack pack("papers", { "Rough" });
    auto* row = new SxLabelImageListTwoSliders("grain", nullptr, "Grain", "Size", paperPack, "Grain", false);
    InPanel placed(row);
    const double half = row->getWidth() / 2.0;
    const auto first = row->getSlider().getBounds(), second = row->getSecondSlider()->getBounds();

    EXPECT_EQ(row->getHeight(), 60);
    // The width is zeroed so that only x, y and height are compared. The right edge depends on
    // half the row's width and is checked separately, within a pixel for rounding.
    EXPECT_EQ(first.withWidth(0), juce::Rectangle<int>(5, 22, 0, 30));
    EXPECT_NEAR(first.getRight(), half - 26, 1.0);
    EXPECT_NEAR(second.getX(), half - 26, 1.0);
    EXPECT_EQ(second.getY(), 22);
    // The sliders share the row less 52 pixels for the list. In a row 240 wide, the first would
    // end at 94, the second at 188, and the list would start at 189.
    EXPECT_NEAR(second.getRight(), 2 * half - 52, 1.0);
    EXPECT_EQ(row->getList()->getBounds(), juce::Rectangle<int>(row->getWidth() - 51, 7, 50, 50));
}
