// The portrait styles: the detail mask and its strength, the band split, the stored keys with
// their ellipses and colours, the bright style's palette, the detail buttons, and the painting
// on one worker and on two.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"
#include "SelectingCanvas.h"

#include "app/EffectRegistration.h"
#include "app/PresetFiles.h"
#include "effects/portrait/PortraitRender.h"
#include "effects/portrait/PortraitStyles.h"
#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxColorConversionsInt.h"
#include "imaging/SxHueSaturation.h"
#include "imaging/SxCImgSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace
{
    using spotlights::SpotlightSet;

    // The document's side: its work and full-size pictures, and the undo steps taken.
    struct DocumentCallback : SelectingCanvas
    {
        SxImageRgbaBytes* getWorkImage() override { return work; }
        SxImageRgbaBytes* getFullSizeImage() override { return full; }
        // Both are borrowed: the test owns the pictures and must keep them alive while a layer
        // holds this callback. Null, the starting value, stands for a document without that
        // picture.
        SxImageRgbaBytes* work = nullptr;
        SxImageRgbaBytes* full = nullptr;
    };

    // Centre and radii are in pixels of whatever frame the list around the shape declares. The
    // fields are set before update(), so that it works from the final values.
    EllipseShape ellipseAt(float x, float y, float rx, float ry, double hardness = 0.4)
    {
        EllipseShape e;
        e.centre = { x, y };
        e.radii = { rx, ry };
        e.hardness = hardness;
        e.update();
        return e;
    }

    // One detail ellipse over the left of a 256 × 192 picture, in the shared list.
    void placeOneEllipseOn256x192()
    {
        // The frame is the picture's own size, so the ellipse's numbers are picture pixels: it
        // covers x 40 to 140 and y 36 to 156. Call this after setSourceImage, because a layer
        // given a new picture empties the shared list.
        OilRealism::sharedEllipses().edit([](SpotlightSet& set) {
            set.frameWidth = 256.0f;
            set.frameHeight = 192.0f;
            set.ellipses = { ellipseAt(90, 96, 50, 60) };
        });
    }

    int maskMaximum(const SxImageAlphaByte& mask)
    {
        // Starting from 0 gives an empty mask and an all-zero mask the same answer, 0.
        int top = 0;
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x)
                top = std::max(top, (int) mask.getLinePointer(y)[x]);
        return top;
    }

    // The mean difference in levels per channel over the half-open rectangle from (x0, y0) to (x1,
    // y1), with alpha left out. One pixel that differs by 3, 6 and 0 gives 9 / 3 = 3. The
    // rectangle is not clipped here, so it must lie inside both pictures.
    double meanDifference(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b, int x0, int y0, int x1, int y1)
    {
        double sum = 0.0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n)
            {
                const PackedColor p = a.getPixel(x, y), q = b.getPixel(x, y);
                sum += std::abs(packed::red(p) - packed::red(q)) + std::abs(packed::green(p) - packed::green(q))
                       + std::abs(packed::blue(p) - packed::blue(q));
            }
        // An empty rectangle counts no pixel and gives 0 instead of a division by zero.
        return n > 0 ? sum / (3.0 * n) : 0.0;
    }

    struct PortraitTest : OndelleTest
    {
        // The ellipses the layers share outlive every layer: each test starts from none.
        void SetUp() override
        {
            OilRealism::sharedEllipses().edit([](SpotlightSet& set) { set = SpotlightSet(); });
        }
    };
}

//==============================================================================
TEST_F(PortraitTest, DetailMaskStrengthCapsAndMerges)
{
    struct Case { const char* name; int ellipses; float strength; int maximum; };
    const Case cases[] = {
        { "no ellipse leaves 0", 0, 1.0f, 0 },
        { "strength 1 caps at 204", 1, 1.0f, 204 },
        { "strength 0 caps at 63", 1, 0.0f, 63 },
        { "two full ellipses stay full", 2, 1.0f, 204 },
    };
    for (const auto& c : cases)
    {
        SxImageAlphaByte mask(120, 80);
        std::vector<EllipseShape> shapes;
        // The second ellipse sits 10 pixels to the right of the first, so they overlap and x 55 is
        // 5 pixels from either centre. That is well inside the full part, which reaches 0.4 · 30 =
        // 12 pixels along x.
        for (int i = 0; i < c.ellipses; ++i)
            shapes.push_back(ellipseAt(50.0f + 10.0f * (float) i, 40.0f, 30.0f, 25.0f));
        portrait::buildDetailMask(shapes, mask);
        if (c.ellipses > 0)
        {
            EXPECT_EQ(mask.getLinePointer(40)[55], 255) << c.name << ": full inside the hardness radius";
        }
        // Building leaves a full 255; scaling then turns it into 204 at strength 1 and still 63 at
        // strength 0, so the weakest strength does not switch an ellipse off.
        portrait::scaleDetailMask(mask, c.strength);
        EXPECT_EQ(maskMaximum(mask), c.maximum) << c.name;
        // The ellipses begin at x 20 and y 15, so this pixel is background. The floor that
        // strength 0 keeps must not be added here.
        EXPECT_EQ(mask.getLinePointer(2)[2], 0) << c.name << ": nothing outside the ellipses";
    }
    // Two half values screen to 128 + 128 − 128 · 128 / 255 = 191.75, cut to 191. A full value
    // stays full, and 0 leaves the other value as it is.
    EXPECT_EQ(portrait::screenMergeDetail(128, 128), 191);
    EXPECT_EQ(portrait::screenMergeDetail(255, 255), 255);
    EXPECT_EQ(portrait::screenMergeDetail(0, 77), 77);
}

TEST_F(PortraitTest, EllipsesWithoutExtentLeaveTheMaskAlone)
{
    SxImageAlphaByte mask(60, 40);
    // A zero radius must not end up as a divisor. NaN is tried separately because it fails every
    // ordered comparison: a check for "radius <= 0" alone would let the second ellipse through.
    portrait::buildDetailMask({ ellipseAt(30, 20, 0, 10), ellipseAt(30, 20, NAN, 10) }, mask);
    EXPECT_EQ(maskMaximum(mask), 0);
}

TEST_F(PortraitTest, TwoBandsOnlyWithTwoProcessorsAndARowsWorthOfPicture)
{
    struct Case { int height; float scale; int cpus; bool single; int topRows; int bottomFirst; };
    // The picture is halved, and each band runs 135 · s rows past the middle so that the two
    // overlap: 768 rows give 384 ± 135. At s = 3.90625 the overlap is 527.34, cut to 527. The last
    // case has enough processors but 1000 rows are fewer than 280 · 3.90625 = 1093.75, so one
    // worker paints it.
    const Case cases[] = {
        { 768, 1.0f, 8, false, 384 + 135, 384 - 135 },
        { 281, 1.0f, 8, false, 140 + 135, 140 - 135 },
        { 280, 1.0f, 8, true, 0, 0 },   // exactly 280 · s: one worker
        { 3000, 3.90625f, 2, false, 1500 + 527, 1500 - 527 },
        { 3000, 3.90625f, 1, true, 0, 0 }, // one processor
        { 1000, 3.90625f, 8, true, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto bands = portrait::portraitBands(c.height, c.scale, c.cpus);
        EXPECT_EQ(bands.single, c.single) << c.height << " rows, " << c.cpus << " cpus";
        // The split is compared only when there are two bands; the zeros in the single cases are
        // fillers, not expected values.
        if (! c.single)
        {
            EXPECT_EQ(bands.split.topRows, c.topRows) << c.height;
            EXPECT_EQ(bands.split.bottomFirst, c.bottomFirst) << c.height;
        }
    }
}

TEST_F(PortraitTest, SmallBrushTilesMixBackTowardsTheUntiledPicture)
{
    struct Case { float f; float share; };
    // The shares lie on the line (4 − f) / 6, held at 0 from f = 4 on: f = 1 gives 3 / 6 = 0.5 and
    // f = 2.5 gives 1.5 / 6 = 0.25. The case at 8 checks that the share does not go negative.
    for (const Case& c : { Case { 1.0f, 0.5f }, Case { 4.0f, 0.0f }, Case { 2.5f, 0.25f }, Case { 8.0f, 0.0f } })
        EXPECT_NEAR(portrait::untiledShare(c.f), c.share, 1.0e-6f) << c.f;
}

TEST_F(PortraitTest, PaletteHuesTakeTheNearestColoursHue)
{
    SxImageRgbaBytes image(2, 1);
    image.setPixel(packed::make(200, 200, 40, 40), 0, 0); // reddish, alpha 200
    image.setPixel(packed::make(255, 40, 40, 180), 1, 0); // bluish
    const SxHeldImage<SxImageRgbaBytes> before(image.clone());
    // The empty list is tried first, while the picture is still untouched, so that one picture
    // serves both halves of the test.
    portrait::mapToPaletteHues(image, {});
    EXPECT_TRUE(samePixels(image, *before)) << "an empty list maps nothing";

    // A yellow and a blue, each clearly the nearer of one pixel.
    portrait::mapToPaletteHues(image, { packed::make(255, 230, 200, 20), packed::make(255, 20, 60, 250) });
    const PackedColor warm = image.getPixel(0, 0), cool = image.getPixel(1, 0);
    // The alpha is the pixel's own 200, not the 255 of the palette colour that gave the hue.
    EXPECT_EQ(packed::alpha(warm), 200);
    EXPECT_GT(packed::green(warm), packed::blue(warm)) << "took the yellow's hue";
    EXPECT_GT(packed::blue(cool), packed::red(cool)) << "kept a blue hue";
}

TEST_F(PortraitTest, APalettePaintedInOnePassMatchesThePaintingFromKeptInputs)
{
    // A save boosts its rows for the match in blocks, through the image sweep's lookups; a
    // preview keeps each pixel's own boost. Both must take every colour to the same hue.
    // Every fifth red, green and blue at several alphas, in rows that end blocks part way.
    constexpr int levels = 52, width = levels * levels;
    // 52 levels in steps of 5 run from 0 to 5 · 51 = 255. The seven extra rows repeat the first
    // seven reds at other alphas: row 52 has red 0 like row 0, but alpha 255 − 40 · 3 = 135
    // instead of 255.
    SxImageRgbaBytes image(width, levels + 7);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(packed::make((uint8_t) (255 - 40 * (y % 7)), (uint8_t) (5 * (y % levels)),
                                        (uint8_t) (5 * (x / levels)), (uint8_t) (5 * (x % levels))),
                           x, y);
    const SxHeldImage<SxImageRgbaBytes> kept(image.clone());
    // The last two colours are edge cases: one has alpha 0, and one is a pure grey, whose hue is a
    // mere convention that both ways must share.
    const std::vector<PackedColor> palette = { packed::make(255, 230, 200, 20), packed::make(255, 20, 60, 250),
                                               packed::make(0, 90, 200, 120), packed::make(255, 128, 128, 128) };
    // The inputs are an argument, so they are taken from the picture before the call begins to
    // change it. They must come from the unmapped pixels, or the match would start from colours
    // already recoloured.
    portrait::mapToPaletteHues(*kept, palette, portrait::PaletteMatchInputs::of(*kept));
    portrait::mapToPaletteHues(image, palette);
    EXPECT_TRUE(samePixels(image, *kept));
}

TEST_F(PortraitTest, EveryColourTakesItsNearestHueAsTheHslConversionsPaintIt)
{
    // The painting looks its hues up; each pixel must still get the bytes the conversions give
    // it, for a short palette and for one with more hues than are looked up (twenty).
    constexpr int levels = 52, width = levels * levels;
    SxImageRgbaBytes image(width, levels);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(packed::make(255, (uint8_t) (5 * y), (uint8_t) (5 * (x / levels)), (uint8_t) (5 * (x % levels))),
                           x, y);
    std::vector<PackedColor> wheel;
    for (int i = 0; i < 20; ++i)
    {
        // The conversion works in place: the three variables go in as hue, saturation and value
        // and come out as red, green and blue. For i = 10 they go in as 180, 150 and 230. The hues
        // are 18 degrees apart, from 0 to 342.
        int r = 18 * i, g = 200 - 5 * i, b = 230;
        hsvToRgbInt(r, g, b);
        wheel.push_back(packed::make(255, (uint8_t) r, (uint8_t) g, (uint8_t) b));
    }
    const std::vector<PackedColor> shortPalette(wheel.begin(), wheel.begin() + 3);
    // The cast is needed because shortPalette is const and wheel is not: without it the two
    // pointers have different types and the braced list has no element type to deduce.
    for (const std::vector<PackedColor>* palette : { &shortPalette, static_cast<const std::vector<PackedColor>*>(&wheel) })
    {
        SxHeldImage<SxImageRgbaBytes> painted(image.clone());
        // Each palette paints a new clone, so the second run starts from the original colours and
        // not from the first run's result.
        portrait::mapToPaletteHues(*painted, *palette);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const PackedColor pixel = image.getPixel(x, y);
                PackedColor boosted = pixel;
                // The expected value is worked out the long way. The nearest colour is sought from
                // the saturated copy, while the hue is later put on the pixel as it was; mixing up
                // the two would give other bytes.
                adjustPixelSaturation(boosted, 1.0f);
                // Above any possible distance, since the largest squared distance between two
                // colours is 3 · 255 · 255 = 195075. The first palette colour therefore always
                // replaces it.
                int best = 1 << 30;
                size_t nearest = 0;
                for (size_t i = 0; i < palette->size(); ++i)
                {
                    const PackedColor c = (*palette)[i];
                    const int dr = packed::red(boosted) - packed::red(c), dg = packed::green(boosted) - packed::green(c),
                              db = packed::blue(boosted) - packed::blue(c);
                    // The strict comparison lets the first of two equally near colours win. The
                    // painting's lookups must settle ties the same way, as the bytes are compared
                    // exactly.
                    if (dr * dr + dg * dg + db * db < best)
                        best = dr * dr + dg * dg + db * db, nearest = i;
                }
                // These start as the red, green and blue of the nearest colour and become hue,
                // saturation and lightness in place. Only the hue is used afterwards.
                int hue = packed::red((*palette)[nearest]), hs = packed::green((*palette)[nearest]),
                    hl = packed::blue((*palette)[nearest]);
                rgbToHslInt(hue, hs, hl);
                int h = packed::red(pixel), s = packed::green(pixel), l = packed::blue(pixel);
                rgbToHslInt(h, s, l);
                // The pixel keeps its own saturation and lightness and takes just the hue. After
                // the conversion back, h, s and l hold red, green and blue.
                h = hue;
                hslToRgbInt(h, s, l);
                // Clamped before the narrowing, because a conversion result of 256 would wrap to 0
                // as a byte.
                const PackedColor expected = packed::make(255, (uint8_t) std::clamp(h, 0, 255), (uint8_t) std::clamp(s, 0, 255),
                                                          (uint8_t) std::clamp(l, 0, 255));
                // An assertion and not an expectation: each palette checks 140608 pixels, and one
                // wrong hue could otherwise report thousands of failures.
                ASSERT_EQ(painted->getPixel(x, y), expected) << palette->size() << " colours, pixel " << x << ", " << y;
            }
    }
}

//==============================================================================
TEST_F(PortraitTest, ThreeStoredEllipsesComeBackAtTheSamePlaceOfAnyWorkImage)
{
    auto small = makePicture(400, 300), large = makePicture(800, 600);
    DocumentCallback document;
    document.work = small.get();
    OilRealism writer;
    writer.setLayerCallback(&document);
    writer.setSourceImage(small.get(), false);
    OilRealism::sharedEllipses().edit([](SpotlightSet& set) {
        set.frameWidth = 400.0f;
        set.frameHeight = 300.0f;
        set.ellipses = { ellipseAt(100, 100, 40, 30), ellipseAt(200, 150, 50, 20), ellipseAt(300, 200, 30, 30) };
        // Selected on purpose, together with the hardness of 0.4 from ellipseAt: neither comes
        // back from the stored set, as the checks on the loaded ellipses show.
        for (auto& e : set.ellipses)
            spotlights::setSelected(e, true);
    });
    SxPropertySet set;
    writer.saveProperties(set, nullptr);
    EXPECT_EQ(set.getIntValue("numberEllipses", 0), 3);
    // 100 of 400 pixels across is 100 / 400 · 1000 = 250. Storing in a fixed frame is what lets
    // the set be loaded on a work image of another size.
    EXPECT_NEAR(set.getDoubleValue("ellipseXValue", 0), 250.0, 1.0e-3) << "stored in the 1000 × 1000 frame";
    // The first ellipse's keys carry no number and the next ones carry 1 and 2. So the third
    // ellipse is found under suffix 2, and suffix 3 must not exist.
    EXPECT_TRUE(set.containsKey("mOrientation2"));
    EXPECT_FALSE(set.containsKey("ellipseXValue3"));
    // Saving scales a copy to the stored frame. If it scaled the shared list itself, the centre
    // would read 250 here and the ellipses on screen would move with each save.
    EXPECT_FLOAT_EQ(OilRealism::sharedEllipses().snapshot()->ellipses[0].centre.x, 100.0f) << "the live list stays";

    for (SxImageRgbaBytes* work : { small.get(), large.get() })
    {
        document.work = work;
        OilRealism reader;
        reader.setLayerCallback(&document);
        reader.loadProperties(set, nullptr);
        // The loaded list may be held in any frame, so it is scaled to the work image before
        // positions are compared.
        const auto loaded = spotlights::scaledTo(*reader.getEllipses().snapshot(), (float) work->width, (float) work->height);
        ASSERT_EQ(loaded.size(), 3u);
        // The scale is 1 for the small picture and 2 for the large one, where the second centre is
        // expected at x 400 and the third radius at 60.
        const float k = (float) work->width / 400.0f;
        for (size_t i = 0; i < 3; ++i)
        {
            // Writer and reader share one list. Hardness 0 and a single selected ellipse therefore
            // also show, in the first round, that loading replaced the live ellipses, which had
            // 0.4 and were all selected.
            EXPECT_EQ(loaded[i].hardness, 0.0);
            EXPECT_EQ(spotlights::isSelected(loaded[i]), i == 0) << i;
        }
        EXPECT_NEAR(loaded[1].centre.x, 200.0f * k, 0.01f);
        EXPECT_NEAR(loaded[2].radii.y, 30.0f * k, 0.01f);
        reader.setLayerCallback(nullptr);
    }
    writer.setLayerCallback(nullptr);
}

TEST_F(PortraitTest, StoredCountsAreBoundedAndEmptyEllipsesDropped)
{
    SxPropertySet set;
    // Seven complete ellipses are stored, more than a load accepts, and the second has no width.
    // The first goes under keys without a number, as a save writes it.
    for (int i = 0; i < 7; ++i)
    {
        const juce::String suffix = i == 0 ? juce::String() : juce::String(i);
        set.setFloatValue("ellipseXValue" + suffix, 500.0f);
        set.setFloatValue("ellipseYValue" + suffix, 500.0f);
        set.setFloatValue("ellipseRadiusXValue" + suffix, i == 1 ? 0.0f : 100.0f);
        set.setFloatValue("ellipseRadiusYValue" + suffix, 100.0f);
    }
    // A count from a file must be bounded before it drives a loop or sizes a list; this one is far
    // beyond the seven ellipses present, and the next asks for a billion colours.
    set.setFloatValue("numberEllipses", 1.0e9f);
    set.setIntValue("ColorListSize", 1000000000);
    OilRealism style;
    style.loadProperties(set, nullptr);
    // This also fixes the order of the two steps: first the cap at four, then the dropping. The
    // other way round, six ellipses would survive the dropping and four the cap.
    EXPECT_EQ(style.getEllipses().snapshot()->ellipses.size(), 3u) << "four at most, the empty second dropped";
    // The set holds no colour entries at all, yet the list has its full bounded length, so missing
    // colours are filled in and do not shorten the list.
    EXPECT_EQ(style.settings.colorList.size(), (size_t) portrait::maxStoredColours);
    EXPECT_FLOAT_EQ(style.settings.detailStrength, 0.75f) << "a set without it loads 0.75";
}

TEST_F(PortraitTest, ColoursRoundTripAndAPresetOfTheOtherStyleEmptiesThem)
{
    ColorfulPortrait bright;
    bright.settings.colorList = { packed::make(255, 10, 20, 30), packed::make(128, 200, 100, 0) };
    SxPropertySet set;
    bright.saveProperties(set, nullptr);
    EXPECT_EQ(set.getIntValue("ColorListSize", 0), 2);
    // The numbering starts at 0, so this key belongs to the second colour. Its alpha of 128 checks
    // that the stored value is not simply 255.
    EXPECT_EQ(set.getIntValue("colorListColor1.alpha", 0), 128);

    ColorfulPortrait reader;
    reader.loadProperties(set, nullptr);
    EXPECT_EQ(reader.settings.colorList, bright.settings.colorList);
    EXPECT_EQ(reader.pickerColours[1], packed::make(128, 200, 100, 0)) << "the pickers follow the list";

    OilRealism plain;
    SxPropertySet plainSet;
    plain.saveProperties(plainSet, nullptr);
    // The reader still holds two colours from the load above. A set from the plain style must
    // clear them, or the last preset's palette would carry over into this one.
    reader.loadProperties(plainSet, nullptr);
    EXPECT_TRUE(reader.settings.colorList.empty());
}

TEST_F(PortraitTest, AFourColourPhotographGivesFourColours)
{
    SxHeldImage<SxImageRgbaBytes> photo(new SxImageRgbaBytes(80, 80));
    const PackedColor quarters[] = { packed::make(255, 200, 30, 30), packed::make(255, 30, 160, 40),
                                     packed::make(255, 40, 50, 200), packed::make(255, 230, 220, 60) };
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            photo->setPixel(quarters[(y / 40) * 2 + x / 40], x, y);
    DocumentCallback document;
    document.work = document.full = photo.get();
    ColorfulPortrait style;
    EXPECT_TRUE(style.settings.colorList.empty()) << "no photograph yet";
    style.setLayerCallback(&document);
    style.setSourceImage(photo.get(), false);
    EXPECT_EQ(style.settings.colorList.size(), 4u);
    // A second run replaces the palette. If it appended to the list, there would be eight colours.
    style.generatePalette();
    EXPECT_EQ(style.settings.colorList.size(), 4u);
    style.setLayerCallback(nullptr);

    ColorfulPortrait batch; // no document: the photograph given is the one
    batch.setSourceImage(photo.get(), false);
    EXPECT_EQ(batch.settings.colorList.size(), 4u);
}

namespace
{
    // A pale sky over a greyish rose cloud over sand, each with the hues its recolouring may take
    // (a sky may turn cyan or periwinkle, not a skin or a rose).
    struct HueBand { PackedColor colour; int firstRow; int minHue, maxHue; const char* name; };
    // The firstRow values below are multiples of this, 0, 64 and 128. Changing it alone would
    // leave unpainted rows between the bands, or let them overlap.
    constexpr int hueBandRows = 64;
    // The sky's own hue is about 213 and the sand's is 35, so their ranges leave room on either
    // side. The cloud is nearly grey, and its range of 0 to 360 accepts any hue.
    const HueBand hueBands[] = { { packed::make(255, 160, 185, 215), 0, 180, 270, "pale sky" },
                                 { packed::make(255, 205, 190, 200), 64, 0, 360, "greyish cloud" },
                                 { packed::make(255, 200, 150, 80), 128, 20, 50, "sand" } };

    SxHeldImage<SxImageRgbaBytes> skyCloudAndSand()
    {
        SxHeldImage<SxImageRgbaBytes> photo(new SxImageRgbaBytes(240, 3 * hueBandRows));
        for (const HueBand& band : hueBands)
            for (int y = band.firstRow; y < band.firstRow + hueBandRows; ++y)
                for (int x = 0; x < photo->width; ++x)
                    photo->setPixel(band.colour, x, y);
        return photo;
    }

    // Each band's hue in the bright style's painting, checked against its family.
    void expectBandsInTheirHueFamilies(ColorfulPortrait& style, SxImageRgbaBytes& photo, const std::string& look)
    {
        RenderRequest request = OndelleTest::requestFor(photo);
        const SxImageRgbaBytes* painted = style.getResult(request);
        ASSERT_NE(painted, nullptr);
        for (const HueBand& band : hueBands)
        {
            // Each band is sampled at its centre, rows 32, 96 and 160, as far as possible from the
            // borders where strokes can carry the neighbouring colour across.
            const PackedColor p = painted->getPixel(photo.width / 2, band.firstRow + hueBandRows / 2);
            int h = packed::red(p), sat = packed::green(p), l = packed::blue(p);
            rgbToHslInt(h, sat, l);
            EXPECT_TRUE(h >= band.minHue && h <= band.maxHue) << band.name << " took hue " << h << " (" << look << ")";
        }
    }
}

// The palette comes from the photograph saturated by 1.0. Matched against the plain picture, a
// pale sky lay nearer the greyish rose of a cloud (which the boost barely moves) than its own
// boosted blue, and turned pink; the sand kept its hue either way.
TEST_F(PortraitTest, BrightColoursKeepEachPartOfAPhotographInItsHueFamily)
{
    auto photo = skyCloudAndSand();
    for (int seed = 1; seed <= 4; ++seed)
    {
        // Seeded before the style is constructed, so that whatever it draws at random, in its
        // constructor too, repeats from run to run.
        setSystemRandomSeed(seed);
        ColorfulPortrait style;
        style.setSourceImage(photo.get(), false);
        ASSERT_EQ(style.settings.colorList.size(), 3u);
        expectBandsInTheirHueFamilies(style, *photo, "seed " + std::to_string(seed));
    }
}

// The built-in palettes are a portrait's; on a landscape the sky stays a sky, the sand sand.
TEST_F(PortraitTest, EveryBuiltInBrightPaletteKeepsASkyBlueAndSandWarm)
{
    // A named object, so that it lives until the test ends. It must stand before the presets are
    // installed and the folder is looked up, since both depend on where the home is.
    const EmptyHome home;
    auto photo = skyCloudAndSand();
    ColorfulPortrait prototype;
    prototype.installBuiltInPresets();
    const juce::File folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile("Bright and Colorful");
    const auto files = folder.findChildFiles(juce::File::findFiles, false, "*.pre");
    // Without this count an empty folder would skip the loop and the test would pass without
    // checking a palette.
    ASSERT_EQ(files.size(), 14);
    for (const auto& file : files)
    {
        ColorfulPortrait style;
        style.setSourceImage(photo.get(), false);
        ASSERT_TRUE(PresetFiles::applyToLayer(PresetFiles::readPresetFile(file), style)) << file.getFileName();
        // The picture alone gives three colours, as in the test above, so six show that the
        // preset's palette has taken their place.
        ASSERT_EQ(style.settings.colorList.size(), 6u);
        expectBandsInTheirHueFamilies(style, *photo, file.getFileName().toStdString());
    }
}

TEST_F(PortraitTest, AThumbnailCopyLeavesTheUsersEllipsesAlone)
{
    OilRealism::sharedEllipses().edit([](SpotlightSet& set) { set.ellipses = { ellipseAt(50, 50, 20, 20) }; });
    OilRealism thumbnail;
    // Marked before the picture is set: an ordinary layer empties the shared ellipses when it gets
    // a new picture, and the user's ellipse would already be gone.
    thumbnail.markAsPreviewCopy();
    auto picture = makePicture(100, 80);
    thumbnail.setSourceImage(picture.get(), false);
    SxPropertySet preset;
    SaveOptions forPreview;
    // Loading is the second moment at which the list could be replaced. The preset is empty, so an
    // ellipse can remain only if the load leaves the list alone.
    forPreview.forPreview = 1;
    thumbnail.loadProperties(preset, &forPreview);
    ColorfulPortrait another; // constructing a layer leaves them too
    EXPECT_EQ(OilRealism::sharedEllipses().snapshot()->ellipses.size(), 1u);
}

//==============================================================================
TEST_F(PortraitTest, DetailButtonsFollowTheCountAndAFullListTakesNoUndoStep)
{
    auto input = makePicture(200, 100);
    DocumentCallback document;
    document.work = input.get();
    OilRealism style;
    style.setLayerCallback(&document);
    style.setSourceImage(input.get(), false);
    // Declared after the style, so the panel is destroyed first, while the layer that made it
    // still exists.
    std::unique_ptr<juce::Component> panel(style.createToolPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getWidth(), 620);
    EXPECT_EQ(panel->getHeight(), 28);
    auto* add = dynamic_cast<juce::Button*>(findByName(*panel, "addEllipseTool"));
    auto* remove = dynamic_cast<juce::Button*>(findByName(*panel, "removeEllipseTool"));
    auto* apply = dynamic_cast<juce::Button*>(findByName(*panel, "fillButton1"));
    // The casts give null for a button that is missing or of another type, so one assertion covers
    // both before the pointers are used.
    ASSERT_TRUE(add != nullptr && remove != nullptr && apply != nullptr);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(remove->isEnabled()) << "a new photograph has no ellipse";

    // The handler is called directly with the button, so no mouse event or message loop is needed.
    style.controlChanged(add);
    ASSERT_EQ(style.getEllipses().snapshot()->ellipses.size(), 1u);
    const EllipseShape first = style.getEllipses().snapshot()->ellipses[0];
    EXPECT_FLOAT_EQ(first.radii.x, 40.0f) << "a fifth of the work image";
    EXPECT_FLOAT_EQ(first.radii.y, 20.0f);
    EXPECT_TRUE(remove->isEnabled());
    style.controlChanged(remove);
    EXPECT_TRUE(style.getEllipses().snapshot()->ellipses.empty()) << "the only ellipse may go";
    EXPECT_FALSE(remove->isEnabled());

    // The list is empty again after the removal above, so four additions fill it exactly and the
    // button must switch itself off.
    for (int i = 0; i < 4; ++i)
        style.controlChanged(add);
    EXPECT_FALSE(add->isEnabled());
    const int undoBefore = document.undoStates;
    // The four additions may have left the style asking for a render. Clearing the flag makes sure
    // that the check below sees only what the fifth attempt does.
    style.setNeedsRender(false);
    style.controlChanged(add);
    EXPECT_EQ(style.getEllipses().snapshot()->ellipses.size(), 4u);
    EXPECT_EQ(document.undoStates, undoBefore) << "a fifth ellipse takes no undo step";
    EXPECT_FALSE(style.needsRender());

    // Moving an ellipse: an undo step, no render until "Apply".
    auto* tool = style.getEllipseTool();
    ASSERT_NE(tool, nullptr);
    tool->ellipseCallback->getEllipses()[0].centre = { 30.0f, 30.0f };
    // The tool changes the list it was handed and then reports it. The report takes the undo step
    // and publishes the move to the snapshot, but leaves the painting alone until "Apply" is
    // pressed.
    tool->ellipseCallback->ellipsesChanged();
    EXPECT_EQ(document.undoStates, undoBefore + 1);
    EXPECT_FALSE(style.needsRender());
    EXPECT_FLOAT_EQ(style.getEllipses().snapshot()->ellipses[0].centre.x, 30.0f);
    style.controlChanged(apply);
    EXPECT_TRUE(style.needsRender());

    // Deactivating must give up both ends of the link: the style's own tool and the document's
    // pointer to the active one, which would otherwise point at a tool that is gone.
    style.deactivate();
    EXPECT_EQ(style.getEllipseTool(), nullptr);
    EXPECT_EQ(document.active, nullptr);
    style.setLayerCallback(nullptr);
}

//==============================================================================
TEST_F(PortraitTest, OneAndTwoWorkersPaintAlike)
{
    auto input = makePicture(240, 320);
    const float scale = 320.0f / 1024.0f;
    SxImageAlphaByte mask(240, 320);
    portrait::buildDetailMask({ ellipseAt(120, 100, 60, 60) }, mask);
    portrait::scaleDetailMask(mask, 1.0f);
    portrait::PaintJob job;
    job.scale = scale;
    job.sharedFields = false;
    job.look.mBrushSize = 0.5f;
    job.look.strokeLength = 0.5f;
    // Two bands are needed for the comparison to mean anything. The scale is 0.3125, so 320 rows
    // are well above 280 · 0.3125 = 87.5, and the bands overlap by 42 rows on each side of row
    // 160.
    ASSERT_FALSE(portrait::portraitBands(320, scale, 2).single);

    const SxHeldImage<SxImageRgbaBytes> one(input->clone()), two(input->clone());
    portrait::paintPortrait(*one, *input, mask, job, 1);
    portrait::paintPortrait(*two, *input, mask, job, 2);
    // Both results start as clones of the input, so two paintings that did nothing would also be
    // alike. This rules that out before they are compared.
    EXPECT_GT(meanDifference(*one, *input, 0, 0, 240, 320), 2.0) << "the photograph was painted";
    EXPECT_LT(meanDifference(*one, *two, 0, 0, 240, 320), 2.0) << "the seam and the split fields stay small";
    // An inverted mask would hold 255 wherever no ellipse lies, so a maximum of 204 shows that the
    // caller still has the mask it passed in.
    EXPECT_EQ(maskMaximum(mask), 204) << "the caller's mask is not inverted";
}

TEST_F(PortraitTest, ADetailEllipseChangesThePaintingOnlyWhereItIs)
{
    auto input = makePicture(256, 192);
    DocumentCallback document;
    document.work = input.get();
    OilRealism style;
    style.setLayerCallback(&document);
    style.setSourceImage(input.get(), false);
    style.settings.mBrushSize = 1.0f;
    style.settings.detailStrength = 1.0f;
    RenderRequest request = requestFor(*input);
    const auto render = [&] {
        style.setNeedsRender(true);
        return SxHeldImage<SxImageRgbaBytes>(style.getResult(request)->clone());
    };
    const auto without = render();
    EXPECT_EQ(maskMaximum(*style.getDetailMask()), 0) << "no ellipse, no detail";
    // Placed after the picture was set, which empties the list, and after the first render, which
    // serves as the comparison without an ellipse.
    OilRealism::sharedEllipses().edit([](SpotlightSet& set) {
        set.frameWidth = 256.0f;
        set.frameHeight = 192.0f;
        set.ellipses = { ellipseAt(64, 96, 50, 60) };
    });
    const auto with = render();
    EXPECT_EQ(style.getDetailMask()->getLinePointer(96)[64], 204);
    // Two squares of 40 × 40 pixels on the same rows. The first is centred in the ellipse; the
    // second starts at x 172, 58 pixels beyond the ellipse's right edge at 114.
    const double inside = meanDifference(*with, *without, 44, 76, 84, 116);
    const double outside = meanDifference(*with, *without, 172, 76, 212, 116);
    // The limit is relative because a mask can shift strokes slightly elsewhere. The added 1 keeps
    // the check meaningful when the outside does not differ at all.
    EXPECT_GT(inside, 4.0 * outside + 1.0) << "inside " << inside << ", outside " << outside;
    EXPECT_TRUE(portrait::tensorCachesHeld());
    style.setSourceImage(input.get(), false);
    EXPECT_FALSE(portrait::tensorCachesHeld()) << "a new photograph frees the fields";
    style.setLayerCallback(nullptr);
}

TEST_F(PortraitTest, APreviewPaintsAgainOnlyWhenThePaintingWouldChange)
{
    auto input = makePicture(200, 150);
    OilRealism style;
    style.setSourceImage(input.get(), false);
    RenderRequest request = requestFor(*input);
    const auto render = [&] {
        style.setNeedsRender(true);
        return SxHeldImage<SxImageRgbaBytes>(style.getResult(request)->clone());
    };
    const auto first = render();
    ASSERT_NE(style.getPaintedCache(), nullptr);
    // A copy of the pixels and, on the next line, the address: the copy shows whether the content
    // changes later, the address whether the same picture is still kept.
    SxHeldImage<SxImageRgbaBytes> painted(style.getPaintedCache()->clone());
    const SxImageRgbaBytes* kept = style.getPaintedCache();

    style.settings.bristleDepth = 0.0f;
    const auto lessBristle = render();
    EXPECT_EQ(style.getPaintedCache(), kept) << "a relief change keeps the painting";
    EXPECT_FALSE(samePixels(*first, *lessBristle));

    // The pixel is changed in place, so the input keeps its address and size. A style that
    // compared only the pointer would wrongly show the old painting.
    input->setPixel(packed::make(255, 0, 0, 0), 100, 75); // a layer below changed the picture
    render();
    EXPECT_FALSE(samePixels(*style.getPaintedCache(), *painted)) << "another input paints again";
    // The reference is renewed here, since the kept painting has just changed; against the old
    // copy the next check would pass even if the stroke length were ignored.
    painted.reset(style.getPaintedCache()->clone());
    style.settings.strokeLength = 0.9f;
    render();
    EXPECT_FALSE(samePixels(*style.getPaintedCache(), *painted)) << "a painting setting paints again";

    // The lambda captured the request by reference, so this change turns its next render into a
    // save.
    request.fullSize = 1;
    render();
    EXPECT_EQ(style.getPaintedCache(), nullptr) << "a save keeps nothing";
    EXPECT_EQ(style.getDetailMask(), nullptr) << "nor its full-size detail mask";
}

TEST_F(PortraitTest, ASaveOfThePreviewsPictureGivesThePreviewsBytes)
{
    // A save paints in its result and lights it relief by relief, keeping nothing; a preview
    // paints a picture of its own and keeps every step. Of one picture both give one painting.
    auto input = makePicture(256, 192);
    // At 256 / 1024 = 0.25 the limit is 280 · 0.25 = 70 rows, so 192 rows are split. With one band
    // the seam between the two would go untested.
    ASSERT_FALSE(portrait::portraitBands(192, 0.25f, 2).single) << "both bands are painted";
    for (const bool bright : { false, true })
    {
        std::unique_ptr<OilRealism> style(bright ? new ColorfulPortrait() : new OilRealism());
        style->setSourceImage(input.get(), false);
        placeOneEllipseOn256x192();
        RenderRequest request = requestFor(*input);
        style->setNeedsRender(true);
        // Cloned before the save runs on the same style, so that the comparison does not depend on
        // what the style does with its earlier result.
        const SxHeldImage<SxImageRgbaBytes> preview(style->getResult(request)->clone());
        request.fullSize = 1;
        style->setNeedsRender(true);
        EXPECT_TRUE(samePixels(*preview, *style->getResult(request))) << (bright ? "bright" : "plain");
    }
}

TEST_F(PortraitTest, APaletteColoursAlphaAloneKeepsThePainting)
{
    auto input = makePicture(200, 150);
    ColorfulPortrait style;
    style.setSourceImage(input.get(), false);
    ASSERT_FALSE(style.settings.colorList.empty());
    RenderRequest request = requestFor(*input);
    // A pixel no painting makes, written into the kept painting: it stays only while the
    // painting is kept, whatever address a new one would take.
    const PackedColor marker = packed::make(7, 1, 2, 3);
    // Renders, then tells whether the marker is still in the kept painting. No cache at all counts
    // as not kept.
    const auto renderedKeepingMarker = [&] {
        style.setNeedsRender(true);
        style.getResult(request);
        return style.getPaintedCache() != nullptr && style.getPaintedCache()->getPixel(0, 0) == marker;
    };
    // This call just fills the cache so that there is a picture to mark; its answer is of no use
    // yet.
    renderedKeepingMarker();
    ASSERT_NE(style.getPaintedCache(), nullptr);
    const_cast<SxImageRgbaBytes*>(style.getPaintedCache())->setPixel(marker, 0, 0);

    const PackedColor c = style.settings.colorList[0];
    // Exclusive-or makes the new alpha differ from the old one whatever it was, with no range to
    // watch. The same holds for the red below.
    style.settings.colorList[0] = packed::make((uint8_t) (packed::alpha(c) ^ 0x55), packed::red(c), packed::green(c),
                                               packed::blue(c));
    EXPECT_TRUE(renderedKeepingMarker()) << "the hues read no alpha";
    // Built from the original colour, so the alpha goes back as well. Since the alpha has just
    // been shown not to matter, the new painting is owed to the red.
    style.settings.colorList[0] = packed::make(packed::alpha(c), (uint8_t) (packed::red(c) ^ 0x80), packed::green(c),
                                               packed::blue(c));
    EXPECT_FALSE(renderedKeepingMarker()) << "a colour's red paints again";
}

namespace
{
    // A bright portrait of a picture of two bands, whose previews keep their steps.
    struct KeptStepsPreview
    {
        // Declared first on purpose: members are initialised in this order, and the request below
        // is made from the picture.
        SxHeldImage<SxImageRgbaBytes> input = OndelleTest::makePicture(256, 192);
        ColorfulPortrait style;
        RenderRequest request = OndelleTest::requestFor(*input);

        KeptStepsPreview() { style.setSourceImage(input.get(), false); }

        SxHeldImage<SxImageRgbaBytes> paint()
        {
            // The settings are plain fields that a test writes directly, so the style is told here
            // that it must render again.
            style.setNeedsRender(true);
            return SxHeldImage<SxImageRgbaBytes>(style.getResult(request)->clone());
        }
    };
}

TEST_F(PortraitTest, APaletteMoveKeepsThePaletteStepsInputsAndASmoothingMoveRemakesThem)
{
    KeptStepsPreview kept;
    ColorfulPortrait& style = kept.style;
    const SxHeldImage<SxImageRgbaBytes>& input = kept.input;
    ASSERT_FALSE(style.settings.colorList.empty());
    const auto preview = [&] { return kept.paint(); };
    // A save keeps nothing: a fresh copy's save is the painting made from nothing kept.
    const auto savedAfresh = [&] {
        ColorfulPortrait fresh;
        fresh.setSourceImage(input.get(), false);
        // Copied after the picture is set, because the picture gives the fresh style a palette of
        // its own, which would stand in for the one under test.
        fresh.settings = style.settings;
        RenderRequest save = requestFor(*input);
        save.fullSize = 1;
        fresh.setNeedsRender(true);
        return SxHeldImage<SxImageRgbaBytes>(fresh.getResult(save)->clone());
    };
    // Remade inputs are made while the old ones still live: they never take the same address.
    const auto keptInputs = [&] { return style.getPaintSteps().paletteInputs[0].get(); };
    preview();

    struct Move { const char* what; std::function<void(PortraitSettings&)> move; bool keepsInputs; };
    // The moves build on one another, as each is applied to the settings the last one left. The
    // contrast is still 0.9 when the smoothing moves, for instance, and the fresh save copies all
    // of it.
    const Move moves[] = {
        { "a colour's red", [](PortraitSettings& s) { s.colorList[0] ^= 0x8000; }, true },
        { "a colour's blue", [](PortraitSettings& s) { s.colorList.back() ^= 0x40000000; }, true },
        { "the contrast", [](PortraitSettings& s) { s.contrast = 0.9f; }, true },
        { "the smoothing", [](PortraitSettings& s) { s.smoothing = 0.1f; }, false },
        // The strokes alone walk again, in the buffers the last walk left.
        { "the stroke length", [](PortraitSettings& s) { s.strokeLength = s.strokeLength > 0.5f ? 0.2f : 0.8f; }, true },
    };
    for (const Move& m : moves)
    {
        SCOPED_TRACE(m.what);
        const portrait::PaletteMatchInputs* before = keptInputs();
        ASSERT_NE(before, nullptr);
        // Taken before the move, like the inputs' address. The inputs get a new address when
        // remade, while the smoothed picture is overwritten in place, so its address must stay the
        // same through each move.
        const SxImageRgbaBytes* smoothedBefore = style.getPaintSteps().smoothed[0].peek();
        m.move(style.settings);
        const auto moved = preview();
        EXPECT_EQ(keptInputs() == before, m.keepsInputs);
        EXPECT_EQ(style.getPaintSteps().smoothed[0].peek(), smoothedBefore) << "a new smoothing goes in the last one's pages";
        EXPECT_TRUE(samePixels(*moved, *savedAfresh())) << "the kept steps paint what nothing kept paints";
    }
}

TEST_F(PortraitTest, ASmoothingStepMoveRemakesTheEdgeMapsInTheirPlanesAndABrushMoveKeepsThem)
{
    KeptStepsPreview kept;
    ColorfulPortrait& style = kept.style;
    ASSERT_FALSE(style.settings.colorList.empty());
    const auto preview = [&] { kept.paint(); };
    const auto samePlane = [](const SxImageAlphaByte& a, const SxImageAlphaByte& b) {
        if (a.width != b.width || a.height != b.height)
            return false;
        // Compared row by row over the width, so that bytes a row may have after its last pixel
        // are not read. The sizes are checked first because the loop uses one plane's size for
        // both.
        for (int y = 0; y < a.height; ++y)
            if (std::memcmp(a.getLinePointer(y), b.getLinePointer(y), (size_t) a.width) != 0)
                return false;
        return true;
    };
    preview();
    const portrait::PaintSteps& steps = style.getPaintSteps();

    struct Move { const char* what; std::function<void(PortraitSettings&)> move; bool remakes; };
    const Move moves[] = {
        { "the brush size", [](PortraitSettings& s) { s.mBrushSize = s.mBrushSize > 0.5f ? 0.2f : 0.8f; }, false },
        { "a colour's red", [](PortraitSettings& s) { s.colorList[0] ^= 0x8000; }, true },
        { "the contrast", [](PortraitSettings& s) { s.contrast = 0.9f; }, true },
    };
    // A border magnitude no making gives: it stays only while the maps are not made again.
    constexpr uint8_t marker = 77;
    // The marker is written again in each round, since a round that remakes the maps wipes it out.
    for (const Move& m : moves)
    {
        SCOPED_TRACE(m.what);
        const mosaic::Gradients* maps[2] = { steps.edgeMaps[0].get(), steps.edgeMaps[1].get() };
        for (const mosaic::Gradients* band : maps)
        {
            ASSERT_NE(band, nullptr);
            const_cast<SxImageAlphaByte&>(band->magnitude).getLinePointer(0)[0] = marker;
        }
        // The planes' addresses are noted as well as the maps' own, because a map object could
        // stay in place and still allocate new planes.
        const uint8_t* planeBytes[2] = { maps[0]->magnitude.data, maps[1]->magnitude.data };
        m.move(style.settings);
        preview();
        for (int slot = 0; slot < 2; ++slot)
        {
            SCOPED_TRACE(slot == 0 ? "upper band" : "lower band");
            ASSERT_EQ(steps.edgeMaps[slot].get(), maps[slot]) << "maps of one size keep their planes";
            EXPECT_EQ(maps[slot]->magnitude.data, planeBytes[slot]);
            // Both directions are checked: the marker must survive a brush move and must vanish
            // after a move that changes what the edges are taken from.
            EXPECT_EQ(maps[slot]->magnitude.getLinePointer(0)[0] == marker, ! m.remakes);
            // Maps that were kept still carry the marker, so they would differ from fresh ones in
            // that byte. Only remade maps go on to the comparison.
            if (! m.remakes)
                continue;
            const SxImageRgbaBytes* smoothed = steps.smoothed[slot].peek();
            ASSERT_NE(smoothed, nullptr);
            // The reference is worked out from the band's present smoothed picture, with nothing
            // reused. This shows that writing into old planes leaves no trace of the previous
            // maps.
            const mosaic::Gradients fresh(*smoothed);
            EXPECT_TRUE(samePlane(maps[slot]->horizontal, fresh.horizontal));
            EXPECT_TRUE(samePlane(maps[slot]->vertical, fresh.vertical));
            EXPECT_TRUE(samePlane(maps[slot]->magnitude, fresh.magnitude));
        }
    }
}

//==============================================================================
TEST_F(PortraitTest, PresetsInstallIntoAnEmptyHomeAndLoadBack)
{
    struct Case { const char* className; const char* folder; size_t colours; };
    const EmptyHome home;
    for (const Case& c : { Case { "OilRealism", "Visagio", 0 }, Case { "ColorfulPortrait", "Bright and Colorful", 6 } })
    {
        std::unique_ptr<Layer> prototype(EffectRegistration::createLayerOfClass(c.className));
        ASSERT_NE(prototype, nullptr);
        prototype->installBuiltInPresets();
        const juce::File folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile(c.folder);
        // The count takes in every file, not just the presets: in the bright style's folder 14 of
        // the 28 are .pre files, as counted in the palette test.
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*"), 28) << c.folder;
        EXPECT_TRUE(folder.getChildFile("Portrait Pet 2.jpg").existsAsFile()) << c.folder;
        for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*.pre"))
        {
            std::unique_ptr<Layer> layer(EffectRegistration::createLayerOfClass(c.className));
            // The bright style derives from the oil style, so one cast serves both cases. A new
            // layer for each preset keeps one preset's settings from hiding a gap in the next.
            auto* style = dynamic_cast<OilRealism*>(layer.get());
            ASSERT_NE(style, nullptr);
            ASSERT_TRUE(PresetFiles::applyToLayer(PresetFiles::readPresetFile(file), *style)) << file.getFileName();
            EXPECT_EQ(style->settings.colorList.size(), c.colours) << file.getFileName();
            EXPECT_FLOAT_EQ(style->settings.detailStrength, 0.75f) << file.getFileName();
            EXPECT_TRUE(style->getEllipses().snapshot()->ellipses.empty()) << file.getFileName();
        }
    }
}

//==============================================================================
namespace
{
    using PreviewChange = std::function<void(OilRealism&, SxImageRgbaBytes&)>;

    void moveFirstEllipse(float dx)
    {
        // Needs at least one ellipse in the list, so placeOneEllipseOn256x192 must have run. A
        // move of 30 takes the centre from x 90 to 120, and the ellipse still lies inside the
        // picture.
        OilRealism::sharedEllipses().edit([dx](SpotlightSet& set) { set.ellipses[0].centre.x += dx; });
    }

    // Each change a slider move or a new picture below can make; each kept step must notice it.
    const std::pair<const char*, PreviewChange> previewChanges[] = {
        { "StrokeLength", [](OilRealism& s, SxImageRgbaBytes&) { s.settings.strokeLength = 0.9f; } },
        { "BrushSize", [](OilRealism& s, SxImageRgbaBytes&) { s.settings.mBrushSize = 0.8f; } },
        { "Saturation", [](OilRealism& s, SxImageRgbaBytes&) { s.settings.saturation = 0.6f; } },
        { "DetailStrength", [](OilRealism& s, SxImageRgbaBytes&) { s.settings.detailStrength = 0.1f; } },
        { "Smoothing", [](OilRealism& s, SxImageRgbaBytes&) { s.settings.smoothing = 0.9f; } },
        { "Contrast", [](OilRealism& s, SxImageRgbaBytes&) { s.settings.contrast = 0.8f; } },
        { "EllipseMoved", [](OilRealism&, SxImageRgbaBytes&) { moveFirstEllipse(30.0f); } },
        { "BristleDepth", [](OilRealism& s, SxImageRgbaBytes&) { s.settings.bristleDepth = 0.9f; } },
        // Past 1 (no slider goes there) the seed picks other bristle textures.
        { "BristleTextures", [](OilRealism& s, SxImageRgbaBytes&) { s.settings.mVariation = 1.5f; } },
        { "Canvas", [](OilRealism& s, SxImageRgbaBytes&) { s.settings.mCanvas = 0.9f; } },
        { "CanvasStyle", [](OilRealism& s, SxImageRgbaBytes&) { s.settings.canvasStyle = 1 - s.settings.canvasStyle; } },
        { "PaletteColour", [](OilRealism& s, SxImageRgbaBytes&) {
              // The plain oil style has no colours, and indexing an empty list is undefined. For
              // that style the case changes nothing and checks that an unchanged look renders the
              // same again.
              if (! s.settings.colorList.empty())
                  s.settings.colorList[0] = packed::make(255, 10, 200, 30);
          } },
        { "InputPixels", [](OilRealism&, SxImageRgbaBytes& input) {
              // The patch spans rows 20 to 159, across the middle row 96, so the inputs of both
              // bands change.
              for (int y = 20; y < 160; ++y)
                  for (int x = 30; x < 90; ++x)
                      input.setPixel(packed::make(255, 250, 240, 20), x, y);
          } },
    };

    // One change on one style per case: a preview under the address sanitizer takes seconds.
    struct PortraitPreviewChange : PortraitTest, ::testing::WithParamInterface<std::tuple<int, bool>>
    {
    };
}

TEST_P(PortraitPreviewChange, APreviewAfterAChangeEqualsAFreshRenderOfTheNewLook)
{
    const auto& [name, change] = previewChanges[std::get<0>(GetParam())];
    const bool bright = std::get<1>(GetParam());
    const auto render = [](OilRealism& style, SxImageRgbaBytes& input) {
        RenderRequest request = requestFor(input);
        style.setNeedsRender(true);
        return SxHeldImage<SxImageRgbaBytes>(style.getResult(request)->clone());
    };
    auto input = makePicture(256, 192);
    ASSERT_FALSE(portrait::portraitBands(192, 0.25f, 2).single) << "both band slots are kept";
    std::unique_ptr<OilRealism> kept(bright ? new ColorfulPortrait() : new OilRealism());
    kept->setSourceImage(input.get(), false);
    placeOneEllipseOn256x192();
    // This render fills the kept steps. Without it the preview after the change would start from
    // nothing, and a step that missed the change could not show.
    render(*kept, *input);
    change(*kept, *input);
    const auto preview = render(*kept, *input);

    // A new layer of the same look: its picture empties the shared ellipses, which the kept
    // layer reads too, so they are put back.
    const SpotlightSet ellipses = *OilRealism::sharedEllipses().snapshot();
    std::unique_ptr<OilRealism> fresh(bright ? new ColorfulPortrait() : new OilRealism());
    fresh->setSourceImage(input.get(), false);
    OilRealism::sharedEllipses().edit([&](SpotlightSet& set) { set = ellipses; });
    // Must follow setSourceImage: for the bright style the picture makes a new palette, in the
    // InputPixels case even from changed pixels, while the kept layer still uses its earlier one.
    fresh->settings = kept->settings;
    EXPECT_TRUE(samePixels(*preview, *render(*fresh, *input))) << name << (bright ? " (bright)" : "");
}

// The range comes from the size of the table, so a change added there is tested without further
// work. The 13 changes on two styles give 26 cases.
INSTANTIATE_TEST_SUITE_P(EveryChange, PortraitPreviewChange,
                         ::testing::Combine(::testing::Range(0, (int) std::size(previewChanges)), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& testInfo) {
                             // Gives names such as StrokeLengthOil. GoogleTest wants these unique
                             // and made of letters and digits, so the names in the table must hold
                             // no spaces.
                             return std::string(previewChanges[std::get<0>(testInfo.param)].first)
                                    + (std::get<1>(testInfo.param) ? "Colorful" : "Oil");
                         });

TEST_F(PortraitTest, RowsABandDropsChangeNoRowItKeeps)
{
    auto input = makePicture(160, 120);
    SxImageAlphaByte detail(160, 120);
    portrait::buildDetailMask({ ellipseAt(80, 60, 40, 30) }, detail);
    portrait::scaleDetailMask(detail, 1.0f);
    portrait::PaintJob job;
    job.scale = 160.0f / 1024.0f;
    job.sharedFields = false;
    // Each run gets its own band, mask and field, so nothing that one painting writes can reach
    // the other. The band starts as a clone of the input, which is what rows left unpainted still
    // show.
    const auto paint = [&](const portrait::BandPlace& place) {
        SxHeldImage<SxImageRgbaBytes> band(input->clone());
        const SxHeldImage<SxImageAlphaByte> mask(detail.clone());
        cimg_library::CImg<float> field;
        portrait::paintPortraitBand(*band, *input, *mask, field, job, place);
        return band;
    };
    const auto whole = paint({});
    // The full height is painted first with the default place; this run keeps rows 30 to 89, the
    // range compared below.
    const auto part = paint({ 0, 30, 90 });
    bool keptAlike = true;
    for (int y = 30; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
            keptAlike = keptAlike && whole->getPixel(x, y) == part->getPixel(x, y);
    EXPECT_TRUE(keptAlike);
    // Proves that the rows were really skipped. Had they been painted too, both pictures would be
    // alike there and the difference would be near 0.
    EXPECT_GT(meanDifference(*whole, *part, 0, 0, 160, 30), 2.0) << "the dropped rows were left unpainted";
}
