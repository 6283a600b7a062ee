// The pop and worn grunge styles: the palette and median sizes, the two-colour scheme, the
// shadows of the pop look, the worn textures and the paper behind them, their stored keys,
// old text presets and texture rows.
#include "ScufforaTestSupport.h"

#include "app/LayerCallback.h"
#include "app/LayerManager.h"
#include "colour/SxPaletteReduction.h"
#include "effects/scuffora/ScufforaStyles.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"
#include "imaging/SxLuminanceTint.h"
#include "pickers/SxImageListSliders.h"

#include <functional>

namespace
{
    using namespace scufforaTest;
    using ScufforaPopWorn = OndelleTest;

    // No textures and no edge; no shadows beyond the noise.
    void withoutTextures(GrungeSettings& s)
    {
        // The tone and the pop and paper settings are not touched, so tests that compare colours
        // still have to account for them or set them.
        s.imageFadeOut = s.strength = s.grunge2Strength = s.borderStrength = 0.0f;
    }

    // The same idea as a text preset of zeros, but 32 lines long, because the longest layout
    // tested here puts its edge name at place 31. A shorter list would let StringArray::set append
    // the name at the wrong place.
    juce::StringArray legacyLines(std::initializer_list<std::pair<int, const char*>> values)
    {
        juce::StringArray lines;
        for (int i = 0; i < 32; ++i)
            lines.add("0");
        for (const auto& [index, text] : values)
            lines.set(index, text);
        return lines;
    }

    // Colours are compared as text so that a failure prints readable channels, with the alpha
    // last, and not one packed number.
    std::string describe(PackedColor c)
    {
        return juce::String::formatted("(%d, %d, %d, %d)", packed::red(c), packed::green(c), packed::blue(c),
                                        packed::alpha(c)).toStdString();
    }

    // Counts the undo states and the renders a layer asks for.
    struct CountingHost : LayerCallback, LayerManager
    {
        // Without a full-size picture the host answers null, which is what the tests that merely
        // count calls need.
        int undoStates = 0, renders = 0;
        SxImageRgbaBytes* fullSize = nullptr;

        void saveUndoState() override { ++undoStates; }
        SxImageRgbaBytes* getFullSizeImage() override { return fullSize; }
        // A change that does not ask for an immediate render is not counted.
        void layerChanged(Layer*, bool renderNow) override { renders += renderNow ? 1 : 0; }
    };
}

// The palette holds 3 + ⌊9 p⌋ colours: 0.5 gives 3 + ⌊4.5⌋ = 7, and 12 is reached at exactly 1,
// since 0.99 still gives 3 + ⌊8.91⌋ = 11.
TEST_F(ScufforaPopWorn, TotalColorsAndColorDetailGiveThePaletteSizeAndTheMedianRadius)
{
    struct Colours { float posterize; int count; };
    for (const Colours& c : { Colours { 0.0f, 3 }, Colours { 0.5f, 7 }, Colours { 0.99f, 11 }, Colours { 1.0f, 12 } })
        EXPECT_EQ(PopArtGrunge::paletteSize(c.posterize), c.count) << c.posterize;

    struct Radius { float detail; float scale; int radius; };
    // The radius is ⌊7 · s · (1 − detail)⌋, so it grows with the picture and the look stays alike
    // at other sizes. Half detail at scale 1 gives ⌊3.5⌋ = 3, and the thumbnail gives ⌊7 · 0.146⌋
    // = ⌊1.022⌋ = 1, still a median.
    const Radius radii[] = {
        { 1.0f, 3.90625f, 0 },  // full detail: no median
        { 0.0f, 1.0f, 7 },      // ⌊7 s⌋
        { 0.0f, 3.90625f, 27 }, // a 4000 × 3000 save
        { 0.5f, 1.0f, 3 },
        { 0.0f, 0.146f, 1 },    // a preset thumbnail
    };
    for (const auto& r : radii)
        EXPECT_EQ(PopArtGrunge::medianRadius(r.detail, r.scale), r.radius) << r.detail << " at scale " << r.scale;
}

// The lower half of the greys scales the dark colour, so grey 100 turns red 200 into about 200 ·
// 100 / 128 = 156. The upper half runs from the light colour to white: grey 200 lies about 0.57 of
// the way, which gives 0.57 · 255 ≈ 145 for red and green and 200 + 0.57 · 55 ≈ 231 for blue.
TEST_F(ScufforaPopWorn, DuotoneTonesShadowsFromBlackToTheDarkColourAndHighlightsToWhite)
{
    // The dark colour has red alone and the light one blue alone, so a swap of the two or of their
    // channels shows at once.
    const PackedColor dark = packed::make(255, 200, 0, 0), light = packed::make(255, 0, 0, 200);
    struct Case { PackedColor pixel; float amount; PackedColor expected; };
    const Case cases[] = {
        { packed::make(255, 100, 100, 100), 1.0f, packed::make(255, 156, 0, 0) },
        { packed::make(255, 200, 200, 200), 1.0f, packed::make(255, 145, 145, 231) },
        { packed::make(90, 200, 200, 200), 1.0f, packed::make(90, 145, 145, 231) }, // alpha kept
        { packed::make(255, 0, 0, 0), 1.0f, packed::make(255, 0, 0, 0) },
        { packed::make(255, 255, 255, 255), 1.0f, packed::make(255, 255, 255, 255) },
        { packed::make(255, 100, 100, 100), 0.0f, packed::make(255, 100, 100, 100) },
        // half way between grey 100 and (156, 0, 0): ⌊156 · 0.5 + 50⌋, ⌊0 + 50⌋
        { packed::make(255, 100, 100, 100), 0.5f, packed::make(255, 128, 50, 50) },
    };
    for (const auto& c : cases)
    {
        SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(3, 2));
        image->fill(c.pixel);
        scuffora::applyDuotone(*image, dark, c.amount, light);
        EXPECT_EQ(describe(image->getPixel(2, 1)), describe(c.expected)) << describe(c.pixel) << " at " << c.amount;
    }
}

// Builds the expected colours with the same steps as the render but without shadows. At threshold
// 0 the two may differ by the noise of one step, and at threshold 1 the picture must become
// clearly darker.
TEST_F(ScufforaPopWorn, BlackThresholdZeroAddsOnlyTheNoiseAndOneBlackensTheShadows)
{
    auto input = greyPicture(64, 48, 40);
    PopArtGrunge style;
    withoutTextures(style.settings);
    // Full detail means a median radius of 0, so the expected picture below needs no median step.
    style.popSettings.colorDetail = 1.0f;

    // The pop colours of the flat picture, without any darkening.
    SxHeldImage<SxImageRgbaBytes> expected(input->clone());
    // The input is passed once as the picture to change, through its copy, and once as the source
    // of the palette, since this style has no callback to supply a full-size picture.
    remapToPalette(*expected, PopArtGrunge::paletteSize(style.popSettings.posterizeColors), false, *input);
    // The tone amount runs from 0.125 to 1, so a tone strength of 0 still leaves an eighth of the
    // two-colour scheme in the picture.
    scuffora::applyDuotone(*expected, style.settings.toneColor, 0.875f * style.settings.toneColorStrength + 0.125f,
                           style.popSettings.toneLightColor);

    const auto untouched = renderOnce(style, *input);
    EXPECT_LE(largestDifference(*untouched, *expected), 1);

    style.settings.imageFadeOut = 1.0f;
    const auto darkened = renderOnce(style, *input);
    // Red and green together must fall below half of what they are without shadows, a margin far
    // beyond what the noise could cause.
    EXPECT_LT(packed::red(darkened->getPixel(30, 20)) + packed::green(darkened->getPixel(30, 20)),
              (packed::red(expected->getPixel(30, 20)) + packed::green(expected->getPixel(30, 20))) / 2);
}

// Renders the same input with its own palette and then with one taken from a full-size picture of
// quite different colours. The pixels still come from the input, but their colours must come from
// the larger picture.
TEST_F(ScufforaPopWorn, ThePaletteComesFromTheFullSizePictureWhenThereIsOne)
{
    auto input = makePicture(96, 64);
    // A full-size picture of pure red and pure blue halves: its palette has no green at all.
    SxHeldImage<SxImageRgbaBytes> fullSize(new SxImageRgbaBytes(192, 128));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 192; ++x)
            fullSize->setPixel(x < 96 ? packed::make(255, 255, 0, 0) : packed::make(255, 0, 0, 255), x, y);

    PopArtGrunge style;
    withoutTextures(style.settings);
    // With no median and the tone at its lowest, what remains in the picture is the palette and an
    // eighth of the duotone.
    style.popSettings.colorDetail = 1.0f;
    style.settings.toneColorStrength = 0.0f;
    const auto ownPalette = renderOnce(style, *input); // no callback: the render input's own colours

    CountingHost host;
    host.fullSize = fullSize.get();
    style.setLayerCallback(&host);
    const auto fullPalette = renderOnce(style, *input);
    // The host is declared after the style and so is destroyed first. Clearing the callback keeps
    // the style from holding a pointer to it.
    style.setLayerCallback(nullptr);
    EXPECT_GT(largestDifference(*ownPalette, *fullPalette), 40);
    // The green ramp of the input is gone: only the tone's eighth of the light colour is left.
    int greenest = 0;
    // Reads one column from top to bottom. The palette adds no green, and an eighth of a full
    // channel is at most 255 / 8 ≈ 32, so the limit of 60 leaves room but would catch the input's
    // own greens.
    for (int y = 0; y < 64; ++y)
        greenest = std::max(greenest, (int) packed::green(fullPalette->getPixel(90, y)));
    EXPECT_LE(greenest, 60);
}

// The key "textureStrength" holds 1 − detail, so 0.3 is stored as 0.7 and turned back when loaded.
// Changing one side alone would invert the detail of stored presets.
TEST_F(ScufforaPopWorn, ColorDetailIsStoredAsItsOppositeAndBadValuesLoadClamped)
{
    PopArtGrunge original;
    original.popSettings.colorDetail = 0.3f;
    SxPropertySet set;
    original.saveProperties(set, nullptr);
    // The fallback of -1 lies far from 0.7, so a missing key fails here and cannot pass as a
    // value.
    EXPECT_NEAR(set.getDoubleValue("textureStrength", -1.0), 0.7, 1.0e-6);
    EXPECT_EQ(set.getAllProperties().getAllKeys()[0], juce::String("posterizeColors"));

    PopArtGrunge copy;
    copy.loadProperties(set, nullptr);
    EXPECT_NEAR(copy.popSettings.colorDetail, 0.3f, 1.0e-6f);
    EXPECT_EQ(copy.popSettings.toneLightColor, original.popSettings.toneLightColor);

    SxPropertySet hostile;
    // The value is clamped to 1, which limits the palette to 12 colours.
    hostile.setStringValue("posterizeColors", "1e9"); // once asked for a billion colours
    // Loads over a style that already holds values. Missing keys do not keep those: the detail
    // becomes 1 and the light colour 0 in all four channels.
    copy.loadProperties(hostile, nullptr);
    EXPECT_FLOAT_EQ(copy.popSettings.posterizeColors, 1.0f);
    EXPECT_FLOAT_EQ(copy.popSettings.colorDetail, 1.0f) << "no \"textureStrength\": full detail";
    EXPECT_EQ(copy.popSettings.toneLightColor, (PackedColor) 0);
}

TEST_F(ScufforaPopWorn, ResetKeepsHalfTheColoursAndTheWarmLightColour)
{
    // The cast gives both pointers one type, as the list needs. The styles are made with new and
    // handed to a unique_ptr at the top of the loop body.
    for (PopArtGrunge* style : { new PopArtGrunge(), static_cast<PopArtGrunge*>(new GrungeWornPop()) })
    {
        std::unique_ptr<Layer> owner(style);
        EXPECT_FLOAT_EQ(style->popSettings.posterizeColors, 0.5f) << style->getDisplayName();
        EXPECT_EQ(style->popSettings.toneLightColor, packed::make(255, 170, 130, 100)) << style->getDisplayName();
        // Randomising moves the number of colours first, so that the following reset has to bring
        // it back to 0.5. The detail is not fixed by a reset but drawn from a range, hence the two
        // bounds.
        style->randomize();
        EXPECT_GE(style->popSettings.posterizeColors, 0.25f);
        style->resetToDefaults();
        EXPECT_FLOAT_EQ(style->popSettings.posterizeColors, 0.5f);
        EXPECT_GE(style->popSettings.colorDetail, 0.125f);
        EXPECT_LT(style->popSettings.colorDetail, 0.675f);
    }
}

// The three styles read different layouts, so the same place can mean different things: place 21
// is the tone's red for the pop style, but the strength of the paper tint for the two worn ones.
// Values a layout lacks must stay as they were, not pick up the zeros that fill the other places.
TEST_F(ScufforaPopWorn, OldTextPresetsOfThePopAndWornStylesLoadByTheirLines)
{
    // An unusual colour, to be recognised after loading in the styles whose presets hold no tone.
    const PackedColor tone = packed::make(255, 1, 2, 3);
    {
        PopArtGrunge style;
        // The name at place 29 differs from the one at 30, so the check of the edge shows which
        // place is read.
        style.invalidate(legacyLines({ { 0, "0.6" }, { 1, "0.25" }, { 4, "1e9" }, { 20, "0.4" }, { 21, "40" }, { 22, "50" },
                                       { 23, "60" }, { 24, "255" }, { 25, "70" }, { 26, "80" }, { 27, "90" }, { 28, "255" },
                                       { 29, "Border_03" }, { 30, "Borders/Border_12.png" } }));
        EXPECT_FLOAT_EQ(style.popSettings.colorDetail, 0.25f) << "the detail itself, not its opposite";
        EXPECT_FLOAT_EQ(style.popSettings.posterizeColors, 1.0f);
        EXPECT_EQ(style.popSettings.toneLightColor, packed::make(255, 70, 80, 90));
        EXPECT_EQ(style.settings.toneColor, packed::make(255, 40, 50, 60));
        EXPECT_FLOAT_EQ(style.settings.toneColorStrength, 0.4f);
        EXPECT_FLOAT_EQ(style.settings.strength, 0.6f);
        EXPECT_EQ(style.settings.borderFileName, juce::String("Border_12"));
    }
    {
        GrungeWorn style;
        style.settings.toneColor = tone;
        style.settings.toneColorStrength = 0.33f;
        style.paperSettings.papersFileName = "Aged-Paper03";
        // The paper colour is at 22 to 25 and the edge at 27. The zero at place 20 must not reach
        // the tone strength, which the pop style would read from there.
        style.invalidate(legacyLines({ { 15, "0.9" }, { 21, "0.8" }, { 22, "10" }, { 23, "20" }, { 24, "30" },
                                       { 25, "255" }, { 27, "Border_07" } }));
        EXPECT_FLOAT_EQ(style.paperSettings.agedTintPaperStrength, 0.8f);
        EXPECT_EQ(style.paperSettings.agedPaperColor, packed::make(255, 10, 20, 30));
        EXPECT_FLOAT_EQ(style.settings.grunge2Strength, 0.9f);
        EXPECT_EQ(style.settings.borderFileName, juce::String("Border_07"));
        EXPECT_EQ(style.settings.toneColor, tone) << "no tone lines";
        EXPECT_FLOAT_EQ(style.settings.toneColorStrength, 0.33f);
        EXPECT_EQ(style.paperSettings.papersFileName, juce::String("Aged-Paper03")) << "no paper line";
    }
    {
        GrungeWornPop style;
        style.settings.toneColor = tone;
        // The values out of range test the clamping: a strength of -3 becomes 0 and a blue of 900
        // becomes 255. The alpha of 0 at place 25 is valid and is kept as it is.
        style.invalidate(legacyLines({ { 1, "0.2" }, { 4, "0.1" }, { 20, "0.45" }, { 21, "-3" }, { 22, "10" },
                                       { 23, "20" }, { 24, "30" }, { 25, "0" }, { 26, "70" }, { 27, "80" },
                                       { 28, "900" }, { 29, "255" }, { 31, "Border_09" } }));
        EXPECT_FLOAT_EQ(style.popSettings.colorDetail, 0.2f);
        EXPECT_FLOAT_EQ(style.popSettings.posterizeColors, 0.1f);
        EXPECT_FLOAT_EQ(style.paperSettings.agedPaperStrength, 0.45f);
        EXPECT_FLOAT_EQ(style.paperSettings.agedTintPaperStrength, 0.0f) << "clamped";
        EXPECT_EQ(style.paperSettings.agedPaperColor, packed::make(0, 10, 20, 30));
        EXPECT_EQ(style.popSettings.toneLightColor, packed::make(255, 70, 80, 255)) << "clamped";
        EXPECT_EQ(style.settings.borderFileName, juce::String("Border_09"));
        EXPECT_EQ(style.settings.toneColor, tone);
    }
}

// The two textures decide where the paper shows, so with both at 0 another paper and another tint
// must not change a single pixel. The comparison is exact and nothing is seeded, so it also needs
// the worn renders to be free of random noise.
TEST_F(ScufforaPopWorn, WornStrengthsZeroHideThePaperUnderThePicture)
{
    auto input = makePicture(96, 64);
    GrungeWorn worn;
    GrungeWornPop wornPop;
    for (Grunge* style : { static_cast<Grunge*>(&worn), static_cast<Grunge*>(&wornPop) })
    {
        withoutTextures(style->settings);
        // The paper settings are not part of the common base, so they are found by comparing
        // addresses with the two styles.
        auto& paper = style == &worn ? worn.paperSettings : wornPop.paperSettings;
        paper.papersFileName = scuffora::entryAt(scuffora::backgroundPack, 1);
        const auto onOnePaper = renderOnce(*style, *input);
        paper.papersFileName = scuffora::entryAt(scuffora::backgroundPack, 2);
        paper.agedPaperColor = packed::make(255, 200, 10, 10);
        const auto onAnother = renderOnce(*style, *input);
        EXPECT_TRUE(onOnePaper->isEqualTo(*onAnother)) << style->getDisplayName();
        EXPECT_EQ(packed::alpha(onAnother->getPixel(40, 30)), 255);
    }
    // Worn shows the toned photograph itself.
    SxHeldImage<SxImageRgbaBytes> toned(input->clone());
    tintColorByLuminance(*toned, worn.settings.toneColor, 0.875f * worn.settings.toneColorStrength + 0.125f);
    EXPECT_LE(largestDifference(*renderOnce(worn, *input), *toned), 1);
}

// Where the texture is 255 the tinted paper must show, and where it is 0 the toned photograph. The
// test works out both pictures itself and compares the render with them pixel by pixel.
TEST_F(ScufforaPopWorn, AWhiteTextureAtFullStrengthShowsTheTintedPaper)
{
    constexpr int width = 96, height = 64;
    auto input = makePicture(width, height);
    // The first overlay with both black and white in it, stretched as the render does.
    SxHeldImage<SxImageAlphaByte> texture;
    juce::String name;
    // Looks for a texture that still has both extremes after stretching, because interpolation can
    // smooth away small black or white spots that the stored picture holds.
    for (const auto& entry : getResourcePackEntryNames(scuffora::overlayPack, false))
    {
        SxHeldImage<SxImageAlphaByte> found(scuffora::lookUpTexture<SxImageAlphaByte>(scuffora::overlayPack, entry).image);
        if (found == nullptr)
            continue;
        SxHeldImage<SxImageAlphaByte> stretched(new SxImageAlphaByte(width, height));
        SxRectF from = SxRectF::ofImage(found->width, found->height), to = SxRectF::ofImage(width, height);
        // The size and the bilinear quality must match those of the render. Otherwise the values
        // read here would not be the ones that mixed the pixels.
        stretched->drawImage(*found, from, to, ResampleQuality::bilinear);
        const auto [low, high] = std::minmax_element(stretched->data, stretched->data + (size_t) width * height);
        if (*low == 0 && *high == 255)
        {
            texture = std::move(stretched);
            name = entry;
            break;
        }
    }
    // The loop leaves the texture null if no overlay qualifies, and the test must stop before
    // reading it.
    ASSERT_NE(texture, nullptr) << "no overlay holds black and white";

    GrungeWorn style;
    withoutTextures(style.settings);
    // Switched on again after the helper has cleared it. The second texture stays at 0, so the
    // first alone decides where the paper shows.
    style.settings.strength = 1.0f;
    style.settings.grungeFileName = name;
    style.paperSettings.agedPaperColor = packed::make(255, 120, 30, 10);
    style.paperSettings.agedTintPaperStrength = 1.0f;
    const auto out = renderOnce(style, *input);

    SxHeldImage<SxImageRgbaBytes> paper(scuffora::lookUpTexture<SxImageRgbaBytes>(
        scuffora::backgroundPack, style.paperSettings.papersFileName).image);
    ASSERT_NE(paper, nullptr);
    SxHeldImage<SxImageRgbaBytes> tinted(new SxImageRgbaBytes(width, height));
    // The paper is stretched first and tinted afterwards, and the result is compared exactly, so
    // the order of the two steps matters for the expected colours.
    tinted->drawImage(*paper, SxRectF::ofImage(paper->width, paper->height), SxRectF::ofImage(width, height),
                      ResampleQuality::bilinear);
    tintColorByLuminance(*tinted, style.paperSettings.agedPaperColor, 1.0f);
    SxHeldImage<SxImageRgbaBytes> toned(input->clone());
    tintColorByLuminance(*toned, style.settings.toneColor, 0.875f * style.settings.toneColorStrength + 0.125f);

    int white = 0, black = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint8_t t = texture->data[(size_t) (y * width + x)];
            // Greys in between would need the exact mixing formula, so they are skipped. The two
            // counts after the loop make sure that both ends were really compared.
            if (t != 0 && t != 255)
                continue;
            const PackedColor expected = t == 255 ? tinted->getPixel(x, y) : toned->getPixel(x, y);
            ++(t == 255 ? white : black);
            EXPECT_EQ(describe(out->getPixel(x, y)), describe(expected)) << x << "," << y << " texture " << (int) t;
        }
    EXPECT_GT(white, 0);
    EXPECT_GT(black, 0);
}

// Picking a texture changes its name and may change other settings with it, yet the user should
// get one step to undo and one render.
TEST_F(ScufforaPopWorn, ChoosingAWornTextureSavesOneUndoStateAndAsksOneRender)
{
    std::unique_ptr<Grunge> styles[] = { std::make_unique<GrungeWorn>(), std::make_unique<GrungeWornPop>() };
    for (auto& style : styles)
    {
        style->createControls();
        // The two rows share a name, so they are collected by type and told apart by their order:
        // the first belongs to grungeFileName, the second to grunge2FileName.
        std::vector<SxLabelImageListSlider*> rows;
        std::function<void(juce::Component&)> collect = [&](juce::Component& c) {
            for (auto* child : c.getChildren())
                if (auto* row = dynamic_cast<SxLabelImageListSlider*>(child))
                    rows.push_back(row);
                else
                    collect(*child);
        };
        collect(*style->getControlComponents().front());
        ASSERT_EQ(rows.size(), 2u) << style->getDisplayName();
        juce::String GrungeSettings::*names[] = { &GrungeSettings::grungeFileName, &GrungeSettings::grunge2FileName };
        for (int i = 0; i < 2; ++i)
        {
            // A new host for each row starts both counts at 0. It plays both roles towards the
            // style, and both pointers are cleared below before it goes out of scope.
            CountingHost host;
            style->setLayerCallback(&host);
            style->setLayerManager(&host);
            // The rows get different entries, 4 and 5, so a selection written to the wrong field
            // would be noticed.
            style->imageListItemSelected(rows[(size_t) i]->getList(), 4 + i);
            EXPECT_EQ(style->settings.*names[i], scuffora::entryAt(scuffora::overlayPack, 4 + i)) << i;
            EXPECT_EQ(host.undoStates, 1) << style->getDisplayName() << " row " << i;
            EXPECT_EQ(host.renders, 1) << style->getDisplayName() << " row " << i;
            style->setLayerManager(nullptr);
            style->setLayerCallback(nullptr);
        }
    }
}

// A new style has a paper colour with alpha 0 here, while GrungeWorn starts with 255. The tint
// must work from red, green and blue alone, or the paper would change with a value that has no
// visible meaning.
TEST_F(ScufforaPopWorn, WornPopIgnoresThePaperAlphaAndKeepsItsUnshownPaperStrength)
{
    auto input = makePicture(96, 64);
    GrungeWornPop style;
    EXPECT_EQ(packed::alpha(style.paperSettings.agedPaperColor), 0);
    // Both textures are strong, so the paper shows through. With hidden paper the comparison below
    // would pass whatever the alpha did.
    style.settings.strength = style.settings.grunge2Strength = 0.8f;
    const auto clear = renderOnce(style, *input);
    // Rebuilds the colour from its own channels, so the alpha is the one thing that changes
    // between the two renders.
    style.paperSettings.agedPaperColor = packed::make(255, packed::red(style.paperSettings.agedPaperColor),
                                                      packed::green(style.paperSettings.agedPaperColor),
                                                      packed::blue(style.paperSettings.agedPaperColor));
    EXPECT_TRUE(renderOnce(style, *input)->isEqualTo(*clear));

    style.paperSettings.agedPaperStrength = 0.77f;
    SxPropertySet set;
    style.saveProperties(set, nullptr);
    GrungeWornPop copy;
    copy.loadProperties(set, nullptr);
    EXPECT_FLOAT_EQ(copy.paperSettings.agedPaperStrength, 0.77f);
    EXPECT_EQ(copy.paperSettings.papersFileName, style.paperSettings.papersFileName);
    const juce::StringArray keys = set.getAllProperties().getAllKeys();
    // The pop values come first in the set and the paper values last. Checking both ends keeps the
    // order of the stored keys from shifting unnoticed.
    EXPECT_EQ(keys[0], juce::String("posterizeColors"));
    EXPECT_EQ(keys[keys.size() - 1], juce::String("agedPaperColorAlpha"));

    GrungeWorn worn;
    SxPropertySet wornSet;
    worn.saveProperties(wornSet, nullptr);
    // This strength belongs to the stored values of GrungeWornPop but not to those of GrungeWorn,
    // so the two key lists cannot be merged.
    EXPECT_FALSE(wornSet.containsKey("agedPaperStrength"));
    EXPECT_EQ(packed::alpha(worn.paperSettings.agedPaperColor), 255);
}

namespace
{
    // A render after another picture of the same size equals a first render of it: the kept
    // flat colours are not reused for a changed picture.
    template <typename Style>
    void expectKeptColoursFollowThePicture(SxImageRgbaBytes& first, SxImageRgbaBytes& second)
    {
        // Two new styles need not start with equal values, so the settings of the first are copied
        // to the second. What remains different is that the first has already rendered another
        // picture.
        Style style;
        style.settings.imageFadeOut = 0.0f;
        Style fresh;
        fresh.settings = style.settings;
        fresh.popSettings = style.popSettings;
        // PopArtGrunge has no paper settings. With a plain if the template would not compile for
        // it, because the branch would still be checked.
        if constexpr (std::is_base_of_v<GrungeWornPop, Style>)
            fresh.paperSettings = style.paperSettings;
        // This render fills the kept colours from the first picture. If the next one reused them,
        // it would show the old picture's colours.
        renderOnce(style, first);
        const auto after = renderOnce(style, second);
        const auto firstTime = renderOnce(fresh, second);
        // One step of tolerance, because the pop style adds new noise in each render.
        EXPECT_LE(largestDifference(*after, *firstTime), 1) << style.getDisplayName(); // the shadow noise
    }
}

TEST_F(ScufforaPopWorn, TheKeptFlatColoursFollowAChangedPictureOfTheSameSize)
{
    auto first = makePicture(96, 64);
    SxHeldImage<SxImageRgbaBytes> second(first->clone());
    // Repaints a block of 50 × 20 pixels and leaves the size as it was, so a check of width and
    // height alone could not tell the two pictures apart.
    for (int x = 10; x < 60; ++x)
        for (int y = 20; y < 40; ++y)
            second->setPixel(packed::make(255, 250, 240, 20), x, y);
    expectKeptColoursFollowThePicture<PopArtGrunge>(*first, *second);
    expectKeptColoursFollowThePicture<GrungeWornPop>(*first, *second);
}
