// The hue, black/white vignette, red/green/blue and slider-with-button rows.
#include "SxLayoutComponent.h"
#include "SxSpecialSliders.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    struct Owner : public SxControlChangedCallback
    {
        void controlChanged(juce::Component* control) override { controls.push_back(control); }
        std::vector<juce::Component*> controls;
    };

    struct CountingSliderListener : public juce::Slider::Listener
    {
        void sliderValueChanged(juce::Slider*) override { ++changes; }
        int changes = 0;
    };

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

TEST(SpecialSliders, HueRowIs67HighWithA48PixelSliderThatKeepsItsLook)
{
    auto* row = new SxHueSelectionSlider("hue", nullptr, "Hue");
    InPanel placed(row);

    EXPECT_EQ(row->getHeight(), 67);
    EXPECT_EQ(row->getSlider().getBounds(), juce::Rectangle<int>(0, 19, row->getWidth(), 48));
    EXPECT_NE(dynamic_cast<SxHueSelectSliderLookAndFeel*>(&row->getSlider().getLookAndFeel()), nullptr);

    row->setSliderEnabled(false);
    EXPECT_NE(dynamic_cast<SxHueSelectSliderLookAndFeel*>(&row->getSlider().getLookAndFeel()), nullptr);
    EXPECT_FALSE(row->getSlider().isEnabled());
}

TEST(SpecialSliders, ButtonRowsPassTheClickedButtonToTheOwnerOnly)
{
    Owner owner;
    auto* vignette = new SxBlackAndWhiteButtonSlider("vignette", nullptr, "Vignette");
    InPanel placed(vignette);
    ASSERT_NE(vignette->blackButton, nullptr);
    EXPECT_EQ(vignette->blackButton->getName(), "vignetteblack");
    EXPECT_EQ(vignette->whiteButton->getBounds(), juce::Rectangle<int>(vignette->getWidth() - 94, 12, 44, 23));

    vignette->blackButton->triggerClick();
    widgettest::pumpMessages(20);
    EXPECT_TRUE(owner.controls.empty()) << "without a listener the click is dropped";

    vignette->listener = &owner;
    vignette->blackButton->triggerClick();
    widgettest::pumpMessages(20);
    EXPECT_EQ(owner.controls, std::vector<juce::Component*>({ vignette->blackButton }));

    auto* pushRow = new SxLabelSliderButton("detail", nullptr, "Detail", "Auto");
    InPanel placedPush(pushRow);
    pushRow->listener = &owner;
    EXPECT_EQ(pushRow->getButton().getBounds(), juce::Rectangle<int>(pushRow->getWidth() - 55, 2, 50, 21));
    pushRow->getButton().triggerClick();
    widgettest::pumpMessages(20);
    EXPECT_EQ(owner.controls.back(), &pushRow->getButton());
}

TEST(SpecialSliders, BlackAndWhiteRowWithoutCaptionHasNoButtons)
{
    SxBlackAndWhiteButtonSlider row("vignette", nullptr, "");
    EXPECT_EQ(row.whiteButton, nullptr);
    EXPECT_EQ(row.blackButton, nullptr);
}

TEST(SpecialSliders, RgbRowPutsGreenInTheMiddleAndKeepsEachTooltip)
{
    widgettest::FakeMainComponent main;
    for (bool compact : { false, true })
    {
        auto* row = new SxRGBSlider("mix", nullptr, "Mixer", compact);
        InPanel placed(row);
        row->setSize(row->getParentWidth(), 44);

        auto& redSlider = row->getRedSlider();
        auto& greenSlider = row->getGreenSlider();
        auto& blueSlider = row->getBlueSlider();
        EXPECT_LT(redSlider.getRight(), greenSlider.getX() + 10) << compact;
        EXPECT_LT(greenSlider.getRight(), blueSlider.getX() + 10) << compact;
        EXPECT_EQ(redSlider.getTooltip(), "Red Filter Strength.");
        EXPECT_EQ(greenSlider.getTooltip(), "Green Filter Strength.");
        EXPECT_EQ(blueSlider.getTooltip(), "Blue Filter Strength.");
        EXPECT_EQ(greenSlider.getName(), "mixGreen");
        EXPECT_EQ(blueSlider.getName(), "mixBlue");
    }
}

TEST(SpecialSliders, RgbUpdateMovesAllThreeWithoutNotifying)
{
    float red = 0.2f, green = 0.7f, blue = 0.9f;
    auto* row = new SxRGBSlider("mix", nullptr, "Mixer", false);
    InPanel placed(row);
    CountingSliderListener layer;
    row->setRedValuePointer(&red);
    row->setGreenValuePointer(&green);
    row->setBlueValuePointer(&blue);
    row->addLayerListener(&layer);

    row->update();

    EXPECT_NEAR(row->getRedSlider().getValue(), 0.2, 1e-6);
    EXPECT_NEAR(row->getGreenSlider().getValue(), 0.7, 1e-6);
    EXPECT_NEAR(row->getBlueSlider().getValue(), 0.9, 1e-6);
    EXPECT_EQ(layer.changes, 0);
}
