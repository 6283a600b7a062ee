// The oil styles as layers: what they store and load, how a text preset and a render treat
// their cached images and the shared stroke list, and what a render keeps of its input.
#include "OndelleTestSupport.h"

#include <cmath>
#include <limits>

#include "colour/strokes/SxOilStrokes.h"
#include "effects/oil/OilStyles.h"
#include "imaging/SxOilStrokePainting.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"

namespace
{
    // The tests render small pictures through a style and tell what was reused from three signs:
    // the addresses of the cached images, the stale flag and the generation of the stroke list.
    // That list is one object for the whole process, filled by the first render that needs it and
    // reused by later styles, so the fixture empties it around each test. Stored values are
    // checked by a round trip through a property set or through the 18 lines of a text preset.
    class OilStyle : public OndelleTest
    {
    protected:
        void SetUp() override { SharedOilStrokes::instance().empty(); }
        void TearDown() override { SharedOilStrokes::instance().empty(); }

        // Asks for a render even where no setting changed, so a test can render twice and compare.
        // A full-size render has to be bracketed by the begin and end calls; here the input serves
        // as both the work image and the full image.
        static void render(RozevPintoraOil& style, SxImageRgbaBytes& input, bool fullSize = false)
        {
            RenderRequest request = requestFor(input);
            request.fullSize = fullSize ? 1 : 0;
            style.setNeedsRender(true);
            if (fullSize)
                style.beginFullSizeRender(&input, &input);
            style.getResult(request);
            if (fullSize)
                style.endFullSizeRender(&input, &input);
        }

        // Gives 0 when there is no list, so a test that compares generations should first make
        // sure it holds a real one.
        static uint64_t strokeGeneration()
        {
            const auto list = SharedOilStrokes::instance().peek();
            return list != nullptr ? list->generation : 0;
        }

        // "Landscape 01" as the style ships it.
        static juce::StringArray landscape01()
        {
            // In order: brush size, depth, variation, contrast, canvas, hue shift, brush style,
            // the sepia colour as red, green, blue and alpha, its strength, edge canvas texture,
            // the canvas colour in the same four parts, and the edge name. The hue shift is stored
            // with 0.5 added, so the "0.5" here means no shift.
            return { "0.3482759", "0.2755102", "0.3", "0", "0.5758621", "0.5", "1", "170", "130",
                     "0", "255", "0", "0.5", "255", "255", "255", "255", "" };
        }
    };

    SxPropertySet savedSet(const RozevPintoraOil& style)
    {
        SxPropertySet set;
        style.saveProperties(set, nullptr);
        return set;
    }
}

TEST_F(OilStyle, SavesItsKeysInOrderWithTheHueShiftOffset)
{
    RozevPintoraOil style;
    style.settings.hueShift = -0.05f;
    style.settings.edgeFileName = "VE03a";
    SxPropertySet set = savedSet(style);
    // The stored value is the shift plus 0.5: -0.05 is written as 0.45, and loading takes the 0.5
    // off again.
    EXPECT_NEAR(set.getDoubleValue("hueShift"), 0.45, 1.0e-6);

    // The oil keys follow the layer's own, in the stored order.
    const juce::StringArray keys = set.getAllProperties().getAllKeys();
    const juce::StringArray expected { "edgeCanvasTexture", "edgeFileName", "mBrushSize", "mDepth", "mVariation",
                                       "contrast", "mCanvas", "hueShift", "mEdgeZoom", "brushStyle",
                                       "sepiaColor.red", "sepiaColor.green", "sepiaColor.blue", "sepiaColor.alpha",
                                       "sepiaStrength", "canvasColor.red", "canvasColor.green", "canvasColor.blue",
                                       "canvasColor.alpha" };
    // The layer writes its own keys first, so the oil keys are located by their first name and
    // then compared one after another. A key put between them or left out shifts the rest and
    // fails.
    const int first = keys.indexOf("edgeCanvasTexture");
    ASSERT_GE(first, 0);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(keys[first + i], expected[i]) << i;

    RozevPintoraOil other;
    other.loadProperties(set, nullptr);
    EXPECT_NEAR(other.settings.hueShift, -0.05f, 1.0e-6);
    EXPECT_EQ(other.settings.edgeFileName, "VE03a");
}

TEST_F(OilStyle, LoadingCleansWhatItReads)
{
    struct Case
    {
        const char* name;
        const char* key;
        juce::var stored;
        // A pointer to member lets one loop check a different field for each case.
        float OilSettings::*field;
        float expected;
    };
    // NaN compares false with everything, so a plain range check can let it through. Loading must
    // treat it separately, and for the depth it falls back to 0.5.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The hue shift is limited after its offset is removed: a stored 7 becomes 6.5 and is then
    // held to 1, while a missing key reads as 0 and becomes -0.5.
    const Case cases[] = {
        { "a missing hue shift is stored 0", "hueShift", juce::var(), &OilSettings::hueShift, -0.5f },
        // The slider writes shifts up to 1 (stored 1.5).
        { "hue shift above its range", "hueShift", 7.0, &OilSettings::hueShift, 1.0f },
        { "brush size below 0", "mBrushSize", -3.0, &OilSettings::mBrushSize, 0.0f },
        { "depth that is not a number takes its reset value", "mDepth", nan, &OilSettings::mDepth, 0.5f },
        { "canvas above 1", "mCanvas", 40.0, &OilSettings::mCanvas, 1.0f },
    };
    for (const Case& c : cases)
    {
        RozevPintoraOil style;
        // Each case starts from a complete saved set and spoils a single key, so the other values
        // cannot cause the result.
        SxPropertySet set = savedSet(style);
        // A void var marks the case where the key is absent rather than holding a bad value.
        if (c.stored.isVoid())
            set.removeValue(c.key);
        else
            set.setValue(c.key, c.stored);
        style.loadProperties(set, nullptr);
        EXPECT_FLOAT_EQ(style.settings.*(c.field), c.expected) << c.name;
    }
}

TEST_F(OilStyle, EdgeNamesLoseTheirEndingsAndAnEmptyEdgeIsNotStored)
{
    struct Case { const char* stored; const char* loaded; };
    // A folder in front of the name is dropped as well, and the case of the ending does not
    // matter.
    for (const Case c : { Case { "VE03a.jpg", "VE03a" }, Case { "Pintora-01.PNG", "Pintora-01" },
                          Case { "Edges/VE01a.png", "VE01a" } })
    {
        RozevPintoraOil style;
        SxPropertySet set = savedSet(style);
        set.setValue("edgeFileName", c.stored);
        style.loadProperties(set, nullptr);
        EXPECT_EQ(style.settings.edgeFileName, c.loaded) << c.stored;
    }

    RozevPintoraOil noEdge;
    noEdge.settings.edgeFileName = {};
    const SxPropertySet set = savedSet(noEdge);
    EXPECT_FALSE(set.containsKey("edgeFileName"));
    RozevPintoraOil loaded;
    // With the key absent, loading must leave the name empty and not put in an edge of its own
    // choosing.
    loaded.loadProperties(set, nullptr);
    EXPECT_TRUE(loaded.settings.edgeFileName.isEmpty());
}

TEST_F(OilStyle, TheLandscapeTextPresetSetsEveryField)
{
    for (const bool impressionist : { false, true })
    {
        std::unique_ptr<RozevPintoraOil> style(impressionist ? new TexturedOil() : new RozevPintoraOil());
        // Taken before the preset is applied, because the 18 lines hold no zoom and the value the
        // style was built with has to survive.
        const float zoom = style->settings.mEdgeZoom;
        style->invalidate(landscape01());
        const OilSettings& s = style->settings;
        EXPECT_FLOAT_EQ(s.mBrushSize, 0.3482759f);
        EXPECT_FLOAT_EQ(s.mDepth, 0.2755102f);
        EXPECT_FLOAT_EQ(s.mVariation, 0.3f);
        EXPECT_FLOAT_EQ(s.contrast, 0.0f);
        EXPECT_FLOAT_EQ(s.mCanvas, 0.5758621f);
        EXPECT_FLOAT_EQ(s.hueShift, 0.0f);
        EXPECT_EQ(s.brushStyle, 1);
        // packed::make takes alpha first, whereas the preset lines give red, green, blue and then
        // alpha.
        EXPECT_EQ(s.sepiaColor, packed::make(255, 170, 130, 0));
        EXPECT_FLOAT_EQ(s.sepiaStrength, 0.0f);
        EXPECT_FLOAT_EQ(s.edgeCanvasTexture, 0.5f);
        EXPECT_EQ(s.canvasColor, packed::make(255, 255, 255, 255));
        EXPECT_TRUE(s.edgeFileName.isEmpty());
        EXPECT_FLOAT_EQ(s.mEdgeZoom, zoom) << "a text preset has no edge zoom";
        // Written out again, the preset is the same lines.
        EXPECT_EQ(style->presetLines().joinIntoString("|"), landscape01().joinIntoString("|"));
    }
}

TEST_F(OilStyle, OnlyAChangedBrushSizeDropsThePaintedImages)
{
    auto picture = makePicture(96, 64);
    RozevPintoraOil style;
    style.invalidate(landscape01());
    render(style, *picture);
    ASSERT_NE(style.getStrokesCache(), nullptr);
    ASSERT_NE(style.getDisplacedCache(), nullptr);

    // Applying a preset is not in itself a reason to repaint: the brush size is compared with the
    // current one, and equal values leave both cached images in use.
    style.invalidate(landscape01());
    EXPECT_FALSE(style.texturesAreStale()) << "the same brush size";

    juce::StringArray otherSize = landscape01();
    otherSize.set(0, "0.7");
    style.invalidate(otherSize);
    EXPECT_TRUE(style.texturesAreStale());
}

TEST_F(OilStyle, StrokeSizeAndDisplacementFollowTheRenderScale)
{
    // The diameter shrinks with the scale and loses its fraction: 11 at full scale would be 2.75
    // at a quarter, and 2 is expected. Neither value may drop below 1, as the last case shows with
    // a brush size of 0 at a tenth of the scale.
    struct Case { float brushSize, scale; int diameter, strength; };
    for (const Case c : { Case { 0.5f, 1.0f, 11, 4 }, Case { 0.5f, 0.25f, 2, 1 }, Case { 1.0f, 3.90625f, 66, 29 },
                          Case { 0.0f, 0.1f, 1, 1 } })
    {
        const int d = oil::strokeDiameter(c.brushSize, c.scale);
        EXPECT_EQ(d, c.diameter) << c.brushSize << " at " << c.scale;
        EXPECT_EQ(oil::displacementStrength(d), c.strength) << c.brushSize << " at " << c.scale;
    }
}

TEST_F(OilStyle, StrokeVariationReshufflesOnlyWhenItsSeedChanges)
{
    auto picture = makePicture(96, 64);
    RozevPintoraOil style;
    // The seed is a whole number of hundredths, so 0.125 gives seed 12. The move to 0.12 then
    // changes the setting without changing the seed.
    style.settings.mVariation = 0.125f;
    render(style, *picture);
    const uint64_t traced = strokeGeneration();
    ASSERT_NE(traced, 0u);
    const SxImageRgbaBytes* painted = style.getStrokesCache();

    style.settings.mVariation = 0.12f; // seed 12 still
    render(style, *picture);
    EXPECT_EQ(strokeGeneration(), traced);
    EXPECT_EQ(style.getStrokesCache(), painted);

    style.settings.mVariation = 0.13f; // seed 13
    render(style, *picture);
    EXPECT_NE(strokeGeneration(), traced);

    // The impressionist paints over the list as it is, whatever its variation.
    const uint64_t shared = strokeGeneration();
    TexturedOil impressionist;
    // This variation would mean another seed for the plain oil style, so an unchanged generation
    // shows that the impressionist does not apply its own.
    impressionist.settings.mVariation = 0.5f;
    render(impressionist, *picture);
    EXPECT_EQ(strokeGeneration(), shared);
}

TEST_F(OilStyle, AVariationMoveReordersThePreviewsStrokesAsATraceOfItsPictureWould)
{
    // The strokes of each seed, from a list reordered after the move and from a fresh trace.
    const auto strokesOf = [](const OilStrokeList& list) {
        std::vector<std::vector<float>> strokes;
        for (const SxStroke& stroke : list.strokes)
        {
            std::vector<float> values { (float) stroke.getColor() };
            for (const PathPoint& p : stroke.points)
                values.insert(values.end(), { p.x, p.y });
            strokes.push_back(std::move(values));
        }
        return strokes;
    };
    // The bytes are copied out because the next render of the same style may overwrite its result
    // image.
    const auto resultBytes = [](const RozevPintoraOil& style) {
        const SxImageRgbaBytes& r = *style.getResultImage();
        return std::vector<uint8_t>(r.data, r.data + r.getNumBytes());
    };
    auto picture = makePicture(160, 120);
    RozevPintoraOil style;
    style.setSourceImage(picture.get(), false);
    style.settings.mVariation = 0.125f;
    // This first render leaves the list that the variation move below can reorder; without it both
    // sides of the comparison would be fresh traces.
    render(style, *picture);

    // Case 1: the same picture. Case 2: its pixels change under the same pointer and size (a
    // lower layer rendered anew) as the variation moves: the old strokes must not be reused.
    for (const bool newPixels : { false, true })
    {
        SCOPED_TRACE(newPixels ? "new pixels" : "same picture");
        if (newPixels)
            picture->invert();
        style.settings.mVariation = newPixels ? 0.5f : 0.3f;
        render(style, *picture);
        // This list is still read after the shared one is emptied below, so what peek hands out
        // has to outlive that call.
        const auto moved = SharedOilStrokes::instance().peek();
        ASSERT_NE(moved, nullptr);
        const auto movedBytes = resultBytes(style);

        // Emptying forces the next render to trace with the same settings. The differing
        // generations below confirm that it did, and that the list is not being compared with
        // itself.
        SharedOilStrokes::instance().empty();
        render(style, *picture);
        const auto traced = SharedOilStrokes::instance().peek();
        ASSERT_NE(traced, nullptr);
        EXPECT_NE(traced->generation, moved->generation);
        // Two empty lists would also be equal, so the comparison means something only if there are
        // strokes.
        EXPECT_FALSE(moved->strokes.empty());
        EXPECT_TRUE(strokesOf(*moved) == strokesOf(*traced));
        EXPECT_TRUE(movedBytes == resultBytes(style));
    }
}

TEST(SharedOilStrokesList, ASeedChangeReordersTheListSetAsideInsteadOfTracing)
{
    SharedOilStrokes& shared = SharedOilStrokes::instance();
    shared.empty();
    int traces = 0, reorders = 0;
    const auto trace = [&](OilStrokeList& list) {
        ++traces;
        list.strokes.resize(3);
    };
    const auto reorderWhen = [&](bool possible) {
        // Returning true means the new list has been filled from the old one; returning false
        // sends obtain on to trace. The flag is captured by value because the returned callback
        // outlives the call that made it.
        return [&reorders, possible](const OilStrokeList& before, OilStrokeList& list) {
            ++reorders;
            if (possible)
                list = before;
            return possible;
        };
    };
    // The answer is not checked here, since the seed an earlier test left behind is unknown. The
    // later calls do change the seed and must return true.
    shared.useSeed(1);
    const auto first = shared.obtain(trace, reorderWhen(true));
    EXPECT_EQ(traces, 1);
    EXPECT_EQ(reorders, 0); // nothing set aside yet

    EXPECT_TRUE(shared.useSeed(2));
    const auto reordered = shared.obtain(trace, reorderWhen(true));
    EXPECT_EQ(traces, 1);
    EXPECT_EQ(reorders, 1);
    // A reorder makes a new list and leaves the first untouched for whoever still holds it. The
    // higher generation is what tells the two apart.
    EXPECT_NE(reordered, first);
    EXPECT_EQ(reordered->strokes.size(), 3u);
    EXPECT_GT(reordered->generation, first->generation);

    // Where the list cannot be reordered it is traced, from an empty list; an emptied one is
    // never reordered.
    EXPECT_TRUE(shared.useSeed(3));
    EXPECT_EQ(shared.obtain(trace, reorderWhen(false))->strokes.size(), 3u);
    EXPECT_EQ(traces, 2);
    // The reorder is tried first and refuses, then the trace runs, so both counters go up by one
    // for this seed.
    EXPECT_EQ(reorders, 2);
    EXPECT_TRUE(shared.useSeed(4));
    // Emptying after the seed change also drops the list set aside for reordering, so the next
    // obtain traces and the reorder count stays at 2.
    shared.empty();
    shared.obtain(trace, reorderWhen(true));
    EXPECT_EQ(traces, 3);
    EXPECT_EQ(reorders, 2);
    shared.empty();
}

TEST_F(OilStyle, StrokesToPaintAreTheListMappedColouredAndResampled)
{
    // A traced list with a stroke of no points and one of one point added, painted at its own
    // size and at 2.5 times it: each stroke must be the list's stroke mapped to the picture,
    // coloured from it and resampled for the brush, one step after another.
    const auto picture = makePicture(160, 120);
    OilStrokeList list;
    oil::traceStrokes(*picture, 160.0f / 1024.0f, 7, list, {});
    ASSERT_GT(list.strokes.size(), 20u);
    list.strokes.emplace_back(Path(), packed::make(255, 1, 2, 3), 0.5f);
    Path single;
    single.add(PathPoint(80.5f, 60.25f));
    list.strokes.emplace_back(single, packed::make(255, 4, 5, 6), 0.75f);
    list.strokes.back().setDiameter(3.0f);

    for (const auto& colours : { makePicture(160, 120), makePicture(400, 300) })
    {
        SCOPED_TRACE(colours->width);
        const std::vector<SxStroke> made = strokesToPaint(list, *colours, 7.0f);
        // Strokes are paired by index below, so strokesToPaint must keep the order of the list and
        // must not skip the stroke without points.
        ASSERT_EQ(made.size(), list.strokes.size());
        for (size_t i = 0; i < made.size(); ++i)
        {
            SxStroke expected = list.strokes[i];
            // At the list's own size the points are used as they are. For the 400 by 300 picture a
            // point at x = 80.5 moves to 201.25; the new size is passed first and the list's size
            // second.
            if (colours->width != list.width)
                expected.remapCoordinates(PathPoint((float) colours->width, (float) colours->height),
                                          PathPoint((float) list.width, (float) list.height));
            // The colour is read from the picture at the stroke's points, so it has to follow the
            // mapping; it precedes the resampling, which replaces those points.
            sampleStrokeColor(*colours, expected);
            expected.points = resampledForOilBrush(expected.points, 7.0f);
            // Points are compared exactly, without a tolerance, so a faster way of making the
            // strokes must still give the same float results.
            ASSERT_TRUE(made[i].points == expected.points) << "stroke " << i;
            ASSERT_EQ(made[i].getColor(), expected.getColor()) << "stroke " << i;
            ASSERT_EQ(made[i].getOpacity(), expected.getOpacity()) << "stroke " << i;
            ASSERT_EQ(made[i].getDiameter(), expected.getDiameter()) << "stroke " << i;
            ASSERT_EQ(made[i].getSoftness(), expected.getSoftness()) << "stroke " << i;
            ASSERT_EQ(made[i].style, expected.style) << "stroke " << i;
        }
    }
}

TEST_F(OilStyle, TransparentInputStaysTransparent)
{
    auto picture = makePicture(80, 60, true);
    for (const bool impressionist : { false, true })
    {
        std::unique_ptr<RozevPintoraOil> style(impressionist ? new TexturedOil() : new RozevPintoraOil());
        style->setSourceImage(picture.get(), false);
        render(*style, *picture);
        const SxImageRgbaBytes* result = style->getResultImage();
        ASSERT_NE(result, nullptr);
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x)
                if (packed::alpha(picture->getPixel(x, y)) == 0)
                {
                    ASSERT_EQ(packed::alpha(result->getPixel(x, y)), 0) << x << ", " << y;
                }
    }
}

TEST_F(OilStyle, OneSeedPaintsTheSameBytes)
{
    auto picture = makePicture(120, 80);
    const auto paint = [&] {
        // The seed is set before the style is built, so that random values drawn during
        // construction repeat as well as those drawn while rendering.
        setSystemRandomSeed(7);
        RozevPintoraOil style;
        style.setSourceImage(picture.get(), false);
        render(style, *picture);
        const SxImageRgbaBytes& r = *style.getResultImage();
        return std::vector<uint8_t>(r.data, r.data + r.getNumBytes());
    };
    const auto first = paint();
    EXPECT_EQ(first, paint());
    // Rules out a render that merely copies its input, which would also repeat byte for byte.
    EXPECT_NE(first, std::vector<uint8_t>(picture->data, picture->data + picture->getNumBytes()));
}

TEST_F(OilStyle, AFullSizeRenderWithNoPreviewTracesFromTheWorkImageAndKeepsNothing)
{
    auto picture = makePicture(200, 150);
    RozevPintoraOil style;
    style.setSourceImage(picture.get(), false);
    render(style, *picture, true);

    const auto list = SharedOilStrokes::instance().peek();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->strokes.empty());
    EXPECT_EQ(list->width, picture->width);
    // The caches serve later previews, and a full-size render leaves neither of them behind; only
    // the stroke list stays.
    EXPECT_EQ(style.getStrokesCache(), nullptr);
    EXPECT_EQ(style.getDisplacedCache(), nullptr);

    // A full-size render paints a rescaled copy: the preview's list keeps its size.
    auto larger = makePicture(400, 300);
    render(style, *larger, true);
    // The list remains 200 wide although the picture just painted is 400 wide, so the strokes are
    // scaled for the larger picture and not traced again.
    EXPECT_EQ(SharedOilStrokes::instance().peek()->width, picture->width);
}

TEST_F(OilStyle, AFullSizeRenderOfTheStrokesAPreviewTracedPaintsThePreviewsBytes)
{
    // A full-size render displaces an opaque picture straight into its result, and composites
    // the displaced copy of any other as a preview does: both give a preview's bytes.
    for (const bool varyAlpha : { false, true })
    {
        SCOPED_TRACE(varyAlpha ? "partly transparent" : "opaque");
        SharedOilStrokes::instance().empty();
        auto picture = makePicture(160, 120, varyAlpha);
        RozevPintoraOil style;
        style.setSourceImage(picture.get(), false);
        const auto bytes = [&](bool fullSize) {
            render(style, *picture, fullSize);
            const SxImageRgbaBytes& r = *style.getResultImage();
            return std::vector<uint8_t>(r.data, r.data + r.getNumBytes());
        };
        // The preview has to come first: it traces the strokes that the full-size render then
        // paints.
        const auto preview = bytes(false);
        const auto full = bytes(true);
        EXPECT_EQ(SharedOilStrokes::instance().peek()->width, picture->width);
        EXPECT_TRUE(preview == full);
        // Guards against both renders agreeing only because they returned the picture unpainted.
        EXPECT_FALSE(preview == std::vector<uint8_t>(picture->data, picture->data + picture->getNumBytes()));
    }
}

TEST_F(OilStyle, APreviewFromTheKeptPaintingFinishesItsRowsAsThePaintingDid)
{
    // The first preview finishes each band of rows as it is painted; the second reuses the kept
    // painting and finishes all rows at once.
    for (const bool impressionist : { false, true })
    {
        SCOPED_TRACE(impressionist ? "Impressionism" : "Oil");
        SharedOilStrokes::instance().empty();
        auto picture = makePicture(200, 150);
        std::unique_ptr<RozevPintoraOil> style(impressionist ? new TexturedOil() : new RozevPintoraOil());
        style->setSourceImage(picture.get(), false);
        const auto bytes = [&] {
            render(*style, *picture);
            const SxImageRgbaBytes& r = *style->getResultImage();
            return std::vector<uint8_t>(r.data, r.data + r.getNumBytes());
        };
        const auto painted = bytes();
        const SxImageRgbaBytes* kept = style->getStrokesCache();
        ASSERT_NE(kept, nullptr);
        EXPECT_TRUE(bytes() == painted);
        // The unchanged address shows that the second render took the kept painting, so equal
        // bytes compare the two ways of finishing and not two paintings.
        EXPECT_EQ(style->getStrokesCache(), kept);
    }
}

TEST_F(OilStyle, ASaveWithNoPreviewTracesAtTheSizeOfTheWorkImageItIsGiven)
{
    auto work = makePicture(100, 75), full = makePicture(400, 300);
    RozevPintoraOil style;
    style.setSourceImage(work.get(), false);
    RenderRequest request = requestFor(*full);
    request.fullSize = 1;
    // The begin call receives the 100 by 75 work image while the request holds the 400 by 300 one.
    // It must come before getResult, since the strokes are traced at the work image's size.
    style.beginFullSizeRender(work.get(), full.get());
    ASSERT_NE(style.getResult(request), nullptr);
    style.endFullSizeRender(work.get(), full.get());

    const auto list = SharedOilStrokes::instance().peek();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->width, work->width);
    EXPECT_EQ(list->height, work->height);
}

TEST_F(OilStyle, APreviewCopyLeavesTheSharedStrokesAlone)
{
    auto picture = makePicture(96, 64);
    RozevPintoraOil style;
    render(style, *picture);
    const uint64_t traced = strokeGeneration();

    RozevPintoraOil copy;
    // Marked before it renders: its variation and its smaller picture both differ from what the
    // shared list was traced with, and neither may replace that list.
    copy.markAsPreviewCopy();
    copy.settings.mVariation = 0.9f;
    auto thumbnail = makePicture(48, 32);
    copy.setSourceImage(thumbnail.get(), false);
    render(copy, *thumbnail);
    EXPECT_EQ(strokeGeneration(), traced);
}

TEST_F(OilStyle, ResetEndsInRandomValues)
{
    for (const bool impressionist : { false, true })
    {
        std::unique_ptr<RozevPintoraOil> style(impressionist ? new TexturedOil() : new RozevPintoraOil());
        style->resetToDefaults();
        const OilSettings& s = style->settings;
        EXPECT_NE(s.mBrushSize, 0.5f);
        // These six share one range, 0.25 to 0.6. The hue shift is held to a much narrower band
        // around zero, because it is an offset and not an amount.
        for (const float value : { s.mBrushSize, s.mDepth, s.mVariation, s.contrast, s.mCanvas, s.edgeCanvasTexture })
        {
            EXPECT_GE(value, 0.25f);
            EXPECT_LE(value, 0.6f);
        }
        EXPECT_LE(std::abs(s.hueShift), 0.075f);
        EXPECT_LE(s.brushStyle, 1);
        // A reset must pick an edge, whereas a text preset may leave the style without one.
        EXPECT_FALSE(s.edgeFileName.isEmpty());
    }
}
