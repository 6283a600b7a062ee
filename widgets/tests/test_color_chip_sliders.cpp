// The slider rows with colour chips: write the model, then tell the owner, then refresh.
#include "SxColorChipSliders.h"
#include "SxLayoutComponent.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // The colour a chip shows until its row is first updated. packed::make takes alpha first, then
    // red, green and blue.
    const PackedColor sky = packed::make(255, 135, 206, 250);
    const PackedColor red = packed::make(255, 200, 10, 20);
    const PackedColor green = packed::make(255, 10, 180, 40);

    // Records, at the moment it is told, the model values it can see.
    struct Owner : public SxControlChangedCallback
    {
        // Copies both fields at the moment of the call. A row that told its owner before writing
        // the model would leave the old colour in these lists, which a look at the fields
        // afterwards could not reveal.
        void controlChanged(juce::Component* control) override
        {
            controls.push_back(control);
            seenFirst.push_back(first);
            seenSecond.push_back(second);
        }

        PackedColor first = packed::make(255, 1, 2, 3), second = packed::make(255, 4, 5, 6);
        std::vector<juce::Component*> controls;
        std::vector<PackedColor> seenFirst, seenSecond;
    };

    // Puts one row in a panel 256 wide and lays it out, since the tests read positions that depend
    // on the row's width. Declare the Owner before this, so that the fields the row points at
    // outlive the panel.
    struct InPanel
    {
        explicit InPanel(juce::Component* row)
        {
            panel.setSize(256, 600);
            panel.addControl(row, false);
            panel.relayout();
        }

        SxLayoutComponent panel { false, true };
    };
}

TEST(ColorChipSliders, ARowWritesTheColourBeforeTellingTheOwnerAboutItself)
{
    Owner owner;
    auto* row = new SxColorChipSelectionSlider("tone", nullptr, "Tone", &owner.first, false);
    InPanel placed(row);
    row->listener = &owner;

    // Called directly, in place of a chip reporting a choice. The chip itself is not given red
    // here, so it can only turn red below if the row reads the model back into it.
    row->colorChanged(&row->getChip(), red);

    EXPECT_EQ(owner.first, red);
    EXPECT_EQ(owner.seenFirst, std::vector<PackedColor>({ red }));
    EXPECT_EQ(owner.controls, std::vector<juce::Component*>({ row }));
    EXPECT_EQ(row->getChip().getColor(), red) << "the row refreshes itself afterwards";
}

TEST(ColorChipSliders, AChipShowsSkyBlueUntilTheFirstUpdate)
{
    Owner owner;
    auto* row = new SxColorChipSelectionSlider("tone", nullptr, "Tone", &owner.first, false);
    InPanel placed(row);

    // The model already holds (1, 2, 3), but building and placing a row does not read it; only
    // update() does.
    EXPECT_EQ(row->getChip().getColor(), sky);
    EXPECT_EQ(row->getChip().getName(), "toneColor");
    row->update();
    EXPECT_EQ(row->getChip().getColor(), owner.first);
}

TEST(ColorChipSliders, CaptionOnLeftMovesTheSliderAndTheChip)
{
    Owner owner;
    auto* row = new SxColorChipSelectionSlider("tone", nullptr, "Tone", &owner.first, false, true);
    InPanel placed(row);

    EXPECT_EQ(row->getHeight(), 44);
    EXPECT_EQ(row->getSlider().getX(), 60);
    // The slider keeps 60 pixels free at both ends. The chip starts 45 from the right edge and is
    // 44 wide, so it ends 1 pixel before that edge, with 15 between it and the slider.
    EXPECT_EQ(row->getSlider().getRight(), row->getWidth() - 60);
    EXPECT_EQ(row->getChip().getBounds(), juce::Rectangle<int>(row->getWidth() - 45, 6, 44, 23));
}

TEST(ColorChipSliders, TwoChipsWriteTheirOwnColourAndAStrangerWritesNothing)
{
    Owner owner;
    auto* row = new SxTwoColorChipSelectionSlider("ink", nullptr, "Ink", &owner.first, &owner.second, false);
    InPanel placed(row);
    row->listener = &owner;
    const PackedColor firstBefore = owner.first;

    row->colorChanged(&row->getSecondChip(), green);
    EXPECT_EQ(owner.first, firstBefore);
    // The value seen during the notification, so the second field was written before the owner was
    // told.
    EXPECT_EQ(owner.seenSecond.back(), green);

    // A picker that is neither of the row's chips. The row must compare the sender with both chips
    // and not treat whatever is not the first as the second.
    SxColorPicker stranger("stranger", juce::Colours::white, juce::Colours::white, false, false);
    row->colorChanged(&stranger, red);
    EXPECT_EQ(owner.first, firstBefore);
    EXPECT_EQ(owner.second, green);
    // One report came from the second chip and one from the stranger: the notification does not
    // depend on a field having been written.
    EXPECT_EQ(owner.controls.size(), 2u) << "a stranger still notifies";
    EXPECT_EQ(row->getChip().getColor(), firstBefore) << "and refreshes";
}

TEST(ColorChipSliders, DualRoundRowRoutesByChipAndReportsTheChip)
{
    // Row names with "color2" in them once sent the first chip's colour to the second field.
    for (auto* name : { "shadow", "Color2Shadow" })
    {
        // A fresh owner for each name, so its lists start empty and the exact comparison below
        // holds in both passes.
        Owner owner;
        auto* row = new SxLabelSliderDualColorPickerRoundSlider(name, nullptr, "Shadow", &owner.first, &owner.second, false);
        InPanel placed(row);
        row->listener = &owner;
        const PackedColor secondBefore = owner.second;

        row->colorChanged(&row->getChip(), red);
        EXPECT_EQ(owner.first, red) << name;
        // The first chip must leave the second field alone whatever the row is called: routing
        // goes by the sending chip, not by text in the name.
        EXPECT_EQ(owner.second, secondBefore) << name;

        row->colorChanged(&row->getSecondChip(), green);
        EXPECT_EQ(owner.second, green) << name;
        EXPECT_EQ(owner.seenSecond.back(), green) << name;
        // This row hands its owner the chip, where the selection slider above hands over itself.
        // An owner that looks for the row's address would miss these calls.
        EXPECT_EQ(owner.controls, std::vector<juce::Component*>({ &row->getChip(), &row->getSecondChip() })) << name;
    }
}

TEST(ColorChipSliders, RoundRowsPlaceThePadBetweenSliderAndChips)
{
    Owner owner;
    auto* dual = new SxLabelSliderDualColorPickerRoundSlider("shadow", nullptr, "Shadow", &owner.first, &owner.second, false);
    InPanel placed(dual);

    EXPECT_EQ(dual->getHeight(), 51);
    EXPECT_EQ(dual->getPad().getX(), dual->getSlider().getRight() + 5);
    // The pad is 54 square although the row is 51 high, so its size does not follow from the row's
    // height.
    EXPECT_EQ(dual->getPad().getBounds().getWidth(), 54);
    EXPECT_EQ(dual->getPad().getHeight(), 54);
    // Adding up the chain, the first chip starts 5 + 54 + 5 = 64 pixels after the slider's right
    // edge.
    EXPECT_EQ(dual->getChip().getX(), dual->getPad().getRight() + 5);
    EXPECT_EQ(dual->getSecondChip().getX(), dual->getChip().getRight() + 5);
    EXPECT_TRUE(dual->getPad().showBubble);
}

TEST(ColorChipSliders, WithoutAListenerTheModelIsStillWritten)
{
    Owner owner;
    auto* row = new SxColorChipDualSelectionSlider("rain", nullptr, "Rain", "Length", &owner.first, false);
    InPanel placed(row);

    // The listener was never set, so the row has to check for one before notifying, and must still
    // write and refresh.
    row->colorChanged(&row->getChip(), green);
    EXPECT_EQ(owner.first, green);
    EXPECT_EQ(row->getChip().getColor(), green);
}
