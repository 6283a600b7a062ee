// The near-infrared styles: the two randomize rules and the palettes, the stored keys and what
// a damaged preset loads, the screen blend, the steps that must leave a picture alone, the
// render on one thread and on many, a grain prepared beside the render, the built-in presets and
// the control tab.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/PresetFiles.h"
#include "effects/EffectGrain.h"
#include "effects/farglow/FarglowStyles.h"
#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxGrain.h"
#include "imaging/SxRadiusFilters.h"
#include "imaging/SxUnsharpMask.h"
#include "widgets/SxImageButtons.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace
{
    using FarglowTest = OndelleTest;

    // The tests write straight into the settings struct, which tells the style nothing, so the
    // render flag is raised here by hand. The returned clone belongs to the caller and is not
    // touched by the style's next render.
    SxHeldImage<SxImageRgbaBytes> render(NIR& style, SxImageRgbaBytes& input)
    {
        RenderRequest request = OndelleTest::requestFor(input);
        style.setNeedsRender(true);
        return SxHeldImage<SxImageRgbaBytes>(style.getResult(request)->clone());
    }

    // The finishing steps alone.
    template <typename Style>
    struct Finishing : Style
    {
        using Style::finishRender;
    };

    // Infrared derives from NIR, so both can be held and driven through NIR pointers. New styles
    // are made on each call, and no settings carry over from one case to another.
    std::vector<std::unique_ptr<NIR>> bothStyles()
    {
        std::vector<std::unique_ptr<NIR>> styles;
        styles.push_back(std::make_unique<NIR>());
        styles.push_back(std::make_unique<Infrared>());
        return styles;
    }

    // The dominant weight: the negative one when there is one (the others share 1 − w, which
    // is then more than 1), else the largest (the others share less than a quarter).
    float dominantOf(float r, float g, float b)
    {
        // For the weights -0.4, 0.9 and 0.5 the answer is -0.4, although 0.9 is larger. For 0.8,
        // 0.15 and 0.05 it is 0.8.
        const float lowest = std::min({ r, g, b });
        return lowest < 0.0f ? lowest : std::max({ r, g, b });
    }
}

//==============================================================================
TEST_F(FarglowTest, RandomizeFilterFollowsTheRuleOfItsStyle)
{
    // Both styles must keep the sum of each weight triple at 1. Style 1 also keeps all weights at
    // 0 or above and is done there; style 0 goes on to the ranges of its dominant weight. Three
    // hundred seeds reach both the negative and the positive branch, and the message names the
    // seed that failed.
    for (int style : { 1, 0 })
        for (uint32_t seed = 1; seed <= 300; ++seed)
        {
            setSystemRandomSeed(seed);
            NIR nir;
            nir.settings.infraredStyle = style;
            nir.randomizeFilter();
            const auto& s = nir.settings;
            const std::string what = "style " + std::to_string(style) + " seed " + std::to_string(seed);
            EXPECT_NEAR(s.redColorOutsideStrength + s.greenColorOutsideStrength + s.blueColorOutsideStrength, 1.0f, 1e-5f)
                << what;
            EXPECT_NEAR(s.red2 + s.green2 + s.blue2, 1.0f, 1e-5f) << what;
            EXPECT_GE(s.preSaturateStrength, 0.2f);
            EXPECT_LT(s.preSaturateStrength, 0.8f);
            if (style == 1)
            {
                for (float w : { s.redColorOutsideStrength, s.greenColorOutsideStrength, s.blueColorOutsideStrength,
                                 s.red2, s.green2, s.blue2 })
                    ASSERT_GE(w, 0.0f) << what;
                continue;
            }
            const float first = dominantOf(s.redColorOutsideStrength, s.greenColorOutsideStrength, s.blueColorOutsideStrength);
            const float second = dominantOf(s.red2, s.green2, s.blue2);
            // The two triples have different ranges. A first dominant weight of -0.4 leaves 1.4
            // for the other two, while one of 0.75 leaves 0.25. The second triple is more extreme:
            // a weight of -0.9 leaves 1.9 to share.
            EXPECT_TRUE((first > -0.5f && first <= -0.375f) || (first >= 0.75f && first < 1.0f)) << what << ": " << first;
            EXPECT_TRUE((second > -1.0f && second <= -0.875f) || (second >= 0.875f && second < 1.0f))
                << what << ": " << second;
        }
}

TEST_F(FarglowTest, RandomizeColorsPicksAPaletteAndTheButtonsAreToldApartByIdentity)
{
    // An index past the end starts over, so pair 8 is pair 0 again and a running number can be
    // used as an index.
    EXPECT_EQ(farglow::colourPair(8).main, farglow::colourPair(0).main);
    EXPECT_EQ(farglow::colourPair(8).secondary, farglow::colourPair(0).secondary);
    for (int i = 0; i < farglow::colourPairCount; ++i)
        EXPECT_EQ(packed::alpha(farglow::colourPair(i).main), 255) << i;

    NIR style;
    // The buttons exist from this call until deactivate, so it has to come before they are asked
    // for.
    style.createControls();
    auto* filter = style.getFilterButton();
    auto* colours = style.getColorsButton();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(colours, nullptr);
    // With one name for both buttons, a comparison by name in controlChanged would run the same
    // action for either. It has to compare the pointers it is given.
    EXPECT_EQ(filter->getName(), colours->getName());
    EXPECT_EQ(filter->getName(), "TwoToneRandomButton");

    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        setSystemRandomSeed(seed);
        const NIRSettings before = style.settings;
        style.controlChanged(colours);
        const auto& s = style.settings;
        EXPECT_EQ(s.redColorOutsideStrength, before.redColorOutsideStrength) << "colours leave the filter";
        bool fromTable = false;
        for (int i = 0; i < farglow::colourPairCount; ++i)
        {
            const auto pair = farglow::colourPair(i);
            // The two colours of a pair may be handed out in either order, so the swapped match
            // counts too. Both must come from the same pair: a main colour beside another pair's
            // secondary fails.
            fromTable |= (s.toneColor == pair.main && s.toneColor2 == pair.secondary)
                         || (s.toneColor == pair.secondary && s.toneColor2 == pair.main);
        }
        EXPECT_TRUE(fromTable) << seed;
        EXPECT_GE(s.toneColorStrength, 0.5f);
        EXPECT_LT(s.tone2ColorStrength, 0.85f);

        // A second copy is taken after the colours were pressed, so the filter press is judged
        // alone.
        const NIRSettings beforeFilter = style.settings;
        style.controlChanged(filter);
        EXPECT_EQ(style.settings.toneColor, beforeFilter.toneColor) << "the filter leaves the colours";
        EXPECT_NE(style.settings.red2, beforeFilter.red2);
    }
    style.deactivate();
}

//==============================================================================
TEST_F(FarglowTest, SavedKeysLoadBackWithBothColoursAndTheirAlpha)
{
    NIR writer;
    {
        auto& s = writer.settings;
        // Alphas other than 255 show a loader that assumes an opaque colour, and the differing
        // channel values show one that swaps two of them.
        s.toneColor = packed::make(17, 1, 2, 3);
        s.toneColor2 = packed::make(200, 250, 128, 9);
        s.redColorOutsideStrength = -0.4f;
        s.green2 = 1.7f;
        s.infraredStyle = 0;
        s.grainFileName = "Grain-04";
        s.grainStrength = 0.3f;
    }
    SxPropertySet set;
    writer.saveProperties(set, nullptr);
    // A renamed key would still pass the round trip below, as writer and reader would change
    // together, but presets stored earlier would lose the value. The names are therefore spelled
    // out here.
    for (const char* key : { "toneColor2Red", "toneColor2Alpha", "tone2ColorStrength", "red2", "infraredStyle",
                             "vignetteStrength", "brightnessStrength" })
        EXPECT_TRUE(set.containsKey(key)) << key;

    NIR reader;
    reader.loadProperties(set, nullptr);
    const auto& a = writer.settings;
    const auto& b = reader.settings;
    EXPECT_EQ(b.toneColor, a.toneColor);
    EXPECT_EQ(b.toneColor2, a.toneColor2);
    EXPECT_FLOAT_EQ(b.redColorOutsideStrength, -0.4f) << "weights may be negative";
    EXPECT_FLOAT_EQ(b.green2, 1.7f) << "and above 1";
    EXPECT_EQ(b.infraredStyle, 0);
    EXPECT_EQ(b.grainFileName, "Grain-04");
    EXPECT_FLOAT_EQ(b.grainStrength, 0.3f);
    EXPECT_NEAR(b.details, a.details, 1e-6f);
    EXPECT_NEAR(b.dreamy, a.dreamy, 1e-6f);
}

TEST_F(FarglowTest, StoredGrainNames)
{
    // When the stored name gives no grain, the first grain is put in its place and the strength is
    // set to 0. Otherwise a look saved without grain would come back with one.
    struct Case
    {
        const char* name;
        const char* stored; // null: no key
        const char* loads;
        bool keepsStrength;
    };
    const Case cases[] = {
        { "a file name", "Grain-03.jpg", "Grain-03", true },
        { "a PNG file name", "Grain-05.png", "Grain-05", true },
        { "none", "a-none", "Grain-01", false },
        { "none as a file", "a-none.jpg", "Grain-01", false },
        { "empty", "", "Grain-01", false },
        { "no key", nullptr, "Grain-01", false },
    };
    for (const auto& c : cases)
    {
        SxPropertySet set;
        // A strength is stored in each case, so a 0 after loading comes from the grain name and
        // not from a missing strength key.
        set.setFloatValue("grainStrength", 0.4f);
        if (c.stored != nullptr)
            set.setStringValue("grainFileName", c.stored);
        NIR style;
        style.loadProperties(set, nullptr);
        EXPECT_EQ(style.settings.grainFileName, c.loads) << c.name;
        EXPECT_FLOAT_EQ(style.settings.grainStrength, c.keepsStrength ? 0.4f : 0.0f) << c.name;
    }

    // An empty name is not stored, and comes back as the first grain at no strength.
    NIR writer;
    writer.settings.grainFileName = {};
    writer.settings.grainStrength = 0.5f;
    SxPropertySet set;
    writer.saveProperties(set, nullptr);
    // With the key left out, loading takes the same path as the "no key" case above, and the
    // stored strength of 0.5 is dropped with it.
    EXPECT_FALSE(set.containsKey("grainFileName"));
    NIR reader;
    reader.loadProperties(set, nullptr);
    EXPECT_EQ(reader.settings.grainFileName, "Grain-01");
    EXPECT_FLOAT_EQ(reader.settings.grainStrength, 0.0f);
}

TEST_F(FarglowTest, DamagedPresetsLoadAndRenderWithoutNaN)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, double>> numbers;
        const char* grain;
    };
    // The huge weights are chosen near the limits: 3e38 still fits a float, whose largest value is
    // about 3.4e38, but doubling it gives infinity. Such a value may pass a check on load and
    // still spoil the arithmetic of a render.
    const Case cases[] = {
        { "no keys at all", {}, nullptr },
        { "weights not numbers", { { "redColorOutsideStrength", nan }, { "green2", inf }, { "blue2", -inf } }, nullptr },
        { "huge weights", { { "redColorOutsideStrength", 1e30 }, { "blueColorOutsideStrength", -1e30 }, { "red2", 3e38 } },
          nullptr },
        { "strengths out of range", { { "preSaturateStrength", 7 }, { "details", -3 }, { "dreamy", 40 },
                                      { "contrastOutsideStrength", nan }, { "infraredStyle", 9 }, { "toneColorRed", 900 } },
          nullptr },
        { "an unknown grain", { { "grainStrength", 1 } }, "Grain-77.jpg" },
    };
    auto input = makePicture(96, 64);
    for (const auto& c : cases)
    {
        SxPropertySet set;
        // The numbers are written as text, so the loader has to deal with the words for
        // not-a-number and infinity as well as with plain digits.
        for (const auto& [key, value] : c.numbers)
            set.setStringValue(key, juce::String(value));
        if (c.grain != nullptr)
            set.setStringValue("grainFileName", c.grain);
        for (auto& style : bothStyles())
        {
            style->loadProperties(set, nullptr);
            const auto& s = style->settings;
            // The weights are checked for being finite, not for a range, since values below 0 and
            // above 1 are allowed for them.
            for (float v : { s.redColorOutsideStrength, s.greenColorOutsideStrength, s.blueColorOutsideStrength, s.red2,
                             s.green2, s.blue2 })
                EXPECT_TRUE(std::isfinite(v)) << c.name;
            // A comparison with NaN is false, so this range check also rejects one.
            for (float v : { s.preSaturateStrength, s.details, s.dreamy, s.contrastOutsideStrength, s.grainStrength })
                EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << c.name << ": " << v;
            EXPECT_TRUE(s.infraredStyle == 0 || s.infraredStyle == 1) << c.name;
            const auto out = render(*style, *input);
            ASSERT_NE(out, nullptr) << c.name;
            EXPECT_EQ(out->width, 96) << c.name;
        }
    }

    // Missing keys read 0: a set without the main tone's strength renders without the main tone.
    SxPropertySet noMainTone;
    // All keys are saved and then one is taken out, so the 0 read back belongs to that key alone.
    NIR style;
    style.saveProperties(noMainTone, nullptr);
    noMainTone.removeValue("toneColorStrength");
    style.loadProperties(noMainTone, nullptr);
    EXPECT_EQ(style.settings.toneColorStrength, 0.0f);
}

//==============================================================================
TEST_F(FarglowTest, TheScreenBlendAndItsFoldedPasses)
{
    // A fixture of every interesting channel value and a few alphas.
    SxImageRgbaBytes image(64, 4);
    // The rows have the alphas 255, 60, 120 and 180. Red rises in steps of 4 while green falls,
    // and blue jumps about, so bright and dark channels meet in many combinations.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(packed::make((uint8_t) (y == 0 ? 255 : 60 * y), (uint8_t) (x * 4), (uint8_t) (255 - x * 4),
                                        (uint8_t) (x * 37 % 256)),
                           x, y);
    // One pixel by the formula.
    {
        SxImageRgbaBytes one(1, 1), top(1, 1);
        one.setPixel(packed::make(255, 100, 0, 255), 0, 0);
        top.setPixel(packed::make(128, 100, 200, 0), 0, 0);
        // The base is also the output, as in the render's own use over itself. The weight d is 128
        // / 255 * 0.8, about 0.4016, and results are cut: red 160 * d + 100 * (1 - d) = 124.09
        // gives 124, green 80.3 gives 80 and alpha 204.
        farglow::blendWithAlpha(one, one, top, 0.8f);
        const float d = 128.0f / 255.0f * 0.8f;
        const PackedColor p = one.getPixel(0, 0);
        EXPECT_EQ(packed::red(p), (int) (160.0f * d + 100.0f * (1.0f - d))); // 255 − 155·155/255 = 160
        EXPECT_EQ(packed::green(p), (int) (200.0f * d));
        // Both terms add up to 255, but float rounding may leave the sum a hair below. The small
        // addition keeps the cut to an integer from giving 254.
        EXPECT_EQ(packed::blue(p), (int) (255.0f * d + 255.0f * (1.0f - d) + 1e-3f));
        EXPECT_EQ(packed::alpha(p), (int) (128.0f * d + 255.0f * (1.0f - d)));
    }
    for (const auto& amounts : { std::pair { 0.35f, 0.175f }, std::pair { 0.8f, 0.8f }, std::pair { 0.0f, 0.0f } })
    {
        SxHeldImage<SxImageRgbaBytes> twice(image.clone()), folded(image.clone());
        // The second pass screens the outcome of the first, not the original picture. The folded
        // version does both in one walk and must still give the same bytes, including the cut to
        // whole numbers between the passes.
        farglow::blendWithAlpha(*twice, *twice, *twice, amounts.first);
        farglow::blendWithAlpha(*twice, *twice, *twice, amounts.second);
        farglow::screenOverItself(*folded, { amounts.first, amounts.second });
        EXPECT_TRUE(samePixels(*twice, *folded)) << amounts.first << ", " << amounts.second;

        // The pass that also takes the darkness and a copy gives the same three images.
        SxHeldImage<SxImageRgbaBytes> withMask(image.clone()), copy(new SxImageRgbaBytes(64, 4));
        SxImageAlphaByte mask(64, 4), expectedMask(64, 4);
        farglow::screenOverItself(*withMask, { amounts.first, amounts.second }, mask, *copy);
        // The expected mask is taken from the finished picture. A mask measured on the input, or
        // after the first of the two passes, would differ.
        farglow::darknessMask(*folded, expectedMask);
        EXPECT_TRUE(samePixels(*withMask, *folded));
        EXPECT_TRUE(samePixels(*copy, *folded));
        EXPECT_EQ(std::memcmp(mask.data, expectedMask.data, 64 * 4), 0);
    }
}

TEST_F(FarglowTest, WithoutContrastAndDreamyTheLastStepsLeaveThePictureAlone)
{
    auto input = makePicture(120, 80);
    NIRSettings look;
    look.contrastOutsideStrength = 0.0f;
    look.dreamy = 0.0f;
    Finishing<NIR> farglow;
    Finishing<Infrared> extreme; // whose contrast step runs at 0 too
    for (const NIR* style : { (const NIR*) &farglow, (const NIR*) &extreme })
    {
        SxHeldImage<SxImageRgbaBytes> image(input->clone());
        SxImageRgbaBytes spare(input->width, input->height), through(input->width, input->height);
        // finishRender is opened up by the Finishing wrapper and cannot be reached through a NIR
        // pointer, so the pointer is compared to choose the concrete object.
        if (style == &farglow)
            farglow.finishRender(*image, spare, through, look, 0.2f);
        else
            extreme.finishRender(*image, spare, through, look, 0.2f);
        EXPECT_TRUE(samePixels(*image, *input)) << style->getDisplayName();
    }
    // The same steps are run with their strengths raised. Without this, steps that did nothing at
    // all would also pass the check above.
    look.contrastOutsideStrength = 0.6f;
    look.dreamy = 0.5f;
    SxHeldImage<SxImageRgbaBytes> changed(input->clone());
    SxImageRgbaBytes spare(input->width, input->height), through(input->width, input->height);
    farglow.finishRender(*changed, spare, through, look, 0.2f);
    EXPECT_FALSE(samePixels(*changed, *input)) << "they do act when asked";
}

// Whichever scratch picture holds a step's result, the image ends as its contrast (an unsharp
// mask) and then its softening (mixed toward its blur), and a grain given is added last, by the
// softening's walk (without one the render adds it itself).
TEST_F(FarglowTest, TheLastStepsSharpenThenSoftenTheImage)
{
    auto input = makePicture(120, 80);
    SxImageAlphaByte grain(120, 80);
    // The grain values are spread over the whole byte range and change from pixel to pixel, so a
    // walk that is off by a row or a column shows.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            grain.getLinePointer(y)[x] = (uint8_t) ((x * 37 + y * 11) & 255);
    struct Case
    {
        const char* name;
        float contrast, dreamy;
    };
    // Two scales, with and without grain, and three looks make twelve cases. They vary which of
    // the steps run, and so which scratch picture holds the result that must end up in image.
    for (const float scale : { 0.2f, 0.5f }) // a blur of one box pass, and of two
    for (const SxImageAlphaByte* withGrain : { (const SxImageAlphaByte*) nullptr, (const SxImageAlphaByte*) &grain })
    for (const Case& c : { Case { "contrast alone", 0.6f, 0.0f }, Case { "softening alone", 0.0f, 0.5f },
                           Case { "both", 0.6f, 0.5f } })
    {
        // The expected picture is built from the separate filters in a fixed order: contrast,
        // softening, grain. Changing the order changes the bytes, as each step works on the result
        // of the one before.
        SxHeldImage<SxImageRgbaBytes> expected(input->clone());
        if (c.contrast > 0.0f)
        {
            SxHeldImage<SxImageRgbaBytes> original(input->clone());
            // The filter reads an untouched copy while it writes. At scale 0.2 the radius is 16,
            // and a contrast of 0.6 gives an amount of 0.597.
            unsharpMaskColor(*expected, *original, 80.0 * scale, 0.995 * c.contrast);
        }
        const bool grained = c.dreamy > 0.0f && withGrain != nullptr;
        if (c.dreamy > 0.0f)
        {
            SxImageRgbaBytes blurred(input->width, input->height);
            // The radius follows the scale, 2.4 at 0.2 and 6 at 0.5. A dreamy of 0.5 then mixes in
            // 0.225 of the blurred picture.
            blurColor(*expected, blurred, 12.0f * scale);
            expected->mixWith(blurred, 0.45f * c.dreamy);
        }
        if (grained)
            addGrainColor(*expected, withGrain, 0.0f, 1.0f, 0, 0.3f);
        NIRSettings look;
        look.contrastOutsideStrength = c.contrast;
        look.dreamy = c.dreamy;
        Finishing<NIR> farglow;
        SxHeldImage<SxImageRgbaBytes> image(input->clone());
        SxImageRgbaBytes spare(input->width, input->height), through(input->width, input->height);
        const std::string name = std::string(c.name) + (withGrain != nullptr ? " with grain" : "");
        // The return value says whether the grain has been added. With contrast alone it is false
        // even when a grain was given, and the caller still has to add it; ignoring the value
        // would leave the grain out or add it twice.
        EXPECT_EQ(farglow.finishRender(*image, spare, through, look, scale, withGrain, 0.3f), grained) << name;
        EXPECT_TRUE(samePixels(*image, *expected)) << name << " at " << scale;
        EXPECT_FALSE(samePixels(*image, *input)) << name << " at " << scale;
    }
}

TEST_F(FarglowTest, TheRenderIsTheSameOnOneThreadAndOnMany)
{
    auto input = makePicture(300, 400);
    for (auto& style : bothStyles())
    {
        // Both strengths are raised so that the blur and the unsharp mask take part. They read
        // neighbouring rows, which is where work split into bands can go wrong at the seams.
        style->settings.dreamy = 0.5f;
        style->settings.contrastOutsideStrength = 0.4f;
        SxHeldImage<SxImageRgbaBytes> one;
        // The limit covers the work done inside the callback; the second render runs without it.
        // The two must match byte for byte, so no result may depend on how the rows were shared
        // out.
        sx::runWithThreadLimit(1, [&] { one = render(*style, *input); });
        const auto many = render(*style, *input);
        EXPECT_TRUE(samePixels(*one, *many)) << style->getDisplayName();
        EXPECT_FALSE(samePixels(*many, *input)) << style->getDisplayName();
    }
}

TEST_F(FarglowTest, AGrainPreparedBesideTheRenderIsTheOneAddedAfterIt)
{
    auto input = makePicture(90, 60);
    const juce::String entry = "Grain-02";
    for (const bool fullSize : { false, true })
    {
        // Two separate grains are used: one goes straight to apply, the other is prepared first
        // with the same size, entry, strength and render kind. The two pictures have to come out
        // equal.
        EffectGrain alone, prepared;
        SxHeldImage<SxImageRgbaBytes> a(input->clone()), b(input->clone());
        EXPECT_EQ(alone.apply(*a, farglow::grainPack, entry, 0.4f, fullSize), EffectGrain::Result::added);
        EXPECT_EQ(prepared.prepare(90, 60, farglow::grainPack, entry, 0.4f, fullSize), EffectGrain::Result::added);
        const SxImageAlphaByte* kept = prepared.peek();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->width, 90);
        if (! fullSize)
        {
            EXPECT_EQ(prepared.apply(*b, farglow::grainPack, entry, 0.4f, fullSize), EffectGrain::Result::added);
            // The same address shows that the image was kept. Equal pixels alone would also pass
            // if the grain had been loaded a second time.
            EXPECT_EQ(prepared.peek(), kept) << "the prepared grain is reused, not loaded again";
        }
        else // a full-size render lets its grain go
        {
            EXPECT_EQ(prepared.apply(*b, farglow::grainPack, entry, 0.4f, fullSize), EffectGrain::Result::added);
            // After this call the kept pointer may refer to freed memory, so it is not read again.
            // A full-size grain is large, and holding it would cost memory after the render is
            // done.
            EXPECT_EQ(prepared.peek(), nullptr);
        }
        EXPECT_TRUE(samePixels(*a, *b)) << fullSize;
        EXPECT_FALSE(samePixels(*a, *input)) << fullSize;
    }

    struct Case
    {
        const char* name;
        juce::String entry;
        float strength;
        EffectGrain::Result result;
    };
    // A name that the pack lacks is reported apart from having no grain to add, so a caller can
    // tell a broken preset from a look that has none.
    const Case cases[] = {
        { "an entry the pack lacks", "Grain-77", 0.4f, EffectGrain::Result::entryMissing },
        { "no entry", {}, 0.4f, EffectGrain::Result::nothing },
        { "no strength", entry, 0.0f, EffectGrain::Result::nothing },
    };
    for (const Case& c : cases)
    {
        EffectGrain grain;
        SxHeldImage<SxImageRgbaBytes> image(input->clone());
        EXPECT_EQ(grain.prepare(90, 60, farglow::grainPack, c.entry, c.strength, false), c.result) << c.name;
        EXPECT_EQ(grain.peek(), nullptr) << c.name;
        // apply reports the same reason as prepare, and the picture stays as it was in all three
        // cases.
        EXPECT_EQ(grain.apply(*image, farglow::grainPack, c.entry, c.strength, false), c.result) << c.name;
        EXPECT_TRUE(samePixels(*image, *input)) << c.name;
    }
}

//==============================================================================
TEST_F(FarglowTest, PresetsInstallIntoAnEmptyHomeAndLoadBack)
{
    const EmptyHome home;
    int installed = 0;
    for (const auto& [className, folderName] : { std::pair { "NIR", "Farglow" }, std::pair { "Infrared", "Extreme NIR" } })
    {
        std::unique_ptr<Layer> prototype(EffectRegistration::createLayerOfClass(className));
        ASSERT_NE(prototype, nullptr);
        prototype->installBuiltInPresets();
        const juce::File folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile(folderName);
        const auto files = folder.findChildFiles(juce::File::findFiles, false, "*");
        // Both folders together must hold 48 files. Each has 12 pictures, which leaves 24 other
        // files for the two styles.
        installed += files.size();
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*.jpg"), 12) << folderName;
        EXPECT_TRUE(folder.getChildFile("Silver Buff.pre").existsAsFile()) << folderName;

        int withoutDreamy = 0;
        for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*.pre"))
        {
            const PresetContent content = PresetFiles::readPresetFile(file);
            ASSERT_TRUE(content.hasSettings()) << file.getFileName();
            SxPropertySet stored = content.settings;
            EXPECT_FALSE(stored.containsKey("compositeMode")) << "no layer keys";
            EXPECT_TRUE(stored.getValue("grainFileName").endsWith(".jpg")) << file.getFileName();
            const auto keys = stored.getAllProperties().getAllKeys();
            juce::StringArray sorted(keys);
            // The sort respects case, so capital letters come before small ones in the expected
            // order.
            sorted.sort(false);
            EXPECT_EQ(keys, sorted) << file.getFileName() << ": keys in alphabetical order";
            // Some built-in presets must lack this key. They rely on a missing number loading as
            // 0, so a change of that rule would turn softening on in looks that were made without
            // it.
            withoutDreamy += stored.containsKey("dreamy") ? 0 : 1;

            std::unique_ptr<Layer> layer(EffectRegistration::createLayerOfClass(className));
            auto* style = dynamic_cast<NIR*>(layer.get());
            ASSERT_TRUE(PresetFiles::applyToLayer(content, *style));
            EXPECT_EQ(style->settings.grainFileName + ".jpg", stored.getValue("grainFileName"));
            EXPECT_EQ(packed::red(style->settings.toneColor2), stored.getIntValue("toneColor2Red"));
            EXPECT_NEAR(style->settings.red2, stored.getDoubleValue("red2"), 1e-6);
            // Checked in both directions: a preset named Dreamy must soften, and one without the
            // word must not.
            EXPECT_EQ(style->settings.dreamy > 0.0f, file.getFileName().contains("Dreamy")) << file.getFileName();
        }
        EXPECT_GT(withoutDreamy, 0) << folderName;
    }
    EXPECT_EQ(installed, 48);
}

TEST_F(FarglowTest, TheControlTabHoldsItsNineRowsAndIsPainted)
{
    for (auto& style : bothStyles())
    {
        style->createControls();
        // The reference points into the style's own controls and is valid until deactivate, so all
        // painting and measuring is done before that call.
        auto& tab = *style->getControlComponents().front();
        EXPECT_EQ(tab.getName(), "Adjust");
        for (const char* name : { "preSaturateSlider", "detailsSlider", "toneStrengthColorSlider",
                                  "tone2StrengthColorSlider", "dreamySlider", "contrastOutsideSlider", "grainSlider" })
            EXPECT_NE(findByName(tab, name), nullptr) << name;
        EXPECT_EQ(style->getFilterButton()->getHeight(), 27);

        // An image needs at least one pixel each way, so a tab that has not been laid out still
        // gives a picture that can be painted and written.
        juce::Image picture(juce::Image::ARGB, std::max(1, tab.getWidth()), std::max(1, tab.getHeight()), true);
        {
            // The block ends the Graphics object before the pixels are read for the file, so its
            // drawing is complete by then.
            juce::Graphics g(picture);
            g.fillAll(juce::Colour(45, 45, 48));
            tab.paintEntireComponent(g, true);
        }
        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS).getChildFile("farglow");
        folder.createDirectory();
        const auto file = folder.getChildFile(style->getClassName() + "_controls.png");
        // A JUCE file stream starts at the end of an existing file. Without the deletion, a second
        // run would append its picture to the old one.
        file.deleteFile();
        juce::FileOutputStream out(file);
        // The stream is checked first, and the short circuit keeps the writer away from one that
        // failed to open.
        EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out));
        style->deactivate();
        // After deactivate the style must give null for its button, not the address of a control
        // that is gone.
        EXPECT_EQ(style->getFilterButton(), nullptr);
    }
}
