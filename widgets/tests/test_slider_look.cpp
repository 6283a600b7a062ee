#include "SxSlider.h"
#include "SxSliderLookAndFeel.h"
#include "PixelExpect.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // A 200 x 20 slider at 0.8: the track is inset by the thumb radius 9, so x = 9, width 182,
    // the thumb at 154.6 and the track rows 8 and 9.
    struct TrackScene
    {
        TrackScene()
        {
            widgettest::setPicture("ui_slider_thumb_phone", widgettest::solidPicture(38, 38, juce::Colours::white));
            slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
            slider.setRange(0.0, 1.0, 0.01);
            slider.setValue(0.8, juce::dontSendNotification);
            slider.setBounds(0, 0, 200, 20);
        }

        SxSliderBase slider { "s" };
    };
}

TEST(SxSliderLookAndFeel, DrawsTheTrackTurquoiseLeftAndGreyRightOfTheThumb)
{
    TrackScene scene;
    const auto shot = widgettest::snapshot(scene.slider);

    expectPixel(shot, 30, 8, SxSliderLookAndFeel::filledTrack);
    expectPixel(shot, 140, 9, SxSliderLookAndFeel::filledTrack);
    expectPixel(shot, 190, 8, SxSliderLookAndFeel::restTrack);
    expectPixel(shot, 30, 11, juce::Colours::transparentBlack);
}

TEST(SxSliderLookAndFeel, DrawsADisabledTrackDarkerAndTheThumbAtHalfOpacity)
{
    TrackScene scene;
    const auto enabled = widgettest::snapshot(scene.slider);
    scene.slider.setSliderEnabled(false);
    const auto disabled = widgettest::snapshot(scene.slider);

    expectPixel(disabled, 30, 8, SxSliderLookAndFeel::filledTrackDisabled);
    expectPixel(disabled, 190, 8, SxSliderLookAndFeel::restTrackDisabled);

    // The 19-pixel thumb covers x 145..163 and y 0..18; row 3 is clear of the track.
    expectPixel(enabled, 154, 3, juce::Colours::white);
    expectPixel(disabled, 154, 3, juce::Colours::white.withAlpha((juce::uint8) 128));
}

TEST(SxSliderLookAndFeel, InsetsTheTrackStartByHalfOfTheThumbRadiusLessTwo)
{
    // 34 pixels high: radius 9, t = 7, so the track starts at 9 - 3.5 and lies on rows 15 and 16.
    SxSliderBase slider("s");
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    slider.setRange(0.0, 1.0, 0.01);
    slider.setValue(0.8, juce::dontSendNotification);
    slider.setBounds(0, 0, 200, 34);
    const auto shot = widgettest::snapshot(slider);

    expectPixel(shot, 4, 15, juce::Colours::transparentBlack);
    EXPECT_NEAR(shot.getPixelAt(5, 15).getAlpha(), 128, 60); // the half-covered first column
    expectPixel(shot, 8, 15, SxSliderLookAndFeel::filledTrack);
    expectPixel(shot, 8, 16, SxSliderLookAndFeel::filledTrack);
    expectPixel(shot, 8, 17, juce::Colours::transparentBlack);
}

TEST(SxSliderLookAndFeel, DrawsNoThumbPictureOnBarSliders)
{
    widgettest::setPicture("ui_slider_thumb_phone", widgettest::solidPicture(38, 38, juce::Colours::white));
    SxSliderBase slider("s");
    slider.setSliderStyle(juce::Slider::LinearBar);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    slider.setColour(juce::Slider::thumbColourId, juce::Colours::black);
    slider.setRange(0.0, 1.0, 0.01);
    slider.setValue(0.5, juce::dontSendNotification);
    slider.setBounds(0, 0, 200, 20);
    const auto shot = widgettest::snapshot(slider);

    // The bar fills up to the position in the thumb colour; beyond it nothing is drawn.
    expectPixel(shot, 50, 10, juce::Colours::black);
    expectPixel(shot, 150, 10, juce::Colours::transparentBlack);
}

TEST(SxHueSelectSliderLookAndFeel, DrawsTheSpectrumRedAtBothEndsAndMarksTheValue)
{
    SxHueSelectSliderLookAndFeel hueLook;
    SxSliderBase slider("hue");
    slider.setKeptLookAndFeel(&hueLook);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    slider.setRange(0.0, 1.0, 0.01);
    slider.setValue(0.5, juce::dontSendNotification);
    slider.setBounds(0, 0, 200, 40);
    const auto shot = widgettest::snapshot(slider);

    // The band is the slider inset by 10; the gradient spans the full width, so its ends
    // show hues a few degrees either side of red.
    const auto left = shot.getPixelAt(10, 20), right = shot.getPixelAt(189, 20);
    EXPECT_GE(left.getRed(), 250);
    EXPECT_LE(left.getBlue(), 5);
    EXPECT_LT(left.getGreen(), 110);
    EXPECT_GE(right.getRed(), 250);
    EXPECT_LE(right.getGreen(), 5);
    EXPECT_LT(right.getBlue(), 110);
    expectPixel(shot, 100, 20, juce::Colours::cyan, 8);
    expectPixel(shot, 100, 9, juce::Colours::transparentBlack);

    // The triangles point at the value position (100) from the top and the bottom edge.
    EXPECT_GT(shot.getPixelAt(100, 3).getAlpha(), 150);
    EXPECT_GT(shot.getPixelAt(100, 37).getAlpha(), 150);
    EXPECT_EQ(shot.getPixelAt(80, 3).getAlpha(), 0);
    slider.setLookAndFeel(nullptr);
}

TEST(SxSliderLookAndFeel, GivesTextBoxesItsOwnSmallLabel)
{
    SxSharedSliderLookAndFeel shared;
    SxSliderBase slider("s");
    slider.setColour(juce::Slider::textBoxTextColourId, juce::Colours::orange);
    std::unique_ptr<juce::Label> label(shared.get().createSliderTextBox(slider));

    EXPECT_NE(dynamic_cast<SxSliderLabelComp*>(label.get()), nullptr);
    EXPECT_FLOAT_EQ(label->getFont().getHeight(), 11.0f);
    EXPECT_EQ(label->findColour(juce::Label::textColourId), juce::Colours::orange);
    EXPECT_EQ(shared.get().getSliderPopupPlacement(slider), 15);
}
