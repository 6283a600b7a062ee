// The two-colour watercolour: its colour map and its stored colours.
#include "OndelleTestSupport.h"

#include "effects/ondelle/OndelleStyles.h"
#include "foundation/SxPropertySet.h"

#include <functional>

namespace
{
    // Checks the two-colour map on single pixels, and how the TwoTone layer stores, resets,
    // randomises and renders its two colours. The map tests go through this helper, which puts one
    // pixel in an image, maps the image in place and reads the pixel back, so the expected values
    // can be worked out by hand. The other tests drive a TwoTone layer through a property set, a
    // render request or its own controls.
    PackedColor mapped(PackedColor pixel, PackedColor first, PackedColor second)
    {
        SxImageRgbaBytes image(1, 1);
        image.setPixel(pixel, 0, 0);
        ondelle::twoToneMap(image, first, second);
        return image.getPixel(0, 0);
    }

    // packed::make takes alpha first, then red, green and blue. The last pair is black and white
    // themselves, so the fixed ends are also tried with the most extreme shades.
    const PackedColor colourPairs[][2] = {
        { TwoTone::defaultColor1, TwoTone::defaultColor2 },
        { packed::make(255, 255, 0, 0), packed::make(255, 0, 0, 255) },
        { packed::make(255, 0, 0, 0), packed::make(255, 255, 255, 255) },
    };
}

using TwoToneStyle = OndelleTest;

TEST_F(TwoToneStyle, BlackStaysBlackAndWhiteStaysWhiteWhateverTheColours)
{
    for (const auto& pair : colourPairs)
    {
        EXPECT_EQ(mapped(packed::make(255, 0, 0, 0), pair[0], pair[1]), packed::make(255, 0, 0, 0));
        // An alpha of 90, where the pair's last two colours have 255, shows that the pixel's own
        // alpha is kept.
        EXPECT_EQ(mapped(packed::make(90, 255, 255, 255), pair[0], pair[1]), packed::make(90, 255, 255, 255));
    }
}

TEST_F(TwoToneStyle, PureBlueTakesThreeQuartersOfTheSecondShade)
{
    // e = 1/3, so each shade is the colour times 2/3; w = 191.25 of 255.
    const PackedColor first = packed::make(255, 200, 120, 30), second = packed::make(255, 30, 90, 240);
    const PackedColor result = mapped(packed::make(200, 0, 0, 255), first, second);
    // Each shade is cut to a whole number before the two are mixed. For red, 30 gives 20 and 200
    // gives 133, so 20 * 0.75 + 133 * 0.25 = 48.25, cut to 48. Blue gives 160 * 0.75 + 20 * 0.25 =
    // 125.
    const auto expect = [](int c1, int c2) { return (int) ((int) (c2 * 2.0f / 3.0f) * 0.75f + (int) (c1 * 2.0f / 3.0f) * 0.25f); };
    EXPECT_NEAR(packed::red(result), expect(200, 30), 1);
    EXPECT_NEAR(packed::green(result), expect(120, 90), 1);
    EXPECT_NEAR(packed::blue(result), expect(30, 240), 1);
    EXPECT_EQ(packed::alpha(result), 200);
}

TEST_F(TwoToneStyle, StoredColoursClampToABytesRangeAndMissingChannelsLoadAsZero)
{
    SxPropertySet set;
    set.setFloatValue("color1.red", 300.0f);
    set.setFloatValue("color1.green", -20.0f);
    set.setFloatValue("color1.blue", 17.9f);
    set.setFloatValue("color1.alpha", 255.0f);
    TwoTone style;
    style.loadProperties(set, nullptr);
    // 300 clamps to 255, -20 clamps to 0, and 17.9 loses its fraction instead of rounding up to
    // 18.
    EXPECT_EQ(style.colors.color1, packed::make(255, 255, 0, 17));
    // No color2 key was set, and the missing alpha counts as zero too, so the colour loads fully
    // transparent.
    EXPECT_EQ(style.colors.color2, packed::make(0, 0, 0, 0));
}

TEST_F(TwoToneStyle, ColoursSaveAndLoadBackWithTheWatercolourKeys)
{
    TwoTone original;
    original.colors.color1 = packed::make(255, 12, 34, 56);
    // An alpha other than 255 shows that the alpha channel is really stored and read back.
    original.colors.color2 = packed::make(128, 200, 100, 0);
    original.settings.washFile = "A12";
    SxPropertySet set;
    original.saveProperties(set, nullptr);
    EXPECT_EQ(set.getValue("color2.alpha"), juce::String("128"));

    TwoTone copy;
    copy.loadProperties(set, nullptr);
    EXPECT_EQ(copy.colors.color1, original.colors.color1);
    EXPECT_EQ(copy.colors.color2, original.colors.color2);
    EXPECT_EQ(copy.settings.washFile, juce::String("A12"));
}

TEST_F(TwoToneStyle, ResetRestoresTheDefaultColoursAndRandomTonesKeepTheirAlpha)
{
    TwoTone style;
    EXPECT_EQ(style.getDisplayName(), juce::String("Two Tone"));
    EXPECT_EQ(style.colors.color1, TwoTone::defaultColor1);
    style.randomize();
    style.resetToDefaults();
    EXPECT_EQ(style.colors.color1, TwoTone::defaultColor1);
    EXPECT_EQ(style.colors.color2, TwoTone::defaultColor2);

    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(packed::alpha(ondelle::randomTone(packed::make(77, 1, 2, 3))), 77);
}

TEST_F(TwoToneStyle, RendersItsInputInShadesOfTheTwoColoursKeepingTheAlpha)
{
    auto input = makePicture(40, 30, true);
    TwoTone style;
    RenderRequest request = requestFor(*input);
    const SxImageRgbaBytes* output = style.getResult(request);
    ASSERT_NE(output, nullptr);
    // A layer that handed back its input would pass the alpha loop below, so this rules it out
    // first.
    EXPECT_FALSE(output->isEqualTo(*input));
    for (int y = 0; y < input->height; ++y)
        for (int x = 0; x < input->width; ++x)
            ASSERT_EQ(packed::alpha(output->getPixel(x, y)), packed::alpha(input->getPixel(x, y)));
}

TEST_F(TwoToneStyle, TheRandomButtonGivesBothColoursNewHues)
{
    TwoTone style;
    style.createControls();
    juce::Component* button = nullptr;
    // A std::function, because the lambda has to call itself by name to walk down the tree of
    // child components.
    std::function<void(juce::Component&)> find = [&](juce::Component& c) {
        if (c.getName() == "TwoToneRandomButton")
            button = &c;
        for (auto* child : c.getChildren())
            find(*child);
    };
    find(*style.getControlComponents().front());
    ASSERT_NE(button, nullptr);

    style.colors.color1 = style.colors.color2 = packed::make(255, 1, 2, 3);
    // Cleared before the button is reported, so the flag seen at the end can only come from
    // controlChanged.
    style.setNeedsRender(false);
    style.controlChanged(button);
    EXPECT_NE(style.colors.color1, packed::make(255, 1, 2, 3));
    EXPECT_NE(style.colors.color2, packed::make(255, 1, 2, 3));
    EXPECT_TRUE(style.needsRender());
}
