// The vintage styles: their stored look (reset, randomize, keys, text presets) and the steps
// of their render chain on small fixtures.
#include "OndelleTestSupport.h"
#include "ScufforaTestSupport.h"

#include "app/EffectRegistration.h"
#include "effects/vintage/VintageRender.h"
#include "effects/vintage/VintageStyles.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourceBundle.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"

#include <cmath>
#include <memory>

using VintageStyles = OndelleTest;

namespace
{
    // The lines of a built-in preset as the bundle holds them.
    juce::StringArray bundledLines(const char* bundleName, const juce::String& preset)
    {
        // A bundle lookup that fails and a preset that isn't in the bundle both give an empty
        // array. Callers therefore assert the line count first, or they would apply a preset
        // without any lines.
        const ResourceBundle* bundle = findResourceBundle(bundleName);
        if (bundle == nullptr)
            return {};
        for (int i = 0; i < bundle->count; ++i)
            if (preset + ".pre" == bundle->names[i])
            {
                juce::StringArray lines;
                // The bundle keeps each entry as bytes with a separate size, so the length is
                // passed along instead of relying on a closing zero.
                lines.addLines(juce::String::fromUTF8((const char*) bundle->data[i], bundle->sizes[i]));
                return lines;
            }
        return {};
    }

    juce::StringArray linesOfLength(int count)
    {
        // Distinct values where it matters: the merge style 1, a border name, a contrast.
        juce::StringArray lines;
        // The list starts as neutral values, then chosen indexes are overwritten. StringArray::set
        // appends when the index lies past the end, so the count guards below keep a short list
        // from growing: with a count of 19, an unguarded set at 19 would make it 20 lines. The
        // file name at index 6 has no guard, so the count must be at least 7.
        for (int i = 0; i < count; ++i)
            lines.add("0.5");
        lines.set(6, "paper-01.png");
        // Indexes 15 to 18 hold the paper colour. A 15 line list ends just before them, which is
        // how the length cases get a preset that leaves that colour alone.
        for (int i = 15; i < 19 && i < count; ++i)
            lines.set(i, "10");
        if (count > 19)
            lines.set(19, "1");
        if (count > 20)
            lines.set(20, "sketch01.JPG");
        if (count > 21)
            lines.set(21, "0.3");
        return lines;
    }

    uint8_t channel(PackedColor c, int i)
    {
        // The order is alpha, red, green, blue, the same as the arguments of packed::make, so
        // index 1 is red and 3 is blue. The index isn't checked and must stay within 0 to 3.
        const uint8_t bytes[4] = { packed::alpha(c), packed::red(c), packed::green(c), packed::blue(c) };
        return bytes[i];
    }

    // Renders the style at the picture's own size (a preview at scale 1).
    SxHeldImage<SxImageRgbaBytes> render(PatinaraStyle& style, SxImageRgbaBytes& picture)
    {
        style.setSourceImage(&picture, false);
        return scufforaTest::renderOnce(style, picture);
    }
}

TEST_F(VintageStyles, AResetEndsInARandomLookWithItsPaperAgeAndABorderAboutOneTimeInThree)
{
    // The fixed seed makes the 400 random looks repeat from run to run, so the proportions checked
    // below can't fail by chance on one run and pass on the next.
    setSystemRandomSeed(11);
    Antique antique;
    int withBorder = 0, notGrunge = 0;
    constexpr int resets = 400;
    for (int i = 0; i < resets; ++i)
    {
        // The same object is reset again and again, so a border left over from the previous round
        // would be counted and push the proportion up.
        antique.resetToDefaults();
        EXPECT_FLOAT_EQ(antique.settings.paperAge, 0.5f);
        EXPECT_FLOAT_EQ(antique.settings.paperStrength, 1.0f);
        EXPECT_FLOAT_EQ(antique.settings.outlineStrength, 0.25f);
        EXPECT_GE(antique.settings.textureStrength, 0.75f);
        EXPECT_EQ(packed::alpha(antique.settings.paperColor), 255);
        withBorder += antique.settings.borderFileName.isNotEmpty() ? 1 : 0;
        notGrunge += antique.settings.backGroundFileName != "grunge-02" ? 1 : 0;
    }
    // Of 400 resets, 0.35 means 140 with a border, and the tolerance of 0.07 allows 112 to 168.
    EXPECT_NEAR(withBorder / (double) resets, 0.35, 0.07);
    // More than 200 resets must pick another overlay, which fails if the reset stays on one
    // background.
    EXPECT_GT(notGrunge, resets / 2);
}

TEST_F(VintageStyles, SaveTheirKeysInOrderAndLoadAMissingBorderAsNone)
{
    setSystemRandomSeed(5);
    Faded faded;
    // An empty border name is not stored, so a name is needed here for the key to take its place
    // as second in the order.
    faded.settings.borderFileName = "40-border-v3";
    SxPropertySet set;
    faded.saveProperties(set, nullptr);
    const juce::StringArray keys = set.getAllProperties().getAllKeys();
    // Other layer keys may come before the style's own, so the order is checked relative to the
    // first one. The 23 keys must then follow without a gap: paperAgeColor.red, for example, is
    // expected at first + 6.
    const int first = keys.indexOf("backGroundFileName");
    ASSERT_GE(first, 0);
    const char* const order[] = { "backGroundFileName", "borderFileName", "ageColor.red", "ageColor.green",
                                  "ageColor.blue", "ageColor.alpha", "paperAgeColor.red", "paperAgeColor.green",
                                  "paperAgeColor.blue", "paperAgeColor.alpha", "paperAge", "paperColor.red",
                                  "paperColor.green", "paperColor.blue", "paperColor.alpha", "paperStrength",
                                  "textureStrength", "strength", "imageFadeOut", "outlineStrength", "imageFade",
                                  "mergeStyle", "contrast" };
    for (int i = 0; i < (int) std::size(order); ++i)
        EXPECT_EQ(keys[first + i], order[i]) << i;

    // The plain style saves a smaller set: the aged paper keys belong to the faded style and must
    // not appear here.
    Vintage plain;
    plain.settings.borderFileName = {};
    SxPropertySet plainSet;
    plain.saveProperties(plainSet, nullptr);
    EXPECT_FALSE(plainSet.containsKey("paperAge"));
    EXPECT_FALSE(plainSet.containsKey("paperAgeColor.red"));
    EXPECT_FALSE(plainSet.containsKey("borderFileName")) << "an empty name is not stored";

    // A set without the border and with the overlay's file name in capitals.
    set.removeValue("borderFileName");
    // Loading drops the extension whatever its case, so "grunge-02.PNG" has to come back as
    // "grunge-02".
    set.setStringValue("backGroundFileName", "grunge-02.PNG");
    set.setIntValue("mergeStyle", 0);
    Faded loaded;
    // The border is filled before loading, so an empty name afterwards proves that the missing key
    // cleared it and not that it was empty from the start.
    loaded.settings.borderFileName = "47-border-v3";
    loaded.loadProperties(set, nullptr);
    EXPECT_TRUE(loaded.settings.borderFileName.isEmpty());
    EXPECT_EQ(loaded.settings.backGroundFileName, "grunge-02");
    EXPECT_EQ(loaded.settings.mergeStyle, 0) << "the faded style keeps the merge style it does not use";
}

TEST_F(VintageStyles, TextPresetsKeepOrEmptyTheBorderByTheirStylesRule)
{
    // "Faded Rozev 1" has no border line: an antique layer's border and contrast stay.
    const juce::StringArray fadedRozev = bundledLines("Antique", "Faded Rozev 1");
    // The length decides which settings a preset touches, so it is pinned before the list is
    // applied.
    ASSERT_EQ(fadedRozev.size(), 25);
    Antique antique;
    // Both values differ from anything the preset could supply by accident, so finding them
    // unchanged shows they were not written.
    antique.settings.borderFileName = "53-border-v3";
    antique.settings.contrast = 0.42f;
    // Calling invalidate with a list of lines applies the preset to the settings.
    antique.invalidate(fadedRozev);
    EXPECT_EQ(antique.settings.borderFileName, "53-border-v3");
    EXPECT_FLOAT_EQ(antique.settings.contrast, 0.42f);

    // "Vintage 01" as it was first tuned: it removes the plain style's border.
    const juce::StringArray vintage01 = bundledLines("Vintage", "Vintage 01");
    ASSERT_EQ(vintage01.size(), 21);
    Vintage plain;
    plain.settings.borderFileName = "53-border-v3";
    plain.invalidate(vintage01);
    EXPECT_TRUE(plain.settings.borderFileName.isEmpty());
    EXPECT_EQ(plain.settings.backGroundFileName, "grunge-02");
    EXPECT_EQ(plain.settings.ageColor, packed::make(255, 170, 130, 0));
    EXPECT_EQ(plain.settings.paperColor, packed::make(255, 0, 0, 0));
    EXPECT_FLOAT_EQ(plain.settings.imageFade, 0.9f);
    EXPECT_EQ(plain.settings.mergeStyle, 0);

    // Lists of other lengths to the plain style.
    struct Case { int lines; int mergeStyle; const char* border; float contrast; bool paperColorKept; };
    // Each row adds lines to the one before. With 15 the paper colour stays; 19 replaces it
    // through indexes 15 to 18, while the merge style falls to 0; 20 brings merge style 1 from
    // index 19; 21 brings the border from index 20, without its extension; 22 brings contrast 0.3
    // from index 21. Until a border line exists, the old border is emptied, but a missing contrast
    // line keeps 0.77.
    const Case cases[] = {
        { 15, 0, "", 0.77f, true },
        { 19, 0, "", 0.77f, false },
        { 20, 1, "", 0.77f, false },
        { 21, 1, "sketch01", 0.77f, false },
        { 22, 1, "sketch01", 0.3f, false },
    };
    for (const Case& c : cases)
    {
        Vintage style;
        style.settings.borderFileName = "53-border-v3";
        style.settings.contrast = 0.77f;
        // The merge style starts at the opposite of the expected value, 1 where 0 is expected, so
        // it passes only if the preset writes it, even when the list has no line for it.
        style.settings.mergeStyle = 1 - c.mergeStyle;
        style.settings.paperColor = packed::make(1, 2, 3, 4);
        style.invalidate(linesOfLength(c.lines));
        EXPECT_EQ(style.settings.mergeStyle, c.mergeStyle) << c.lines;
        EXPECT_EQ(style.settings.borderFileName, c.border) << c.lines;
        EXPECT_FLOAT_EQ(style.settings.contrast, c.contrast) << c.lines;
        // Comparing the equality with a flag lets one check serve both outcomes: the odd colour 1,
        // 2, 3, 4 must survive in the 15 line case and be gone in the others.
        EXPECT_EQ(style.settings.paperColor == packed::make(1, 2, 3, 4), c.paperColorKept) << c.lines;
        EXPECT_EQ(style.settings.backGroundFileName, "paper-01") << c.lines;
    }
}

TEST_F(VintageStyles, TextPresetColourLinesAreClampedNotWrapped)
{
    juce::StringArray lines = linesOfLength(26);
    // Indexes 7 to 10 are the four age colour lines. Cut down to a byte, 256 would become 0, so a
    // wrapped result would be black and transparent.
    for (int i = 7; i < 11; ++i)
        lines.set(i, "256");
    // Three kinds of bad paper colour line: below the range gives red 0, above it gives green 255,
    // and text that is no number gives blue 0.
    lines.set(15, "-3");
    lines.set(16, "300");
    lines.set(17, "x");
    Antique antique;
    antique.invalidate(lines);
    EXPECT_EQ(antique.settings.ageColor, packed::make(255, 255, 255, 255)) << "256 is white, not black";
    EXPECT_EQ(channel(antique.settings.paperColor, 1), 0);
    EXPECT_EQ(channel(antique.settings.paperColor, 2), 255);
    EXPECT_EQ(channel(antique.settings.paperColor, 3), 0);
}

TEST_F(VintageStyles, TheEdgeMaskShowsTheCentralEllipseAndFadesByTheSlider)
{
    // The sides differ so that a mask using one radius for both directions would fail.
    constexpr int w = 400, h = 300;
    SxImageAlphaByte tight(w, h), wide(w, h);
    vintage::renderEdgeMask(tight, 0.0f);
    vintage::renderEdgeMask(wide, 1.0f);
    const auto at = [](const SxImageAlphaByte& m, int x, int y) { return (int) m.getLinePointer(y)[x]; };

    // k = 0.25: radii of a quarter of each side; nothing outside them.
    EXPECT_GT(at(tight, w / 2, h / 2), 250);
    // (the dither lifts the rim by a level at most)
    EXPECT_LE(at(tight, w / 2 + w / 4 + 2, h / 2), 1);
    // The vertical radius is 75 around y = 150, so y = 73 lies two pixels above the ellipse.
    EXPECT_LE(at(tight, w / 2, h / 2 - h / 4 - 2), 1);
    EXPECT_EQ(at(tight, 0, 0), 0);

    // k = 1.2: about 62 % at the middle of each edge, about 37 % in the corners.
    for (auto [x, y] : { std::pair { 0, h / 2 }, { w - 1, h / 2 }, { w / 2, 0 }, { w / 2, h - 1 } })
        EXPECT_NEAR(at(wide, x, y) / 255.0, 0.62, 0.05) << x << "," << y;
    for (auto [x, y] : { std::pair { 0, 0 }, { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 } })
        EXPECT_NEAR(at(wide, x, y) / 255.0, 0.37, 0.05) << x << "," << y;
}

TEST_F(VintageStyles, WithoutOverlayAndBorderThePaperIsFlat)
{
    auto picture = makePicture(64, 48);
    // Index 0 to 35 walks the 6 by 6 block at the top left row by row: 13 gives x = 1, y = 2.
    const auto corner = [](const SxImageRgbaBytes& image, int i) { return image.getPixel(i % 6, i / 6); };

    // The aged styles: a flat age colour under grain (varying around it) in the corners, where
    // the tightest edge mask shows no photograph.
    for (bool antiqueStyle : { true, false })
    {
        // The cast gives both branches of the conditional the same base pointer type, without
        // which they would not agree.
        std::unique_ptr<PatinaraStyle> style(antiqueStyle ? (PatinaraStyle*) new Antique() : new Vintage());
        style->settings.backGroundFileName = {};
        style->settings.borderFileName = {};
        style->settings.imageFadeOut = 0.0f;
        style->settings.mergeStyle = 0;
        style->settings.ageColor = packed::make(255, 150, 110, 60);
        const auto result = render(*style, *picture);
        // The tolerance of 25 alone would also accept a perfectly flat colour, so pixels that
        // differ from 150 are counted to prove that grain was added.
        int varied = 0;
        for (int i = 0; i < 36; ++i)
        {
            const PackedColor c = corner(*result, i);
            EXPECT_EQ(packed::alpha(c), 255);
            EXPECT_NEAR(packed::red(c), 150, 25) << i;
            EXPECT_NEAR(packed::blue(c), 60, 25) << i;
            varied += packed::red(c) != 150 ? 1 : 0;
        }
        EXPECT_GT(varied, 0) << "grain is added";
    }

    // The faded style: its flat paper colour, exactly.
    Faded faded;
    faded.settings.backGroundFileName = {};
    faded.settings.borderFileName = {};
    faded.settings.imageFadeOut = 0.0f;
    faded.settings.paperAgeColor = packed::make(255, 200, 100, 0);
    faded.settings.paperAge = 0.5f;
    const auto result = render(faded, *picture);
    // At an age of 0.5 each expected channel is half its own value plus 63: 200 gives 163, 100
    // gives 113 and 0 gives 63. The exact comparison below also means that no grain may touch this
    // paper.
    const PackedColor paper = vintage::vintagePaperColor(faded.settings.paperAgeColor, 0.5f);
    EXPECT_EQ(paper, packed::make(255, 163, 113, 63));
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(corner(*result, i), paper) << i;
}

TEST_F(VintageStyles, TheBorderCutGivesWayToThePaperColourByCoverage)
{
    const PackedColor photo = packed::make(255, 200, 100, 50);
    struct Case { const char* name; uint8_t coverage; PackedColor paper; PackedColor expected; };
    // For half over white, e = 128 and k = 127: red is (200 * 128 + 255 * 127) / 255 = 227, green
    // 177 and blue 152. Over transparent paper only the alpha drops to 128, and the hidden 9, 9, 9
    // must not tint the photograph.
    const Case cases[] = {
        { "opaque border keeps the pixel", 255, packed::make(255, 0, 0, 255), photo },
        { "transparent border leaves the paper", 0, packed::make(255, 0, 0, 255), packed::make(255, 0, 0, 255) },
        { "transparent paper outside", 0, packed::make(0, 9, 9, 9), packed::make(0, 9, 9, 9) },
        // Half covered with a transparent paper: the photograph's colour at alpha e.
        { "half over transparent paper", 128, packed::make(0, 9, 9, 9), packed::make(128, 200, 100, 50) },
        // Half over opaque white: k = 127, colours mixed by e : k.
        { "half over white", 128, packed::make(255, 255, 255, 255), packed::make(255, 227, 177, 152) },
    };
    for (const Case& c : cases)
    {
        SxImageRgbaBytes image(3, 2);
        image.fill(photo);
        SxImageAlphaByte coverage(3, 2);
        coverage.fillRect({ 0.0f, 0.0f, 2.0f, 1.0f }, c.coverage);
        vintage::cutOutBorder(image, coverage, c.paper);
        // The last pixel of the 3 by 2 image is read, so the fill and the cut both have to reach
        // the final column and row.
        EXPECT_EQ(image.getPixel(2, 1), c.expected) << c.name;
    }
}

TEST_F(VintageStyles, TextureStrengthMixesThePaperTowardsTheFlatColour)
{
    // Corners show only paper; the same grain is added to both renders, so their difference
    // is the mix alone: 85 % of the way from the tinted paper to the age colour.
    auto picture = makePicture(80, 60);
    // The two renders differ only in texture strength, and the neutral age colour of 120 is the
    // level both are measured against.
    const auto renderWith = [&](float textureStrength) {
        Vintage style;
        style.settings.backGroundFileName = "paper-01";
        style.settings.borderFileName = {};
        style.settings.imageFadeOut = 0.0f;
        style.settings.textureStrength = textureStrength;
        style.settings.ageColor = packed::make(255, 120, 120, 120);
        return render(style, *picture);
    };
    const auto textured = renderWith(1.0f), flat = renderWith(0.0f);
    double sumTexture = 0.0, sumFlat = 0.0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
        {
            sumTexture += std::abs(packed::green(textured->getPixel(x, y)) - 120);
            sumFlat += std::abs(packed::green(flat->getPixel(x, y)) - 120);
        }
    // The block has 36 pixels, so the paper must differ from 120 by more than 4 levels on average,
    // a sum of 144.
    EXPECT_GT(sumTexture, 36 * 4.0) << "the tinted paper differs from the flat colour";
    // The flat render may keep 15 % of the paper's difference plus 4 levels a pixel for grain: a
    // textured sum of 1000 allows less than 150 + 144 = 294.
    EXPECT_LT(sumFlat, 0.15 * sumTexture + 36 * 4.0);
}

// A border shapes the rim only: one whose rounded corners were measured as a cut everywhere
// inside took the picture away in white stripes from side to side.
TEST_F(VintageStyles, EveryOldBorderKeepsThePictureWholeAwayFromItsRim)
{
    const juce::StringArray names = getResourcePackEntryNames(vintage::borderPack, true);
    // An empty pack would let the loop below pass without testing a single border.
    ASSERT_GT(names.size(), 10);
    constexpr int width = 400, height = 300, rim = 40;
    for (const juce::String& name : names)
    {
        const SxHeldImage<SxImageRgbaBytes> border(loadResourceImage(vintage::borderPack, name));
        ASSERT_NE(border, nullptr) << name;
        const SxHeldImage<SxImageAlphaByte> coverage(vintage::makeBorderCoverage(*border, width, height));
        int cut = 0;
        // Full coverage, 255, keeps a pixel as it is, so even 254 counts as a cut. With a rim of
        // 40 the checked area is 320 by 220 pixels.
        for (int y = rim; y < height - rim; ++y)
            for (int x = rim; x < width - rim; ++x)
                cut += coverage->getLinePointer(y)[x] < 255 ? 1 : 0;
        EXPECT_EQ(cut, 0) << name << " cuts into the picture";
    }
}

TEST_F(VintageStyles, RenderEveryLookAndKeepTheInputsTransparency)
{
    auto picture = makePicture(96, 64, true);
    // Even rows become fully transparent but keep a colour underneath, which would show if a step
    // made them opaque again.
    for (int x = 0; x < 96; ++x)
        for (int y = 0; y < 64; y += 2)
            picture->setPixel(packed::make(0, 10, 20, 30), x, y);
    for (const char* className : { "Vintage", "Antique", "Faded" })
        for (const char* border : { "", "rozev-border-02" })
            for (const char* overlay : { "", "Aged-Paper01" })
            {
                std::unique_ptr<Layer> layer(EffectRegistration::createLayerOfClass(className));
                // The factory returns a general Layer, while the settings belong to the
                // PatinaraStyle base that the three classes share.
                auto* style = dynamic_cast<PatinaraStyle*>(layer.get());
                ASSERT_NE(style, nullptr) << className;
                style->settings.borderFileName = border;
                style->settings.backGroundFileName = overlay;
                style->settings.mergeStyle = 1;
                style->settings.contrast = 0.5f;
                const auto result = render(*style, *picture);
                // An unknown name is emptied at the render, so a name that survives shows that the
                // border was found and this combination really tested it.
                EXPECT_EQ(style->settings.borderFileName, border) << className << " keeps a name its pack holds";
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 96; ++x)
                        if (packed::alpha(picture->getPixel(x, y)) == 0)
                        {
                            ASSERT_EQ(packed::alpha(result->getPixel(x, y)), 0)
                                << className << " " << border << " " << overlay << " " << x << "," << y;
                        }
            }
}

TEST_F(VintageStyles, ANameThePackDoesNotHoldIsEmptiedAtTheRender)
{
    auto picture = makePicture(40, 30);
    Antique antique;
    antique.settings.backGroundFileName = "no-such-paper";
    antique.settings.borderFileName = "no-such-border";
    // The result is dropped on purpose: what matters is that rendering itself writes the empty
    // names back into the settings.
    render(antique, *picture);
    EXPECT_TRUE(antique.settings.backGroundFileName.isEmpty());
    EXPECT_TRUE(antique.settings.borderFileName.isEmpty());
}

TEST_F(VintageStyles, TheBandSplitRenderEqualsTheOneThreadRender)
{
    auto picture = makePicture(128, 96);
    for (const char* className : { "Vintage", "Antique", "Faded" })
    {
        const auto renderIn = [&](bool oneThread) {
            // The seed is set again before each layer is created, so random values drawn while
            // creating or rendering it are the same in both runs and only the threading differs.
            setSystemRandomSeed(7);
            std::unique_ptr<Layer> layer(EffectRegistration::createLayerOfClass(className));
            auto* style = dynamic_cast<PatinaraStyle*>(layer.get());
            style->settings.borderFileName = "40-border-v3";
            style->settings.backGroundFileName = "grunge-07";
            style->settings.contrast = 0.6f;
            if (! oneThread)
                return render(*style, *picture);
            // The image is declared outside the lambda so that it outlives the call made under the
            // limit of one thread.
            SxHeldImage<SxImageRgbaBytes> out;
            sx::runWithThreadLimit(1, [&] { out = render(*style, *picture); });
            return out;
        };
        const auto banded = renderIn(false), single = renderIn(true);
        // No tolerance is allowed: a band that treated its first or last row differently would
        // show up as a difference.
        EXPECT_EQ(scufforaTest::largestDifference(*banded, *single), 0) << className;
    }
}
