// The pop-art comic family: its stored settings, the sizes its render derives and the render
// chain's caches and region restore.
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/LayerCallback.h"
#include "colour/SxPaletteReduction.h"
#include "effects/SaturatedPalette.h"
#include "effects/comics/ComicsStyles.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSmartPtr.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxHueSaturation.h"
#include "imaging/SxLuminanceTint.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace
{
    // Red grows to the right, green grows downward and blue runs along the diagonal, starting
    // again at 0 after 255. The division keeps red and green just under 255: at width 120 the last
    // column has red 119 * 255 / 120 = 252. The mix of colours gives palette searches and hue
    // masks something to separate.
    SxHeldImage<SxImageRgbaBytes> gradient(int width, int height)
    {
        SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->setPixel(packed::make(255, (uint8_t) (x * 255 / width), (uint8_t) (y * 255 / height),
                                             (uint8_t) ((x + y) % 256)), x, y);
        return image;
    }

    // Passes one stored paper name through a real load and returns what the settings then hold. A
    // null pointer leaves the key out altogether, which is a different case from storing an empty
    // string.
    juce::String loadedTexture(const char* stored)
    {
        SxPropertySet set;
        if (stored != nullptr)
            set.setStringValue("textureFileName", stored);
        Comic style;
        style.loadProperties(set, nullptr);
        return style.settings.textureFileName;
    }
}

using ComicStyles = OndelleTest;

// An extension is dropped whatever its case, while a name that stands for no paper, an empty one
// and a missing key all fall back to the pack's first entry.
TEST_F(ComicStyles, StoredTextureNamesLoadAsThePackNamesThem)
{
    const juce::String first = getResourcePackEntryNames(comic::texturePack, false)[0];
    // The fallback cases compare against this entry, so its name is pinned first; the grey paper
    // test below also relies on it by name.
    ASSERT_EQ(first, "00_Gray");
    const struct { const char* stored; juce::String loaded; } cases[] = {
        { "04.JPG", "04" }, { "07.png", "07" }, { "14.jpg", "14" },
        { "a-none", first }, { "", first }, { nullptr, first },
    };
    for (const auto& c : cases)
        EXPECT_EQ(loadedTexture(c.stored), c.loaded) << (c.stored != nullptr ? c.stored : "(missing)");
}

// Loading an empty set does not bring back the values of a reset. Fields without a key become 0,
// and the line angle is the one exception checked here, so a new setting whose absence should mean
// something else needs its own default on load.
TEST_F(ComicStyles, MissingKeysLoadZeroExceptTheLineAngle)
{
    Comic style;
    style.loadProperties(SxPropertySet(), nullptr);
    const ComicSettings& s = style.settings;
    EXPECT_FLOAT_EQ(s.lineAngle, 0.25f);
    for (float value : { s.numColors, s.outlineSize, s.blackThreshold, s.hueShift, s.borderInset, s.borderWidth,
                         s.borderRadius, s.textureTintStrength, s.contrast })
        EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(s.borderColor, 0u); // a set without the border's alpha draws no border line
}

// Values are pulled to the nearest end of the range: 7 becomes 2, the last of the three dot
// styles, and -3 becomes 0.
TEST_F(ComicStyles, OutOfRangeScreenChoicesAreClampedOnLoad)
{
    SxPropertySet set;
    set.setIntValue("dotStyle", 7);
    set.setIntValue("dotSize", -3);
    Comic style;
    style.loadProperties(set, nullptr);
    EXPECT_EQ(style.settings.dotStyle, 2);
    EXPECT_EQ(style.settings.dotSize, 0);
}

TEST_F(ComicStyles, ResetsKeepOpaqueBlackBorderAndOpaqueTintAndDrawFineToMediumDots)
{
    setSystemRandomSeed(58);
    // A reset draws its look at random, so one try would show little about the ranges. The seed is
    // set once before the loop: the 200 looks differ from each other but are the same on each run.
    for (int i = 0; i < 200; ++i)
    {
        Comic style;
        style.resetToDefaults();
        const ComicSettings& s = style.settings;
        ASSERT_EQ(s.borderColor, packed::make(255, 0, 0, 0));
        ASSERT_EQ(packed::alpha(s.textureColor), 255);
        ASSERT_GE(s.dotSize, 0);
        ASSERT_LE(s.dotSize, 2);
        ASSERT_GE(s.dotStyle, 0);
        ASSERT_LE(s.dotStyle, 2);
    }
}

TEST_F(ComicStyles, PopAndPulpHoldSixColoursAfterAReset)
{
    PopComics pop;
    PulpComics pulp;
    // The list needs one element type, so the pulp style is cast up to its PopComics base.
    for (PopComics* style : { &pop, static_cast<PopComics*>(&pulp) })
    {
        style->resetToDefaults();
        EXPECT_EQ(style->colorList.size(), 6u) << style->getDisplayName();
    }
    // Pop's six are the defaults in some order.
    auto sorted = pop.colorList, defaults = PopComics::defaultColors();
    // Both lists are sorted because a reset may change the order. Comparing the sorted lists still
    // notices a colour that is lost or doubled, which a search for each default would not.
    std::sort(sorted.begin(), sorted.end());
    std::sort(defaults.begin(), defaults.end());
    EXPECT_EQ(sorted, defaults);
}

TEST_F(ComicStyles, AStoredColourListIsReadBackAndItsCountBounded)
{
    PopComics saved;
    SxPropertySet set;
    saved.saveProperties(set, nullptr);
    PopComics loaded;
    loaded.loadProperties(set, nullptr);
    EXPECT_EQ(loaded.colorList, saved.colorList);

    // Just the count is overwritten; the set still holds the colours of the first save. Two
    // thousand million entries must be cut to comic::maxStoredColors before the list is built, or
    // a damaged preset could ask for gigabytes of memory.
    set.setIntValue("ColorListSize", 2000000000);
    loaded.loadProperties(set, nullptr);
    EXPECT_EQ(loaded.colorList.size(), (size_t) comic::maxStoredColors);
}

TEST_F(ComicStyles, TheRampMixesNeighboursAndNeedsTwoColours)
{
    const PackedColor black = packed::make(255, 0, 0, 0), white = packed::make(255, 255, 255, 255);
    // One colour has no neighbour to mix with, so the ramp is empty and a caller has to expect
    // that.
    EXPECT_TRUE(comic::rampPalette({ black }, 0.5f).empty());
    // Each pair gives its two ends and two mixes, so two pairs give 8 entries: black, 85, 170,
    // white, then white, 170, 85, black. Entry 1 is a third of the way to white, 255 / 3 = 85.
    const auto ramp = comic::rampPalette({ black, white, black }, 0.34f); // two mixes a pair
    ASSERT_EQ(ramp.size(), 8u);
    EXPECT_EQ(ramp[1], packed::make(255, 85, 85, 85));
    EXPECT_EQ(ramp[3], white);
    EXPECT_EQ(ramp[4], white); // an inner colour appears twice
}

// The cell size depends on the dot style, the size step, the picture's size, and for a preview on
// the number of processors. With lines at step 4 and side 1600 the cell is 13 for a full-size
// render on eight processors, and 14 for a preview on one.
TEST_F(ComicStyles, HalftoneCellsFollowStyleSizeAndProcessorCount)
{
    const struct { int style, size, side; bool fullSize; int cpus, cell; } cases[] = {
        { comic::lines, 4, 1600, true, 8, 13 },   { comic::dots, 4, 1600, true, 8, 12 },
        { comic::lines, 4, 1600, false, 1, 14 },  { comic::dots, 4, 1600, false, 1, 13 },
        { comic::halftone, 4, 1600, true, 1, 12 }, // a full-size render is never coarsened
        { comic::dots, 0, 4000, true, 8, 13 },    // 5 × 2.5 rounded up
    };
    // The height is three quarters of the width, so side is the longer edge in all the cases. The
    // last case scales by 4000 / 1600 = 2.5, which gives 12.5 and a cell of 13.
    for (const auto& c : cases)
        EXPECT_EQ(comic::halftoneCell(c.style, c.size, c.side, c.side * 3 / 4, c.fullSize, c.cpus), c.cell)
            << c.style << " " << c.size << " " << c.side << " " << c.cpus;
}

TEST_F(ComicStyles, SmallSourcesAreEnlargedForTheFullSizeRenderOutsideHostMode)
{
    // The short edge is brought up to 1500 and the long one follows. The expected long edge is
    // 2001, one more than plain doubling gives, and is compared exactly. Turning the picture swaps
    // the two results. A picture that is large enough, one in host mode and a single pixel keep
    // their sizes.
    const struct { int w, h; bool host; int newW, newH; } cases[] = {
        { 1000, 750, false, 2001, 1500 }, { 750, 1000, false, 1500, 2001 },
        { 4000, 3000, false, 4000, 3000 }, { 1000, 750, true, 1000, 750 }, { 1, 1, false, 1, 1 },
    };
    for (const auto& c : cases)
    {
        int w = 0, h = 0;
        comic::fullSizeSourceSize(c.w, c.h, c.host, w, h);
        EXPECT_EQ(w, c.newW) << c.w << "×" << c.h;
        EXPECT_EQ(h, c.newH) << c.w << "×" << c.h;
    }
    Comic style;
    const auto small = gradient(1000, 750);
    SxHeldImage<SxImageRgbaBytes> enlarged(style.prepareFullSizeSource(small.get()));
    // An enlarged source is a new picture; the one passed in is left to its holder.
    ASSERT_NE(enlarged.get(), small.get());
    EXPECT_EQ(enlarged->width, 2001);
    EXPECT_EQ(enlarged->height, 1500);
}

TEST_F(ComicStyles, TheGreyPaperLeavesThePictureAreaWithoutGrain)
{
    const auto input = gradient(300, 200);
    // Each call builds its own style, so no cached image passes from one paper to the next. The
    // result is cloned because the style goes away when the lambda returns.
    const auto renderWith = [&](const char* paper) {
        Comic style;
        style.settings.textureFileName = paper;
        style.settings.textureTintStrength = 0.0f;
        style.settings.borderInset = 0.5f;
        RenderRequest request = requestFor(*input);
        return SxHeldImage<SxImageRgbaBytes>(style.getResult(request)->clone());
    };
    // The seed is set again before each render. Without that, the random parts of the look would
    // differ between the three pictures, and a changed pixel would say nothing about the paper.
    setSystemRandomSeed(5);
    const auto grey = renderWith("00_Gray");
    setSystemRandomSeed(5);
    const auto none = renderWith(""); // no paper at all
    setSystemRandomSeed(5);
    const auto newsprint = renderWith("03");
    // The picture area as without paper; another paper changes it; the margin is grey, not white.
    EXPECT_EQ(grey->getPixel(150, 100), none->getPixel(150, 100));
    EXPECT_NE(grey->getPixel(150, 100), newsprint->getPixel(150, 100));
    // At half inset, column 2 lies in the margin and (150, 100) in the middle of the picture.
    EXPECT_NE(grey->getPixel(2, 100), packed::make(255, 255, 255, 255));
}

TEST_F(ComicStyles, ARegionRenderRestoresOnlyTheRegionFromTheCleanImage)
{
    const auto input = gradient(120, 90);
    Comic style;
    RenderRequest request = requestFor(*input);
    SxImageRgbaBytes* result = style.getResult(request);
    ASSERT_NE(result, nullptr);
    ASSERT_NE(style.getCleanResult(), nullptr);
    // No items are placed, so after a whole render the result and the clean image must match.
    EXPECT_TRUE(result->isEqualTo(*style.getCleanResult()));

    // Scribbles stand for placed items drawn over the result.
    result->fill(packed::make(255, 1, 2, 3));
    // The last two numbers are the right and bottom edges, not a width and height. With a size of
    // 19 the region would reach 29 and take in the pixel at 25, which has to keep its scribble.
    request.region = SxRectF(10, 10, 19, 19);
    result = style.getResult(request);
    EXPECT_EQ(result->getPixel(15, 15), style.getCleanResult()->getPixel(15, 15));
    EXPECT_EQ(result->getPixel(25, 25), packed::make(255, 1, 2, 3));
    EXPECT_EQ(result->getPixel(9, 15), packed::make(255, 1, 2, 3));
}

TEST_F(ComicStyles, NoirPicksAHueFromANewSourceOnlyWhenNoneIsSet)
{
    SxHeldImage<SxImageRgbaBytes> red(new SxImageRgbaBytes(40, 30));
    red->fill(packed::make(255, 0, 40, 240)); // blue: hue 230 degrees
    NoirComics style;
    // A hue of 0 counts as none chosen, so the style may pick one from the new source.
    style.noir.colorHue = 0.0f;
    style.setSourceImage(red.get(), false);
    // The colours are found on another core; a saved look holds the hue picked among them.
    SxPropertySet saved;
    style.saveProperties(saved, nullptr);
    // The hue is stored as a fraction of the full circle, so 230 degrees is about 0.639. The check
    // allows three degrees either way, as the pick comes from a palette search and not from the
    // pixel itself.
    EXPECT_NEAR(saved.getDoubleValue("colorHue") * 360.0, 230.0, 3.0);

    style.noir.colorHue = 0.1f;
    style.setSourceImage(red.get(), false);
    // Reading the field directly would not wait for the search. Taking the palette first makes
    // sure that a pick which wrongly replaced the set hue would have landed by now.
    style.takeFoundPalette();
    EXPECT_FLOAT_EQ(style.noir.colorHue, 0.1f);
}

TEST_F(ComicStyles, NoirRendersTheHuePickedWhileItsColoursWereSearchedUnlessOneWasLoaded)
{
    // The render may begin before the picture's colours are found: it waits for the pick where the
    // mask needs it. A look loaded meanwhile keeps its own hue.
    const auto input = gradient(160, 120);
    // All the variants share the seed, the source and a starting hue of 0. They differ in what
    // happens between setting the source and rendering, so a difference in the picture comes from
    // that step.
    const auto render = [&](const std::function<void(NoirComics&)>& beforeRender) {
        setSystemRandomSeed(9);
        NoirComics style;
        style.noir.colorHue = 0.0f;
        style.setSourceImage(input.get(), false);
        beforeRender(style);
        RenderRequest request = requestFor(*input);
        return SxHeldImage<SxImageRgbaBytes>(style.getResult(request)->clone());
    };
    const auto loadHue = [](NoirComics& style, float hue) {
        SxPropertySet set;
        {
            // The noir table is saved directly, under the settings lock, because the style's own
            // saveProperties would take the found hue first. That would end the wait which the
            // loaded case is meant to catch.
            const juce::ScopedLock lock(style.settingsLock);
            NoirSettings::table().save(style.noir, set);
        }
        set.setFloatValue("colorHue", hue);
        style.loadProperties(set, nullptr);
    };
    const auto pending = render([](NoirComics&) {});
    const auto found = render([](NoirComics& style) { style.takeFoundPalette(); });
    // The pick is taken and then put back to 0, so this picture shows what a render that missed
    // the pick would give.
    const auto red = render([](NoirComics& style) { style.takeFoundPalette(); style.noir.colorHue = 0.0f; });
    EXPECT_TRUE(pending->isEqualTo(*found));
    EXPECT_FALSE(pending->isEqualTo(*red)); // the pick is not red, so the case shows it

    // The first look loads its hue while the search may still be running, the second after the
    // pick was taken. Equal pictures show that a late pick does not replace a loaded hue.
    const auto loaded = render([&](NoirComics& style) { loadHue(style, 0.5f); });
    const auto set = render([&](NoirComics& style) { style.takeFoundPalette(); loadHue(style, 0.5f); });
    EXPECT_TRUE(loaded->isEqualTo(*set));
    EXPECT_FALSE(loaded->isEqualTo(*pending));
}

TEST_F(ComicStyles, PulpsColoursChosenWhileSearchedAreThoseChosenAtOnceWhoeverTakesThem)
{
    // The six colours may be chosen after the render began, by the render or by another reader,
    // but only once: the render shows them, a loaded list stands over them, and the numbers the
    // choice draws are drawn as if it had been made when the picture came.
    const auto input = gradient(160, 120);
    PresetRenderingLayerCallback window(input.get(), 160.0f / 1024.0f);
    // What one run leaves behind. nextDraw is the random number that follows all the work, so it
    // matches between two runs when both drew equally many numbers before it.
    struct Outcome
    {
        SxHeldImage<SxImageRgbaBytes> picture;
        std::vector<PackedColor> list;
        float nextDraw;
    };
    // The order matters. The seed comes before the style, whose construction draws numbers too,
    // and the hook runs between the source and the render. The list is read after a save and a
    // load, so it is the one a stored look would bring back.
    const auto render = [&](const std::function<void(PulpComics&)>& beforeRender) {
        setSystemRandomSeed(9);
        PulpComics style;
        style.setLayerCallback(&window);
        style.setSourceImage(input.get(), false);
        beforeRender(style);
        RenderRequest request = requestFor(*input);
        SxHeldImage<SxImageRgbaBytes> picture(style.getResult(request)->clone());
        SxPropertySet saved;
        style.saveProperties(saved, nullptr);
        style.loadProperties(saved, nullptr);
        // Braced members are evaluated from left to right, and the extra random number is drawn
        // last.
        return Outcome { std::move(picture), style.colorList, systemRandomFloat() };
    };
    // Made before any render seeds the numbers: its own style draws some.
    const SxPropertySet reds = [] {
        SxPropertySet set;
        // A full saved set is the base, so all other keys are present and just the six colours
        // change. Their reds run 40, 80, 120, 160, 200 and 240, with green and blue at 0.
        PulpComics().saveProperties(set, nullptr);
        for (int i = 0; i < 6; ++i)
        {
            set.setIntValue("colorListColor" + juce::String(i) + ".red", 40 * (i + 1));
            set.setIntValue("colorListColor" + juce::String(i) + ".green", 0);
            set.setIntValue("colorListColor" + juce::String(i) + ".blue", 0);
        }
        return set;
    }();

    // This run is the reference: the colours are taken before the render. In the next two, the
    // render itself or the update of the controls has to take them.
    const Outcome atOnce = render([](PulpComics& style) { style.takeFoundColours(); });
    const Outcome pending = render([](PulpComics&) {});
    const Outcome shown = render([](PulpComics& style) { style.updateControls(); });
    for (const Outcome* outcome : { &pending, &shown })
    {
        EXPECT_TRUE(outcome->picture->isEqualTo(*atOnce.picture));
        EXPECT_EQ(outcome->list, atOnce.list);
        EXPECT_EQ(outcome->nextDraw, atOnce.nextDraw);
    }
    // The found colours are replaced with the defaults before the render. If this picture matched
    // the others, their being equal would not prove that the found colours were used.
    const Outcome stale = render([](PulpComics& style) {
        style.takeFoundColours();
        style.colorList = PopComics::defaultColors();
    });
    EXPECT_FALSE(pending.picture->isEqualTo(*stale.picture)); // the found colours show

    const Outcome loaded = render([&](PulpComics& style) { style.loadProperties(reds, nullptr); });
    const Outcome loadedAfter = render([&](PulpComics& style) {
        style.takeFoundColours();
        style.loadProperties(reds, nullptr);
    });
    EXPECT_TRUE(loaded.picture->isEqualTo(*loadedAfter.picture));
    EXPECT_EQ(loaded.list, loadedAfter.list);
    // The loaded list wins, yet the random sequence has moved on as far as in the reference run.
    // The numbers of the choice are drawn even when its colours are not kept; skipping them would
    // change later random looks, depending on how fast the search was.
    EXPECT_EQ(loaded.nextDraw, atOnce.nextDraw);
    EXPECT_NE(loaded.list, atOnce.list);
}

TEST_F(ComicStyles, NoirKeepsItsHueInColourAndTonesTheRest)
{
    SxHeldImage<SxImageAlphaByte> mask(new SxImageAlphaByte(2, 1));
    // At mask level 255 a pixel keeps its own colour, at 0 it takes the tone entirely.
    mask->data[1] = 255;
    SxImageRgbaBytes image(2, 1);
    image.fill(packed::make(255, 200, 20, 20));
    comic::toneOutsideMask(image, *mask, comic::noirTone(0), 1.0f);
    EXPECT_EQ(image.getPixel(1, 0), packed::make(255, 200, 20, 20));
    const PackedColor toned = image.getPixel(0, 0);
    EXPECT_NE(toned, packed::make(255, 200, 20, 20));
    EXPECT_GE(packed::red(toned), packed::blue(toned)); // the warm first tone
}

// The toning outside the kept hue, by the rule a pixel at a time: the grey of half the green and
// a quarter each of red and blue, tinted by luminance, then mixed with the pixel's own colour by
// the mask. Every grey, mask levels at both ends and between, and a see-through pixel.
TEST_F(ComicStyles, NoirTonesEachPixelByTheRule)
{
    // Green runs through all 256 values across a row, red goes seven times as fast and wraps, and
    // blue runs backwards, so the three weights of the grey are told apart.
    const int width = 256, height = 9;
    const uint8_t levels[height] = { 0, 0, 1, 90, 128, 200, 254, 255, 255 };
    SxImageRgbaBytes image(width, height);
    SxImageAlphaByte mask(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Rows 1 and 8 are the see-through ones. They repeat the levels 0 and 255 of rows 0
            // and 7, so alpha is tried at both ends of the mask.
            const auto alpha = (uint8_t) (y == 1 || y == 8 ? 77 : 255);
            image.setPixel(packed::make(alpha, (uint8_t) (x * 7), (uint8_t) x, (uint8_t) (255 - x)), x, y);
            mask.data[y * width + x] = levels[y];
        }
    const PackedColor tone = comic::noirTone(3);
    const float strength = 0.8f;
    SxImageRgbaBytes expected(width, height);
    // The expected picture starts as a copy, because toneOutsideMask changes its image in place.
    expected.copyPixelsFrom(image);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const PackedColor own = expected.getPixel(x, y);
            const int a = packed::alpha(own), r = packed::red(own), g = packed::green(own), b = packed::blue(own);
            // The sum is cut, not rounded. At x = 10 red is 70, green 10 and blue 245: 5 + 17.5 +
            // 61.25 = 83.75 gives 83. Rounding would give 84 and fail the exact comparison.
            const auto grey = (uint8_t) std::clamp((int) (0.5f * (float) g + 0.25f * (float) r + 0.25f * (float) b), 0, 255);
            PackedColor toned = packed::make((uint8_t) a, grey, grey, grey);
            tintPixelByLuminance(toned, tone, strength);
            const float h = (float) levels[y] / 255.0f;
            // The mask level is the share of the pixel's own colour. At level 90 the share is
            // about 0.353, so a toned value of 100 and an own value of 200 mix to 135.29, cut to
            // 135.
            const auto mix = [h](int t, int o) {
                return (uint8_t) std::clamp((int) ((float) t * (1.0f - h) + (float) o * h), 0, 255);
            };
            expected.setPixel(packed::make(mix(packed::alpha(toned), a), mix(packed::red(toned), r),
                                           mix(packed::green(toned), g), mix(packed::blue(toned), b)),
                              x, y);
        }
    comic::toneOutsideMask(image, mask, tone, strength);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(image.getPixel(x, y), expected.getPixel(x, y)) << x << ", " << y;
}

// A colour list's palette is searched in the palette search's drawing of the picture saturated;
// the drawing is saturated instead of the whole picture, which must find the same palette.
TEST_F(ComicStyles, SaturatedPaletteIsThePaletteOfTheSaturatedPicture)
{
    for (const auto& [width, height] : { std::pair { 1200, 900 }, std::pair { 320, 240 } })
    {
        SxHeldImage<SxImageRgbaBytes> picture = gradient(width, height);
        SxHeldImage<SxImageRgbaBytes> saturated(picture->clone());
        // The reference takes the long way: it saturates a full copy in place and then searches
        // that, while saturatedPaletteOf is given the untouched picture. Both ask for 20 colours
        // and the lists must match in order as well.
        adjustSaturationColor(*saturated, *saturated, 1.0f);
        EXPECT_EQ(saturatedPaletteOf(*picture, 20), extractPalette(*saturated, 20, false, 3)) << width;
    }
}

TEST_F(ComicStyles, SavedSettingsLoadBackInEveryStyle)
{
    for (const char* className : { "Comic", "Halftone", "NoirComics", "PopComics", "PulpComics" })
    {
        std::unique_ptr<Layer> saved(EffectRegistration::createLayerOfClass(className));
        ASSERT_NE(saved, nullptr) << className;
        SxPropertySet set;
        saved->saveProperties(set, nullptr);
        std::unique_ptr<Layer> loaded(EffectRegistration::createLayerOfClass(className));
        loaded->loadProperties(set, nullptr);
        SxPropertySet again;
        loaded->saveProperties(again, nullptr);
        // Comparing the two sets as text covers all saved keys, with no list of fields to keep up
        // to date. A key that saving writes but loading ignores shows when the second layer
        // started from another value.
        EXPECT_EQ(again.createPlistXml()->toString(), set.createPlistXml()->toString()) << className;
    }
}
