// The stylized watercolour styles: what they store, load and read from a text preset, the
// outline's working size, the seeded dab layout, and renders through the GPU dab pass.
#include "OndelleTestSupport.h"

#include <set>

#include "GPUImageOpenGLESContext.h"
#include "brushes/Sprite.h"
#include "brushes/SpriteSheet.h"
#include "effects/stylized_watercolour/StylizedWatercolourStyles.h"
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
