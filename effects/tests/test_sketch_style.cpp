// The pencil sketch as a layer: its tone tables, outline size and soft light, what it stores and
// loads, how randomize draws, the "Loose" picture's bands, and which renders reuse the outline
// and the pre-pass.
#include "OndelleTestSupport.h"

#include "effects/BandImages.h"
#include "effects/sketch/SketchRealism.h"
#include "imaging/SxCImgSupport.h"
#include "effects/sketch/SketchStyles.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    // Fixture for tests of the layer without its page. They fix a visible look, render, and
    // compare pixels or build counters; settings are changed either directly or by saving a set,
    // altering one key and loading it back.
    class SketchStyle : public OndelleTest
    {
    protected:
        // Some tests assert that no tensor fields are held, which is true only if the fields
        // shared between styles were dropped beforehand.
        void SetUp() override { sketch::releaseRealismTensors(); }

        // Forces a render and checks that it gave a picture. A full-size render is bracketed by
        // the begin and end calls, as a save does it. The function returns void because ASSERT_NE
        // leaves the function it stands in; the calling test carries on.
        static void render(PintoraSketch& style, SxImageRgbaBytes& input, bool fullSize = false)
        {
            RenderRequest request = requestFor(input);
            request.fullSize = fullSize ? 1 : 0;
            style.setNeedsRender(true);
            if (fullSize)
                style.beginFullSizeRender(&input, &input);
            ASSERT_NE(style.getResult(request), nullptr);
            if (fullSize)
                style.endFullSizeRender(&input, &input);
        }

        // A look whose every step draws: a pattern, an edge, shading in both bands.
        static void setVisibleLook(PintoraSketch& style, int brushStyle)
        {
            // Replaces part of the constructor's random look. Outline strength, contrast, both
            // colours and the canvas colour strength stay random, so tests must not expect exact
            // pixels from this look alone.
            auto& s = style.settings;
            s.brushStyle = brushStyle;
            s.edgeFileName = "Pintora-01";
            s.paperFileName = "sketch01";
            s.strokeFileName = "Cross_Small";
            s.mShadeVariation = 0.3f;
            s.mShadows = 0.8f;
            s.sepiaStrength = 0.8f;
            // Values a stored set gives back exactly, so a load of the saved set changes nothing.
            s.mOutline = 0.5f;
            // 0.5 and 0.75 are sums of powers of two and survive the trip through text unchanged.
            // A rounding error in either would look like an outline change and cause a retrace.
            s.mOutlineDetail = 0.75f;
        }

        static SxPropertySet savedSet(const PintoraSketch& style)
        {
            SxPropertySet set;
            style.saveProperties(set, nullptr);
            return set;
        }
    };

    // Compares row by row and only the width * 4 bytes that hold pixels, so whatever lies between
    // rows plays no part.
    bool sameBytes(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        // Must come first: the loop reads b with a's bounds.
        if (a.width != b.width || a.height != b.height)
            return false;
        for (int y = 0; y < a.height; ++y)
            if (std::memcmp(a.getLinePointer(y), b.getLinePointer(y), (size_t) a.width * 4) != 0)
                return false;
        return true;
    }
}

TEST_F(SketchStyle, ToneBandsFollowTheirSliders)
{
    // The shaded band at the reset shade variation: a tent over 107 … 208 peaking at 158.
    const sketch::ToneTable shade = sketch::shadeBandTable(0.42091837f);
    // The tent's feet are 107 and 209, both zero, and its peak lies 51 steps from each, at 158.
    // The values above zero are therefore 108 to 208, the range of the loop below.
    EXPECT_EQ(shade[106], 0);
    EXPECT_EQ(shade[107], 0) << "the tent starts at zero";
    EXPECT_EQ(shade[158], 255);
    EXPECT_EQ(shade[209], 0);
    for (int i = 108; i <= 208; ++i)
    {
        EXPECT_GT(shade[(size_t) i], 0) << i;
        EXPECT_LE(shade[(size_t) i], shade[158]) << i;
    }
    EXPECT_LT(shade[120], shade[140]);
    EXPECT_GT(shade[170], shade[200]);

    // The sliders run in opposite directions: shading vanishes at the top of its range, the dark
    // band at the bottom. Both must give tables of zeros throughout, not just a low peak.
    struct Empty { const char* name; sketch::ToneTable table; };
    const Empty empty[] = { { "shade variation 1", sketch::shadeBandTable(1.0f) },
                            { "shadows 0", sketch::darkBandTable(0.0f) } };
    for (const auto& c : empty)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(c.table[(size_t) i], 0) << c.name << " at " << i;

    // The dark band at the reset shadows: n = 124.
    const sketch::ToneTable dark = sketch::darkBandTable(0.8f);
    // 124 is 0.8 of the widest band's 155. The checked values fit a falling ramp cut down to whole
    // numbers: one step before the end, 255 / 124 is 2.06 and gives 2, while 255 / 155 is 1.65 and
    // gives 1, not 2.
    EXPECT_EQ(dark[0], 255);
    EXPECT_EQ(dark[123], 2);
    for (int i = 124; i < 256; ++i)
        ASSERT_EQ(dark[(size_t) i], 0) << i;
    EXPECT_EQ(sketch::darkBandTable(1.0f)[154], 1) << "the widest band ends at 155";
}

TEST_F(SketchStyle, TheOutlineIsTracedWithItsLargerSideAbout1500)
{
    struct Case { int width, height, tracedWidth, tracedHeight; };
    // The sizes are not a plain halving: 3000 x 2000 gives 1500 x 1000, but the upright 2000 x
    // 3000 gives one pixel more on both sides. Code that needs the traced size must take it from
    // this function. A side of 0 gives 0 x 0.
    const Case cases[] = { { 3000, 2000, 1500, 1000 }, { 2000, 3000, 1001, 1501 }, { 1500, 1500, 1500, 1500 },
                           { 0, 10, 0, 0 } };
    for (const Case& c : cases)
    {
        const sketch::OutlineSize size = sketch::outlineWorkSize(c.width, c.height);
        EXPECT_EQ(size.width, c.tracedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(size.height, c.tracedHeight) << c.width << " x " << c.height;
    }
}

TEST_F(SketchStyle, TheOutlineFollowsEdgesAndLeavesFlatAreasBlank)
{
    // Left half dark, right half light: one vertical edge in the middle.
    SxImageAlphaByte grey(140, 100);
    for (int y = 0; y < grey.height; ++y)
        for (int x = 0; x < grey.width; ++x)
            grey.getLinePointer(y)[x] = x < 70 ? 40 : 200;
    SxImageAlphaByte outline(grey);
    sketch::traceSketchOutline(grey, outline, 0.5f, 0.3f);

    // The step lies between columns 69 and 70. The line may fall on either side of it, so the
    // strongest value within five columns each way counts. High values mean dark pencil.
    int edgePeak = 0;
    for (int x = 65; x < 75; ++x)
        edgePeak = std::max(edgePeak, (int) outline.getLinePointer(50)[x]);
    EXPECT_GT(edgePeak, 200) << "a strong edge draws a dark pencil line";
    // Columns 5 and 134 are both five pixels from the picture's border, so this also shows that
    // the border is not drawn as an edge there.
    for (int x : { 5, 30, 110, 134 })
        EXPECT_EQ(outline.getLinePointer(50)[x], 0) << x;
}

// Works the blend out again for single pixels and compares. Byte 0 of a pixel is its alpha and
// bytes 1 to 3 its colours. The last loop tests the division itself: 127 and 128 lie on either
// side of one half of 255, and 255 * 255 is the largest product of two bytes.
TEST_F(SketchStyle, SoftLightWeighsTheTopByItsAlphaAndKeepsTheBaseAlpha)
{
    using sketch::divideBy255;
    struct Case { uint8_t base, top, topAlpha; float amount; };
    const Case cases[] = { { 0, 0, 255, 1.0f },     { 255, 255, 255, 1.0f }, { 128, 200, 255, 1.0f },
                           { 200, 30, 255, 1.0f },  { 90, 160, 128, 1.0f },  { 90, 160, 0, 1.0f },
                           { 60, 250, 255, 0.5f },  { 250, 10, 64, 0.25f } };
    for (const Case& c : cases)
    {
        SxImageRgbaBytes base(1, 1), top(1, 1), out(1, 1);
        // 77 occurs nowhere among the cases, so a top alpha or a colour written into the alpha
        // byte would be noticed.
        base.data[0] = 77;
        for (int k = 1; k < 4; ++k)
            base.data[k] = c.base;
        top.data[0] = c.topAlpha;
        for (int k = 1; k < 4; ++k)
            top.data[k] = c.top;
        sketch::softLightComposite(out, base, top, nullptr, c.amount);

        const int b = c.base, t = c.top;
        // Multiply and screen of the two colours. For base 128 and top 200, m is 25600 / 255,
        // rounded to 100, and sc is 255 - 27 = 228.
        const int m = divideBy255(b * t), sc = 255 - divideBy255((255 - b) * (255 - t));
        // The base decides the mix of the two: a light base leans to screen, a dark one to
        // multiply. In the same example 228 * 128 / 255 gives 114 and 100 * 127 / 255 gives 50,
        // together 164.
        const int sl = divideBy255(sc * b) + divideBy255(m * (255 - b));
        const float w = (float) c.topAlpha / 255.0f;
        // The top's alpha fades the blend back to the base before the amount does so again. With
        // alpha 0 the result is the base itself, 90 in the sixth case.
        const float v = (float) sl * w + (float) b * (1.0f - w);
        const int expected = std::clamp((int) ((float) b * (1.0f - c.amount) + v * c.amount), 0, 255);
        EXPECT_EQ(out.data[0], 77) << "base alpha";
        // One step of difference is allowed, because this calculation and the tested one may round
        // at different places.
        for (int k = 1; k < 4; ++k)
            EXPECT_NEAR(out.data[k], expected, 1) << (int) c.base << " under " << (int) c.top;
    }
    // The tuned division rounds like an exact one.
    for (int p : { 0, 127, 128, 255 * 255, 12345 })
        EXPECT_EQ(divideBy255(p), (int) std::lround((double) p / 255.0)) << p;
}

// Two bands reach past the middle row by an overlap of 120 rows times the scale. For 1001 rows at
// scale 1 the half is 500, so the upper band has 500 + 120 = 620 rows and the lower one starts at
// 500 - 120 = 380. One band is used when the half is not above the overlap: 241 rows have a half
// of 120 and stay whole, 242 have 121 and are split.
TEST_F(SketchStyle, RealismBandsOverlapByTheScaledRows)
{
    struct Case { int height; float scale; bool single; int topRows, bottomFirst, half, overlap; };
    const Case cases[] = {
        { 1001, 1.0f, false, 620, 380, 500, 120 },  // rows 0–619 and 380–1000
        { 1000, 0.5f, false, 560, 440, 500, 60 },
        { 241, 1.0f, true, 0, 0, 120, 0 },          // half 120 is not above the overlap
        { 242, 1.0f, false, 241, 1, 121, 120 },
        { 800, 4000.0f / 1024.0f, true, 0, 0, 400, 0 },
        { 1, 1.0f, true, 0, 0, 0, 0 },
    };
    for (const Case& c : cases)
    {
        const sketch::RealismBands bands = sketch::realismBands(c.height, c.scale);
        EXPECT_EQ(bands.single, c.single) << c.height;
        // With one band there is no split to check; the zeros and halves listed for those cases
        // are not compared.
        if (bands.single)
            continue;
        EXPECT_EQ(bands.split.topRows, c.topRows) << c.height;
        EXPECT_EQ(bands.split.bottomFirst, c.bottomFirst) << c.height;
        EXPECT_EQ(bands.split.half, c.half) << c.height;
        EXPECT_EQ(bands.split.overlap, c.overlap) << c.height;
    }
}

TEST_F(SketchStyle, AWidePictureDrawsLooseInOneBand)
{
    // The bands of a 4000 × 800 picture: half of 800 rows is less than the overlap at its scale,
    // so two bands would start above row 0. A quarter of its size at the same scale keeps that
    // geometry and the test quick under the sanitizers.
    auto picture = makePicture(1000, 200);
    PintoraSketch style;
    setVisibleLook(style, sketch::looseStyle);
    style.setSourceImage(picture.get(), false);
    // Built by hand because the render helper does not set a scale. At this one the overlap is
    // about 468 rows, far above the half of 100.
    RenderRequest request = requestFor(*picture);
    request.scale = 4000.0f / 1024.0f;
    style.setNeedsRender(true);
    ASSERT_NE(style.getResult(request), nullptr);
    ASSERT_NE(style.getRealismCache(), nullptr);
    // The full 200 rows show that the cached picture is complete, not one band of it.
    EXPECT_EQ(style.getRealismCache()->height, 200);
}

TEST_F(SketchStyle, LooseBandsSmoothOnlyTheRowsTheyKeepAndMakeTheSamePicture)
{
    // Each band leaves unsmoothed the rows the other band's copy replaces: the picture must be
    // the one of both bands painted in full and copied together, up to the middle row and past it.
    auto picture = makePicture(160, 300);
    const float scale = 1.0f;
    const sketch::RealismBands bands = sketch::realismBands(picture->height, scale);
    ASSERT_FALSE(bands.single);
    const DualCoreSplit& split = bands.split;
    // For 300 rows at scale 1 the half is 150 and the overlap 120, so the upper band covers rows 0
    // to 269 and the lower one rows 30 to 299, 270 rows each.
    const int bottomRows = picture->height - split.bottomFirst;
    // Every band is cut out twice: one copy is painted over while the other stays as the untouched
    // source.
    const SxHeldImage<SxImageRgbaBytes> upper(bands::bandOf(*picture, 0, split.topRows));
    const SxHeldImage<SxImageRgbaBytes> upperSource(bands::bandOf(*picture, 0, split.topRows));
    const SxHeldImage<SxImageRgbaBytes> lower(bands::bandOf(*picture, split.bottomFirst, bottomRows));
    const SxHeldImage<SxImageRgbaBytes> lowerSource(bands::bandOf(*picture, split.bottomFirst, bottomRows));
    cimg_library::CImg<float> fields[2];
    // The range from 0 to the band's height asks for smoothing of all its rows. That makes this
    // the slow reference which the build, leaving rows out, has to match.
    sketch::paintRealismBand(*upper, *upperSource, fields[0], scale, { 0, upper->height });
    sketch::paintRealismBand(*lower, *lowerSource, fields[1], scale, { 0, lower->height });
    const SxHeldImage<SxImageRgbaBytes> expected(picture->clone());
    bands::copyRowsInto(*expected, 0, *upper, 0);
    // Must follow the upper copy, whose rows 150 to 269 it replaces. Row 120 of the lower band is
    // picture row 30 + 120 = 150, so source and target rows agree.
    bands::copyRowsInto(*expected, split.half, *lower, split.overlap);

    const SxHeldImage<SxImageRgbaBytes> built(sketch::buildRealismImage(*picture, scale, false));
    EXPECT_TRUE(sameBytes(*built, *expected));
}

TEST_F(SketchStyle, SavesItsKeysInOrderAndLoadsThemBack)
{
    PintoraSketch style;
    style.settings.contrast = 0.625f;
    style.settings.paperFileName = "sketch07";
    SxPropertySet set = savedSet(style);
    const juce::StringArray keys = set.getAllProperties().getAllKeys();
    const juce::StringArray expected { "edgeFileName", "paperFileName", "strokeFileName", "mOutline", "mOutlineDetail",
                                       "mOutlineStrength", "contrast", "mShadeVariation", "mShadows", "brushStyle",
                                       "sepiaColor.red", "sepiaColor.green", "sepiaColor.blue", "sepiaColor.alpha",
                                       "sepiaStrength", "canvasColor.red", "canvasColor.green", "canvasColor.blue",
                                       "canvasColor.alpha", "canvasColorStrength" };
    // The check starts at the first of the sketch's own keys, so other keys may come before them,
    // but the twenty must follow each other without a gap.
    const int first = keys.indexOf("edgeFileName");
    ASSERT_GE(first, 0);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(keys[first + i], expected[i]) << i;
    EXPECT_NEAR(set.getDoubleValue("contrast"), 0.625, 1.0e-6) << "stored although nothing draws with it";

    // Starts with its own random look, so values equal to the saved ones come from the load.
    PintoraSketch other;
    other.loadProperties(set, nullptr);
    EXPECT_NEAR(other.settings.contrast, 0.625f, 1.0e-6);
    EXPECT_EQ(other.settings.paperFileName, "sketch07");
    EXPECT_EQ(other.settings.sepiaColor, style.settings.sepiaColor);
    EXPECT_EQ(other.settings.canvasColor, style.settings.canvasColor);
    EXPECT_EQ(other.settings.brushStyle, style.settings.brushStyle);
}

TEST_F(SketchStyle, LoadedNamesAreNormalisedAndBadNumbersCleaned)
{
    // Pins the packs' first entries, because the expected names below rely on them as the
    // fallback.
    const juce::String firstEdge = getResourcePackEntryNames(sketch::edgePack, false)[0];
    const juce::String firstPaper = getResourcePackEntryNames(sketch::paperPack, false)[0];
    const juce::String firstPattern = getResourcePackEntryNames(sketch::strokePack, false)[0];
    ASSERT_EQ(firstEdge, "0a-none");
    ASSERT_EQ(firstPaper, "sketch01");

    struct Case { const char* stored; const char* loaded; };
    // The old spelling and a missing name both give the pack's first edge; a picture extension is
    // dropped and a plain name stays as it is.
    const Case edges[] = { { "a-none", "0a-none" }, { "", "0a-none" }, { "Pintora-03.jpg", "Pintora-03" },
                           { "Pintora-02.png", "Pintora-02" }, { "Pintora-04", "Pintora-04" } };
    for (const Case& c : edges)
    {
        SxPropertySet set;
        // The blank row leaves the key out altogether, so it tests a set without an edge name.
        if (*c.stored != 0)
            set.setStringValue("edgeFileName", c.stored);
        // The bad numbers go in as text. 7 is cut to the top of its range, 1, and -3 to 0. NaN
        // needs a step of its own, since comparisons with it are false and an ordinary clamp would
        // let it through.
        set.setValue("mShadows", "nan");
        set.setValue("mOutline", "7");
        set.setValue("brushStyle", "-3");
        PintoraSketch style;
        style.loadProperties(set, nullptr);
        EXPECT_EQ(style.settings.edgeFileName, c.loaded) << c.stored;
        EXPECT_EQ(style.settings.paperFileName, firstPaper) << "a missing paper is the pack's first";
        EXPECT_EQ(style.settings.strokeFileName, firstPattern);
        EXPECT_FLOAT_EQ(style.settings.mShadows, 0.8f) << "NaN takes the reset value";
        EXPECT_FLOAT_EQ(style.settings.mOutline, 1.0f);
        EXPECT_EQ(style.settings.brushStyle, 0);
        // Missing and unreadable are treated differently: a key that is absent gives 0, not the
        // reset value that NaN gets.
        EXPECT_FLOAT_EQ(style.settings.mShadeVariation, 0.0f) << "a missing number loads as 0";
    }
}

TEST_F(SketchStyle, TextPresetsSetTheirLinesAndKeepWhatTheyLack)
{
    const juce::StringArray nineteen { "0.5", "0.6", "0.7", "0.3", "0.45", "0.55", "1", "10", "20", "30", "255",
                                       "0.65", "ignored", "240", "230", "220", "255", "0.4", "sketch09.jpg" };
    PintoraSketch style;
    // Known names in place of random ones, so the checks can tell that the short preset left them
    // alone.
    style.settings.edgeFileName = "Pintora-05";
    style.settings.strokeFileName = "Hatch_Steep";
    style.invalidate(nineteen);
    // A reference, so the checks after the second load read the new values.
    const auto& s = style.settings;
    EXPECT_FLOAT_EQ(s.mOutline, 0.5f);
    EXPECT_FLOAT_EQ(s.mOutlineDetail, 0.6f);
    EXPECT_FLOAT_EQ(s.mOutlineStrength, 0.7f);
    EXPECT_FLOAT_EQ(s.contrast, 0.3f);
    EXPECT_FLOAT_EQ(s.mShadeVariation, 0.45f);
    EXPECT_FLOAT_EQ(s.mShadows, 0.55f);
    EXPECT_EQ(s.brushStyle, 1);
    EXPECT_EQ(s.sepiaColor, packed::make(255, 10, 20, 30));
    EXPECT_FLOAT_EQ(s.sepiaStrength, 0.65f);
    EXPECT_EQ(s.canvasColor, packed::make(255, 240, 230, 220));
    EXPECT_FLOAT_EQ(s.canvasColorStrength, 0.4f);
    EXPECT_EQ(s.paperFileName, "sketch09");
    EXPECT_EQ(s.edgeFileName, "Pintora-05") << "a 19-line preset holds no edge";
    EXPECT_EQ(s.strokeFileName, "Hatch_Steep") << "nor a pattern";
    EXPECT_TRUE(style.needsRender());

    juce::StringArray all = nineteen;
    all.add("a-none");
    all.add("Cross_Large.jpg");
    style.invalidate(all);
    EXPECT_EQ(s.edgeFileName, "0a-none");
    EXPECT_EQ(s.strokeFileName, "Cross_Large");
}

// Seeds the generator, lets the constructor randomize, seeds it again the same way and repeats the
// draws here. This works only while both sides take the same count of numbers in the same order,
// so a draw added, dropped or moved in randomize must be matched here.
TEST_F(SketchStyle, RandomizeDrawsInItsOrderWithinThePacks)
{
    const juce::StringArray papers = getResourcePackEntryNames(sketch::paperPack, false);
    const juce::StringArray edges = getResourcePackEntryNames(sketch::edgePack, false);
    const juce::StringArray patterns = getResourcePackEntryNames(sketch::strokePack, false);
    // 31 and 16 are the largest positions in the two lists below, so a smaller pack would make the
    // expected names meaningless.
    ASSERT_GE(papers.size(), 31);
    ASSERT_GE(patterns.size(), 16);
    const int paperList[] = { 7, 9, 13, 14, 16, 18, 19, 20, 22, 23, 24, 26, 27, 28, 29, 30, 31 };
    const int patternList[] = { 3, 5, 6, 14, 15, 16 };

    for (int64_t seed = 1; seed <= 40; ++seed)
    {
        setSystemRandomSeed(seed);
        PintoraSketch style; // the constructor's randomize

        setSystemRandomSeed(seed);
        const auto r = [] { return systemRandomFloat(); };
        // The list holds positions counted from 1, hence the - 1. A draw of 0.5 gives list index
        // 8, position 22 and so papers[21].
        const juce::String paper = papers[paperList[(int) (17.0f * r())] - 1];
        // Takes one number or two: the second is drawn only when the first is above 0.5. The draws
        // that follow shift accordingly, so the condition has to match exactly.
        const juce::String edge = r() > 0.5f ? edges[(int) ((float) edges.size() * r())] : juce::String("0a-none");
        const juce::String pattern = patterns[patternList[(int) (6.0f * r())] - 1];
        // Declarators in one declaration are evaluated from left to right, so the three draws keep
        // their order.
        const float outline = 0.25f + 0.65f * r(), detail = 0.25f + 0.5f * r(), strength = 0.5f + 0.35f * r();
        const float contrast = 0.25f + 0.75f * r(), shade = 0.25f + 0.5f * r(), shadows = 0.125f + 0.55f * r();
        const int brushStyle = r() <= 0.5f ? 1 : 0;
        // A number that is drawn and goes into no setting checked here. Without this call all
        // later expectations would be one draw off; the same holds for the second bare call below.
        r();
        const float tintStrength = 0.35f + 0.55f * r();
        r();
        const int red = (int) (155.0f + 100.0f * r()), green = (int) (155.0f + 100.0f * r()),
                  blue = (int) (155.0f + 100.0f * r());
        const float t = 0.45f + 0.45f * r();
        // Mixes a channel with a target by t, which lies between 0.45 and 0.9. With t = 0.5 a red
        // of 200 moves halfway to 140 and becomes 170. The cast cuts off the fraction.
        const auto towards = [t](int c, int g) { return (int) ((float) c * (1.0f - t) + (float) g * t); };
        const float sepiaStrength = 0.4f + 0.6f * r();
        const int sepiaRed = (int) (75.0f * r()), sepiaGreen = (int) (75.0f * r()), sepiaBlue = (int) (75.0f * r());

        const auto& s = style.settings;
        SCOPED_TRACE(seed);
        EXPECT_EQ(s.paperFileName, paper);
        EXPECT_EQ(s.edgeFileName, edge);
        EXPECT_EQ(s.strokeFileName, pattern);
        EXPECT_FLOAT_EQ(s.mOutline, outline);
        EXPECT_FLOAT_EQ(s.mOutlineDetail, detail);
        EXPECT_FLOAT_EQ(s.mOutlineStrength, strength);
        EXPECT_FLOAT_EQ(s.contrast, contrast);
        EXPECT_FLOAT_EQ(s.mShadeVariation, shade);
        EXPECT_FLOAT_EQ(s.mShadows, shadows);
        EXPECT_EQ(s.brushStyle, brushStyle);
        EXPECT_FLOAT_EQ(s.canvasColorStrength, tintStrength);
        // Alpha moves towards 255 too, in float, as the looks were tuned: it can end at 254.
        EXPECT_EQ(s.canvasColor, packed::make((uint8_t) towards(255, 255), (uint8_t) towards(red, 140), (uint8_t) towards(green, 140),
                                              (uint8_t) towards(blue, 140)));
        EXPECT_FLOAT_EQ(s.sepiaStrength, sepiaStrength);
        EXPECT_EQ(s.sepiaColor, packed::make(255, (uint8_t) sepiaRed, (uint8_t) sepiaGreen, (uint8_t) sepiaBlue));
    }

    // A pack that cannot be read leaves the name as it was; a position past the pack's end
    // takes its last entry.
    EXPECT_EQ(sketch::packEntryAt("NoSuchPack", 3), juce::String());
    EXPECT_EQ(sketch::packEntryAt(sketch::strokePack, 1000), patterns[patterns.size() - 1]);
}

TEST_F(SketchStyle, OnlyTheOutlineSettingsAndTheStyleRetraceTheOutline)
{
    auto picture = makePicture(160, 120);
    PintoraSketch style;
    setVisibleLook(style, 0);
    style.setSourceImage(picture.get(), false);
    render(style, *picture);
    ASSERT_EQ(style.getOutlineBuildCount(), 1);
    ASSERT_NE(style.getOutlineCache(), nullptr);

    struct Case { const char* key; const char* value; bool retraces; };
    // The cases build on each other: every set is saved from the style as the last case left it,
    // so "brushStyle" stays 1 for the two outline cases after it. The count ends at 4, the first
    // trace and three more.
    const Case cases[] = { { "mOutlineStrength", "0.95", false }, { "mShadeVariation", "0.6", false },
                           { "mShadows", "0.2", false },          { "paperFileName", "sketch20", false },
                           { "edgeFileName", "Pintora-04", false }, { "strokeFileName", "Hatch_Steep", false },
                           { "sepiaStrength", "0.3", false },     { "brushStyle", "1", true },
                           { "mOutline", "0.9", true },           { "mOutlineDetail", "0.1", true } };
    for (const Case& c : cases)
    {
        SxPropertySet set = savedSet(style);
        set.setValue(c.key, c.value);
        const int before = style.getOutlineBuildCount();
        // Loading writes all the settings again, not just the changed key, so this also shows that
        // rewriting an equal outline value does not retrace.
        style.loadProperties(set, nullptr);
        render(style, *picture);
        EXPECT_EQ(style.getOutlineBuildCount(), before + (c.retraces ? 1 : 0)) << c.key;
    }
}

TEST_F(SketchStyle, LooseBuildsItsPictureOnceAndAccurateNever)
{
    auto picture = makePicture(160, 120);
    PintoraSketch style;
    setVisibleLook(style, 0);
    style.setSourceImage(picture.get(), false);
    render(style, *picture);
    EXPECT_EQ(style.getRealismBuildCount(), 0) << "\"Accurate\" draws from the photograph";
    EXPECT_EQ(style.getRealismCache(), nullptr);
    // Relies on SetUp having dropped the fields, and shows that "Accurate" does not create them.
    EXPECT_FALSE(sketch::realismTensorsHeld());

    style.settings.brushStyle = sketch::looseStyle;
    render(style, *picture);
    EXPECT_EQ(style.getRealismBuildCount(), 1);
    EXPECT_TRUE(sketch::realismTensorsHeld());
    for (float tone : { 0.2f, 0.5f, 0.9f })
    {
        style.settings.mShadows = tone;
        style.settings.mOutlineStrength = tone;
        render(style, *picture);
    }
    EXPECT_EQ(style.getRealismBuildCount(), 1) << "tone changes reuse the picture";

    // A save builds its own at full size and keeps it not; the preview's stays.
    render(style, *picture, true);
    // The count includes the save's own build, which is why the next rebuild below makes it 3.
    EXPECT_EQ(style.getRealismBuildCount(), 2);
    EXPECT_NE(style.getRealismCache(), nullptr);

    // The same picture again still counts as a new source: the fields go and the next render
    // builds afresh.
    style.setSourceImage(picture.get(), false);
    EXPECT_FALSE(sketch::realismTensorsHeld()) << "a new source frees the shared fields";
    render(style, *picture);
    EXPECT_EQ(style.getRealismBuildCount(), 3);
}

TEST_F(SketchStyle, APreviewCopyLeavesTheSharedTensorFieldsAlone)
{
    auto picture = makePicture(120, 90);
    PintoraSketch copy;
    // Set before the first render, since that is when the fields would be stored for sharing.
    copy.markAsPreviewCopy();
    setVisibleLook(copy, sketch::looseStyle);
    copy.setSourceImage(picture.get(), false);
    render(copy, *picture);
    // The copy does build its picture; what it must not do is leave the fields held, as the
    // ordinary style in the test above does.
    EXPECT_EQ(copy.getRealismBuildCount(), 1);
    EXPECT_FALSE(sketch::realismTensorsHeld());
}

TEST_F(SketchStyle, AWhiteEdgeAndNoPatternMaskNothing)
{
    auto picture = makePicture(120, 90);
    const auto renderWith = [&](const char* edge) {
        // Must come before the style is constructed, because the constructor draws the settings
        // that setVisibleLook leaves random. Otherwise the runs would differ in colours as well as
        // edge.
        setSystemRandomSeed(5); // the same look apart from the edge
        PintoraSketch style;
        setVisibleLook(style, 0);
        style.settings.edgeFileName = edge;
        style.settings.strokeFileName = {};
        style.setSourceImage(picture.get(), false);
        RenderRequest request = requestFor(*picture);
        const SxImageRgbaBytes* result = style.getResult(request);
        // Cloned because the style is local to the lambda and the caller compares the pictures
        // after it is gone.
        return SxHeldImage<SxImageRgbaBytes>(result != nullptr ? result->clone() : new SxImageRgbaBytes(1, 1));
    };
    const auto withNone = renderWith("0a-none");
    const auto withoutEdge = renderWith("");
    int differing = 0, largest = 0;
    for (int i = 0; i < withNone->width * withNone->height * 4; ++i)
    {
        // The largest difference goes into the failure message, where it tells a rounding step
        // from a visibly different picture.
        const int d = std::abs((int) withNone->data[i] - (int) withoutEdge->data[i]);
        differing += d != 0 ? 1 : 0;
        largest = std::max(largest, d);
    }
    EXPECT_EQ(differing, 0) << "largest difference " << largest;
    const auto withEdge = renderWith("Pintora-01");
    EXPECT_FALSE(sameBytes(*withNone, *withEdge)) << "a real edge fades the drawing at the border";
}

TEST_F(SketchStyle, DrawsPencilOnPaperAndKeepsTransparency)
{
    auto picture = makePicture(160, 120, true);
    // Clears the alpha byte of 40 pixels in row 10, so the picture is sure to have fully
    // transparent pixels for the check in the loop.
    for (int x = 0; x < 40; ++x)
        picture->getLinePointer(10)[4 * x] = 0;
    // Runs both ways of drawing, from the photograph and from the smoothed picture, as either
    // could lose the transparency.
    for (int brushStyle : { 0, sketch::looseStyle })
    {
        PintoraSketch style;
        setVisibleLook(style, brushStyle);
        style.setSourceImage(picture.get(), false);
        RenderRequest request = requestFor(*picture);
        style.setNeedsRender(true);
        const SxImageRgbaBytes* result = style.getResult(request);
        ASSERT_NE(result, nullptr);
        int changed = 0;
        for (int y = 0; y < result->height; ++y)
            for (int x = 0; x < result->width; ++x)
            {
                const uint8_t* in = picture->getLinePointer(y) + 4 * x;
                const uint8_t* out = result->getLinePointer(y) + 4 * x;
                if (in[0] == 0)
                {
                    ASSERT_EQ(out[0], 0) << x << ", " << y;
                }
                // Alpha may fall, where the edge fades the drawing, but must not rise above the
                // photograph's.
                EXPECT_LE(out[0], in[0]);
                // Starts one byte in, so a change of alpha alone does not count as drawing.
                changed += std::memcmp(in + 1, out + 1, 3) != 0 ? 1 : 0;
            }
        // For a result of 160 x 120 pixels more than 9600 must have a new colour, so a render that
        // touched just the border or a few lines would fail.
        EXPECT_GT(changed, result->width * result->height / 2) << "the picture became a drawing";
    }
}
