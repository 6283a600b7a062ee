// The stylized watercolour styles: what they store, load and read from a text preset, the
// outline's working size, the seeded dab layout, and renders through the GPU dab pass.
#include "OndelleTestSupport.h"

#include <cmath>
#include <set>

#include "GPUImageOpenGLESContext.h"
#include "brushes/Sprite.h"
#include "brushes/SpriteSheet.h"
#include "effects/stylized_watercolour/StylizedWatercolourStyles.h"
#include "foundation/SxImageFileReader.h"
#include "foundation/SxPropertySet.h"
#include "imaging/SxSharedRandom.h"

namespace
{
    class SumivoStyle : public OndelleTest
    {
    protected:
        static const SxImageRgbaBytes& render(StylizedWatercolor& style, SxImageRgbaBytes& input)
        {
            RenderRequest request = requestFor(input);
            style.setNeedsRender(true);
            return *style.getResult(request);
        }

        // A picture with dark, mid and light parts, so every tonal area holds pixels.
        static SxHeldImage<SxImageRgbaBytes> tones(int width, int height)
        {
            SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(width, height));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const auto v = (uint8_t) (x * 255 / std::max(width - 1, 1));
                    image->setPixel(packed::make(255, v, (uint8_t) (255 - v), (uint8_t) (v / 2)), x, y);
                }
            return image;
        }

        static void skipWithoutGpu()
        {
            if (! GPUImageOpenGLESContext::isAvailable())
                GTEST_SKIP() << "no EGL/GLES2 implementation";
        }
    };

    SxPropertySet savedSet(const StylizedWatercolor& style)
    {
        SxPropertySet set;
        style.saveProperties(set, nullptr);
        return set;
    }

    // A sheet over one square, opaque white cell.
    struct SquareSheet
    {
        SpriteSheet sheet;
        SquareSheet()
        {
            auto* atlas = new SxImageRgbaBytes(16, 16);
            atlas->fill(packed::make(255, 255, 255, 255));
            SxPropertySet cells;
            cells.setStringValue("count", "1");
            cells.setStringValue("1_name", "tip");
            cells.setStringValue("1_width", "16");
            cells.setStringValue("1_height", "16");
            sheet.loadAtlas(atlas, cells.createPlistXml()->toString(), 1.0f);
        }
    };

    juce::StringArray lines(std::initializer_list<const char*> values)
    {
        juce::StringArray out;
        for (const char* v : values)
            out.add(v);
        return out;
    }
}

TEST_F(SumivoStyle, SavedSettingsLoadBackWithTheHueShiftOffset)
{
    StylizedWatercolor style;
    style.settings.hueShift = 3.0f;
    style.settings.backgroundColor = packed::make(255, 10, 20, 30);
    style.settings.backgroundPaperColor = packed::make(200, 40, 50, 60);
    style.settings.mInsideColor = 2.0f;
    style.settings.edgeFileName = "Aged-Paper21";
    style.settings.borderFileName = "border-02";
    SxPropertySet set = savedSet(style);
    EXPECT_NEAR(set.getDoubleValue("hueShift"), 3.5, 1.0e-6);

    AbstractWaterColor other;
    other.loadProperties(set, nullptr);
    const StylizedWatercolorSettings& s = other.settings;
    EXPECT_NEAR(s.hueShift, 3.0f, 1.0e-6);
    EXPECT_EQ(s.backgroundColor, packed::make(255, 10, 20, 30));
    EXPECT_EQ(s.backgroundPaperColor, packed::make(200, 40, 50, 60));
    EXPECT_EQ(s.paintArea(), 2);
    EXPECT_EQ(s.edgeFileName, "Aged-Paper21");
    EXPECT_EQ(s.borderFileName, "border-02");
    EXPECT_NEAR(s.mVariation, style.settings.mVariation, 1.0e-5);
    EXPECT_EQ(s.sepiaColor, style.settings.sepiaColor);
}

TEST_F(SumivoStyle, LoadingFillsMissingKeysAndCleansWhatItReads)
{
    StylizedWatercolor style;
    style.settings.paintFill = 0.42f;
    style.settings.paintSize = 0.61f;
    SxPropertySet set;
    set.setStringValue("mInsideColor", "9.7");
    set.setStringValue("edgeFileName", "Washes/Aged-Paper13.JPG");
    style.loadProperties(set, nullptr);
    const StylizedWatercolorSettings& s = style.settings;
    EXPECT_EQ(s.paintFill, 0.42f);
    EXPECT_EQ(s.paintSize, 0.61f);
    EXPECT_EQ(s.backgroundColor, packed::make(255, 255, 255, 255));
    EXPECT_EQ(s.backgroundPaperColor, packed::make(255, 255, 255, 255));
    EXPECT_EQ(s.paintArea(), 4);
    EXPECT_EQ(s.edgeFileName, "Aged-Paper13");
    EXPECT_EQ(s.overallStrength, 1.0f);
    EXPECT_NEAR(s.hueShift, -0.5f, 1.0e-6);
}

TEST_F(SumivoStyle, ATextPresetSetsItsLinesAndClearsTheBorder)
{
    StylizedWatercolor style;
    style.settings.borderFileName = "border-01";
    const float saturation = style.settings.saturation;
    style.invalidate(lines({ "0", "0.2959184", "0.3231293", "0.4310345", "0.75", "0.9206896", "0.6103448",
                             "0.7482759", "0.5", "0", "59", "23", "11", "255", "0.8862069", "0.5", "255", "255",
                             "255", "255", "Aged-Paper33.jpg" }));
    const StylizedWatercolorSettings& s = style.settings;
    EXPECT_EQ(s.sepiaColor, packed::make(255, 59, 23, 11));
    EXPECT_NEAR(s.sepiaStrength, 0.8862069f, 1.0e-6);
    EXPECT_EQ(s.edgeFileName, "Aged-Paper33");
    EXPECT_TRUE(s.borderFileName.isEmpty());
    EXPECT_NEAR(s.hueShift, 0.5f, 1.0e-6);
    EXPECT_NEAR(s.mOutline, 0.9206896f, 1.0e-6);
    EXPECT_EQ(s.saturation, saturation);

    // The optional lines: saturation, border, canvas texture; an area past the last is clamped.
    style.invalidate(lines({ "7", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                             "Aged-Paper13", "0.3", "border-03.png", "0.7" }));
    EXPECT_EQ(s.paintArea(), 4);
    EXPECT_NEAR(s.saturation, 0.3f, 1.0e-6);
    EXPECT_EQ(s.borderFileName, "border-03");
    EXPECT_NEAR(s.edgeCanvasTexture, 0.7f, 1.0e-6);
}

TEST_F(SumivoStyle, RandomizeWithoutCurvesNeverPicksTheMaskArea)
{
    StylizedWatercolor style;
    std::set<int> areas;
    for (int i = 0; i < 300; ++i)
    {
        style.randomize();
        areas.insert(style.settings.paintArea());
    }
    EXPECT_EQ(areas, (std::set<int> { 0, 1, 2, 3 }));
}

TEST(SumivoOutline, IsTracedWithTheLongSideAtAbout3000)
{
    struct Case { int width, height, workWidth, workHeight; };
    for (const Case c : { Case { 4000, 3000, 3000, 2250 }, Case { 3000, 4000, 2250, 3000 },
                          Case { 1000, 1000, 3000, 3000 }, Case { 1, 20, 1, 20 } })
    {
        const int w = sumivo::outlineWorkingWidth(c.width, c.height);
        EXPECT_EQ(w, c.workWidth) << c.width << " x " << c.height;
        EXPECT_EQ((int) std::lround((float) c.height * (float) w / (float) c.width), c.workHeight);
    }
}

TEST(SumivoDabs, AShortSideStillGetsADabARowAndAColumn)
{
    const sumivo::DabGrid grid = sumivo::dabGrid(1000, 3, 150.0f, 0.25f);
    EXPECT_GE(grid.rows, 1);
    EXPECT_EQ(grid.stepY, 3.0f);
    EXPECT_GT(grid.columns, 1);
}

TEST(SumivoDabs, FollowTheSeedAloneAndVariationZeroKeepsTheSize)
{
    SquareSheet square;
    const auto layout = [&](float variation) {
        seedSharedRandom((int32_t) juce::Time::getMillisecondCounter()); // what other renders may do
        return sumivo::layOutDabs(square.sheet, 300, 200, 40.0f, 0.25f, variation);
    };
    const auto first = layout(0.3f), second = layout(0.3f);
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    bool sizesVary = false;
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ(first[i]->position.x, second[i]->position.x) << i;
        EXPECT_EQ(first[i]->rotation, second[i]->rotation) << i;
        sizesVary = sizesVary || first[i]->width != first[0]->width;
    }
    EXPECT_TRUE(sizesVary);
    for (const auto& dab : layout(0.0f))
    {
        EXPECT_FLOAT_EQ(dab->width, 40.0f);
        EXPECT_FLOAT_EQ(dab->height, 40.0f);
    }
}

TEST_F(SumivoStyle, DabsPaintTheChosenAreaOnly)
{
    skipWithoutGpu();
    SxHeldImage<SxImageRgbaBytes> input = tones(160, 120);
    // Two dab sizes: where the area lets paint in, the pictures differ. One style renders them
    // all, as a slider does, so the outline (its slow step) is traced once.
    StylizedWatercolor style;
    const auto renderWith = [&](StylizedWatercolor& target, int area, float paintSize) {
        target.settings = StylizedWatercolorSettings(); // not the random look of a new layer
        target.settings.mInsideColor = (float) area;
        target.settings.paintSize = paintSize;
        target.settings.borderFileName = sumivo::noBorder;
        SxHeldImage<SxImageRgbaBytes> copy(render(target, *input).clone());
        return copy;
    };
    const auto maskSmall = renderWith(style, StylizedWatercolorSettings::mask, 0.1f);
    const auto maskLarge = renderWith(style, StylizedWatercolorSettings::mask, 0.9f);
    EXPECT_TRUE(maskSmall->isEqualTo(*maskLarge));
    const auto fullSmall = renderWith(style, StylizedWatercolorSettings::full, 0.1f);
    const auto fullLarge = renderWith(style, StylizedWatercolorSettings::full, 0.9f);
    EXPECT_FALSE(fullSmall->isEqualTo(*fullLarge));
    // The same settings give the same picture in a new style, which traces its own outline.
    StylizedWatercolor fresh;
    EXPECT_TRUE(fullSmall->isEqualTo(*renderWith(fresh, StylizedWatercolorSettings::full, 0.1f)));
}

// The outline, the slow step, follows what it is made from: a load or an undo that changes only
// the paint keeps the trace, and a lower layer that paints the input anew retraces it (a kept
// trace of the old pixels would ink edges that are no longer there).
TEST_F(SumivoStyle, TheInkTraceFollowsItsSettingsAndTheInputsPixelsNotEveryLoad)
{
    skipWithoutGpu();
    SxHeldImage<SxImageRgbaBytes> input = tones(160, 120);
    StylizedWatercolor style;
    style.settings = StylizedWatercolorSettings();
    style.settings.mInsideColor = (float) StylizedWatercolorSettings::full;
    style.settings.borderFileName = sumivo::noBorder;
    render(style, *input);
    ASSERT_NE(style.getOutlineCache(), nullptr);

    const auto freshRender = [&](const SxPropertySet& set) {
        StylizedWatercolor fresh;
        fresh.loadProperties(set, nullptr);
        return SxHeldImage<SxImageRgbaBytes>(render(fresh, *input).clone());
    };
    SxPropertySet set = savedSet(style);
    set.setStringValue("paintSize", "0.9");
    style.loadProperties(set, nullptr);
    EXPECT_FALSE(style.isInkOutlineStale()) << "a paint change keeps the trace";
    EXPECT_TRUE(render(style, *input).isEqualTo(*freshRender(set)));

    set.setStringValue("mOutline", "0.9");
    style.loadProperties(set, nullptr);
    EXPECT_TRUE(render(style, *input).isEqualTo(*freshRender(set))) << "an ink change retraces";

    for (int y = 30; y < 90; ++y)
        for (int x = 40; x < 120; ++x)
            input->setPixel(packed::make(255, 20, 20, 20), x, y);
    EXPECT_TRUE(render(style, *input).isEqualTo(*freshRender(set))) << "new pixels retrace";
}

// Each style in a test of its own: four outline traces would crowd one test's minute under the
// sanitizers.
class SumivoStyleRenders : public SumivoStyle, public ::testing::WithParamInterface<bool>
{
};

TEST_P(SumivoStyleRenders, KeepTransparencyAndShortPictures)
{
    skipWithoutGpu();
    const bool abstract = GetParam();
    std::unique_ptr<StylizedWatercolor> style(abstract ? new AbstractWaterColor() : new StylizedWatercolor());
    style->settings.overallStrength = 1.0f;
    style->settings.mInsideColor = (float) StylizedWatercolorSettings::full;
    SxHeldImage<SxImageRgbaBytes> input = tones(64, 48);
    input->setPixel(packed::make(0, 0, 0, 0), 10, 10);
    const SxImageRgbaBytes& result = render(*style, *input);
    EXPECT_EQ(packed::alpha(result.getPixel(10, 10)), 0);
    EXPECT_EQ(packed::alpha(result.getPixel(30, 30)), 255);

    SxHeldImage<SxImageRgbaBytes> strip = tones(300, 20);
    const SxImageRgbaBytes& thin = render(*style, *strip);
    EXPECT_EQ(thin.height, 20);
    // The outline is held with its size: a picture of another size gets its own.
    ASSERT_NE(style->getOutlineCache(), nullptr);
    EXPECT_EQ(style->getOutlineCache()->width, 300);
}

// The dabs, a third of a preview's render, are kept for the next move of a control they do not
// read, and each render changes a copy of them. After every move the kept dabs must be those the
// settings paint, untouched by the render; at the end the picture must be what a new style gives
// with the same settings. (One new style only: each traces the ink outline, which under the
// sanitizers takes seconds.)
TEST_P(SumivoStyleRenders, APreviewKeepsItsDabsForMovesOfTheControlsTheyDoNotRead)
{
    skipWithoutGpu();
    const bool abstract = GetParam();
    const auto make = [abstract] {
        return std::unique_ptr<StylizedWatercolor>(abstract ? new AbstractWaterColor() : new StylizedWatercolor());
    };
    SxHeldImage<SxImageRgbaBytes> input = tones(160, 120);
    const float scale = requestFor(*input).scale;
    const auto style = make();
    style->settings.mInsideColor = (float) StylizedWatercolorSettings::full;
    style->settings.borderFileName = sumivo::noBorder;
    render(*style, *input);
    struct Move
    {
        const char* key;
        const char* value;
        bool laysOutAgain;
    };
    for (const Move move : { Move { "hueShift", "20", false }, Move { "saturation", "0.9", false },
                             Move { "paintSize", "0.7", true }, Move { "paintFill", "0.2", true },
                             Move { "mVariation", "0.6", true } })
    {
        const int layouts = style->getDabLayoutCount();
        SxPropertySet set = savedSet(*style);
        set.setStringValue(move.key, move.value);
        style->loadProperties(set, nullptr);
        render(*style, *input);

        EXPECT_EQ(style->getDabLayoutCount() - layouts, move.laysOutAgain ? 1 : 0) << move.key;
        ASSERT_NE(style->getDabsCache(), nullptr) << move.key;
        SxImageRgbaBytes painted(input->width, input->height);
        ASSERT_TRUE(sumivo::paintDabs(painted, style->settings, scale));
        EXPECT_TRUE(style->getDabsCache()->isEqualTo(painted)) << move.key << ": the kept dabs are not the settings' own";
    }
    const auto fresh = make();
    fresh->loadProperties(savedSet(*style), nullptr);
    const SxHeldImage<SxImageRgbaBytes> moved(render(*style, *input).clone());
    EXPECT_TRUE(moved->isEqualTo(render(*fresh, *input)));
}

INSTANTIATE_TEST_SUITE_P(BothStyles, SumivoStyleRenders, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "Abstract" : "Stylized");
                         });

TEST_F(SumivoStyle, AFullSizeRenderKeepsItsResultAndRescalesTheMask)
{
    skipWithoutGpu();
    StylizedWatercolor style;
    SxHeldImage<SxImageRgbaBytes> preview = tones(100, 50), full = tones(400, 200);
    SxBezierCurve curve;
    curve.anchors.push_back(BezierAnchor(PathPoint { 10.0f, 20.0f }));
    style.maskData.curves.push_back(curve);
    style.beginFullSizeRender(preview.get(), full.get());
    EXPECT_FLOAT_EQ(style.maskData.curves[0].anchors[0].mAnchor.x, 40.0f);
    RenderRequest request = requestFor(*full);
    request.fullSize = 1;
    style.setNeedsRender(true);
    const SxImageRgbaBytes* result = style.getResult(request);
    style.endFullSizeRender(preview.get(), full.get());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->width, 400);
    EXPECT_NE(packed::alpha(result->getPixel(200, 100)), 0);
    EXPECT_FLOAT_EQ(style.maskData.curves[0].anchors[0].mAnchor.x, 10.0f);
}

namespace
{
    // A painting of elephants on a coarse canvas, fitted into a side of 800: textured darks,
    // where a threshold cut straight from the pixels breaks into salt and pepper.
    SxHeldImage<SxImageRgbaBytes> texturedPhotograph()
    {
        SxOpenedImageFile opened = openImageFileForDocument(juce::File("/usr/share/backgrounds/mate/abstract/Elephants.jpg"));
        if (! opened.isOk())
            return {};
        SxHeldImage<SxImageRgbaBytes> image(opened.image->clone());
        image->resizeToFit(SxRectF { 0.0f, 0.0f, 799.0f, 799.0f });
        return image;
    }

    int lumaOf(PackedColor c)
    {
        return (299 * packed::red(c) + 587 * packed::green(c) + 114 * packed::blue(c)) / 1000;
    }

    std::vector<int> lumaPlane(const SxImageRgbaBytes& image)
    {
        std::vector<int> plane((size_t) image.width * (size_t) image.height);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                plane[(size_t) y * (size_t) image.width + (size_t) x] = lumaOf(image.getPixel(x, y));
        return plane;
    }

    // The dark or textured places of the photo: dark, or a 3 × 3 neighbourhood spanning much.
    std::vector<bool> darkOrTextured(const SxImageRgbaBytes& photo)
    {
        const std::vector<int> l = lumaPlane(photo);
        const int w = photo.width;
        std::vector<bool> region(l.size(), false);
        for (int y = 1; y < photo.height - 1; ++y)
            for (int x = 1; x < w - 1; ++x)
            {
                int low = 255, high = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        const int v = l[(size_t) ((y + dy) * w + x + dx)];
                        low = std::min(low, v);
                        high = std::max(high, v);
                    }
                region[(size_t) (y * w + x)] = l[(size_t) (y * w + x)] < 90 || high - low > 50;
            }
        return region;
    }

    // The share of the region's pixels lighter, or darker, than seven or more of their eight
    // neighbours by over 40 levels: specks, where a thin line still has two neighbours like it.
    double isolatedShare(const SxImageRgbaBytes& image, const std::vector<bool>& region)
    {
        const std::vector<int> l = lumaPlane(image);
        const int w = image.width;
        size_t inside = 0, isolated = 0;
        for (int y = 1; y < image.height - 1; ++y)
            for (int x = 1; x < w - 1; ++x)
            {
                if (! region[(size_t) (y * w + x)])
                    continue;
                const int v = l[(size_t) (y * w + x)];
                int lighter = 0, darker = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        const int n = l[(size_t) ((y + dy) * w + x + dx)];
                        lighter += v > n + 40 ? 1 : 0;
                        darker += v < n - 40 ? 1 : 0;
                    }
                ++inside;
                isolated += std::max(lighter, darker) >= 7 ? 1 : 0;
            }
        return inside == 0 ? 0.0 : (double) isolated / (double) inside;
    }

    // The two colour-difference planes of a picture, each pixel averaged over a (2r + 1)² box
    // when r > 0.
    std::vector<double> chromaPlanes(const SxImageRgbaBytes& image, int r)
    {
        const int w = image.width, h = image.height;
        std::vector<double> planes((size_t) w * (size_t) h * 2, 0.0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                double a = 0.0, b = 0.0;
                int n = 0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx)
                    {
                        const int sx = std::clamp(x + dx, 0, w - 1), sy = std::clamp(y + dy, 0, h - 1);
                        const PackedColor c = image.getPixel(sx, sy);
                        a += packed::red(c) - packed::green(c);
                        b += packed::blue(c) - (packed::red(c) + packed::green(c)) / 2.0;
                        ++n;
                    }
                const size_t i = ((size_t) y * (size_t) w + (size_t) x) * 2;
                planes[i] = a / n;
                planes[i + 1] = b / n;
            }
        return planes;
    }

    // The share of the places where the photo is clearly coloured that come out without colour.
    double colourLostShare(const SxImageRgbaBytes& result, const SxImageRgbaBytes& photo)
    {
        const std::vector<double> painted = chromaPlanes(result, 0), seen = chromaPlanes(photo, 4);
        size_t coloured = 0, lost = 0;
        for (size_t i = 0; i < seen.size(); i += 2)
        {
            if (std::hypot(seen[i], seen[i + 1]) < 30.0)
                continue;
            ++coloured;
            lost += std::hypot(painted[i], painted[i + 1]) < 10.0 ? 1 : 0;
        }
        return coloured == 0 ? 0.0 : (double) lost / (double) coloured;
    }

    StylizedWatercolorSettings plainLook(int area)
    {
        StylizedWatercolorSettings look;
        look.mInsideColor = (float) area;
        look.borderFileName = sumivo::noBorder;
        return look;
    }
}

// Each tonal area of both styles, at the preset's wet edge of 0 and at a soft one: the paint
// area and the ink fill follow the photo's tones, not its grain.
TEST_P(SumivoStyleRenders, DarkAndTexturedPlacesGetNoSaltAndPepper)
{
    skipWithoutGpu();
    SxHeldImage<SxImageRgbaBytes> photo = texturedPhotograph();
    if (photo == nullptr)
        GTEST_SKIP() << "the photograph comes with the Debian package mate-backgrounds, not installed here";
    const std::vector<bool> region = darkOrTextured(*photo);
    // The photo's own specks are some 0.04 % of those places; a threshold cut from the grain
    // made 1 to 1.6 %, and the traced ink lines keep a few dots of their own.
    const double bound = 8.0 * isolatedShare(*photo, region);
    std::unique_ptr<StylizedWatercolor> style(GetParam() ? new AbstractWaterColor() : new StylizedWatercolor());
    using S = StylizedWatercolorSettings;
    for (const int area : { S::dark, S::mid, S::light })
        for (const float wetEdge : { 0.0f, 0.3f })
        {
            style->settings = plainLook(area);
            style->settings.mWetEdge = wetEdge;
            const double share = isolatedShare(render(*style, *photo), region);
            EXPECT_LT(share, bound) << "area " << area << ", wet edge " << wetEdge;
        }
}

// Painted everywhere, the dabs leave no gaps of bare paper: the colour is the photo's, where
// the photo has colour, not patches where a dab happened to land.
TEST_F(SumivoStyle, AbstractPaintColoursWhereThePhotoIsColoured)
{
    skipWithoutGpu();
    SxHeldImage<SxImageRgbaBytes> photo = texturedPhotograph();
    if (photo == nullptr)
        GTEST_SKIP() << "the photograph comes with the Debian package mate-backgrounds, not installed here";
    AbstractWaterColor style;
    style.settings = plainLook(StylizedWatercolorSettings::full);
    style.settings.mOutlineThreshold = 0.0f;
    // Dabs landing apart left some 40 % of the photo's coloured places bare; overlapping washes
    // leave a fifth, pale where a single dab lies.
    EXPECT_LT(colourLostShare(render(style, *photo), *photo), 0.3);
}
