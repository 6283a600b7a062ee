// The vector cartoon's siblings: Davedude's smoothing passes and screened tint, Rezoruz's palette
// picked from the work image, and what each loads from a preset.
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/LayerCallback.h"
#include "colour/SxBlendModes.h"
#include "effects/zeppik/ZeppikStyles.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourceBundle.h"
#include "foundation/SxSystemRandom.h"

#include <vector>

namespace
{
    // Hands the layer a work image, as the main component does.
    struct WorkImageCallback : LayerCallback
    {
        // Borrowed, not owned: each test keeps the image in its own holder. While it is null the
        // layer is told there is no work image.
        SxImageRgbaBytes* work = nullptr;
        SxImageRgbaBytes* getWorkImage() override { return work; }
    };

    SxHeldImage<SxImageRgbaBytes> flat(int width, int height, PackedColor colour)
    {
        SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(width, height));
        image->fill(colour);
        return image;
    }

    // Vertical stripes of the colours, equally wide.
    SxHeldImage<SxImageRgbaBytes> stripes(const std::vector<PackedColor>& colours, int width, int height)
    {
        SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(width, height));
        // The column index picks the colour by whole-number division, so seven colours over 210
        // columns give stripes of 30: x = 29 gives 203 / 210 = 0, x = 30 gives 1 and x = 209 gives
        // 1463 / 210 = 6, never past the last colour.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->setPixel(colours[(size_t) (x * (int) colours.size() / width)], x, y);
        return image;
    }

    // The weighted sum is cut to a whole number, so (40, 50, 60) gives 48 from 48.1 and two close
    // colours can compare equal.
    int luma(PackedColor c) { return (int) (0.3f * packed::red(c) + 0.59f * packed::green(c) + 0.11f * packed::blue(c)); }

    std::vector<PackedColor> paletteOf(const RezOruz& style)
    {
        return style.palette.palette();
    }

    // A tint without outline, so the grey and its tint are all there is to see.
    void setTint(GreyStepped& style, PackedColor tint)
    {
        // All four values change under one hold of the lock, so code that takes the same lock
        // cannot see the new tint with the old outline.
        const juce::ScopedLock lock(style.settingsLock);
        style.tint.monoColor = tint;
        style.settings.outlineStrength = 0.0f;
        style.settings.outlineMode = 0;
        style.settings.outlineStyle = 1;
    }

    using ZeppikSiblings = OndelleTest;
}

TEST_F(ZeppikSiblings, DavedudeSmoothsTwiceWithoutSmoothingAndSixTimesAtFull)
{
    // The expected counts fit two passes plus the whole part of four times the smoothing: 0.24
    // gives 2 + 0 and 0.25 gives 2 + 1. The pairs sit on both sides of a step, so rounding instead
    // of cutting would fail at 0.24 and 0.99.
    const std::pair<float, int> cases[] = { { 0.0f, 2 }, { 0.24f, 2 }, { 0.25f, 3 }, { 0.5f, 4 }, { 0.99f, 5 }, { 1.0f, 6 } };
    for (const auto& [smoothing, passes] : cases)
        EXPECT_EQ(GreyStepped::smoothingPasses(smoothing), passes) << "colorSmoothing " << smoothing;
}

TEST_F(ZeppikSiblings, DavedudeScreensItsTintOverTheGrey)
{
    const PackedColor tint = packed::make(255, 40, 50, 60);
    const PackedColor black = packed::make(255, 0, 0, 0), white = packed::make(255, 255, 255, 255);
    struct Case
    {
        const char* name;
        SxHeldImage<SxImageRgbaBytes> picture;
    };
    Case cases[] = { { "black", flat(40, 30, black) }, { "white", flat(40, 30, white) }, { "photo", makePicture(40, 30) } };
    for (auto& c : cases)
    {
        // The first entry is the plain grey, rendered with a clear tint, and the second is the
        // same grey under the opaque tint.
        SxHeldImage<SxImageRgbaBytes> colours[2];
        for (int i = 0; i < 2; ++i)
        {
            // Seeding comes before the style is constructed and is repeated on each turn;
            // otherwise the second style would draw on from where the first stopped, and the two
            // greys could differ.
            setSystemRandomSeed(3); // the same drawn look, the tint aside
            GreyStepped style;
            setTint(style, i == 0 ? packed::make(0, 40, 50, 60) : tint);
            RenderRequest request = requestFor(*c.picture);
            ASSERT_NE(style.getResult(request), nullptr) << c.name;
            // The colour image belongs to the style, which ends with this turn of the loop, so a
            // copy is kept for the comparison.
            colours[i].reset(style.getColorImage()->clone());
        }
        SxHeldImage<SxImageRgbaBytes> expected(colours[0]->clone());
        // Screening in place turns the untinted render into the expected one. A channel g under
        // tint t becomes 255 - (255 - g)(255 - t) / 255, so black becomes 40, 50, 60 and white
        // stays 255.
        blendScreenColor(*expected, *expected, tint);
        EXPECT_TRUE(colours[1]->isEqualTo(*expected)) << c.name << ": the grey screened by the tint";
    }
    // Black takes the tint itself.
    setSystemRandomSeed(3);
    GreyStepped style;
    setTint(style, tint);
    RenderRequest request = requestFor(*cases[0].picture);
    // This reads the finished result rather than the colour image. The two can be expected to
    // agree here because setTint turned the outline strength to zero.
    EXPECT_EQ(style.getResult(request)->getPixel(20, 15), tint);
}

TEST_F(ZeppikSiblings, AClearDavedudeTintLeavesTheGreyAsItIs)
{
    auto picture = makePicture(64, 48);
    SxHeldImage<SxImageRgbaBytes> renders[2];
    // Both tints have alpha 0 but different red, green and blue, so equal renders show that the
    // colour of a clear tint has no effect.
    const PackedColor clearTints[] = { packed::make(0, 0, 0, 0), packed::make(0, 200, 10, 90) };
    for (int i = 0; i < 2; ++i)
    {
        setSystemRandomSeed(7); // the same drawn look, the tint aside
        GreyStepped style;
        setTint(style, clearTints[i]);
        RenderRequest request = requestFor(*picture);
        renders[i].reset(style.getResult(request)->clone());
    }
    EXPECT_TRUE(renders[0]->isEqualTo(*renders[1]));
}

TEST_F(ZeppikSiblings, PresetsWithoutAKeyLoadItsStatedDefault)
{
    SxPropertySet set;
    set.setStringValue("monoColor.red", "40");
    set.setStringValue("monoColor.green", "50");
    set.setStringValue("monoColor.blue", "300");
    GreyStepped davedude;
    davedude.loadProperties(set, nullptr);
    EXPECT_EQ(davedude.tint.monoColor, packed::make(0, 40, 50, 255)) << "no alpha: no tint; blue clamped";
    EXPECT_FLOAT_EQ(davedude.tint.threshold, 0.0f);
    EXPECT_FLOAT_EQ(davedude.settings.outlineDetail, 0.125f);

    RezOruz rezoruz;
    rezoruz.loadProperties(SxPropertySet(), nullptr);
    EXPECT_FLOAT_EQ(rezoruz.palette.brightness, 0.0f) << "the built-in presets carry no brightness";
    EXPECT_EQ(rezoruz.palette.color1, packed::make(0, 0, 0, 0));
}

TEST_F(ZeppikSiblings, RezoruzKeepsItsColoursWithoutAnImageAndPicksThemFromANewOne)
{
    RezOruz style;
    const auto before = paletteOf(style);
    style.randomize();
    EXPECT_EQ(paletteOf(style), before) << "no work image: the colours stay";

    const std::vector<PackedColor> colours = { packed::make(255, 250, 240, 30), packed::make(255, 20, 30, 200),
                                               packed::make(255, 200, 40, 40), packed::make(255, 40, 180, 60),
                                               packed::make(255, 10, 10, 10), packed::make(255, 240, 240, 240),
                                               packed::make(255, 120, 60, 160) };
    auto work = stripes(colours, 210, 60);
    WorkImageCallback callback;
    callback.work = work.get();
    // The callback goes in before the source image, because setSourceImage picks the palette
    // during the call and the work image has to be reachable by then.
    style.setLayerCallback(&callback);
    style.setSourceImage(work.get(), false);
    const auto picked = paletteOf(style);
    EXPECT_NE(picked, before) << "a new picture picks a palette at once";
    // Neighbours are compared from the second colour on. Equal brightness is allowed, since luma
    // cuts fractions and different colours can tie.
    for (size_t i = 1; i < picked.size(); ++i)
        EXPECT_LE(luma(picked[i - 1]), luma(picked[i])) << "darkest first, at colour " << i + 1;
    // The style was declared before the callback and the image and so outlives both; detaching
    // here leaves it no pointer to a destroyed callback.
    style.setLayerCallback(nullptr);
}

TEST_F(ZeppikSiblings, AFlatPictureSetsTheColoursItHasAndKeepsTheRest)
{
    RezOruz style;
    const auto before = paletteOf(style);
    auto work = flat(60, 40, packed::make(255, 90, 120, 150));
    WorkImageCallback callback;
    callback.work = work.get();
    style.setLayerCallback(&callback);
    // Picking is called directly, without setting a source image, so the callback's work image is
    // what it has to go on.
    style.pickPaletteFromImage();
    const auto after = paletteOf(style);
    EXPECT_NE(after[0], before[0]) << "the one colour found is used";
    EXPECT_EQ(std::vector<PackedColor>(after.begin() + 1, after.end()),
              std::vector<PackedColor>(before.begin() + 1, before.end()));
    style.setLayerCallback(nullptr);
}

TEST_F(ZeppikSiblings, EveryStyleRendersFlatColoursWithDarkOutlines)
{
    auto picture = makePicture(96, 64);
    for (const char* className : { "Vectorize", "Cartoon", "RezOruz", "GreyStepped" })
    {
        setSystemRandomSeed(5); // the style's own look, the same at every run
        std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(className));
        ASSERT_NE(style, nullptr) << className;
        // The cast is unchecked: each class name in the list has to create a layer derived from
        // Vectorize.
        auto& cartoon = static_cast<Vectorize&>(*style);
        {
            // The inner block releases the lock before the render below starts.
            const juce::ScopedLock lock(cartoon.settingsLock);
            cartoon.settings.outlineWidth = 0.4f; // a line the small picture shows
            cartoon.settings.outlineDetail = 0.4f;
            cartoon.settings.outlineStyle = 1;
            cartoon.settings.outlineMode = 0;
            cartoon.settings.outlineStrength = 1.0f;
            cartoon.settings.outlineColor = packed::make(255, 0, 0, 0);
        }
        RenderRequest request = requestFor(*picture);
        const SxImageRgbaBytes* result = style->getResult(request);
        ASSERT_NE(result, nullptr) << className;
        const SxImageAlphaByte* outline = cartoon.getOutlineMask();
        ASSERT_NE(outline, nullptr) << className;
        // Only mask values above 128 count, which leaves out the faint rim of a line, where the
        // darkening could be too small for the whole-number luma to show.
        int lined = 0, darker = 0;
        for (int y = 0; y < result->height; ++y)
            for (int x = 0; x < result->width; ++x)
                if (outline->getLinePointer(y)[x] > 128)
                {
                    ++lined;
                    darker += luma(result->getPixel(x, y)) < luma(cartoon.getColorImage()->getPixel(x, y)) ? 1 : 0;
                }
        // Without this check a render with no outline at all would pass the next one as 0 == 0.
        EXPECT_GT(lined, 0) << className;
        EXPECT_EQ(darker, lined) << className << ": every outlined pixel is darker than the flat colour";
        EXPECT_FALSE(result->isEqualTo(*picture)) << className;
    }
}

TEST_F(ZeppikSiblings, BuiltInPresetsComeInTableOrderAndLoadBackToTheirStoredValues)
{
    struct Case
    {
        const char* className;
        const char* first;
        const char* last;
        int presets;
    };
    const Case cases[] = {
        { "Vectorize", "Zavediz 01", "Zavediz 20", 20 },
        { "Cartoon", "Cartoon 01", "Cartoon 20", 20 },
        { "GreyStepped", "__davedude", "Davedude 20", 21 },
        { "RezOruz", "Rezoruz 01", "Rezoruz 20", 20 },
    };
    for (const auto& c : cases)
    {
        const ResourceBundle* bundle = findResourceBundle(c.className);
        ASSERT_NE(bundle, nullptr) << c.className;
        // Each preset takes two entries, its picture and then its settings, so 20 presets make 40
        // and the 21 of GreyStepped make 42. Stopping here on a wrong count also protects the
        // indexing below.
        ASSERT_EQ(bundle->count, 2 * c.presets) << c.className;
        EXPECT_EQ(juce::String(bundle->names[0]), juce::String(c.first) + ".jpg") << c.className;
        EXPECT_EQ(juce::String(bundle->names[1]), juce::String(c.first) + ".pre") << c.className;
        EXPECT_EQ(juce::String(bundle->names[bundle->count - 1]), juce::String(c.last) + ".pre") << c.className;

        // The odd entries are the settings files, so the loop starts at 1 and steps over the
        // pictures.
        for (int i = 1; i < bundle->count; i += 2)
        {
            // The size is passed along, so the text does not depend on a terminating zero in the
            // embedded data.
            const juce::String text((const char*) bundle->data[i], (size_t) bundle->sizes[i]);
            auto xml = parsePlistText(text);
            ASSERT_NE(xml, nullptr) << bundle->names[i];
            SxPropertySet stored;
            stored.restoreFromPlist(*xml);
            EXPECT_FALSE(stored.containsKey("brightness")) << bundle->names[i];

            std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(c.className));
            style->loadProperties(stored, nullptr);
            SxPropertySet saved;
            style->saveProperties(saved, nullptr);
            // Only stored keys are compared; extra ones the style saves are ignored. The fallbacks
            // differ on purpose: a key readable from neither set gives -1 against -2 and fails
            // instead of matching.
            for (const auto& key : stored.getAllProperties().getAllKeys())
                EXPECT_NEAR(saved.getDoubleValue(key, -1.0), stored.getDoubleValue(key, -2.0), 1.0e-5)
                    << bundle->names[i] << " " << key;
        }
    }
}
