// The rain family: which stored rain a look picks, how the streaks, clouds and vignette reach
// into the picture, its stored keys and names, and how getResult puts the brushing in.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/PresetFiles.h"
#include "effects/EffectPackEntries.h"
#include "foundation/SxAppDataFolder.h"
#include "effects/rain/RainStyles.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"

namespace
{
    // Fixture for the rain tests. The brush mask belongs to the family and not to a layer, so
    // brushing can outlast the layer it was painted through. Giving a layer a source with
    // setSourceImage empties the mask, which is how most tests here start unbrushed.
    class RainTest : public OndelleTest
    {
    protected:
        // A document layer with a source of the picture's size.
        template <typename Style = RainScreen>
        static std::unique_ptr<Style> layerOn(SxImageRgbaBytes& picture)
        {
            auto layer = std::make_unique<Style>();
            // The layer gets a bare pointer, so callers declare the picture before the layer and
            // keep it for as long as the layer lives.
            layer->setSourceImage(&picture, false);
            return layer;
        }

        // Sets every byte of the shared mask: 0 shows the picture with rain, 255 the one without.
        // Call it after layerOn, since setSourceImage would take the brushing away again.
        static void fillMask(uint8_t value)
        {
            // paint needs a layer to work through, but the mask is the family's, so a temporary
            // one serves. It lives until the whole statement ends, and the mask it filled is then
            // read by the layer under test.
            RainScreen::family().paint(*std::make_unique<RainScreen>(), [value](SxImageAlphaByte& mask) {
                mask.fillRect(SxRectF::ofImage(mask.width, mask.height), value);
            });
        }

        static SxHeldImage<SxImageRgbaBytes> solid(int width, int height, PackedColor colour)
        {
            SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(width, height));
            image->fill(colour);
            return image;
        }

        // Renders input anew and hands back a copy. The layer needs no setSourceImage for this,
        // because the request carries the picture.
        static SxHeldImage<SxImageRgbaBytes> render(Layer& layer, SxImageRgbaBytes& input)
        {
            auto request = requestFor(input);
            // Tests change settings directly on the layer. Without this mark getResult could hand
            // back the picture made before the change.
            layer.setNeedsRender(true);
            // The result stays the layer's own and a later render may write over it, so a before
            // and after comparison needs a clone, which the returned holder owns.
            return SxHeldImage<SxImageRgbaBytes>(layer.getResult(request)->clone());
        }
    };
}

// Three settings become three indices, and these with the pack's naming give the entry. The light
// streaks use the length index as it is, the dark ones the same index plus 2.
TEST_F(RainTest, LookPicksTheStoredRainByIndex)
{
    struct Case
    {
        float thickness, length, angle;
        int density, lightLength, angleIndex;
    };
    // The rows fit thickness × 5, length × 4 and (0.5 − angle) × 5, each cut to a whole number and
    // held to the last index. Thickness 0.79 gives 3.95, so 3; length 0.74 gives 2.96, so 2; angle
    // 0.11 gives 1.95, so 1. Thickness 1 would give 5 and is held at 4. The angle index falls as
    // the angle rises.
    const Case cases[] = {
        { 1.0f, 1.0f, -0.5f, 4, 3, 4 }, // the top of each range is clamped in
        { 0.0f, 0.0f, 0.5f, 0, 0, 0 },
        { 0.5f, 0.5f, 0.0f, 2, 2, 2 },
        { 0.19f, 0.24f, 0.11f, 0, 0, 1 }, // just below each step
        { 0.2f, 0.25f, 0.1f, 1, 1, 2 },   // on the step
        { 0.79f, 0.74f, -0.3f, 3, 2, 4 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.thickness << " " << c.length << " " << c.angle);
        RainSettings look;
        look.rainThickness = c.thickness;
        look.rainLength = c.length;
        look.rainAngle = c.angle;
        const rain::Indices i = rain::indicesOf(look);
        EXPECT_EQ(i.density, c.density);
        EXPECT_EQ(i.length, c.lightLength);
        EXPECT_EQ(i.angle, c.angleIndex);
        // The dark streaks, two length steps longer, are in the pack for every pick.
        EXPECT_GT(getResourcePackEntryCount(rain::rainPack), 0);
        // Light lengths run from 0 to 3, so the dark ones run from 2 to 5 and the pack needs six
        // lengths. A missing entry shows here as a null image.
        SxHeldImage<SxImageAlphaByte> dark(
            loadResourceAlphaImage(rain::rainPack, rain::entryName(i.density, i.length + 2, i.angle)));
        EXPECT_NE(dark, nullptr);
    }
    // The name is density, length and angle in that order; 4-5-4 is the highest of each.
    EXPECT_EQ(rain::entryName(4, 5, 4), "4-5-4-RainImage");
    // 5 densities × 6 lengths × 5 angles make 150 entries.
    EXPECT_EQ(getResourcePackEntryCount(rain::rainPack), 150);
}

TEST_F(RainTest, RainFadesDownToItsReachAtItsOpacity)
{
    // Over a transparent target the pixel's alpha is the row weight × 255 of an opaque layer.
    struct Case
    {
        const char* what;
        float strength, fade;
    };
    const Case cases[] = {
        { "fade 0 reaches 15 % of the rows", 1.0f, 0.0f },
        { "fade 1 reaches past the bottom", 1.0f, 1.0f },
        { "strength 0 still draws an eighth", 0.0f, 0.5f },
    };
    const int height = 100;
    // Opaque white in every pixel, so the alpha that arrives in the target comes from the row
    // weight and the opacity alone.
    const auto layer = solid(8, height, packed::make(255, 255, 255, 255));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RainSettings look;
        look.strength = c.strength;
        look.rainFade = c.fade;
        // Taken from the same functions the render side offers, so the loop checks how
        // compositeRainLayer uses the two numbers; their values are checked below.
        const float opacity = rain::opacityOf(look), reach = rain::reachOf(look);
        // A new target for each case, because compositing adds to what is already there.
        SxImageRgbaBytes target(8, height);
        rain::compositeRainLayer(target, *layer, look.rainColor, opacity, reach);
        for (int y = 0; y < height; ++y)
        {
            // The weight falls in a straight line from 1 at the top row to 0 at height × reach,
            // and min keeps it at 0 below that. With reach 0.15 and 100 rows, row 3 has t = 0.2
            // and keeps 0.8 of the opacity, and from about row 15 down nothing is drawn.
            const float t = std::min(1.0f, (float) y / ((float) height * reach));
            // The product is cut, not rounded: at strength 0 the opacity is 0.125, so the top row
            // has 0.125 × 255 = 31.875 and an alpha of 31. Rounding in the compositor would fail
            // this.
            EXPECT_EQ(packed::alpha(target.getPixel(3, y)), (int) ((1.0f - t) * opacity * 255.0f)) << "row " << y;
        }
    }
    // The default look's reach lies halfway between 0.15 at fade 0 and 1.4 at fade 1.
    EXPECT_FLOAT_EQ(rain::reachOf(RainSettings {}), 0.775f);
    RainSettings none;
    none.strength = 0.0f;
    EXPECT_FLOAT_EQ(rain::opacityOf(none), 0.125f);
    none.rainFade = 0.0f;
    EXPECT_FLOAT_EQ(rain::reachOf(none), 0.15f);
    none.rainFade = 1.0f;
    // 1 − 1 / reach is the weight left at the bottom edge. With reach 1.4 it is about 0.29, so at
    // full fade the rain is still visible where the picture ends.
    EXPECT_NEAR(1.0f - 1.0f / rain::reachOf(none), 1.0f - 1.0f / 1.4f, 1e-6f);
}

TEST_F(RainTest, StreaksTintWithTheRainColourAndBrightenOrDarken)
{
    struct Case
    {
        const char* what;
        PackedColor layerPixel, target, expected;
    };
    // Alpha comes first in packed::make. This grey is the rain colour for every case and also the
    // target of most of them.
    const PackedColor grey = packed::make(255, 127, 127, 127);
    const Case cases[] = {
        // Opaque white streak over grey, full weight: the streak's own colour lifted by 155.
        { "white streak", packed::make(255, 255, 255, 255), grey, packed::make(255, 255, 255, 255) },
        // Black: −100.
        { "black streak", packed::make(255, 0, 0, 0), grey, packed::make(255, 0, 0, 0) },
        // No alpha: nothing.
        { "empty", packed::make(0, 0, 0, 0), grey, grey },
        // Alpha 20 → 100 drawn; white over the rain colour stays white after the lift, laid at
        // 100 / 255 over opaque black.
        { "faint white", packed::make(20, 255, 255, 255), packed::make(255, 0, 0, 0),
          packed::make(255, 100, 100, 100) },
        // An opaque streak keeps its own colour, shifted by its red − 100.
        { "coloured streak", packed::make(255, 120, 60, 30), grey, packed::make(255, 140, 80, 50) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto layer = solid(2, 2, c.layerPixel);
        auto target = solid(2, 2, c.target);
        // Opacity 1 and a reach of 1000 times the height take the fade out of the sum: the pixel
        // read is in row 0, where the weight is exactly 1, so the expected colours follow from the
        // tint and the lift alone.
        rain::compositeRainLayer(*target, *layer, grey, 1.0f, 1000.0f);
        EXPECT_EQ(target->getPixel(0, 0), c.expected);
    }
}

TEST_F(RainTest, StoredRainIsCutFromTheTopLeftToThePicturesAspect)
{
    struct Case
    {
        const char* what;
        int width, height;
        SxRectF expected;
    };
    // The stored square is 1024 wide, but a whole side comes out as 1023, the index of its last
    // pixel. A 300 × 600 picture has half the width for its height, so its cut is 511 across and
    // 1023 down. Only the aspect counts, not the picture's size.
    const Case cases[] = {
        { "portrait: full height", 300, 600, { 0.0f, 0.0f, 511.0f, 1023.0f } },
        { "landscape: full width", 600, 300, { 0.0f, 0.0f, 1023.0f, 511.0f } },
        { "square: all of it", 400, 400, { 0.0f, 0.0f, 1023.0f, 1023.0f } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rain::storedCut(1024, 1024, c.width, c.height), c.expected);
    }
}

TEST_F(RainTest, CloudsDarkenTheTopAndNothingAtStrengthZero)
{
    // With no name given, the pack's first entry is chosen. The assert pins which one that is, as
    // the fallback cases of the name test expect the same cloud.
    const juce::String first = packEntries::storedEntryName({}, rain::cloudPack);
    ASSERT_EQ(first, "cloud-01");
    SxHeldImage<SxImageAlphaByte> cloud(loadResourceAlphaImage(rain::cloudPack, first));
    ASSERT_NE(cloud, nullptr);
    auto picture = makePicture(60, 80);

    // darkenUnderClouds works in place, so each strength gets its own clone and the original stays
    // for comparison.
    SxHeldImage<SxImageRgbaBytes> untouched(picture->clone());
    rain::darkenUnderClouds(*untouched, *rain::makeCloudMask(60, 80, *cloud, 0.0f), 1.4f);
    EXPECT_TRUE(samePixels(*untouched, *picture)) << "textureStrength 0 darkens nothing";

    SxHeldImage<SxImageRgbaBytes> darkened(picture->clone());
    // Reach 0.5 over 80 rows ends the darkening at row 40, which is where the unchanged rows below
    // begin.
    rain::darkenUnderClouds(*darkened, *rain::makeCloudMask(60, 80, *cloud, 1.0f), 0.5f);
    int darkerAtTop = 0;
    for (int x = 0; x < 60; ++x)
    {
        // Adds 1 for each darker column. The cloud may be clear in places along the top row, so
        // one darker column is enough for the test.
        darkerAtTop += packed::blue(darkened->getPixel(x, 0)) < packed::blue(picture->getPixel(x, 0));
        for (int y = 40; y < 80; ++y) // from reach × height down nothing changes
            ASSERT_EQ(darkened->getPixel(x, y), picture->getPixel(x, y)) << x << ", " << y;
    }
    EXPECT_GT(darkerAtTop, 0);
}

TEST_F(RainTest, LoadedCloudNamesFollowThePackRules)
{
    struct Case
    {
        const char* stored; // null: key left out
        const char* expected;
    };
    // A folder in front and an extension in either case are cut off, and a name the pack does not
    // have falls back to its first cloud.
    const Case cases[] = {
        { "RainBackground/cloud-03.jpg", "cloud-03" },
        { "cloud-01.PNG", "cloud-01" },
        { "cloud-05", "cloud-05" },
        { "a-none", "cloud-01" },
        { "", "cloud-01" },
        { nullptr, "cloud-01" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "(missing)");
        SxPropertySet set;
        if (c.stored != nullptr)
            set.setStringValue("grungeFileName", c.stored);
        // A new layer for each case, so a name loaded by the case before cannot pass for this
        // one's.
        RainScreen layer;
        layer.loadProperties(set, nullptr);
        EXPECT_EQ(layer.settings.grungeFileName, c.expected);
        // The set holds at most the cloud name, so strength is missing in every case. Loading
        // writes 0 over whatever the layer had and does not keep its earlier value.
        EXPECT_EQ(layer.settings.strength, 0.0f) << "a missing key loads 0";
    }
}

// Saved files depend on these key names, spelling included, so a renamed key would load as
// missing. The vignette strength is kept for the round trip although the render does not use it.
TEST_F(RainTest, KeysRoundTripInTheirOrderAndTheVignetteStrengthChangesNothing)
{
    auto picture = makePicture(48, 36);
    auto layer = layerOn<DreamRain>(*picture);
    layer->settings.vingetteColorStrength = 0.31f;
    layer->settings.rainColor = packed::make(200, 121, 122, 123);
    layer->amoretteStrength = 0.66f;
    SxPropertySet set;
    layer->saveProperties(set, nullptr);
    const juce::StringArray keys = set.getAllProperties().getAllKeys();
    const juce::StringArray expectedOrder { "amoretteStrength", "grungeFileName", "strength", "rainThickness",
                                            "rainLength", "rainAngle", "rainFade", "textureStrength",
                                            "saturationStrength", "brightnessStrength", "contrastStrength",
                                            "spotlightStrength", "toneColorRed", "toneColorGreen", "toneColorBlue",
                                            "toneColorAlpha", "toneColorStrength", "rainColorRed", "rainColorGreen",
                                            "rainColorBlue", "rainColorAlpha", "vingetteColorRed",
                                            "vingetteColorGreen", "vingetteColorBlue", "vingetteColorAlpha",
                                            "vingetteColorStrength" };
    // Walks the expected keys and wants each to sit after the one before. indexOf gives −1 for a
    // missing key, which is never greater than last, so a lost key fails like a misplaced one.
    // Other keys may stand in between.
    int last = -1;
    for (const juce::String& key : expectedOrder)
    {
        const int at = keys.indexOf(key);
        EXPECT_GT(at, last) << key;
        last = at;
    }

    DreamRain loaded;
    loaded.loadProperties(set, nullptr);
    EXPECT_FLOAT_EQ(loaded.settings.vingetteColorStrength, 0.31f);
    EXPECT_FLOAT_EQ(loaded.amoretteStrength, 0.66f);
    EXPECT_EQ(loaded.settings.rainColor, packed::make(200, 121, 122, 123));

    // render returns a clone, so this picture survives the second render it is compared with.
    const auto before = render(*layer, *picture);
    layer->settings.vingetteColorStrength = 0.9f;
    EXPECT_TRUE(samePixels(*before, *render(*layer, *picture)));
}

TEST_F(RainTest, ResetEndsRandomKeepingTheColoursOpaque)
{
    RainScreen layer;
    // Alphas of 10 and 20 cannot be mistaken for the result: the checks for 255 pass only if the
    // reset wrote both colours.
    layer.settings.toneColor = packed::make(10, 1, 2, 3);
    layer.settings.rainColor = packed::make(20, 1, 2, 3);
    layer.resetToDefaults();
    const RainSettings& s = layer.settings;
    EXPECT_EQ(packed::alpha(s.toneColor), 255);
    EXPECT_EQ(packed::alpha(s.rainColor), 255);
    // The vignette colour is compared exactly, because the reset leaves it opaque black where the
    // tone and rain colours are drawn at random.
    EXPECT_EQ(s.vingetteColor, packed::make(255, 0, 0, 0));
    // The default tone blue is 0; a drawn one is 30 … 114.
    EXPECT_GE(packed::blue(s.toneColor), 30);
    EXPECT_LE(packed::blue(s.toneColor), 114);
    EXPECT_GE(packed::red(s.rainColor), 120);
    EXPECT_LE(packed::red(s.rainColor), 134);
    // Half of the full range from −0.5 to 0.5. By the steps of the index test, −0.25 gives 3.75
    // and just under 0.25 gives about 1.25, so a reset picks angle index 1, 2 or 3 and leaves the
    // two steepest out.
    EXPECT_GE(s.rainAngle, -0.25f);
    EXPECT_LT(s.rainAngle, 0.25f);
    EXPECT_TRUE(s.grungeFileName.startsWith("cloud-"));

    DreamRain dream;
    dream.resetToDefaults();
    EXPECT_GE(dream.amoretteStrength, 0.4f);
    EXPECT_LT(dream.amoretteStrength, 1.0f);
}

// Brush size, opacity and mask are held once for the family. Making another rain layer puts size
// and opacity back to their defaults, and giving any rain layer a source empties the mask for the
// others too.
TEST_F(RainTest, RainLayersShareOneBrush)
{
    auto picture = makePicture(40, 30);
    auto screen = layerOn<RainScreen>(*picture);
    // Set after screen is made and before dream is, since making dream is what must put both
    // values back.
    RainScreen::family().brushSize = 90.0f;
    RainScreen::family().brushOpacity = 0.9f;
    DreamRain dream;
    EXPECT_FLOAT_EQ(RainScreen::family().brushSize, 40.0f);
    EXPECT_FLOAT_EQ(RainScreen::family().brushOpacity, 0.5f);

    // Brushing painted through one layer shows in the other.
    RainScreen::family().paint(dream, [](SxImageAlphaByte& mask) {
        mask.fillRect(SxRectF::ofImage(mask.width, mask.height), 255);
    });
    auto request = requestFor(*picture);
    screen->getResult(request);
    EXPECT_TRUE(samePixels(*screen->getResultImage(), *screen->getNoRainImage()));

    // A new picture takes all brushing away.
    VintageRain vintage;
    vintage.setSourceImage(picture.get(), false);
    // The source was given to vintage, not to screen, so screen is marked by hand to be composed
    // again with the emptied mask.
    screen->setNeedsRender(true);
    screen->getResult(request);
    EXPECT_TRUE(samePixels(*screen->getResultImage(), *screen->getRainImage()));
}

TEST_F(RainTest, BrushMaskChoosesBetweenTheTwoPictures)
{
    auto picture = makePicture(64, 48);
    auto layer = layerOn(*picture);
    // Full strength and full fade make the rain strong and carry it to the bottom edge, so the
    // pictures with and without it are sure to differ.
    layer->settings.strength = 1.0f;
    layer->settings.rainFade = 1.0f;
    auto request = requestFor(*picture);
    // Cloned because it is the reference for the thumbnail checks, after several more renders of
    // the same layer.
    const SxHeldImage<SxImageRgbaBytes> withRain(layer->getResult(request)->clone());
    ASSERT_NE(layer->getNoRainImage(), nullptr);
    EXPECT_TRUE(samePixels(*withRain, *layer->getRainImage())) << "mask 0: the picture with rain";
    EXPECT_FALSE(samePixels(*withRain, *layer->getNoRainImage())) << "the rain shows";

    fillMask(255);
    // The layer is not marked for a new render: a changed mask has to show in the next result
    // without it.
    request.region = {};
    EXPECT_TRUE(samePixels(*layer->getResult(request), *layer->getNoRainImage())) << "mask 255: without rain";

    // A preset thumbnail shows the style without the brushing.
    request.arg = 1;
    EXPECT_TRUE(samePixels(*layer->getResult(request), *withRain));
    // Each of the two thumbnail fields is tried with the other at 0, so either one alone must be
    // enough to leave the brushing out.
    request.arg = 0;
    request.presetThumbnail = 1;
    EXPECT_TRUE(samePixels(*layer->getResult(request), *withRain));
    request.presetThumbnail = 0;

    // A render of another size does not read the mask.
    auto bigger = makePicture(80, 60);
    // The mask is still full of 255 and has the 64 × 48 size of the document. This request is 80 ×
    // 60 and not marked full size, so the sizes do not match and the rain shows everywhere.
    auto biggerRequest = requestFor(*bigger);
    layer->getResult(biggerRequest);
    EXPECT_TRUE(samePixels(*layer->getResultImage(), *layer->getRainImage()));
}

TEST_F(RainTest, FullSizeRenderBrushesThroughAScaledCopy)
{
    auto picture = makePicture(40, 30);
    auto layer = layerOn(*picture);
    fillMask(255);
    auto full = makePicture(80, 60);
    layer->beginFullSizeRender(picture.get(), full.get());
    auto request = requestFor(*full);
    // This mark is what sets the render apart from one that merely has another size: the 40 × 30
    // mask is scaled up to 80 × 60 and used, where it would otherwise be left out.
    request.fullSize = 1;
    layer->getResult(request);
    EXPECT_TRUE(samePixels(*layer->getResultImage(), *layer->getNoRainImage()));
    layer->endFullSizeRender(picture.get(), full.get());
    // Asked for after endFullSizeRender, at the document's own size, to see that the scaling
    // worked on a copy. The byte read below is the last pixel of the last row.
    const auto mask = RainScreen::family().scaledCopy(*layer, 40, 30);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getLinePointer(29)[39], 255) << "the document's mask keeps its size and brushing";
}

// A save of a picture nobody brushed shows the rain everywhere: it makes no picture without the
// rain and takes no mask. One brushed pixel is enough for both, and shows the picture without it.
TEST_F(RainTest, AnUnbrushedSaveMakesNoPictureWithoutTheRain)
{
    auto picture = makePicture(40, 30);
    auto full = makePicture(80, 60);
    for (const bool brushed : { false, true })
    {
        // Giving the new layer its source empties the shared mask, so the unbrushed round really
        // has no brushed pixel.
        auto layer = layerOn<VintageRain>(*picture);
        // Pixel (20, 15) of the 40 × 30 mask lands at (40, 30) once doubled to the full size, the
        // spot read from the saved picture below.
        if (brushed)
            RainScreen::family().paint(*layer, [](SxImageAlphaByte& mask) { mask.getLinePointer(15)[20] = 255; });
        layer->beginFullSizeRender(picture.get(), full.get());
        auto request = requestFor(*full);
        request.fullSize = 1;
        const SxHeldImage<SxImageRgbaBytes> saved(layer->getResult(request)->clone());
        // The picture without rain exists exactly when something was brushed. Making it for every
        // save would cost time and memory for a picture that is never shown.
        EXPECT_EQ(layer->getNoRainImage() != nullptr, brushed) << "brushed " << brushed;
        if (! brushed)
            EXPECT_TRUE(samePixels(*saved, *layer->getRainImage()));
        else
            EXPECT_EQ(saved->getPixel(40, 30), layer->getNoRainImage()->getPixel(40, 30)) << "where the pixel was brushed";
        layer->endFullSizeRender(picture.get(), full.get());

        // The next preview has both pictures again.
        auto preview = requestFor(*picture);
        layer->setNeedsRender(true);
        layer->getResult(preview);
        EXPECT_NE(layer->getNoRainImage(), nullptr) << "brushed " << brushed;
    }
}

TEST_F(RainTest, TransparentInputStaysTransparent)
{
    // Alpha 0 over a visible colour: rain, tone, vignette or glow that wrote its own alpha would
    // bring that colour out.
    auto clear = solid(32, 24, packed::make(0, 90, 120, 150));
    for (Layer* layer : std::initializer_list<Layer*> { new RainScreen, new DreamRain, new VintageRain })
    {
        SCOPED_TRACE(layer->getDisplayName());
        // Takes over the raw pointer from the list, so each layer is deleted at the end of its
        // round.
        std::unique_ptr<Layer> held(layer);
        const auto out = render(*layer, *clear);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(packed::alpha(out->getPixel(x, y)), 0);
    }
}

TEST_F(RainTest, AnEmptyPackLeavesNoCloudNameAndTheRenderWithoutRain)
{
    auto picture = makePicture(40, 30);
    auto layer = layerOn(*picture);
    // An empty pack: neither rain nor clouds load.
    setResourcePackStreamSource([] { return std::unique_ptr<juce::InputStream>(new juce::MemoryInputStream(nullptr, 0, false)); });
    layer->randomize();
    const juce::String drawnName = layer->settings.grungeFileName;
    SxPropertySet stored;
    // A name no pack has, so loading goes the fallback way to the first cloud, and here there is
    // none.
    stored.setStringValue("grungeFileName", "a-none");
    RainScreen loaded;
    loaded.loadProperties(stored, nullptr);
    const auto out = render(*layer, *picture);
    // The real pack is put back before the first check. The results are gathered in locals until
    // then, since a failing assert leaves the test at once and would let later tests run with the
    // empty pack.
    setResourcePackStreamSource([] {
        return std::unique_ptr<juce::InputStream>(juce::File(CORVELLA_RESOURCE_PACK_PATH).createInputStream());
    });
    EXPECT_EQ(drawnName, "") << "a random cloud of no clouds";
    EXPECT_EQ(loaded.settings.grungeFileName, "") << "the first cloud of no clouds";
    ASSERT_NE(layer->getRainImage(), nullptr);
    EXPECT_TRUE(samePixels(*layer->getRainImage(), *layer->getNoRainImage())) << "no rain drawn";
    EXPECT_FALSE(samePixels(*out, *picture)) << "tone and vignette still applied";
}

TEST_F(RainTest, ResultDoesNotDependOnTheThreadCount)
{
    auto picture = makePicture(90, 70);
    auto layer = layerOn<DreamRain>(*picture);
    const auto allCores = render(*layer, *picture);
    SxHeldImage<SxImageRgbaBytes> oneThread;
    // render marks the layer again, so this is a second render and not the first result handed
    // back. A row band that read its neighbour's output, or rounded by its own start, would show
    // as a difference.
    sx::runWithThreadLimit(1, [&] { oneThread = render(*layer, *picture); });
    EXPECT_TRUE(samePixels(*allCores, *oneThread));
}

TEST_F(RainTest, StylesDifferInTheirChain)
{
    auto picture = makePicture(64, 48);
    // Seeded before the layers are made, so whatever they draw while being made is the same in
    // every run.
    setSystemRandomSeed(7);
    RainScreen screen;
    DreamRain dream;
    VintageRain vintage;
    for (RainScreen* layer : { (RainScreen*) &dream, (RainScreen*) &vintage })
    {
        // The look is copied under the lock that guards the settings. With one look in all three
        // layers, what differs between the pictures comes from the styles' own steps.
        const juce::ScopedLock lock(layer->settingsLock);
        layer->settings = screen.settings;
    }
    const auto a = render(screen, *picture), b = render(dream, *picture), c = render(vintage, *picture);
    EXPECT_FALSE(samePixels(*a, *b)) << "the glow and the softer vignette";
    EXPECT_FALSE(samePixels(*a, *c)) << "no tint, wider sharpening";
}

TEST_F(RainTest, PresetsInstallIntoAnEmptyHomeAndLoadBack)
{
    struct Case
    {
        const char* className;
        const char* folder;
        int files;
        const char* first;
        const char* last;
    };
    const Case cases[] = { { "RainScreen", "Rain Showers", 44, "Light Shower 01", "Rain Shower 13" },
                           { "DreamRain", "Amorette Rain", 58, "Light Rain 01", "Amorette Rain 13" } };
    // Must stand before the presets are installed: they go into the app data folder, and the file
    // counts below hold only if it starts out empty.
    const EmptyHome home;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.className);
        std::unique_ptr<Layer> prototype(EffectRegistration::createLayerOfClass(c.className));
        ASSERT_NE(prototype, nullptr);
        prototype->installBuiltInPresets();
        const juce::File folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile(c.folder);
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*"), c.files);
        for (const char* name : { c.first, c.last })
        {
            EXPECT_TRUE(folder.getChildFile(juce::String(name) + ".pre").existsAsFile()) << name;
            EXPECT_GT(folder.getChildFile(juce::String(name) + ".jpg").getSize(), 0) << name;
        }
        for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*.pre"))
        {
            SCOPED_TRACE(file.getFileName());
            std::unique_ptr<juce::InputStream> in(file.createInputStream());
            ASSERT_NE(in, nullptr);
            // readInt takes the low byte first, so the bytes 56 45 52 32 in the file, the letters
            // V, E, R and 2, read as 0x32524556.
            EXPECT_EQ(in->readInt(), 0x32524556) << "a \"VER2\" stream";
            const PresetContent content = PresetFiles::readPresetFile(file);
            ASSERT_TRUE(content.hasSettings());
            // A new layer for each preset, so a value left from the previous file cannot hide one
            // that failed to load.
            std::unique_ptr<Layer> layer(prototype->createInstance());
            ASSERT_TRUE(PresetFiles::applyToLayer(content, *layer));
            const auto& look = dynamic_cast<RainScreen&>(*layer).settings;
            // Stored as a pack path or a plain name, the cloud loads as an entry of the pack.
            EXPECT_TRUE(look.grungeFileName.startsWith("cloud-")) << look.grungeFileName;
            EXPECT_FALSE(look.grungeFileName.containsChar('.'));
            // The fallback of −9 lies far outside the angle's range, so a preset without the key
            // fails here. The tolerance allows for the setting being a float and the stored value
            // a double.
            EXPECT_NEAR(look.rainAngle, content.settings.getDoubleValue("rainAngle", -9.0), 1.0e-6);
            EXPECT_EQ(packed::alpha(look.rainColor), 255);
        }
    }
}

TEST_F(RainTest, AChangedLookRendersAsAFreshLayerDoes)
{
    // What a preview keeps between renders must follow every setting it was made from.
    struct Case
    {
        const char* what;
        void (*change)(RainSettings&);
    };
    // Each change goes to the far side of the present value, so it never leaves the setting where
    // it was. Thickness 0.1 and 0.9 pick density 0 and 4, and angles 0.45 and −0.45 pick index 0
    // and 4, so another stored rain has to be loaded.
    const Case cases[] = {
        { "density", [](RainSettings& s) { s.rainThickness = s.rainThickness > 0.5f ? 0.1f : 0.9f; } },
        { "angle", [](RainSettings& s) { s.rainAngle = s.rainAngle > 0.0f ? -0.45f : 0.45f; } },
        { "cloud", [](RainSettings& s) { s.grungeFileName = s.grungeFileName == "cloud-02" ? "cloud-05" : "cloud-02"; } },
        { "cloud strength", [](RainSettings& s) { s.textureStrength = s.textureStrength > 0.5f ? 0.1f : 0.9f; } },
    };
    auto picture = makePicture(72, 54);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        setSystemRandomSeed(11);
        DreamRain kept;
        kept.setSourceImage(picture.get(), false);
        // The result is dropped; this render is here to fill what the layer keeps, so that the
        // next one could wrongly reuse it.
        render(kept, *picture);
        c.change(kept.settings);
        const auto changed = render(kept, *picture);

        DreamRain fresh;
        fresh.settings = kept.settings;
        // This strength is DreamRain's own and not part of settings. Left out, the two layers
        // could differ by it and the comparison would say nothing about what was kept.
        fresh.amoretteStrength = kept.amoretteStrength;
        EXPECT_TRUE(samePixels(*changed, *render(fresh, *picture)));
    }
}
