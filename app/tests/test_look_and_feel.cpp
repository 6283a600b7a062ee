// The dark menus, tooltips and bubbles of the two look-and-feels, drawn into images and probed.
// The toolkit is started by the binary's test environment (test_application.cpp).
#include "SxMainLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
    // The brightest pixel of the image: where text is drawn, its colour.
    juce::Colour brightest(const juce::Image& image)
    {
        // Black is the starting value, so an image without a brighter opaque pixel yields black.
        juce::Colour best(0, 0, 0);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt(x, y);
                // Only opaque pixels count, because the partly transparent edges of glyphs drawn
                // on an empty image are not the plain text colour.
                if (pixel.getAlpha() == 255 && pixel.getBrightness() > best.getBrightness())
                    best = pixel;
            }
        return best;
    }

    juce::Image drawMenuItem(juce::LookAndFeel& look, bool highlighted)
    {
        // The image starts fully transparent, so alpha 0 afterwards means that the look-and-feel
        // left the pixel alone.
        juce::Image image(juce::Image::ARGB, 160, 24, true);
        juce::Graphics g(image);
        look.drawPopupMenuItem(g, image.getBounds(), false, true, highlighted, false, false, "Open", "", nullptr,
                               nullptr);
        return image;
    }

    void expectColour(juce::Colour actual, juce::Colour expected)
    {
        EXPECT_EQ(actual.getARGB(), expected.getARGB()) << actual.toString() << " vs " << expected.toString();
    }
}

TEST(LookAndFeel, TooltipBoxesFitTheirTextAndWrapAtThreeHundredPixels)
{
    SxMainLookAndFeel look;
    const auto word = look.getTooltipSize("Zoom");
    EXPECT_GT(word.x, 8);
    EXPECT_LT(word.x, 80);
    // The bounds assume 8 pixels of padding and 13 per line: one line is at least 21 high and
    // stays below the 34 of two lines. The paragraph further down needs three lines, so at least
    // 47.
    EXPECT_GE(word.y, 8 + 13);
    EXPECT_LT(word.y, 8 + 2 * 13);

    const auto paragraph = look.getTooltipSize(juce::String::repeatedString("Randomizes the Styles. ", 8));
    EXPECT_LE(paragraph.x, 300 + 8);
    EXPECT_GT(paragraph.x, 250);
    EXPECT_GE(paragraph.y, 8 + 3 * 13);

    // Placed inside the area it may use.
    const juce::Rectangle<int> area(0, 0, 800, 600);
    // The pointer is 10 pixels from both edges while the box is at least 21 high, so a box placed
    // simply below the pointer would leave the area.
    EXPECT_TRUE(area.contains(look.getTooltipBounds("Zoom", { 790, 590 }, area)));
}

TEST(LookAndFeel, TooltipIsDarkGreyWithAWhiteFrameAndWhiteText)
{
    SxMainLookAndFeel look;
    const auto size = look.getTooltipSize("Zoom");
    juce::Image image(juce::Image::ARGB, size.x, size.y, true);
    {
        juce::Graphics g(image);
        look.drawTooltip(g, "Zoom", size.x, size.y);
    }

    expectColour(image.getPixelAt(0, 0), juce::Colours::white);
    expectColour(image.getPixelAt(size.x - 1, size.y / 2), juce::Colours::white);
    expectColour(image.getPixelAt(2, size.y - 2), juce::Colour(66, 66, 66));
    // The clip takes 4 pixels off the left and right and 3 off the top and bottom. Without it the
    // white frame would be the brightest pixel and the text colour would go unchecked.
    expectColour(brightest(image.getClippedImage({ 4, 3, size.x - 8, size.y - 6 })), juce::Colours::white);
}

TEST(LookAndFeel, WindowMenusHighlightTheWholeRowAndKeepWhitesmokeText)
{
    SxMainWindowLookAndFeel look;
    const juce::Colour whitesmoke(245, 245, 245);

    const auto plain = drawMenuItem(look, false);
    EXPECT_EQ(plain.getPixelAt(0, 0).getAlpha(), 0);
    expectColour(brightest(plain), whitesmoke);

    const auto highlighted = drawMenuItem(look, true);
    // The two opposite corners of the 160 × 24 row show that the highlight reaches the edges.
    expectColour(highlighted.getPixelAt(0, 0), juce::Colour(94, 94, 94));
    expectColour(highlighted.getPixelAt(159, 23), juce::Colour(94, 94, 94));
    expectColour(brightest(highlighted), whitesmoke);

    juce::Image background(juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g(background);
        look.drawPopupMenuBackground(g, 40, 40);
    }
    expectColour(background.getPixelAt(20, 20), juce::Colour(64, 64, 64));
}

TEST(LookAndFeel, MainMenusInsetTheHighlightAndUseTheHighlightedTextColour)
{
    SxMainLookAndFeel look;
    // Colours set here differ from those of the other tests, so the probes show that the drawing
    // looks them up by their ids.
    look.setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(20, 60, 120));
    look.setColour(juce::PopupMenu::highlightedTextColourId, juce::Colour(255, 240, 0));

    const auto highlighted = drawMenuItem(look, true);
    // The corner stays transparent and the pixel one step inwards is filled, which puts the inset
    // at one pixel.
    EXPECT_EQ(highlighted.getPixelAt(0, 0).getAlpha(), 0);
    expectColour(highlighted.getPixelAt(1, 1), juce::Colour(20, 60, 120));
    expectColour(brightest(highlighted), juce::Colour(255, 240, 0));
}

TEST(LookAndFeel, BubblesAreDarkGreyInsideAWhiteOutline)
{
    SxMainWindowLookAndFeel look;
    struct Bubble : juce::BubbleComponent
    {
        void getContentSize(int& w, int& h) override { w = h = 10; }
        void paintContent(juce::Graphics&, int, int) override {}
    } bubble;
    juce::Image image(juce::Image::ARGB, 120, 80, true);
    {
        juce::Graphics g(image);
        // The tip at 60, 75 lies below the body, which covers x 10 to 110 and y 10 to 60. The
        // probes take the body's centre, its top edge and a point outside it.
        look.drawBubble(g, bubble, { 60.0f, 75.0f }, { 10.0f, 10.0f, 100.0f, 50.0f });
    }

    expectColour(image.getPixelAt(60, 35), juce::Colour(59, 59, 59));
    // A brightness limit is used because an antialiased outline need not be pure white.
    EXPECT_GT(image.getPixelAt(60, 10).getBrightness(), 0.7f);
    EXPECT_EQ(image.getPixelAt(2, 2).getAlpha(), 0);
}
