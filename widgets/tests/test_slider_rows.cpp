// Geometry and binding of the captioned slider rows.
#include "SxLabelSliders.h"
#include "SxLayoutComponent.h"

#include <gtest/gtest.h>

namespace
{
    // Places the row in a 256-wide panel, as an effect's control panel does.
    struct InPanel
    {
        explicit InPanel(juce::Component* rowToPlace) : rowComponent(rowToPlace)
        {
            panel.setSize(256, 600);
            panel.addControl(rowToPlace, false);
            panel.relayout();
        }

        SxLayoutComponent panel { false, true };
        juce::Component* rowComponent;
    };

    struct CountingListener : public juce::Slider::Listener
    {
        void sliderValueChanged(juce::Slider*) override { ++changes; }
        int changes = 0;
    };
}

TEST(SliderRows, CaptionAboveIs44HighWithTheSliderBelowTheCaption)
{
    auto* row = new SxLabelSlider("amount", nullptr, "Amount");
    InPanel placed(row);

    EXPECT_EQ(row->getHeight(), 44);
    EXPECT_EQ(row->getSlider().getBounds(), juce::Rectangle<int>(5, 10, row->getWidth() - 5, 34));
    EXPECT_EQ(row->getCaption().getBounds(), juce::Rectangle<int>(0, 0, 190, 23));
    EXPECT_EQ(row->getCaption().getName(), "SxLabelSliderLabel");
    bool takesClicks = true, childrenTakeClicks = true;
    row->getCaption().getInterceptsMouseClicks(takesClicks, childrenTakeClicks);
    EXPECT_FALSE(takesClicks);
}

TEST(SliderRows, CaptionOnTheLeftStartsTheSliderAtTheTextWidth)
{
    auto* row = new SxLabelSlider("amount", nullptr, "Amount", true);
    InPanel placed(row);
    const int textWidth = row->getCaption().getTextWidth();

    EXPECT_EQ(row->getHeight(), 34);
    EXPECT_EQ(row->getCaption().getPosition(), juce::Point<int>(0, 5));
    EXPECT_EQ(row->getSlider().getX(), textWidth);
    EXPECT_EQ(row->getSlider().getRight(), row->getWidth());
    EXPECT_EQ(row->getSlider().getY(), 2);
}

TEST(SliderRows, MovingTheCaptionLeftKeepsTheRowHeight)
{
    auto* row = new SxLabelSlider("amount", nullptr, "Amount");
    InPanel placed(row);
    row->setLabelOnLeft(true);

    EXPECT_EQ(row->getHeight(), 44);
    EXPECT_EQ(row->getSlider().getX(), row->getCaption().getTextWidth());
}

TEST(SliderRows, NegativeToOneHasOneCaptionWithoutAHighEnd)
{
    SxNegativeToOneLabelSlider row("balance", nullptr, "Cool", {});
    EXPECT_NE(row.findChildWithID("sliderControlComponent"), nullptr);
    EXPECT_EQ(row.getSlider().getValue(), 0.0);
    EXPECT_EQ(row.getSlider().getMinimum(), -1.0);
    EXPECT_EQ(row.getSlider().getMaximum(), 1.0);

    int captions = 0;
    for (auto* child : row.getChildren())
        captions += child->getName().startsWith("SxNegativeToOneLabelSliderLabel") ? 1 : 0;
    EXPECT_EQ(captions, 1);

    SxNegativeToOneLabelSlider both("balance", nullptr, "Cool", "Warm");
    int bothCaptions = 0;
    for (auto* child : both.getChildren())
        bothCaptions += child->getName().startsWith("SxNegativeToOneLabelSliderLabel") ? 1 : 0;
    EXPECT_EQ(bothCaptions, 2);
}

TEST(SliderRows, TwoAndThreeSlidersSplitTheRow)
{
    auto* two = new SxLabelTwoSliders("size", nullptr, "Width", "Height");
    InPanel placedTwo(two);
    // The expressions work in fractions of the odd panel width; edges round to a pixel.
    const double half = two->getWidth() / 2.0;
    EXPECT_EQ(two->getSlider().getPosition(), juce::Point<int>(5, 10));
    EXPECT_NEAR(two->getSlider().getRight(), 5 + half - 5, 1.0);
    EXPECT_NEAR(two->getSecondSlider().getX(), half, 1.0);
    EXPECT_NEAR(two->getSecondSlider().getRight(), two->getWidth(), 1.0);
    EXPECT_EQ(two->getSecondSlider().getHeight(), 34);

    auto* three = new SxLabelThreeSliders("rgb", nullptr, "R", "G", "B");
    InPanel placedThree(three);
    const double third = three->getWidth() / 3.0;
    EXPECT_EQ(three->getSlider().getX(), 5);
    EXPECT_NEAR(three->getSecondSlider().getX(), 5 + third, 1.0);
    EXPECT_NEAR(three->getThirdSlider().getX(), third * 2, 1.0);
    for (auto* child : three->getChildren())
    {
        if (child->getName() == "secondaryButtonLabel")
        {
            EXPECT_EQ(child->getX(), three->getSecondSlider().getX() - 5);
        }
    }
}

TEST(SliderRows, UpdateMovesEverySliderWithoutTellingAnybody)
{
    float a = 0.1f, b = 0.2f, c = 0.3f;
    SxLabelThreeSliders row("rgb", nullptr, "R", "G", "B");
    row.setValuePointer(&a);
    row.setSecondValuePointer(&b);
    row.setThirdValuePointer(&c);
    CountingListener listener;
    row.addLayerListener(&listener);

    a = 0.7f;
    b = 0.8f;
    c = 0.9f;
    row.update();

    EXPECT_NEAR(row.getSlider().getValue(), 0.7, 1e-6);
    EXPECT_NEAR(row.getSecondSlider().getValue(), 0.8, 1e-6);
    EXPECT_NEAR(row.getThirdSlider().getValue(), 0.9, 1e-6);
    EXPECT_EQ(listener.changes, 0);
}

TEST(SliderRows, SecondSliderReachesTheOwnerOnlyThroughAddLayerListener)
{
    SxLabelTwoSliders row("size", nullptr, "Width", "Height");
    CountingListener listener;
    row.addSliderListener(&listener);
    row.getSecondSlider().setValue(0.9, juce::sendNotificationSync);
    EXPECT_EQ(listener.changes, 0);

    row.addLayerListener(&listener);
    row.getSecondSlider().setValue(0.1, juce::sendNotificationSync);
    EXPECT_EQ(listener.changes, 1);
}

TEST(SliderRows, DisablingARowDisablesEverySlider)
{
    SxLabelTwoSliders two("size", nullptr, "Width", "Height");
    two.setSliderEnabled(false);
    EXPECT_FALSE(two.getSlider().isEnabled());
    EXPECT_FALSE(two.getSecondSlider().isEnabled());

    SxLabelThreeSliders three("rgb", nullptr, "R", "G", "B");
    three.setSliderEnabled(false);
    EXPECT_FALSE(three.getSlider().isEnabled());
    EXPECT_FALSE(three.getSecondSlider().isEnabled());
    EXPECT_FALSE(three.getThirdSlider().isEnabled());
}

TEST(SliderRows, RoundSliderIsRotaryUnderItsCaption)
{
    auto* row = new SxLabelRoundSlider("angle", nullptr, "Angle");
    InPanel placed(row);
    EXPECT_EQ(row->getHeight(), 37);
    EXPECT_EQ(row->getSlider().getSliderStyle(), juce::Slider::Rotary);
    EXPECT_EQ(row->getSlider().getBounds(), juce::Rectangle<int>(5, 0, row->getWidth() - 5, 40));
}
