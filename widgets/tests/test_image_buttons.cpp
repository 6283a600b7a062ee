#include "PixelExpect.h"
#include "SxImageButtons.h"
#include "SxUiImages.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Slices told apart by colour: red, green and blue caps and centre for the cyan skin, all
    // yellow for the active skin. 24 pixels wide: caps of 12 on screen.
    void installSlices()
    {
        using widgettest::setPicture;
        using widgettest::solidPicture;
        setPicture("Button_Cyan_Left", solidPicture(24, 30, juce::Colours::red));
        setPicture("Button_Cyan_Center", solidPicture(24, 30, juce::Colours::lime));
        setPicture("Button_Cyan_Right", solidPicture(24, 30, juce::Colours::blue));

        for (auto* name : { "Button_Cyan_Left_Active", "Button_Cyan_Center_Active", "Button_Cyan_Right_Active" })
            setPicture(name, solidPicture(24, 30, juce::Colours::yellow));
    }

    juce::Colour atOpacity(juce::Colour colour, float opacity)
    {
        return colour.withAlpha(opacity);
    }

    juce::Image paintAt(juce::Component& button, int width, int height)
    {
        button.setSize(width, height);
        return widgettest::snapshot(button);
    }
}

TEST(SxThreeImageButton, DrawsHalfSizeCapsAndStretchesTheCentreBetweenThem)
{
    installSlices();
    SxThreeImageButton button("apply", "Apply");
    const auto shot = paintAt(button, 100, 30);

    // Which slice shows at a column: the caps are 12 pixels wide, the centre runs from 12 for
    // 88 pixels and the right cap is drawn over its end.
    const auto sliceAt = [&shot](int x)
    {
        const auto c = shot.getPixelAt(x, 2);
        return c.getRed() > 200 ? 'L' : c.getBlue() > 200 ? 'R' : c.getGreen() > 200 ? 'C' : '?';
    };
    const std::pair<int, char> columns[] = { { 0, 'L' },  { 11, 'L' }, { 12, 'C' }, { 50, 'C' },
                                             { 87, 'C' }, { 88, 'R' }, { 99, 'R' } };

    for (auto [x, slice] : columns)
        EXPECT_EQ(sliceAt(x), slice) << "column " << x;

    // Idle and not selected: the cyan skin at opacity 0.9.
    expectPixel(shot, 50, 2, atOpacity(juce::Colours::lime, 0.9f));
}

// A right cap with a clear rounded corner shows what lies beneath the button there, not the
// centre's square end.
TEST(SxThreeImageButton, TheCentreStopsWhereTheRightCapStarts)
{
    installSlices();
    auto cap = juce::Image(juce::Image::ARGB, 24, 30, true);
    {
        juce::Graphics g(cap);
        g.setColour(juce::Colours::blue);
        g.fillRect(0, 4, 24, 22);   // clear across its top and bottom rows
    }
    widgettest::setPicture("Button_Cyan_Right", cap);
    SxThreeImageButton button("apply", "Apply");
    const auto shot = paintAt(button, 100, 30);
    EXPECT_EQ(shot.getPixelAt(95, 0).getAlpha(), 0);
    EXPECT_EQ(shot.getPixelAt(87, 0).getGreen(), 255) << "the centre still reaches the cap";
}

TEST(SxThreeImageButton, ChoosesTheSkinFromSelectionAndEnabledState)
{
    installSlices();

    SxThreeImageButton selected("tab", "");
    selected.setSelected(true);
    expectPixel(paintAt(selected, 100, 30), 50, 2, juce::Colours::yellow);

    SxThreeImageButton alternate("toggle", "", true);
    expectPixel(paintAt(alternate, 100, 30), 50, 2, atOpacity(juce::Colours::yellow, 0.9f));
    alternate.setEnabled(false);
    expectPixel(widgettest::snapshot(alternate), 50, 2, atOpacity(juce::Colours::lime, 0.9f));
    alternate.setEnabled(true);
    expectPixel(widgettest::snapshot(alternate), 50, 2, atOpacity(juce::Colours::yellow, 0.9f));
}

TEST(SxThreeImageButton, HasALabelOnlyForText)
{
    SxThreeImageButton withText("closeButton", "Close");
    ASSERT_NE(withText.getLabel(), nullptr);
    EXPECT_EQ(withText.getLabel()->getName(), "closeButtonlabel");
    EXPECT_EQ(withText.getLabel()->getText(), "Close");
    bool clicks = true, childClicks = true;
    withText.getLabel()->getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks || childClicks);

    SxThreeImageButton plain("plain", "");
    EXPECT_EQ(plain.getLabel(), nullptr);
    EXPECT_EQ(plain.getNumChildComponents(), 0);
}

TEST(SxRightArrowThreeImageButton, DrawsItsArrowAtHalfOpacityWhenDisabled)
{
    for (auto* name : { "Button_Cyan_Left", "Button_Cyan_Center", "Button_Cyan_Right" })
        widgettest::setPicture(name, widgettest::solidPicture(24, 30, juce::Colours::transparentBlack));
    widgettest::setPicture("buttonArrowR", widgettest::solidPicture(24, 24, juce::Colours::white));

    SxRightArrowThreeImageButton button("next", "Next");
    // The arrow is 12 x 12 at x = 100 - 12 - 5 and y = (30 - 12) / 2.
    expectPixel(paintAt(button, 100, 30), 88, 15, juce::Colours::white);
    button.setEnabled(false);
    expectPixel(widgettest::snapshot(button), 88, 15, juce::Colours::white.withAlpha((juce::uint8) 128));
    expectPixel(widgettest::snapshot(button), 80, 15, juce::Colours::transparentBlack);

    ASSERT_NE(button.getLabel(), nullptr);
    EXPECT_EQ(button.getLabel()->getBounds(), juce::Rectangle<int>(0, 0, 88, 28));
}

TEST(SxRoundRectangleButton, FillsAndOutlinesInItsPackedColours)
{
    const auto fill = packed::make(255, 40, 40, 40), pressedFill = packed::make(255, 200, 0, 0);
    SxRoundRectangleButton button("done", "", "tip", 4, packed::make(255, 255, 255, 255),
                                  packed::make(255, 79, 195, 212), fill, pressedFill);

    EXPECT_EQ(button.getNumChildComponents(), 0);
    EXPECT_EQ(button.getComponentID(), "done");
    EXPECT_EQ(button.getTooltip(), "tip");
    expectPixel(paintAt(button, 60, 24), 30, 12, juce::Colour(40, 40, 40), 0);

    SxRoundRectangleButton captioned("ok", "OK", "", 4, 0, 0, fill, pressedFill);
    ASSERT_NE(captioned.getLabel(), nullptr);
    EXPECT_EQ(captioned.getLabel()->getName(), "oklabel");
}

TEST(SxOriginalButton, TellsTheMainComponentOfPressAndRelease)
{
    widgettest::FakeMainComponent main;
    main.showOnDesktop(200, 100);
    auto* button = new SxOriginalButton("originalButton");
    main.addAndMakeVisible(button);
    button->setBounds(10, 10, 50, 30);

    std::vector<bool> pressedWhenTold;
    widgettest::pressAt(main, { 20.0f, 20.0f });
    pressedWhenTold.push_back(button->isPressed());
    widgettest::releaseAt(main, { 20.0f, 20.0f });
    pressedWhenTold.push_back(button->isPressed());

    EXPECT_EQ(main.changedControls, (std::vector<juce::Component*> { button, button }));
    EXPECT_EQ(pressedWhenTold, (std::vector<bool> { true, false }));

    button->setEnabled(false);
    widgettest::clickOn(main, *button, { 5.0f, 5.0f });
    EXPECT_EQ(main.changedControls.size(), 2u);
}

TEST(SxImageComponent, LoadsNamedFilesFromTheResourceFolder)
{
    const juce::TemporaryFile folderFile;
    const auto folder = folderFile.getFile();
    ASSERT_TRUE(folder.createDirectory());
    const auto writePng = [&folder](const juce::String& name, juce::Colour colour)
    {
        juce::FileOutputStream out(folder.getChildFile(name));
        juce::PNGImageFormat().writeImageToStream(widgettest::solidPicture(4, 4, colour), out);
    };
    writePng("normal.png", juce::Colours::red);
    writePng("down.png", juce::Colours::blue);
    setUiResourceFolder(folder);

    SxImageComponent picture("picture");
    picture.setImageName("normal.png");
    EXPECT_EQ(picture.getImage().getPixelAt(1, 1), juce::Colours::red);
    picture.setImageName("missing.png");
    EXPECT_EQ(picture.getImageName(), "missing.png");
    EXPECT_EQ(picture.getImage().getPixelAt(1, 1), juce::Colours::red);

    SxImageButton button("button");
    button.setNormalImageName("normal.png");
    EXPECT_FALSE(button.getNormalImage().isValid());
    button.setDownImageName("down.png");
    EXPECT_EQ(button.getNormalImage().getPixelAt(1, 1), juce::Colours::red);
    EXPECT_EQ(button.getDownImage().getPixelAt(1, 1), juce::Colours::blue);

    setUiResourceFolder({});
    folder.deleteRecursively();
}
