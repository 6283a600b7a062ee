#include "ActivityIndicator.h"
#include "PixelExpect.h"
#include "SxDisplayComponents.h"
#include "SxRoundedComponent.h"
#include "SxWidgetRoutines.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Colour highlight { 81, 196, 212 };
    const juce::Colour turquoise { 78, 191, 208 };

    juce::Image snapshotAt(juce::Component& component, int width, int height)
    {
        component.setSize(width, height);
        return widgettest::snapshot(component);
    }
}

TEST(SxColorComponent, PaintsThePackedColourByteForByte)
{
    SxColorComponent swatch("swatch");
    EXPECT_EQ(swatch.getPackedColour(), packed::make(255, 255, 255, 255));

    swatch.setColour((PackedColor) 875836671u); // 0x343434FF: alpha in the low byte
    expectPixel(snapshotAt(swatch, 4, 4), 2, 2, juce::Colour(52, 52, 52), 0);
}

TEST(DisplayComponents, BordersAndBarsPaintTheirLines)
{
    struct Probe
    {
        int x, y;
        juce::Colour colour;
    };

    SxBorderComponent border(juce::Colours::red);
    WhiteTurquoiseBorderComponent thin;
    WhiteTurquoiseThickBorderComponent thick;
    ScColorVerticalBar bar("bar");
    bar.setColour(packed::make(255, 255, 0, 0));

    const std::vector<std::pair<juce::Component*, std::vector<Probe>>> cases = {
        { &border, { { 0, 0, juce::Colours::red }, { 1, 1, juce::Colours::black }, { 2, 2, juce::Colours::transparentBlack } } },
        { &thin, { { 0, 5, juce::Colours::white }, { 1, 5, turquoise }, { 2, 5, juce::Colours::transparentBlack } } },
        { &thick, { { 1, 5, juce::Colours::white }, { 3, 5, turquoise }, { 4, 5, juce::Colours::transparentBlack } } },
        { &bar, { { 0, 9, juce::Colours::red }, { 1, 9, juce::Colours::transparentBlack } } },
    };

    for (auto& [component, probes] : cases)
    {
        const auto shot = snapshotAt(*component, 10, 10);

        for (auto& p : probes)
            expectPixel(shot, p.x, p.y, p.colour, 0);
    }
}

TEST(SxLabel, MeasuresItsTextPlusTheLeftInset)
{
    SxLabel label("caption", "Strength");
    label.setBorderSize({ 1, 7, 1, 5 });
    EXPECT_EQ(label.getTextWidth(), label.getFont().getStringWidth("Strength") + 7);
}

TEST(MakeHighlightedImage, RecoloursByBrightnessAndKeepsAlpha)
{
    juce::Image source(juce::Image::ARGB, 3, 1, true);
    source.setPixelAt(0, 0, juce::Colours::white);
    source.setPixelAt(1, 0, juce::Colours::black);

    const auto result = makeHighlightedImage(source, true);

    ASSERT_EQ(result.getFormat(), juce::Image::ARGB);
    expectPixel(result, 0, 0, juce::Colours::white, 0);
    expectPixel(result, 1, 0, highlight, 0);
    EXPECT_EQ(result.getPixelAt(2, 0).getAlpha(), 0);
    expectPixel(source, 1, 0, juce::Colours::black, 0);
}

TEST(MakeHighlightedImage, WithoutRecolourOutlinesACopy)
{
    const auto source = widgettest::solidPicture(20, 20, juce::Colours::transparentBlack)
                            .convertedToFormat(juce::Image::RGB);
    const auto result = makeHighlightedImage(source, false);

    ASSERT_EQ(result.getFormat(), juce::Image::ARGB);
    expectPixel(result, 1, 10, highlight, 40);
    EXPECT_EQ(result.getPixelAt(10, 10).getBrightness(), 0.0f);
    EXPECT_EQ(source.getPixelAt(1, 10).getBrightness(), 0.0f);
}

TEST(SxRoundedComponent, CachesAShadowOnlyWhenTheShapeIsNotEmpty)
{
    SxRoundedComponent small("box", 0.0f, false, false, true, false);
    small.setSize(50, 200);
    EXPECT_TRUE(small.getShape().isEmpty());
    EXPECT_FALSE(small.getShadowImage().isValid());

    SxRoundedComponent box("aboutBoxRounded", 0.0f, false, false, true, false);
    box.setSize(200, 150);
    EXPECT_FALSE(box.getShape().isEmpty());
    ASSERT_TRUE(box.getShadowImage().isValid());
    EXPECT_EQ(box.getShadowImage().getBounds(), box.getLocalBounds());

    // Shadow in the margin, dark body inside, white outline on the shape's edge.
    const auto shot = widgettest::snapshot(box);
    EXPECT_GT(shot.getPixelAt(100, 20).getAlpha(), 0);
    expectPixel(shot, 100, 75, juce::Colour::greyLevel(0.21f), 1);
    EXPECT_GT(shot.getPixelAt(100, 30).getBrightness(), 0.6f);

    box.setSize(300, 150);
    EXPECT_EQ(box.getShadowImage().getBounds(), box.getLocalBounds());
}

TEST(ActivityIndicator, TurnsInSixteenStepsAndKeepsItsRotationWhenStopped)
{
    widgettest::setPicture("Activity_Indicator", widgettest::solidPicture(130, 130, juce::Colours::red));
    widgettest::setPicture("Activity_Indicator_Still", widgettest::solidPicture(130, 130, juce::Colours::blue));
    juce::Component parent;
    ActivityIndicator spinner;
    parent.addAndMakeVisible(spinner);
    spinner.setBounds(10, 10, 40, 40);

    expectPixel(widgettest::snapshot(spinner), 20, 20, juce::Colours::red, 0);
    spinner.start();
    widgettest::pumpMessages(180);
    EXPECT_GT(spinner.getStep(), 0);
    EXPECT_FALSE(spinner.getTransform().isIdentity());

    spinner.setStopped(true);
    const auto rotation = spinner.getTransform();
    const int step = spinner.getStep();
    widgettest::pumpMessages(120);
    EXPECT_EQ(spinner.getStep(), step);
    EXPECT_EQ(spinner.getTransform(), rotation);
    expectPixel(widgettest::snapshot(spinner), 20, 20, juce::Colours::blue, 0);
    spinner.stop();
}

TEST(ShowBubbleMessage, ShowsInTheMainComponentBesideItsTargetAndDeletesItself)
{
    widgettest::FakeMainComponent main;
    main.setSize(400, 300);
    auto* target = new juce::Component("target");
    main.addAndMakeVisible(target);
    target->setBounds(100, 100, 50, 20);

    showBubbleMessage(*target, "Saved", { 10, 5 }, 100);
    ASSERT_EQ(main.getNumChildComponents(), 2);
    auto* bubble = dynamic_cast<juce::BubbleComponent*>(main.getChildComponent(1));
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(&bubble->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());

    widgettest::pumpMessages(600);
    EXPECT_EQ(main.getNumChildComponents(), 1);
}
