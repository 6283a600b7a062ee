// The black-and-white styles: the spotlights' darkening, the weight rebalance, the stored keys
// and their spotlights, the spotlight buttons, the derived styles' resets, and the thumbnail
// renderer leaving the user's spotlights alone.
#include "OndelleTestSupport.h"
#include "SelectingCanvas.h"

#include "app/RenderPresetImagePreviewsThread.h"
#include "app/UnihostComponent.h"
#include "effects/starkmono/StarkmonoStyles.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxRowBands.h"
#include "foundation/tests/UniqueTempFolder.h"
#include "widgets/SxSpecialSliders.h"

#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{
    using spotlights::SpotlightSet;

    // A look that leaves white white: no contrast, tone, blur or grain.
    void makeNeutral(BlackWhite& style)
    {
        // brightnessOutsideStrength is not touched here, so a test sets the spotlight strength
        // itself. Call this after loadProperties: a load writes these same settings and would undo
        // the neutral look.
        auto& s = style.settings;
        s.contrastOutsideStrength = 0.0f;
        s.toneColorStrength = 0.0f;
        s.blurOutsideStrength = 0.0f;
        s.brightnessStrength = 0.0f;
        s.grainStrength = 0.0f;
        s.saturationOutsideStrength = 1.0f;
        // A set without the weights loads them as 0: all black.
        s.redColorOutsideStrength = 0.2f;
        // The three weights sum to 1 (0.2 + 0.2 + 0.6), so a white pixel comes out of the grey
        // conversion at 255 and any loss measured later is the spotlights' darkening.
        s.greenColorOutsideStrength = 0.2f;
        s.blueColorOutsideStrength = 0.6f;
    }

    SxHeldImage<SxImageRgbaBytes> whitePicture(int width, int height)
    {
        SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(width, height));
        // Alpha goes first in packed::make, so this is opaque white; the mid-grey used further
        // down is make(255, 128, 128, 128).
        image->fill(packed::make(255, 255, 255, 255));
        return image;
    }

    // The stored keys of ellipses given in the 1000 × 1000 frame: {x, y, rx, ry}.
    SxPropertySet storedEllipses(std::initializer_list<std::array<float, 4>> ellipses, int count = -1)
    {
        SxPropertySet set;
        int i = 0;
        for (const auto& e : ellipses)
        {
            // The first ellipse's keys carry no number and the followers count from 1:
            // ellipseXValue, ellipseXValue1, ellipseXValue2.
            const juce::String suffix = i == 0 ? juce::String() : juce::String(i);
            set.setFloatValue("ellipseXValue" + suffix, e[0]);
            set.setFloatValue("ellipseYValue" + suffix, e[1]);
            set.setFloatValue("ellipseRadiusXValue" + suffix, e[2]);
            set.setFloatValue("ellipseRadiusYValue" + suffix, e[3]);
            set.setFloatValue("mOrientation" + suffix, 0.0f);
            ++i;
        }
        // A count of zero or more is stored as given, even where it disagrees with the list: five
        // ellipses can be stored with a count of 2000000000. The default of -1 stores the number
        // of ellipses listed.
        set.setIntValue("numberEllipses", count >= 0 ? count : i);
        return set;
    }

    SxHeldImage<SxImageRgbaBytes> render(BlackWhite& style, SxImageRgbaBytes& input, bool fullSize = false)
    {
        RenderRequest request = OndelleTest::requestFor(input);
        request.fullSize = fullSize ? 1 : 0;
        // Tests change style.settings directly, so the style is marked here as needing a render
        // before the result is asked for.
        style.setNeedsRender(true);
        // The caller holds a clone, so its pixels do not depend on what the style does with its
        // own result afterwards.
        return SxHeldImage<SxImageRgbaBytes>(style.getResult(request)->clone());
    }

    int redAt(const SxImageRgbaBytes& image, int x, int y) { return packed::red(image.getPixel(x, y)); }

    struct StarkmonoTest : OndelleTest
    {
        // The spotlights the layers share outlive every layer: each test starts from none.
        void SetUp() override
        {
            // This resets the shared ellipse list and nothing else.
            // BlackWhite::ellipseToolWasSelected is static too; the test that checks it sets it on
            // entry and again at its end.
            BlackWhite::sharedEllipses().edit([](SpotlightSet& set) { set = SpotlightSet(); });
        }
    };
}

//==============================================================================
TEST_F(StarkmonoTest, SpotlightsDarkenTheOutsideByTheirStrength)
{
    // White in, so what comes out is 255 less the black laid over it. The spotlight at the
    // centre is 60 × 40 pixels of the 200 × 100 picture; corners are well outside its rim.
    struct Case
    {
        const char* name;
        int ellipses;
        float spotlight;
        int cornerLevel; // expected at the corners, ± 2 for the dither
    };
    // The expected levels follow a black whose opacity is 0.2 + 0.8 × strength: strength 0 gives
    // 51 of 255 and a corner of 204, 0.5 gives 153 and 102, 1 gives 255 and 0. Without a spotlight
    // nothing is darkened, whatever the strength, so both of those cases expect 255.
    const Case cases[] = {
        { "none, spotlight 0", 0, 0.0f, 255 },
        { "none, spotlight 1", 0, 1.0f, 255 },
        { "one, spotlight 0: black at alpha 51", 1, 0.0f, 255 - 51 },
        { "one, spotlight 0.5", 1, 0.5f, 255 - (int) (0.6f * 255.0f) },
        { "one, spotlight 1: black at alpha 255", 1, 1.0f, 0 },
        { "two, spotlight 1", 2, 1.0f, 0 },
    };
    auto input = whitePicture(200, 100);
    for (const auto& c : cases)
    {
        BlackWhite style;
        // A picture brings a spotlight of its own, so it has to be set before the load, which then
        // replaces that spotlight with the case's list.
        style.setSourceImage(input.get(), false);
        SxPropertySet set;
        // The style's own settings are saved first and the ellipse keys laid over them, which
        // makes the set a complete preset. With the ellipse keys alone, settings such as the
        // weights would load as 0.
        style.saveProperties(set, nullptr);
        if (c.ellipses == 1)
            set.addAllPropertiesFrom(storedEllipses({ { 500.0f, 500.0f, 150.0f, 200.0f } }));
        else if (c.ellipses == 2)
            set.addAllPropertiesFrom(storedEllipses({ { 250.0f, 500.0f, 100.0f, 200.0f }, { 750.0f, 500.0f, 100.0f, 200.0f } }));
        else
            set.addAllPropertiesFrom(storedEllipses({ { 0.0f, 0.0f, 0.0f, 0.0f } }, 0));
        style.loadProperties(set, nullptr);
        // The order matters: the load fills all the settings, this flattens the look, and the next
        // line sets the one strength under test.
        makeNeutral(style);
        style.settings.brightnessOutsideStrength = c.spotlight;
        // This confirms the load before any pixel is judged; a wrong count would otherwise show up
        // as a puzzling corner level.
        ASSERT_EQ(style.getEllipses().snapshot()->ellipses.size(), (size_t) c.ellipses) << c.name;

        const auto out = render(style, *input);
        for (const auto& [x, y] : { std::pair { 0, 0 }, { 199, 0 }, { 0, 99 }, { 199, 99 } })
            EXPECT_NEAR(redAt(*out, x, y), c.cornerLevel, 2) << c.name << " at " << x << ", " << y;
        // The two spotlights have centres at x = 50 and x = 150 and a radius of 20, so they cover
        // 30 to 70 and 130 to 170. The picture's centre at x = 100 lies in the dark between them,
        // hence the sample at (50, 50).
        const int lit = c.ellipses == 2 ? redAt(*out, 50, 50) : redAt(*out, 100, 50);
        EXPECT_GE(lit, 253) << c.name << ": the spotlight's centre stays lit";
    }
}

TEST_F(StarkmonoTest, FullSizeRenderPutsTheSpotlightOnTheSamePartOfThePicture)
{
    auto work = whitePicture(200, 100);
    auto full = whitePicture(800, 400);
    BlackWhite style;
    style.setSourceImage(work.get(), false);
    SxPropertySet set;
    style.saveProperties(set, nullptr);
    // On the 200 × 100 work picture this is a centre of (50, 50) with radii 30 and 20. At 800 ×
    // 400 the same part of the picture is centred on (200, 200) with radii 120 and 80.
    set.addAllPropertiesFrom(storedEllipses({ { 250.0f, 500.0f, 150.0f, 200.0f } })); // left quarter
    style.loadProperties(set, nullptr);
    makeNeutral(style);
    style.settings.brightnessOutsideStrength = 1.0f;

    // The begin and end calls bracket the render and take the same pair of pictures. Rendering the
    // large picture outside the pair would not test the change of scale that the checks below
    // depend on.
    style.beginFullSizeRender(work.get(), full.get());
    const auto out = render(style, *full, true);
    style.endFullSizeRender(work.get(), full.get());
    EXPECT_GE(redAt(*out, 200, 200), 253) << "lit at the left quarter's centre";
    EXPECT_LE(redAt(*out, 600, 200), 2) << "dark in the right half";
    // Read after endFullSizeRender: a spotlight still at the full size would have its centre at x
    // = 200 instead of 50.
    const auto kept = style.getEllipses().snapshot()->ellipses;
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_FLOAT_EQ(kept[0].centre.x, 50.0f) << "the live spotlight is left at the work size";
}

TEST_F(StarkmonoTest, TheSpotlightMaskIsTheSameOnOneThreadAndOnMany)
{
    EllipseShape a, b;
    a.centre = { 120.0f, 90.0f };
    a.radii = { 80.0f, 50.0f };
    a.angle = 0.3;
    // The copy takes over the radii and the angle, so b differs from a in its centre alone.
    b = a;
    b.centre = { 260.0f, 150.0f };
    // A list of one and a list of two are both compared, so that combining several ellipses in one
    // mask is covered as well as drawing a single one.
    for (const std::vector<EllipseShape>& list : { std::vector<EllipseShape> { a }, std::vector<EllipseShape> { a, b } })
    {
        SxImageAlphaByte one(400, 300), many(400, 300);
        sx::runWithThreadLimit(1, [&] { ASSERT_TRUE(spotlights::buildSpotlightMask(list, one)); });
        ASSERT_TRUE(spotlights::buildSpotlightMask(list, many));
        // The comparison is byte for byte over 400 × 300 = 120000 pixels with no tolerance, so a
        // difference of one level in a single pixel fails.
        EXPECT_EQ(std::memcmp(one.data, many.data, (size_t) one.width * (size_t) one.height), 0) << list.size() << " ellipses";
    }
}

TEST_F(StarkmonoTest, EllipsesThatCannotBeDrawnLeaveTheMaskAlone)
{
    EllipseShape zero, infinite;
    zero.centre = { 10.0f, 10.0f };
    // One zero radius is enough to make an ellipse undrawable, even though the other is 5.
    zero.radii = { 0.0f, 5.0f };
    infinite = zero;
    // Infinity passes a plain test for a radius above zero, so it needs a case of its own.
    infinite.radii = { INFINITY, 5.0f };
    SxImageAlphaByte mask(20, 20);
    // The value 7 is a marker: a mask that was cleared to 0 or filled with 255 before the ellipses
    // were rejected would no longer hold it.
    mask.fillRect(SxRectF::ofImage(20, 20), 7);
    // With no drawable ellipse in the list, the return value tells the caller that the mask was
    // not built and must not be taken for one.
    EXPECT_FALSE(spotlights::buildSpotlightMask({ zero, infinite }, mask));
    EXPECT_EQ(mask.data[0], 7);
}

//==============================================================================
TEST_F(StarkmonoTest, ChangedWeightLeavesTheOtherTwoInTheirRatio)
{
    struct Case
    {
        const char* name;
        float changed, a, b, expectedA, expectedB;
    };
    // The changed weight is kept and the other two share what it leaves. With 0.7 changed, 0.3
    // remains; 0.2 and 0.6 stand at 1 to 3, which gives 0.075 and 0.225. The floor acts on the
    // shares before they are scaled: 0 and 1 become 0.01 and 1, and dividing by their sum of 1.01
    // gives about 0.0099 and 0.9901. When the changed weight is 1 the remainder is 0, so both end
    // at 0 in spite of the floor.
    const Case cases[] = {
        { "red 0.7 with green 0.2, blue 0.6", 0.7f, 0.2f, 0.6f, 0.075f, 0.225f },
        // The first pass floors both shares at 0.01, the second splits what is left evenly.
        { "the others both 0", 0.5f, 0.0f, 0.0f, 0.25f, 0.25f },
        { "a share below the floor is raised", 0.0f, 0.0f, 1.0f, 0.01f / 1.01f, 1.0f / 1.01f },
        { "the changed weight at 1 leaves nothing", 1.0f, 0.3f, 0.7f, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        // rebalanceWeights writes its results through these two arguments, so it gets copies and
        // the case keeps its inputs.
        float a = c.a, b = c.b;
        starkmono::rebalanceWeights(c.changed, a, b);
        EXPECT_NEAR(a, c.expectedA, 1.0e-3f) << c.name;
        EXPECT_NEAR(b, c.expectedB, 1.0e-3f) << c.name;
    }
}

TEST_F(StarkmonoTest, InfraredConversionPushesTheWeightsApart)
{
    struct Case
    {
        float weights[3], converted[3];
    };
    // The listed values fit 2.5 × weight − 0.5: 0.1 becomes -0.25, 0.2 becomes 0, 0.3 becomes 0.25
    // and 0.6 becomes 1. Three weights that sum to 1 give 2.5 − 3 × 0.5 = 1 again. Results below
    // zero are kept; clamping them would break that sum.
    const Case cases[] = {
        { { 0.2f, 0.2f, 0.6f }, { 0.0f, 0.0f, 1.0f } }, // blue only
        { { 0.1f, 0.3f, 0.6f }, { -0.25f, 0.25f, 1.0f } },
    };
    for (const auto& c : cases)
    {
        float sum = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(starkmono::infraredWeight(c.weights[i]), c.converted[i], 1.0e-6f);
            sum += starkmono::infraredWeight(c.weights[i]);
        }
        EXPECT_NEAR(sum, 1.0f, 1.0e-6f) << "they still sum to 1";
    }
}

//==============================================================================
TEST_F(StarkmonoTest, StoredSpotlights)
{
    auto input = whitePicture(200, 100);
    struct Case
    {
        const char* name;
        SxPropertySet stored;
        size_t expectedCount;
    };
    const Case cases[] = {
        { "no ellipse keys empty the list", SxPropertySet(), 0 },
        { "a zero-radius first ellipse stays out, its followers come in",
          storedEllipses({ { 500, 500, 0, 0 }, { 100, 100, 50, 50 }, { 900, 900, 50, 50 } }), 2 },
        { "a hostile count reads at most the tool's four",
          storedEllipses({ { 1, 1, 1, 1 }, { 2, 2, 2, 2 }, { 3, 3, 3, 3 }, { 4, 4, 4, 4 }, { 5, 5, 5, 5 } }, 2000000000),
          4 },
        { "a negative count reads only the first", storedEllipses({ { 500, 500, 10, 10 } }, -5), 1 },
    };
    for (const auto& c : cases)
    {
        BlackWhite style;
        style.setSourceImage(input.get(), false);
        // The shared list still holds what the previous case loaded, for example four spotlights
        // after the large count. Finding exactly one here shows that a new picture replaces the
        // list and does not add to it.
        ASSERT_EQ(style.getEllipses().snapshot()->ellipses.size(), 1u) << "a new picture brings one spotlight";
        style.loadProperties(c.stored, nullptr);
        EXPECT_EQ(style.getEllipses().snapshot()->ellipses.size(), c.expectedCount) << c.name;
        // The result is dropped on purpose; the render just has to come through with whatever list
        // the stored keys produced.
        render(style, *input); // nothing drawn from a broken ellipse
    }
}

TEST_F(StarkmonoTest, AListWithoutSpotlightsSavesNoEllipseKeys)
{
    auto input = whitePicture(200, 100);
    BlackWhite style;
    style.setSourceImage(input.get(), false);
    // Loading a set without ellipse keys empties the list, including the spotlight the picture
    // brought.
    style.loadProperties(SxPropertySet(), nullptr);
    SxPropertySet saved;
    style.saveProperties(saved, nullptr);
    // Leaving the keys out is what lets an empty list survive a save and a load, since a set
    // without them loads as no spotlights.
    for (const char* key : { "ellipseXValue", "ellipseRadiusXValue", "mOrientation", "numberEllipses" })
        EXPECT_FALSE(saved.containsKey(key)) << key;
    // The grain key may be absent only when there is no grain name to store.
    EXPECT_TRUE(saved.containsKey("grainFileName") || style.settings.grainFileName.isEmpty());
}

TEST_F(StarkmonoTest, ReloadOnAnotherSizeKeepsEachSpotlightsRelativePlace)
{
    auto small = whitePicture(200, 100);
    auto large = whitePicture(400, 300);
    BlackWhite style;
    style.setSourceImage(small.get(), false);
    // Positions are in pixels of the 200 × 100 picture here. Neither ellipse is marked as
    // selected, which matters for the selection checks at the end.
    style.getEllipses().edit([](SpotlightSet& set) {
        set.ellipses.resize(2);
        set.ellipses[0].centre = { 50.0f, 25.0f };
        set.ellipses[0].radii = { 20.0f, 10.0f };
        set.ellipses[1].centre = { 150.0f, 75.0f };
        set.ellipses[1].radii = { 10.0f, 5.0f };
        set.ellipses[1].angle = 0.5;
    });
    SxPropertySet saved;
    style.saveProperties(saved, nullptr);
    // 50 of 200 pixels is a quarter of the width, so 250 of 1000 is stored.
    EXPECT_NEAR(saved.getDoubleValue("ellipseXValue", 0.0), 250.0, 1.0e-3) << "stored in the 1000 × 1000 frame";
    EXPECT_EQ(saved.getIntValue("numberEllipses", 0), 2);

    BlackWhite other;
    // Both layers work on the shared list, so this call replaces the two spotlights edited above.
    // The set therefore has to be saved before this point.
    other.setSourceImage(large.get(), false);
    other.loadProperties(saved, nullptr);
    const auto loaded = other.getEllipses().snapshot()->ellipses;
    ASSERT_EQ(loaded.size(), 2u);
    // Each axis scales by its own size: x goes from 50 of 200 to 250 of 1000 to 100 of 400, and y
    // from 25 of 100 to 250 of 1000 to 75 of 300. The radii follow the same way, 20 to 40 and 10
    // to 30, so the shape changes with the picture's proportions while the angle stays 0.5.
    EXPECT_NEAR(loaded[0].centre.x, 100.0f, 1.0e-3f);
    EXPECT_NEAR(loaded[0].centre.y, 75.0f, 1.0e-3f);
    EXPECT_NEAR(loaded[0].radii.x, 40.0f, 1.0e-3f);
    EXPECT_NEAR(loaded[0].radii.y, 30.0f, 1.0e-3f);
    EXPECT_NEAR(loaded[1].centre.x, 300.0f, 1.0e-3f);
    EXPECT_NEAR(loaded[1].angle, 0.5, 1.0e-5);
    // The load selects the first spotlight and leaves the others unselected.
    EXPECT_TRUE(spotlights::isSelected(loaded[0]));
    EXPECT_FALSE(spotlights::isSelected(loaded[1]));
}

TEST_F(StarkmonoTest, LoadingBeforeThereIsAPictureUsesTheSavedFrame)
{
    // The harness and a batch load a preset into a layer that is in no stack yet.
    BlackWhite style;
    // No picture has been set, so there is no size to convert to yet. On the 200 × 100 picture
    // rendered later these keys mean a centre of (100, 25) with radii 20 and 5.
    style.loadProperties(storedEllipses({ { 500, 250, 100, 50 } }), nullptr);
    auto input = whitePicture(200, 100);
    makeNeutral(style);
    style.settings.brightnessOutsideStrength = 1.0f;
    // The style learns the picture's size from this render request, as setSourceImage is never
    // called in this test. The sample at (100, 90) is far below the spotlight's lower rim at y =
    // 30.
    const auto out = render(style, *input);
    EXPECT_GE(redAt(*out, 100, 25), 253) << "lit where the frame's spotlight falls on the picture";
    EXPECT_LE(redAt(*out, 100, 90), 2);
}

TEST_F(StarkmonoTest, GrainNamesLoadWithoutTheirImageEnding)
{
    // Two different endings and a bare name must all give the same setting, so a name that is
    // already bare must pass through unshortened.
    for (const char* stored : { "Grain-05.png", "Grain-05.jpg", "Grain-05" })
    {
        BlackWhite style;
        SxPropertySet set;
        set.setStringValue("grainFileName", stored);
        style.loadProperties(set, nullptr);
        EXPECT_EQ(style.settings.grainFileName, "Grain-05") << stored;
    }
}

TEST_F(StarkmonoTest, AMissingGrainIsDroppedAndTheRenderGoesOn)
{
    auto input = makePicture(64, 48);
    BlackWhite style;
    style.setSourceImage(input.get(), false);
    // The name is set directly, past any work a load does on it, and with strength 1 the render
    // has a reason to look for the grain.
    style.settings.grainFileName = "Grain-99";
    style.settings.grainStrength = 1.0f;
    render(style, *input);
    // The render itself clears the setting, so settings can change during a render, and a missing
    // grain shows up as an empty name, not as an error.
    EXPECT_TRUE(style.settings.grainFileName.isEmpty());
}

TEST_F(StarkmonoTest, GrainIsVisibleAndCentredOnMidGrey)
{
    auto input = whitePicture(256, 256);
    // Mid-grey leaves room for the grain to go both ways; on white, the brighter half would be cut
    // off at 255.
    input->fill(packed::make(255, 128, 128, 128));
    BlackWhite style;
    // The empty load comes before makeNeutral because it also sets the weights to 0, which would
    // make the picture black.
    style.loadProperties(SxPropertySet(), nullptr); // no spotlight
    makeNeutral(style);
    style.settings.grainFileName = "Grain-03";
    style.settings.grainStrength = 1.0f;
    const auto out = render(style, *input);
    // A grain that could not be found would have been cleared from the settings by the render, so
    // a name that is still there shows it was loaded.
    ASSERT_FALSE(style.settings.grainFileName.isEmpty()) << "the pack has its grains";
    double sum = 0.0;
    int lowest = 255, highest = 0;
    for (int y = 0; y < out->height; ++y)
        for (int x = 0; x < out->width; ++x)
        {
            const int v = redAt(*out, x, y);
            sum += v;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    // The two checks need each other: a picture without any grain has a perfect mean of 128 but no
    // spread, and a grain that only brightens has spread but a shifted mean.
    EXPECT_NEAR(sum / (256.0 * 256.0), 128.0, 3.0);
    EXPECT_GT(highest - lowest, 60);
}

//==============================================================================
TEST_F(StarkmonoTest, DerivedStylesResetTheSpotlightStrengthIntoTheUpperHalf)
{
    std::unique_ptr<BlackWhite> styles[] = { std::make_unique<StarkmonoBlackWhite>(), std::make_unique<StarkmonoInfrared>() };
    for (auto& style : styles)
        for (int i = 0; i < 25; ++i)
        {
            // The strength after a reset is held to a range, 0.5 up to but not including 1, and
            // not to one value. Repeating the reset 25 times for each style gives a value outside
            // it more chances to appear.
            style->resetToDefaults();
            EXPECT_GE(style->settings.brightnessOutsideStrength, 0.5f) << style->getDisplayName();
            EXPECT_LT(style->settings.brightnessOutsideStrength, 1.0f) << style->getDisplayName();
            EXPECT_EQ(packed::alpha(style->settings.toneColor), 255);
        }
    BlackWhite plain;
    plain.resetToDefaults();
    EXPECT_EQ(plain.settings.brightnessOutsideStrength, 0.0f) << "the plain style keeps its default";
}

TEST_F(StarkmonoTest, PresetsLoadAcrossTheThreeStyles)
{
    const auto make = [](int i) -> std::unique_ptr<BlackWhite> {
        if (i == 0)
            return std::make_unique<BlackWhite>();
        if (i == 1)
            return std::make_unique<StarkmonoBlackWhite>();
        return std::make_unique<StarkmonoInfrared>();
    };
    auto input = whitePicture(200, 100);
    for (int from = 0; from < 3; ++from)
        for (int to = 0; to < 3; ++to)
        {
            // The loops cover all nine pairs of writer and reader, including a style that reads
            // its own preset.
            auto writer = make(from), reader = make(to);
            // The reader gets no picture, so settings must load without one.
            writer->setSourceImage(input.get(), false);
            // The three channels differ from each other, so a swap between them on the way through
            // the stored keys would be caught.
            writer->settings.toneColor = packed::make(255, 70, 30, 5);
            SxPropertySet set;
            writer->saveProperties(set, nullptr);
            reader->loadProperties(set, nullptr);
            // The comparison walks the settings table, so a setting added to the table is checked
            // here without touching this test. std::visit hands the lambda the entry's member
            // pointer with its real type.
            for (const auto& entry : BlackWhiteSettings::table().getEntries())
                std::visit(
                    [&](auto member) {
                        using Value = std::decay_t<decltype(writer->settings.*member)>;
                        // Accessing a member through the pointer yields a reference type, which
                        // decay_t strips; otherwise the test for float would never match. Floats
                        // get a small tolerance, and other types must come back exactly equal.
                        if constexpr (std::is_same_v<Value, float>)
                            EXPECT_NEAR(reader->settings.*member, writer->settings.*member, 1.0e-5f) << entry.key;
                        else
                            EXPECT_EQ(reader->settings.*member, writer->settings.*member) << entry.key;
                    },
                    entry.field);
        }
}

//==============================================================================
TEST_F(StarkmonoTest, SpotlightButtonsFollowTheCount)
{
    auto input = makePicture(200, 100);
    BlackWhite style;
    style.setSourceImage(input.get(), false);
    std::unique_ptr<juce::Component> panel(style.createToolPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getWidth(), 370);
    EXPECT_EQ(panel->getHeight(), 28);
    // The cast gives null both for a missing component and for one that is not a button, so the
    // assertions below must come before either pointer is used.
    auto* add = dynamic_cast<juce::Button*>(findByName(*panel, "addEllipseTool"));
    auto* remove = dynamic_cast<juce::Button*>(findByName(*panel, "removeEllipseTool"));
    ASSERT_NE(add, nullptr);
    ASSERT_NE(remove, nullptr);

    // The picture brought one spotlight, so three clicks reach four and the last two must be
    // ignored.
    for (int i = 0; i < 5; ++i)
        style.controlChanged(add);
    EXPECT_EQ(style.getEllipses().snapshot()->ellipses.size(), 4u) << "a click at four changes nothing";
    EXPECT_FALSE(add->isEnabled());
    EXPECT_TRUE(remove->isEnabled());

    // Four removals empty the list and the fifth meets an empty one. Getting that far relies on a
    // new selection after each removal, because the button removes what is selected.
    for (int i = 0; i < 5; ++i)
        style.controlChanged(remove); // the newest is the selected one; the first is selected after
    EXPECT_TRUE(style.getEllipses().snapshot()->ellipses.empty());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_TRUE(add->isEnabled());

    // The family reset brings back one spotlight from an empty list.
    style.resetFamilySettings();
    EXPECT_EQ(style.getEllipses().snapshot()->ellipses.size(), 1u);
    style.deactivate();
}

namespace
{
    // The canvas's side of tool changes: which tool is current, in the order asked for, and
    // the tools' selection kept as the canvas keeps it.
    struct ToolRecordingCallback : SelectingCanvas
    {
        void setActiveTool(SxTool* tool) override
        {
            // The base class updates its selection first; the request is then recorded, null
            // included, so a deselection appears in the list too.
            SelectingCanvas::setActiveTool(tool);
            requests.push_back(tool);
        }
        std::vector<SxTool*> requests;
    };
}

TEST_F(StarkmonoTest, TheSpotlightToolIsCurrentAgainOnlyIfItWasWhenTheLastPanelWent)
{
    auto input = makePicture(200, 100);
    BlackWhite style;
    ToolRecordingCallback canvas;
    style.setLayerCallback(&canvas);
    style.setSourceImage(input.get(), false);
    BlackWhite::ellipseToolWasSelected = true; // as at program start

    // The steps depend on their order, as each starts from the flag the one before left. The first
    // starts and ends with true, the second starts with true and ends with false, and the third
    // starts with false and stays there.
    struct Step
    {
        const char* name;
        bool deselectBeforeTeardown; // the user picked another canvas tool
        bool wasSelectedAfter;
    };
    for (const Step& step : { Step { "kept current", false, true }, Step { "left for another tool", true, false },
                              Step { "not current since", false, false } })
    {
        // Read before the panel is made and before the teardown, which rewrites the flag; both
        // expectations below rest on the value from the previous step.
        const bool wasSelected = BlackWhite::ellipseToolWasSelected;
        canvas.requests.clear();
        std::unique_ptr<juce::Component> panel(style.createToolPanel());
        auto* tool = style.getEllipseTool();
        ASSERT_NE(tool, nullptr) << step.name;
        EXPECT_EQ(tool->getParentComponent(), panel.get());
        EXPECT_EQ(tool->getName(), "ellipseTool");
        EXPECT_EQ(tool->getBounds(), juce::Rectangle<int>(43, 0, 60, 27));
        EXPECT_EQ(style.getBrushTool(), tool);
        // A new tool is made current once and then put away again in either case. A third request
        // follows only if the tool was current when the last panel went, so the last entry in the
        // list is also what the canvas ends up with.
        const std::vector<SxTool*> expected = wasSelected ? std::vector<SxTool*> { tool, nullptr, tool }
                                                          : std::vector<SxTool*> { tool, nullptr };
        EXPECT_EQ(canvas.requests, expected) << step.name;
        EXPECT_EQ(canvas.active, wasSelected ? tool : nullptr) << step.name;

        // This goes to the canvas alone, without telling the style, so deactivate has to find out
        // from the canvas that its tool is no longer current.
        if (step.deselectBeforeTeardown)
            canvas.setActiveTool(nullptr);
        // The canvas callback must still be set here, because the teardown both reads the canvas's
        // selection and clears it. The tool pointer taken above is not used past this call.
        style.deactivate();
        EXPECT_EQ(BlackWhite::ellipseToolWasSelected, step.wasSelectedAfter) << step.name;
        EXPECT_EQ(style.getEllipseTool(), nullptr) << step.name;
        EXPECT_EQ(style.getBrushTool(), nullptr) << step.name;
        EXPECT_EQ(canvas.active, nullptr) << step.name << ": the canvas keeps no tool that is gone";
        EXPECT_EQ(panel->getNumChildComponents(), 5) << "the tool left the panel; its three labels and two buttons stay";
    }
    BlackWhite::ellipseToolWasSelected = true;
    // canvas is declared after style and is therefore destroyed first; clearing the callback keeps
    // style from holding a pointer to a canvas that no longer exists.
    style.setLayerCallback(nullptr);
}

TEST_F(StarkmonoTest, TheToolEditsTheSharedSpotlightsAndTheNextRenderFollows)
{
    auto input = whitePicture(200, 100);
    BlackWhite style, other; // two layers of the family share what the tool edits
    ToolRecordingCallback canvas;
    style.setLayerCallback(&canvas);
    style.setSourceImage(input.get(), false);
    makeNeutral(style);
    style.settings.brightnessOutsideStrength = 1.0f;
    std::unique_ptr<juce::Component> panel(style.createToolPanel());
    auto* tool = style.getEllipseTool();
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->ellipseCallback, nullptr);

    // A small spotlight at the left, as a drag of the tool leaves it; its report commits it.
    auto& edited = tool->ellipseCallback->getEllipses();
    // The addresses are compared, so the callback must hand out the family's one working list and
    // not a copy, or edits through it would be lost.
    EXPECT_EQ(&edited, &BlackWhite::getToolEllipses());
    ASSERT_EQ(edited.size(), 1u);
    edited[0].centre = { 40.0f, 50.0f };
    edited[0].radii = { 20.0f, 20.0f };
    edited[0].update();
    // The working list and the list that renders read are separate. The committed spotlight is
    // still at x = 100, the middle of the 200 pixel picture, although the working one has moved to
    // 40.
    EXPECT_FLOAT_EQ(style.getEllipses().snapshot()->ellipses[0].centre.x, 100.0f) << "renders wait for the report";
    // Earlier steps may have added undo states of their own, so the check below looks at the
    // difference: one report, one undo state.
    const int undoBefore = canvas.undoStates;
    tool->ellipseCallback->ellipsesChanged();
    EXPECT_EQ(canvas.undoStates, undoBefore + 1);
    // The other layer never had a panel or a picture of its own, yet it sees the move, because the
    // report commits to the shared list.
    EXPECT_FLOAT_EQ(other.getEllipses().snapshot()->ellipses[0].centre.x, 40.0f);

    const auto out = render(style, *input);
    EXPECT_GE(redAt(*out, 40, 50), 253) << "lit at the moved spotlight";
    EXPECT_LE(redAt(*out, 150, 50), 2) << "dark where it was";

    // The buttons go through the tool: an added spotlight is the tool's too, and so is a removal.
    style.addSpotlight();
    // Both lists are counted, since a button that changed just one of them would leave the tool
    // and the renders showing different spotlights.
    EXPECT_EQ(BlackWhite::getToolEllipses().size(), 2u);
    EXPECT_EQ(style.getEllipses().snapshot()->ellipses.size(), 2u);
    // The spotlight just added is the selected one, so it is the one removed. The check on x = 40
    // makes sure that the moved one is what remains.
    style.removeSelectedSpotlights();
    ASSERT_EQ(style.getEllipses().snapshot()->ellipses.size(), 1u);
    EXPECT_FLOAT_EQ(style.getEllipses().snapshot()->ellipses[0].centre.x, 40.0f);
    style.deactivate();
    // This comes after deactivate, which still needs the canvas, and before the canvas is
    // destroyed at the end of the scope.
    style.setLayerCallback(nullptr);
}

TEST_F(StarkmonoTest, EveryRowOfThePanelIsThereByName)
{
    std::unique_ptr<BlackWhite> styles[] = { std::make_unique<BlackWhite>(), std::make_unique<StarkmonoBlackWhite>(),
                                             std::make_unique<StarkmonoInfrared>() };
    for (auto& style : styles)
    {
        style->createControls();
        auto& tab = *style->getControlComponents().front();
        for (const char* name : { "redGreenBlueSlider", "saturationOutsideSlider", "toneStrengthSlider",
                                  "contrastOutsideSlider", "blurOutsideSlider", "brightnessOutsideSlider",
                                  "grainImageListSlider" })
            EXPECT_NE(findByName(tab, name), nullptr) << style->getDisplayName() << ": " << name;
        // The row is checked in both directions: it must be present where it is expected and
        // absent in the style with the display name Starkmono.
        const bool hasBrightness = findByName(tab, "brightnessSlider") != nullptr;
        EXPECT_EQ(hasBrightness, style->getDisplayName() != "Starkmono") << style->getDisplayName();
        style->deactivate();
    }
}

//==============================================================================
TEST_F(StarkmonoTest, ThumbnailsOfPresetsLeaveTheDocumentsSpotlightsUnchanged)
{
    auto photo = makePicture(150, 100);
    BlackWhite document;
    document.setSourceImage(photo.get(), false);
    document.getEllipses().edit([](SpotlightSet& set) {
        set.ellipses.resize(2);
        set.ellipses[0].centre = { 30.0f, 40.0f };
        set.ellipses[0].radii = { 20.0f, 10.0f };
        set.ellipses[1].centre = { 100.0f, 60.0f };
        set.ellipses[1].radii = { 15.0f, 25.0f };
    });
    // The snapshot keeps the state from before the thread starts; later edits of the list do not
    // reach it, so it can be compared at the end.
    const auto before = document.getEllipses().snapshot();

    const juce::File folder = makeUniqueTempFolder("corvella-starkmono-previews");
    ASSERT_TRUE(folder.createDirectory());
    juce::Array<juce::File> presets;
    for (int i = 0; i < 3; ++i)
    {
        // Each preset has one spotlight and the document has two, so a preset that leaked into the
        // shared list would already show in the count.
        SxPropertySet set = storedEllipses({ { 100.0f * (float) (i + 1), 500.0f, 100.0f, 100.0f } });
        set.setFloatValue("brightnessOutsideStrength", 1.0f);
        presets.add(folder.getChildFile("B W " + juce::String(i) + ".pre"));
        ASSERT_TRUE(set.createPlistXml()->writeTo(presets.getLast()));
    }

    UnihostComponent owner;
    RenderPresetImagePreviewsThread thread(owner, *photo, document, presets, {});
    thread.startThread();
    // Rendering here while the thread loads presets makes the two overlap, which is when a shared
    // list would be overwritten or read half changed.
    for (int i = 0; i < 3; ++i)
        render(document, *photo); // the document renders meanwhile
    // The wait has no time limit. The thread works with owner, photo, document and the preset
    // files, so it must be finished before the previews are taken, the folder is deleted or those
    // objects go out of scope.
    ASSERT_TRUE(thread.waitForThreadToExit(-1));
    EXPECT_EQ(thread.takeFinishedPreviews().size(), 3u);

    const auto after = document.getEllipses().snapshot();
    ASSERT_EQ(after->ellipses.size(), before->ellipses.size());
    for (size_t i = 0; i < after->ellipses.size(); ++i)
    {
        // The comparison is exact, with no tolerance: nothing should have written these values, so
        // not even a rounding from converting them to another frame and back is accepted.
        EXPECT_EQ(after->ellipses[i].centre.x, before->ellipses[i].centre.x) << i;
        EXPECT_EQ(after->ellipses[i].radii.y, before->ellipses[i].radii.y) << i;
    }
    // The frame belongs to the shared state as well; spotlights with the right numbers in another
    // picture's frame would land in the wrong place.
    EXPECT_EQ(after->frameWidth, before->frameWidth);
    folder.deleteRecursively();
}

TEST_F(StarkmonoTest, APreviewLoadFillsTheLayersOwnListAndAPlainLoadTheSharedOne)
{
    auto input = whitePicture(200, 100);
    BlackWhite style;
    style.setSourceImage(input.get(), false);
    const auto shared = BlackWhite::sharedEllipses().snapshot();
    ASSERT_EQ(shared->ellipses.size(), 1u);

    SaveOptions preview;
    // This flag is what sends the load to the layer's own list; passing null for the options, as
    // further down, means a plain load.
    preview.forPreview = 1;
    style.loadProperties(storedEllipses({ { 100, 100, 50, 50 }, { 900, 900, 50, 50 } }), &preview);
    EXPECT_EQ(style.getEllipses().snapshot()->ellipses.size(), 2u) << "the preset's spotlights, in its own list";
    // The snapshots themselves are compared, not their contents, so writing identical spotlights
    // back to the shared list would fail too.
    EXPECT_EQ(BlackWhite::sharedEllipses().snapshot(), shared) << "the shared list is not even rewritten";

    style.loadProperties(storedEllipses({ { 500, 500, 50, 50 } }), nullptr);
    // After the preview load the style was using its own list. A plain load has to switch it back,
    // or edits and renders would go on using the preview's spotlights.
    EXPECT_EQ(&style.getEllipses(), &BlackWhite::sharedEllipses());
    EXPECT_EQ(BlackWhite::sharedEllipses().snapshot()->ellipses.size(), 1u);
}

TEST_F(StarkmonoTest, ToneChannelsFromAFileAreHeldToBytes)
{
    BlackWhite style;
    SxPropertySet set;
    // The channels are stored as separate floats and can hold anything: 999 is cut to 255, -40 is
    // raised to 0, and text that reads as not-a-number becomes 0. Converting such values to a byte
    // without the limits could wrap or be undefined.
    set.setFloatValue("toneColorRed", 999.0f);
    set.setFloatValue("toneColorGreen", -40.0f);
    set.setStringValue("toneColorBlue", "nan");
    set.setFloatValue("toneColorAlpha", 255.0f);
    style.loadProperties(set, nullptr);
    EXPECT_EQ(packed::red(style.settings.toneColor), 255);
    EXPECT_EQ(packed::green(style.settings.toneColor), 0);
    EXPECT_EQ(packed::blue(style.settings.toneColor), 0);
    EXPECT_EQ(packed::alpha(style.settings.toneColor), 255);
}

TEST_F(StarkmonoTest, MovingAWeightSliderRebalancesTheOtherTwo)
{
    BlackWhite style;
    style.createControls();
    auto* row = dynamic_cast<SxRGBSlider*>(findByName(*style.getControlComponents().front(), "redGreenBlueSlider"));
    ASSERT_NE(row, nullptr);
    struct Case
    {
        const char* name;
        // Pointers to members let one loop drive all three sliders: slider fetches the one to
        // move, moved is its setting, and first and second are the two that have to give way.
        SxSliderBase& (SxRGBSlider::*slider)();
        float BlackWhiteSettings::*moved;
        float BlackWhiteSettings::*first;
        float BlackWhiteSettings::*second;
    };
    using S = BlackWhiteSettings;
    const Case cases[] = {
        { "red", &SxRGBSlider::getRedSlider, &S::redColorOutsideStrength, &S::greenColorOutsideStrength,
          &S::blueColorOutsideStrength },
        { "green", &SxRGBSlider::getGreenSlider, &S::greenColorOutsideStrength, &S::redColorOutsideStrength,
          &S::blueColorOutsideStrength },
        { "blue", &SxRGBSlider::getBlueSlider, &S::blueColorOutsideStrength, &S::redColorOutsideStrength,
          &S::greenColorOutsideStrength },
    };
    for (const auto& c : cases)
    {
        // Each case starts again from weights that sum to 1, because the case before left its own
        // results in the settings.
        style.settings.*c.first = 0.2f;
        style.settings.*c.second = 0.6f;
        style.settings.*c.moved = 0.2f;
        // The sliders are brought in line with the settings first, so that going to 0.7 is a real
        // change from 0.2. The notification is synchronous, so the rebalance has run by the time
        // the settings are read: the remaining 0.3 is split 1 to 3.
        style.updateControls();
        (row->*c.slider)().setValue(0.7, juce::sendNotificationSync);
        EXPECT_NEAR(style.settings.*c.moved, 0.7f, 1.0e-5f) << c.name;
        EXPECT_NEAR(style.settings.*c.first, 0.075f, 1.0e-5f) << c.name;
        EXPECT_NEAR(style.settings.*c.second, 0.225f, 1.0e-5f) << c.name;
    }
    style.deactivate();
}
