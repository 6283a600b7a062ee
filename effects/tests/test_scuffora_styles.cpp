// The bleached, distressed and gritty grunge styles: the grey overlay, their fade, grit and
// paper, their stored keys and old text presets, and damaged presets of every grunge style.
#include "ScufforaTestSupport.h"

#include "app/EffectRegistration.h"
#include "colour/SxBlendModes.h"
#include "effects/scuffora/ScufforaStyles.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxRadiusFilters.h"
#include "pickers/SxImageListSliders.h"

#include <cmath>

namespace
{
    using namespace scufforaTest;
    using ScufforaStyles = OndelleTest;

    // Used by both the damaged preset tests and the thread count test. The strings are the class
    // names that EffectRegistration creates layers from, so a style added here is covered by both.
    const char* const grungeClasses[] = { "Grunge", "Bleach", "GrungeDistressed", "GrungeGritty",
                                          "PopArtGrunge", "GrungeWorn", "GrungeWornPop" };

    // Grey blocks of 40 and 200: sharpening and blurring show at every block's side.
    SxHeldImage<SxImageRgbaBytes> greyBlocks(int width, int height)
    {
        SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Blocks are 16 pixels wide and high and start dark: at y 0, x 0 to 15 give 40 and
                // x 16 to 31 give 200.
                const uint8_t g = ((x / 16 + y / 16) % 2) != 0 ? 200 : 40;
                image->setPixel(packed::make(255, g, g, g), x, y);
            }
        return image;
    }

    // No darkening beyond the noise, a mid-grey tone that keeps grey, textures, edge and paper at 0.
    template <typename Style>
    void neutralise(Style& style)
    {
        // Only the shared settings are cleared. The bleach, fade or grit of a style keeps its
        // value, and a test that depends on it sets it afterwards.
        auto& s = style.settings;
        s.enhance = s.imageFadeOut = s.strength = s.grunge2Strength = s.borderStrength = 0.0f;
        s.toneColor = packed::make(255, 128, 128, 128);
        s.toneColorStrength = 0.0f;
        // For a style not derived from AgedPaperGrunge this branch is discarded at compile time,
        // so such a style needs no paperSettings member. An ordinary if would not compile for it.
        if constexpr (std::is_base_of_v<AgedPaperGrunge, Style>)
            style.paperSettings.agedPaperStrength = 0.0f;
    }

    // The grey of the overlay of grey 200 on itself (232) mixed in by the amount.
    int bleachedGrey(float amount) { return (int) (200.0f * (1.0f - amount) + 232.0f * amount); }

    std::unique_ptr<Layer> makeStyle(const char* className)
    {
        // The factory returns a raw pointer, and the caller takes ownership through the
        // unique_ptr.
        return std::unique_ptr<Layer>(EffectRegistration::createLayerOfClass(className));
    }
}

TEST_F(ScufforaStyles, BleachOverlayMixesInTheOverlayOfTheGreyWithEachChannel)
{
    struct Case { PackedColor pixel; float amount; PackedColor expected; };
    const Case cases[] = {
        { packed::make(255, 200, 200, 200), 0.0f, packed::make(255, 200, 200, 200) },
        { packed::make(255, 200, 200, 200), 1.0f, packed::make(255, 232, 232, 232) }, // 255 − ((55 · 55) >> 7)
        { packed::make(90, 200, 200, 200), 0.5f, packed::make(90, 216, 216, 216) },    // the source's alpha
        // grey 100: red 240 → 255 − (155 · 15 >> 7) = 237, green 30 → 100 · 30 >> 7 = 23, blue 30 → 23; mean 94
        { packed::make(255, 240, 30, 30), 1.0f, packed::make(255, 94, 94, 94) },
        { packed::make(255, 0, 0, 0), 1.0f, packed::make(255, 0, 0, 0) },
        { packed::make(255, 255, 255, 255), 1.0f, packed::make(255, 255, 255, 255) },
    };
    for (const auto& c : cases)
    {
        // All four pixels are alike, so reading one is enough. The source is a separate copy
        // because the call writes into the image. At amount 0.5 grey 200 goes half way to 232,
        // which gives 216; at amount 1 the red pixel ends with three equal channels, as the
        // overlays are averaged to one grey.
        SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(2, 2));
        image->fill(c.pixel);
        SxHeldImage<SxImageRgbaBytes> source(image->clone());
        scuffora::bleachOverlay(*image, *source, c.amount);
        const PackedColor got = image->getPixel(1, 1);
        EXPECT_EQ(got, c.expected) << "red " << (int) packed::red(c.pixel) << " at " << c.amount << ": got "
                                   << (int) packed::alpha(got) << "," << (int) packed::red(got) << ","
                                   << (int) packed::green(got) << "," << (int) packed::blue(got);
    }
}

TEST_F(ScufforaStyles, BleachAndFadeMixTheGreyOverlayInByTheirRanges)
{
    auto input = greyPicture(64, 48, 200);
    struct Case { float value; float amount; };
    // The slider's 0 to 1 maps to an amount of 0.35 to 0.8, so a bleach of 0 still changes the
    // picture. Grey 200 becomes 200 · 0.65 + 232 · 0.35 = 211 at the low end and 225 at the high
    // end; the tolerance of 2 leaves room for the noise and rounding.
    for (const Case& c : { Case { 0.0f, 0.35f }, Case { 1.0f, 0.8f } })
    {
        Bleach style;
        neutralise(style);
        style.bleachSettings.bleach = c.value;
        const auto out = renderOnce(style, *input);
        EXPECT_NEAR(packed::red(out->getPixel(30, 20)), bleachedGrey(c.amount), 2) << "bleach " << c.value;
    }
    // The fade has a wider range, 0.25 to 1: grey 200 becomes 208 at a fade of 0 and 232 at a fade
    // of 1.
    for (const Case& c : { Case { 0.0f, 0.25f }, Case { 1.0f, 1.0f } })
    {
        GrungeDistressed style;
        neutralise(style);
        style.distressedSettings.fadeStrength = c.value;
        const auto out = renderOnce(style, *input);
        EXPECT_NEAR(packed::red(out->getPixel(30, 20)), bleachedGrey(c.amount), 2) << "fade " << c.value;
    }
}

TEST_F(ScufforaStyles, DistressedStoresItsFadeUnderTheBlackThresholdKey)
{
    GrungeDistressed original;
    // The two values differ so that the stored number shows which one was written. The key
    // imageFadeOut has to hold 0.7, the fade, and not the 0.1 of the shared setting.
    original.settings.imageFadeOut = 0.1f;
    original.distressedSettings.fadeStrength = 0.7f;
    SxPropertySet set;
    original.saveProperties(set, nullptr);
    EXPECT_FLOAT_EQ((float) set.getDoubleValue("imageFadeOut", -1.0), 0.7f);
    for (const char* key : { "agedPaperStrength", "agedTintPaperStrength", "papersFileName", "agedPaperColorRed",
                             "agedPaperColorAlpha", "grungeFileName", "enhance" })
        EXPECT_TRUE(set.containsKey(key)) << key;

    GrungeDistressed copy;
    copy.loadProperties(set, nullptr);
    EXPECT_FLOAT_EQ(copy.distressedSettings.fadeStrength, 0.7f);
    // The one key feeds both fields on loading, so the shared setting also becomes 0.7 and the
    // original's 0.1 does not survive the round trip.
    EXPECT_FLOAT_EQ(copy.settings.imageFadeOut, 0.7f);
    EXPECT_EQ(copy.paperSettings.papersFileName, original.paperSettings.papersFileName);
    EXPECT_EQ(copy.paperSettings.agedPaperColor, original.paperSettings.agedPaperColor);
}

TEST_F(ScufforaStyles, GrittyContrastAndGritSharpenOrSoften)
{
    auto input = greyBlocks(128, 96);
    GrungeGritty style;
    neutralise(style);

    // The pair is contrast first, grit second. This case sets the baseline: with both at 0 the
    // render must stay within 3 of the input, so larger differences below come from the one value
    // raised.
    style.grittySettings = { 0.0f, 0.0f };
    EXPECT_LE(largestDifference(*renderOnce(style, *input), *input), 3) << "no sharpening at 0 and 0";

    // Contrast and grit are raised one at a time, so that a working one cannot cover for one that
    // does nothing.
    style.grittySettings = { 1.0f, 0.0f };
    EXPECT_GT(largestDifference(*renderOnce(style, *input), *input), 20);
    style.grittySettings = { 0.0f, 1.0f };
    EXPECT_GT(largestDifference(*renderOnce(style, *input), *input), 20);

    // An old preset's negative grit: 35 % of the way to an 18 s blur.
    style.grittySettings = { 0.0f, -1.0f };
    // The expected picture starts as a copy because mixWith changes it in place. The blur radius
    // is multiplied by the request's scale, as the size of 18 is relative to the picture. With a
    // share of 0.35, a pixel of 40 whose blurred value is 120 ends at 68.
    SxHeldImage<SxImageRgbaBytes> expected(input->clone());
    SxImageRgbaBytes blurred(input->width, input->height);
    blurColor(*input, blurred, 18.0f * requestFor(*input).scale);
    expected->mixWith(blurred, 0.35f);
    EXPECT_LE(largestDifference(*renderOnce(style, *input), *expected), 3);
    // The reference itself must lie far from the input. Otherwise a render that ignored negative
    // grit could pass the check above.
    EXPECT_GT(largestDifference(*expected, *input), 20);
}

TEST_F(ScufforaStyles, GrittyLoadsNoNegativeGritButOldTextPresetsKeepItsSign)
{
    SxPropertySet set;
    // A stored set and a text preset are limited differently: here -0.8 is raised to 0, while the
    // text lines below may bring in a grit of -1.
    set.setFloatValue("softenSharpen", -0.8f);
    set.setFloatValue("aceStrength", 0.4f);
    GrungeGritty style;
    style.loadProperties(set, nullptr);
    EXPECT_FLOAT_EQ(style.grittySettings.softenSharpen, 0.0f);
    EXPECT_FLOAT_EQ(style.grittySettings.aceStrength, 0.4f);

    juce::StringArray lines;
    // Text presets have no keys; a value is known by its line index, counted from 0. All lines
    // start as 0, so only those set below carry a value: 2 is the grit, 3 the contrast, 20 and 21
    // the paper and tint strengths, and 22 the red of the tone colour.
    for (int i = 0; i < 28; ++i)
        lines.add("0");
    lines.set(2, "-1");
    lines.set(3, "0.6");
    lines.set(20, "0.45");
    lines.set(21, "0.2");
    lines.set(22, "12");
    style.invalidate(lines);
    EXPECT_FLOAT_EQ(style.grittySettings.softenSharpen, -1.0f);
    EXPECT_FLOAT_EQ(style.grittySettings.aceStrength, 0.6f);
    EXPECT_FLOAT_EQ(style.paperSettings.agedPaperStrength, 0.45f);
    EXPECT_FLOAT_EQ(style.paperSettings.agedTintPaperStrength, 0.2f);
    EXPECT_EQ(packed::red(style.settings.toneColor), 12);
}

TEST_F(ScufforaStyles, PaperStrengthZeroHidesThePaperAndOneLaysItAtHalfItsAlpha)
{
    auto input = greyPicture(80, 60, 150);
    GrungeDistressed style;
    neutralise(style);
    // A fade of 0 still mixes in a quarter of the grey overlay. Both renders contain it, which is
    // why the reference is built from the hidden render and not from the input.
    style.distressedSettings.fadeStrength = 0.0f;
    style.paperSettings.papersFileName = "Aged-Paper03";
    // A tint strength of 0 still tints the paper by a quarter; the reference below uses 0.25 for
    // it.
    style.paperSettings.agedTintPaperStrength = 0.0f;
    style.paperSettings.agedPaperColor = packed::make(255, 90, 60, 30);

    // Rendered with the paper strength still at 0 from neutralise. Only that strength changes
    // before the second render, so the difference between the two is the paper alone.
    const auto hidden = renderOnce(style, *input);
    style.paperSettings.agedPaperStrength = 1.0f;
    const auto laid = renderOnce(style, *input);

    // The reference: the stretched paper, tinted by a quarter, at alpha ⌊0.5 · 255⌋, under the
    // faded picture in overlay mode.
    SxHeldImage<SxImageRgbaBytes> source(loadResourceImage(scuffora::backgroundPack, "Aged-Paper03"));
    ASSERT_NE(source, nullptr);
    SxHeldImage<SxImageRgbaBytes> paper(new SxImageRgbaBytes(80, 60));
    // The paper is stretched to the whole picture without keeping its proportions.
    paper->drawImage(*source, SxRectF::ofImage(source->width, source->height), SxRectF::ofImage(80, 60),
                     ResampleQuality::bilinear);
    tintColorByLuminance(*paper, style.paperSettings.agedPaperColor, 0.25f);
    // The first byte of each four is the alpha. It is set after the tint, and 0.5 · 255 = 127.5 is
    // cut to 127.
    for (int i = 0; i < 80 * 60; ++i)
        paper->data[i * 4] = 127;
    SxHeldImage<SxImageRgbaBytes> expected(hidden->clone());
    // The expected picture is both an input and the output here, so it has to be a clone: the
    // hidden render is needed unchanged for the last check.
    blendOverlay(*expected, *paper, *expected);

    EXPECT_LE(largestDifference(*laid, *expected), 2);
    // Guards against a paper that is never laid, which would leave both renders alike.
    EXPECT_GT(largestDifference(*laid, *hidden), 10);
}

TEST_F(ScufforaStyles, ChoosingAPaperSetsItsNameAndRendersWithoutTouchingAStrength)
{
    GrungeGritty style;
    // The rows exist only once the controls are created. The cast gives null both for a missing
    // row and for one of another kind, and the ASSERT below stops the test before it is used.
    style.createControls();
    auto* row = dynamic_cast<SxLabelImageListSlider*>(
        findByName(*style.getControlComponents().front(), "paperStrengthImageSlider"));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->getList(), nullptr);
    // Both strengths are remembered because the choice must change the paper's name only, neither
    // making the paper stronger nor being taken for a choice of edge.
    const float strength = style.paperSettings.agedPaperStrength, edge = style.settings.borderStrength;
    // Cleared first, so that a request left over from creating the controls cannot make the check
    // below pass.
    style.setNeedsRender(false);
    // List indices start at 0: the 26 papers take 0 to 25, so 26 is Wash01.
    style.imageListItemSelected(row->getList(), 26); // after the 26 papers: the first wash
    EXPECT_EQ(style.paperSettings.papersFileName, juce::String("Wash01"));
    EXPECT_TRUE(style.needsRender());
    EXPECT_FLOAT_EQ(style.paperSettings.agedPaperStrength, strength);
    EXPECT_FLOAT_EQ(style.settings.borderStrength, edge);
}

TEST_F(ScufforaStyles, LegacyLayoutsPlaceTheBleachAtLineFive)
{
    juce::StringArray lines;
    for (int i = 0; i < 28; ++i)
        lines.add("0");
    lines.set(5, "0.3");
    // The texture is written with its extension, and the style keeps the name without it.
    lines.set(6, "Overlay_09.jpg");
    lines.set(7, "a-none");
    lines.set(16, "0.8");
    lines.set(21, "0.4");
    lines.set(27, "0a-none");

    Bleach bleach;
    bleach.invalidate(lines);
    GrungeDistressed distressed;
    distressed.invalidate(lines);
    EXPECT_FLOAT_EQ(bleach.bleachSettings.bleach, 0.3f);
    EXPECT_FLOAT_EQ(distressed.distressedSettings.fadeStrength, 0.3f);
    // The casts give both styles one type, as the braced list needs, and the checks then go
    // through the shared base settings.
    for (Grunge* style : { static_cast<Grunge*>(&bleach), static_cast<Grunge*>(&distressed) })
    {
        EXPECT_EQ(style->settings.grungeFileName, juce::String("Overlay_09"));
        EXPECT_FLOAT_EQ(style->settings.grunge2Strength, 0.0f);
        EXPECT_FLOAT_EQ(style->settings.toneColorStrength, 0.4f);
        EXPECT_FLOAT_EQ(style->settings.borderStrength, 0.0f);
    }
}

// One test a style: each load decodes the style's grunge textures, which under the address
// checker makes the seven together run past a minute.
class ScufforaDamagedPresets : public OndelleTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ScufforaDamagedPresets, LoadClampedAndRender)
{
    // Numbers far beyond a range, values that are not finite, text, an empty line and plain
    // integers outside 0 to 1. Each is tried on its own, in every line at once.
    const char* const badValues[] = { "1e30", "-1e30", "nan", "inf", "-inf", "abc", "", "999", "-7" };
    auto input = makePicture(48, 32);
    const char* className = GetParam();
    {
        for (const char* bad : badValues)
        {
            auto style = makeStyle(className);
            juce::StringArray lines;
            for (int i = 0; i < 32; ++i)
                lines.add(bad);
            style->invalidate(lines);

            // The layer is checked through what it saves, as the classes have different settings.
            // The saved keys then serve as the key list for the second route.
            SxPropertySet saved;
            style->saveProperties(saved, nullptr);
            for (const auto& key : saved.getAllProperties().getAllKeys())
            {
                if (key.endsWith("FileName") || key == "layerName" || ! saved.getValue(key, {}).containsAnyOf("0123456789"))
                    continue;
                const double v = saved.getDoubleValue(key, 0.0);
                EXPECT_TRUE(std::isfinite(v)) << className << " " << key << " from \"" << bad << "\"";
                // Colour channels may reach 255, while the other values checked for range end at
                // 1.
                const bool channel = key.endsWith("Red") || key.endsWith("Green") || key.endsWith("Blue") || key.endsWith("Alpha");
                // These belong to the layer in general and have ranges of their own, so they are
                // only checked for being finite.
                if (key.startsWith("opacity") || key.startsWith("compositeMode") || key.startsWith("layer"))
                    continue;
                // The grit may go down to -1 because text presets keep its sign; everything else
                // stops at 0.
                EXPECT_GE(v, key == "softenSharpen" ? -1.0 : 0.0) << className << " " << key << " from \"" << bad << "\"";
                EXPECT_LE(v, channel ? 255.0 : 1.0) << className << " " << key << " from \"" << bad << "\"";
            }

            // The same values as a stored set.
            SxPropertySet hostile;
            // Every key the style saves gets the bad value, except the file names, which get a
            // relative path that is no plain texture name.
            for (const auto& key : saved.getAllProperties().getAllKeys())
                hostile.setStringValue(key, key.endsWith("FileName") ? juce::String("../../x.jpg") : juce::String(bad));
            // A second, fresh layer, so values already limited by the text route cannot stand in
            // for those loaded from the set.
            auto fromSet = makeStyle(className);
            fromSet->loadProperties(hostile, nullptr);
            // Limited numbers are not enough: after either route the layer must still produce a
            // picture of the input's width, whatever names it was given.
            for (Layer* layer : { style.get(), fromSet.get() })
            {
                RenderRequest request = requestFor(*input);
                const SxImageRgbaBytes* out = layer->getResult(request);
                ASSERT_NE(out, nullptr) << className;
                EXPECT_EQ(out->width, input->width);
            }
        }
    }
}

// Each class name becomes a test of its own, so one that fails does not stop the others.
INSTANTIATE_TEST_SUITE_P(EveryGrungeStyle, ScufforaDamagedPresets, ::testing::ValuesIn(grungeClasses));

TEST_F(ScufforaStyles, ASeededRenderOfEveryGrungeStyleDoesNotDependOnTheThreadCount)
{
    auto input = makePicture(160, 600);
    for (const char* className : grungeClasses)
    {
        // Seeded before the layer is made, so random numbers drawn while making or loading it are
        // the same on every run.
        setSystemRandomSeed(9);
        auto style = makeStyle(className);
        // The edge and paper strengths are raised so that these parts take part in the comparison.
        // The same set goes to all seven classes.
        style->loadProperties([] {
            SxPropertySet set;
            set.setFloatValue("borderStrength", 1.0f);
            set.setFloatValue("agedPaperStrength", 0.8f);
            return set;
        }(), nullptr);
        setSystemRandomSeed(21);
        const auto allCores = renderOnce(*style, *input);
        SxHeldImage<SxImageRgbaBytes> oneThread;
        // The first render may have used up random numbers, so the seed is set again. Without this
        // the two pictures could differ in their noise even with equal thread counts.
        setSystemRandomSeed(21);
        sx::runWithThreadLimit(1, [&] { oneThread = renderOnce(*style, *input); });
        // Compared exactly, without a tolerance: splitting the work differently must not change a
        // single pixel.
        EXPECT_TRUE(allCores->isEqualTo(*oneThread)) << className;
    }
}
