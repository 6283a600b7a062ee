// The woodblock styles' stored settings: the randomize draws in their order, save and load
// with their name rules and ranges, and the five-colour style's palette pick.
#include "OndelleTestSupport.h"

#include "app/LayerCallback.h"
#include "colour/SxPaletteReduction.h"
#include "effects/kirepo/KirepoStyles.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"

#include <algorithm>
#include <set>

namespace
{
    using KirepoSettings = OndelleTest;

    // Takes the next count values of the seeded generator and then seeds it again, so code run
    // afterwards sees the same values from the start. A test can then work out what randomize must
    // have stored, draw by draw.
    std::vector<float> drawsFrom(int seed, int count)
    {
        setSystemRandomSeed(seed);
        std::vector<float> r;
        for (int i = 0; i < count; ++i)
            r.push_back(systemRandomFloat());
        setSystemRandomSeed(seed);
        return r;
    }

    // The draw is scaled by the number of entries and cut to a whole index: with 20 entries and r
    // = 0.57 the product is 11.4 and entry 11 is taken.
    juce::String entry(const char* pack, float r)
    {
        return kirepo::entryAt(pack, (int) ((float) getResourcePackEntryCount(pack) * r));
    }

    // A picture of exactly these colours in vertical stripes.
    SxHeldImage<SxImageRgbaBytes> stripes(const std::vector<PackedColor>& colours)
    {
        SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(100, 60));
        // Multiplying before dividing gives equal stripes: five colours take 20 columns each, so x
        // = 39 gives 195 / 100 = 1, the second colour. With two colours the change comes at x =
        // 50.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x)
                image->setPixel(colours[(size_t) (x * (int) colours.size() / 100)], x, y);
        return image;
    }

    // Copies the colours in their palette order, so a list taken earlier keeps its values when the
    // style changes and positions can be compared as well as contents.
    std::vector<PackedColor> coloursOf(const PaletteColors& style)
    {
        const auto& p = style.palette;
        return { p.color1, p.color2, p.color3, p.color4, p.color5 };
    }
}

TEST_F(KirepoSettings, RandomizeTakesItsTwelveDrawsInOrder)
{
    const auto r = drawsFrom(4711, 12);
    GraphicNovel style;
    // Seeded once more after the style is built, so nothing drawn in between could shift the
    // sequence that r was taken from.
    setSystemRandomSeed(4711);
    style.randomize();
    const auto& s = style.settings;
    // The index into r is the point of these lines: a draw added, dropped or moved inside
    // randomize shifts the values after it, and a seed would then give a different look.
    EXPECT_EQ(s.edgeImagePath, entry(kirepo::edgePack, r[0]));
    EXPECT_EQ(s.backgroundFileName, entry(kirepo::backgroundPack, r[1]));
    EXPECT_EQ(s.seed, (int) (r[2] * 2000.0f));
    EXPECT_FLOAT_EQ(s.numberColors, r[3] * 0.5f);
    EXPECT_FLOAT_EQ(s.saturation, r[4] * 0.5f + 0.25f);
    EXPECT_FLOAT_EQ(s.imageStrength, r[5] * 0.5f + 0.35f);
    EXPECT_FLOAT_EQ(s.outlineSmoothing, r[6] * 0.5f + 0.25f);
    EXPECT_FLOAT_EQ(s.outlineWidth, r[7] * 0.5f + 0.25f);
    EXPECT_FLOAT_EQ(s.outlineStrength, r[8] * 0.5f + 0.5f);
    // The comparison is strict, so a draw of exactly 0.5 gives 1.0 and stays at 0.
    EXPECT_EQ(s.blackStyle, r[9] * 2.0f > 1.0f ? 1 : 0);
    EXPECT_FLOAT_EQ(s.paperTintStrength, r[10] * 0.4f);
    // The order of this table matters as much as its colours, since the last draw is an index into
    // it: 0.37 becomes 3.7 and picks entry 3.
    const PackedColor tints[] = { packed::make(255, 174, 155, 25), packed::make(255, 215, 86, 86),
                                  packed::make(255, 100, 215, 86), packed::make(255, 215, 215, 86),
                                  packed::make(255, 85, 215, 215), packed::make(255, 215, 125, 86),
                                  packed::make(255, 125, 215, 185), packed::make(255, 175, 36, 175),
                                  packed::make(255, 215, 155, 86), packed::make(255, 35, 215, 125) };
    EXPECT_EQ(s.paperTintColor, tints[(int) (r[11] * 10.0f)]);
}

TEST_F(KirepoSettings, TheFiveColourStyleDrawsEightMoreThenPicksItsPalette)
{
    // Twelve draws for the shared settings, eight for the style's own second round and one for the
    // size of the palette make 21.
    const auto r = drawsFrom(99, 21);
    auto picture = stripes({ packed::make(255, 200, 30, 30), packed::make(255, 30, 200, 30), packed::make(255, 30, 30, 200),
                             packed::make(255, 230, 230, 40), packed::make(255, 20, 20, 20) });
    PresetRenderingLayerCallback callback(picture.get(), 0.1f);
    PaletteColors style;
    // The picture reaches the style through the callback, so it must be set before randomize;
    // without a picture the palette pick changes nothing.
    style.setLayerCallback(&callback);
    setSystemRandomSeed(99);
    style.randomize();
    const auto& s = style.settings;
    // The second round overwrites the first. Places 12, 13, 18 and 19 are draws 2, 3, 8 and 9
    // moved on by ten, with the same scaling.
    EXPECT_EQ(s.seed, (int) (r[12] * 2000.0f));
    EXPECT_FLOAT_EQ(s.numberColors, r[13] * 0.5f);
    EXPECT_FLOAT_EQ(s.outlineStrength, r[18] * 0.5f + 0.5f);
    EXPECT_EQ(s.blackStyle, r[19] * 2.0f > 1.0f ? 1 : 0);
    // The next draw sizes the picked palette, five more pick from it: all five colours found.
    const auto found = extractPalette(*picture, (int) (r[20] * 10.0f + 5.0f), false, 3);
    ASSERT_EQ(found.size(), 5u);
    const auto picked = coloursOf(style);
    // The picks may land in any order, so sets are compared. As the style has five places and the
    // set must hold five colours, this also shows that no colour was picked twice.
    EXPECT_EQ(std::set<PackedColor>(picked.begin(), picked.end()), std::set<PackedColor>(found.begin(), found.end()));
    style.setLayerCallback(nullptr);
}

TEST_F(KirepoSettings, APictureOfFewColoursFillsThePaletteFromTheFrontAndNoPictureChangesNothing)
{
    PaletteColors style;
    const auto before = coloursOf(style);
    style.pickRandomPalette(); // no picture: nothing
    EXPECT_EQ(coloursOf(style), before);

    auto picture = stripes({ packed::make(255, 250, 250, 250), packed::make(255, 10, 10, 10) });
    PresetRenderingLayerCallback callback(picture.get(), 0.1f);
    style.setLayerCallback(&callback);
    style.pickRandomPalette();
    const auto after = coloursOf(style);
    // The random size (int) (r * 10 + 5) reaches 14 at most for draws below 1. This picture yields
    // two colours even at that size, so two is what the pick has to work with.
    const auto found = extractPalette(*picture, 14, false, 3);
    ASSERT_EQ(found.size(), 2u);
    // The two found colours take the first two places in either order; the three places behind
    // them must keep what they held before.
    EXPECT_EQ(std::set<PackedColor>(after.begin(), after.begin() + 2), std::set<PackedColor>(found.begin(), found.end()));
    EXPECT_TRUE(std::equal(after.begin() + 2, after.end(), before.begin() + 2));
    style.setLayerCallback(nullptr);
}

TEST_F(KirepoSettings, SaveWritesItsKeysInOrderAndEmptyNamesNot)
{
    PaletteColors style;
    {
        // The names are changed under the settings lock, and the scope gives it back before
        // saveProperties is called.
        const juce::ScopedLock lock(style.settingsLock);
        style.settings.backgroundFileName = {};
        style.settings.edgeImagePath = {};
    }
    SxPropertySet set;
    style.saveProperties(set, nullptr);
    const juce::StringArray keys = set.getAllProperties().getAllKeys();
    EXPECT_FALSE(keys.contains("backgroundFileName"));
    EXPECT_FALSE(keys.contains("edgeImagePath"));
    const juce::StringArray ownKeys { "seed", "saturation", "imageStrength", "numberColors", "outlineSmoothing",
                                      "outlineWidth", "outlineStrength", "blackStyle", "paperTintColor.red",
                                      "paperTintColor.green", "paperTintColor.blue", "paperTintColor.alpha",
                                      "paperTintStrength", "color1.red" };
    // Starting at -1 lets the first key stand at index 0. A missing key also gives -1, which is
    // not greater than last, so absence fails just like a wrong order. Other keys may stand in
    // between.
    int last = -1;
    for (const auto& key : ownKeys)
    {
        const int at = keys.indexOf(key);
        EXPECT_GT(at, last) << key;
        last = at;
    }
    EXPECT_EQ(keys[keys.size() - 1], juce::String("color5.alpha"));
}

TEST_F(KirepoSettings, LoadStripsImageEndingsPicksTheFirstPaperAndClampsEveryValue)
{
    // A null edge means the key is not stored at all, while "" stores an empty name; both must
    // load as no edge. For the paper, an empty name and the name "a-none" both fall back to the
    // first one, "01-Wood1".
    struct Case { const char* paper; const char* edge; const char* paperAfter; const char* edgeAfter; };
    const Case cases[] = {
        { "sketch_05.jpg", "VE03a.JPG", "sketch_05", "VE03a" },
        { "Texture_31.PNG", "Pintora-04.png", "Texture_31", "Pintora-04" },
        { "a-none", "", "01-Wood1", "" },
        { "", nullptr, "01-Wood1", "" },
    };
    for (const auto& c : cases)
    {
        SxPropertySet set;
        set.setStringValue("backgroundFileName", c.paper);
        if (c.edge != nullptr)
            set.setStringValue("edgeImagePath", c.edge);
        GraphicNovel style;
        style.loadProperties(set, nullptr);
        EXPECT_EQ(style.settings.backgroundFileName, juce::String(c.paperAfter)) << c.paper;
        EXPECT_EQ(style.settings.edgeImagePath, juce::String(c.edgeAfter)) << c.paper;
        EXPECT_EQ(style.settings.saturation, 0.0f); // missing numbers read as 0
    }

    SxPropertySet hostile;
    for (const char* key : { "saturation", "imageStrength", "numberColors", "outlineSmoothing", "outlineWidth",
                             "outlineStrength", "paperTintStrength", "blackStyle" })
        hostile.setFloatValue(key, 7.5f);
    // Limiting has to come before the cut to a byte: 300 would otherwise wrap to 44 and -20 to
    // 236, where 255 and 0 are wanted.
    hostile.setFloatValue("paperTintColor.red", 300.0f);
    hostile.setFloatValue("paperTintColor.green", -20.0f);
    hostile.setFloatValue("color3.blue", 1.0e9f);
    PaletteColors style;
    style.loadProperties(hostile, nullptr);
    const auto& s = style.settings;
    for (float v : { s.saturation, s.imageStrength, s.numberColors, s.outlineSmoothing, s.outlineWidth,
                     s.outlineStrength, s.paperTintStrength })
        EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(s.blackStyle, 1);
    EXPECT_EQ(packed::red(s.paperTintColor), 255);
    EXPECT_EQ(packed::green(s.paperTintColor), 0);
    EXPECT_EQ(packed::blue(style.palette.color3), 255);
    EXPECT_EQ(packed::alpha(style.palette.color1), 0); // a missing channel reads as 0
}

TEST_F(KirepoSettings, SaveAndLoadKeepEveryValue)
{
    // A fixed seed gives values away from the defaults that are the same on each run. No callback
    // is set, so the palette keeps its starting colours here.
    setSystemRandomSeed(5);
    PaletteColors original;
    original.randomize();
    SxPropertySet set;
    original.saveProperties(set, nullptr);
    PaletteColors copy;
    copy.loadProperties(set, nullptr);
    SxPropertySet again;
    copy.saveProperties(again, nullptr);
    // The description strings hold keys and values in their order, so one comparison covers a lost
    // key, a changed order and a number that loses digits on its way through the text.
    EXPECT_EQ(set.getAllProperties().getDescription(), again.getAllProperties().getDescription());
}

TEST_F(KirepoSettings, ResetWritesTheDefaultsTheFiveColourStyleKeepsOnlyWithoutAPicture)
{
    PaletteColors style;
    style.resetToDefaults();
    const auto colours = coloursOf(style);
    const std::vector<PackedColor> defaults { packed::make(255, 0, 0, 255), packed::make(255, 255, 0, 248),
                                              packed::make(255, 0, 255, 0), packed::make(255, 255, 127, 0),
                                              packed::make(255, 127, 0, 127) };
    EXPECT_EQ(colours, defaults);
    EXPECT_EQ(style.getDisplayName(), juce::String("Multi-Block"));
    EXPECT_EQ(GraphicNovel().getDisplayName(), juce::String("Multi-Color"));
}
