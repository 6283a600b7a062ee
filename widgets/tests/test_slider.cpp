#include "SxSlider.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    class CountingSliderListener : public juce::Slider::Listener
    {
    public:
        void sliderValueChanged(juce::Slider*) override { ++changes; }
        int changes = 0;
    };

    struct ValueText
    {
        double minimum, maximum;
        double value;
        const char* suffix;
        const char* text;
    };

    std::ostream& operator<<(std::ostream& out, const ValueText& c)
    {
        return out << c.minimum << ".." << c.maximum << " value " << c.value << " text \"" << c.text << "\"";
    }

    SxSliderBase& configure(SxSliderBase& slider, const ValueText& c)
    {
        slider.setRange(c.minimum, c.maximum, 0.0);
        slider.setTextValueSuffix(c.suffix);
        return slider;
    }
}

class SliderTextFromValue : public ::testing::TestWithParam<ValueText> {};

TEST_P(SliderTextFromValue, ShowsWholeNumbersAndPercentUnderARangeOfThree)
{
    SxSliderBase slider("s");
    const auto& c = GetParam();
    EXPECT_EQ(configure(slider, c).getTextFromValue(c.value), juce::String(c.text));
}

INSTANTIATE_TEST_SUITE_P(Table, SliderTextFromValue,
                         ::testing::Values(ValueText { 0, 1, 0.5, "", "50" }, ValueText { 0, 100, 42.4, "", "42" },
                                           ValueText { 0, 100, 42.5, "", "42" }, ValueText { 0, 100, 43.5, "", "44" },
                                           ValueText { 0, 3, 2.0, "", "2" }, ValueText { 0, 2.99, 1.0, "", "100" },
                                           ValueText { 0, 1, 0.75, "%", "75%" }, ValueText { -1, 1, -0.25, "", "-25" }));

class SliderValueFromText : public ::testing::TestWithParam<ValueText> {};

TEST_P(SliderValueFromText, ParsesTheLeadingNumberAndUndoesThePercent)
{
    SxSliderBase slider("s");
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(configure(slider, c).getValueFromText(c.text), c.value);
}

INSTANTIATE_TEST_SUITE_P(Table, SliderValueFromText,
                         ::testing::Values(ValueText { 0, 1, 0.5, "", "50" }, ValueText { 0, 100, 42, "", "42" },
                                           ValueText { 0, 1, 0.75, "%", "+ 75%" }, ValueText { 0, 1, 0.75, "%", "  ++ 75 %" },
                                           ValueText { 0, 1, 0.0, "", "letters" }, ValueText { 0, 100, 12.5, "", "12.5 px" },
                                           ValueText { 0, 3, 2, "", "2" }, ValueText { -1, 1, -0.25, "", "-25" }));

TEST(SxSliderBase, WritesTheBoundFloatWhenTheValueChanges)
{
    SxSliderBase slider("s");
    slider.setRange(0.0, 1.0, 0.0);
    float value = 0.0f;
    slider.setValuePointer(&value);

    slider.setValue(0.625, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(value, 0.625f);
}

TEST(SxSliderBase, WritesTheBoundByteTruncatedAndHeldInsideItsRange)
{
    SxSliderBase slider("s");
    slider.setRange(-50.0, 1000.0, 0.0);
    uint8_t byte = 7;
    slider.setBytePointer(&byte);

    const std::pair<double, int> cases[] = { { 200.9, 200 }, { 0.5, 0 }, { 255.0, 255 }, { 300.0, 255 }, { -5.0, 0 } };

    for (auto [value, stored] : cases)
    {
        slider.setValue(value, juce::sendNotificationSync);
        EXPECT_EQ(byte, stored) << "value " << value;
    }
}

TEST(SxSliderBase, BindingAByteUnbindsTheFloat)
{
    SxSliderBase slider("s");
    slider.setRange(0.0, 255.0, 0.0);
    float value = -1.0f;
    uint8_t byte = 0;
    slider.setValuePointer(&value);
    slider.setBytePointer(&byte);

    slider.setValue(128.0, juce::sendNotificationSync);
    EXPECT_EQ(byte, 128);
    EXPECT_FLOAT_EQ(value, -1.0f);
}

TEST(SxSliderBase, RefreshValueMovesTheSliderWithoutWritingOrNotifying)
{
    SxSliderBase slider("s");
    slider.setRange(0.0, 1.0, 0.0);
    float value = 0.3f;
    slider.setValuePointer(&value);
    CountingSliderListener listener;
    slider.addListener(&listener);

    slider.refreshValue();
    widgettest::pumpMessages();

    EXPECT_NEAR(slider.getValue(), 0.3, 1e-7);
    EXPECT_EQ(listener.changes, 0);
}

TEST(SxSliderBase, SetSliderEnabledPutsTheKeptLookBackFirst)
{
    SxSharedSliderLookAndFeel shared;
    juce::LookAndFeel_V4 rowLook;
    SxSliderBase slider("s");

    for (bool enabled : { false, true })
    {
        slider.setLookAndFeel(&rowLook);
        slider.setSliderEnabled(enabled);
        EXPECT_EQ(&slider.getLookAndFeel(), &shared.get());
        EXPECT_EQ(slider.isEnabled(), enabled);
    }
}

TEST(SxSharedSliderLookAndFeel, IsSharedBySlidersThatHoldItOnlyWhileTheyLive)
{
    const SxSharedSliderLookAndFeel probe;
    const int before = probe.getNumHolds();
    {
        auto first = std::make_unique<SxSliderBase>("first");
        SxSliderBase second("second");

        EXPECT_EQ(&first->getLookAndFeel(), &probe.get());
        EXPECT_EQ(&second.getLookAndFeel(), &probe.get());
        EXPECT_EQ(probe.getNumHolds(), before + 2);
        first.reset();
        EXPECT_EQ(probe.getNumHolds(), before + 1);
    }
    EXPECT_EQ(probe.getNumHolds(), before);
    EXPECT_EQ(&getSharedSliderLookAndFeel(), &probe.get());
}

TEST(SxSlider, IsSetUpAsAPercentSliderThatNotifiesOnRelease)
{
    widgettest::FakeMainComponent main;
    SxSharedSliderLookAndFeel shared;
    SxSlider row("opacity", nullptr);
    auto& slider = row.getSlider();

    EXPECT_EQ(slider.getName(), "opacity");
    EXPECT_EQ(slider.getMinimum(), 0.0);
    EXPECT_EQ(slider.getMaximum(), 1.0);
    EXPECT_DOUBLE_EQ(slider.getInterval(), 0.01);
    EXPECT_DOUBLE_EQ(slider.getValue(), 0.5);
    EXPECT_EQ(slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ(&slider.getLookAndFeel(), &shared.get());

    row.setSize(200, 44);
    EXPECT_EQ(slider.getBounds(), juce::Rectangle<int>(0, 0, 195, 20));
}

namespace
{
    // A slider row in a window, bound to a float, with a listener counting notifications.
    struct DragScene
    {
        DragScene()
        {
            main.showOnDesktop(400, 100);
            main.addAndMakeVisible(row);
            row->setBounds(20, 20, 305, 44);
            row->setValuePointer(&model);
            row->addSliderListener(&listener);
            row->update();
        }

        juce::Point<float> pointOf(double value)
        {
            auto& slider = row->getSlider();
            return main.getLocalPoint(&slider, juce::Point<float>(slider.getPositionOfValue(value), 10.0f));
        }

        float model = 0.2f;
        widgettest::FakeMainComponent main;
        SxSlider* row = new SxSlider("strength", nullptr);
        CountingSliderListener listener;
    };
}

TEST(SxSliderDrag, WritesTheModelOnceOnRelease)
{
    DragScene scene;

    widgettest::pressAt(scene.main, scene.pointOf(0.2));
    widgettest::dragTo(scene.main, scene.pointOf(0.5));
    widgettest::dragTo(scene.main, scene.pointOf(0.8));
    EXPECT_NEAR(scene.row->getSlider().getValue(), 0.8, 1e-9);
    EXPECT_FLOAT_EQ(scene.model, 0.2f);

    widgettest::releaseAt(scene.main, scene.pointOf(0.8));
    EXPECT_FLOAT_EQ(scene.model, 0.8f);

    widgettest::pumpMessages();
    EXPECT_EQ(scene.listener.changes, 1);
}

TEST(SxSliderDrag, ReleasingAtTheStartingValueWritesNothing)
{
    DragScene scene;
    scene.model = 0.33f; // not shown: a write would overwrite it

    widgettest::pressAt(scene.main, scene.pointOf(0.2));
    widgettest::dragTo(scene.main, scene.pointOf(0.6));
    widgettest::dragTo(scene.main, scene.pointOf(0.2));
    widgettest::releaseAt(scene.main, scene.pointOf(0.2));
    widgettest::pumpMessages();

    EXPECT_FLOAT_EQ(scene.model, 0.33f);
    EXPECT_EQ(scene.listener.changes, 0);
}
