// The soft glow family: reset values, saving and loading with the ellipses, the shared steps
// of the render chain, the brush composite, hostile stored values and a few looks.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "foundation/SxAppDataFolder.h"

#include "colour/SxBlendModes.h"
#include "colour/SxPaletteReduction.h"
#include "colour/SxToneAdjust.h"
#include "effects/soft_glow/SoftGlowStyles.h"
#include "imaging/SxHueSaturation.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxRadiusFilters.h"

#include <cmath>
#include <memory>
#include <set>
#include <utility>

namespace
{
    // Fixture for the family's tests. It holds one 64 × 48 picture that serves as source and
    // render input, and helpers that build a request, silence the shared steps, force a render and
    // replace the ellipses. There is no TearDown, so the restart in SetUp is what separates one
    // test from the next.
    class SoftGlow : public OndelleTest
    {
    protected:
        void SetUp() override
        {
            // The family object is reached through a static call and shared by the styles, so
            // brushing or brush values left by an earlier test would otherwise show up in this
            // one.
            Sepia_Overlay::family().restart();
            picture = makePicture(64, 48);
        }

        // The request only points at the caller's image, as both input and base, so the image has
        // to outlive the request.
        static RenderRequest requestFor(SxImageRgbaBytes& input, float scale = 1.0f)
        {
            RenderRequest request;
            request.input = &input;
            request.base = &input;
            request.scale = scale;
            return request;
        }

        // Every shared step off, so a test turns on the one it looks at.
        static void quiet(Sepia_Overlay& layer)
        {
            // The settings are written under their lock. Only these five strengths go to zero:
            // strength, softness and the colours keep whatever the layer was built with, so a test
            // that predicts exact pixels sets them or reads them back from the layer.
            const juce::ScopedLock lock(layer.settingsLock);
            auto& s = layer.settings;
            s.saturation = s.vignetteStrength = s.borderStrength = s.shadowStrength = s.focusStrength = 0.0f;
        }

        // Asks for a new render first, so a changed setting cannot be answered with the previous
        // picture. The result is cloned because getResult() hands out a pointer the caller does
        // not own, while tests keep several results side by side.
        SxHeldImage<SxImageRgbaBytes> render(Sepia_Overlay& layer)
        {
            auto request = requestFor(*picture);
            layer.setNeedsRender(true);
            return SxHeldImage<SxImageRgbaBytes>(layer.getResult(request)->clone());
        }

        // The frame goes in together with the list. Ellipse coordinates mean nothing without the
        // size they were measured in, and both saving and scaledTo() convert from it.
        static void setEllipses(Sepia_Overlay& layer, std::vector<EllipseShape> ellipses, float width, float height)
        {
            layer.getEllipses().edit([&](spotlights::SpotlightSet& set) {
                set.ellipses = std::move(ellipses);
                set.frameWidth = width;
                set.frameHeight = height;
            });
        }

        static EllipseShape ellipse(float x, float y, float rx, float ry)
        {
            EllipseShape e;
            e.centre = { x, y };
            e.radii = { rx, ry };
            e.update();
            return e;
        }

        SxHeldImage<SxImageRgbaBytes> picture;
    };
}

TEST_F(SoftGlow, ResetKeepsTheFixedColoursAndTheStylesValues)
{
    Hard_Glow scene;
    scene.resetToDefaults();
    EXPECT_EQ(scene.settings.backColor, packed::make(255, 255, 255, 255));
    EXPECT_EQ(scene.settings.borderColor, packed::make(255, 255, 255, 255));
    EXPECT_EQ(scene.settings.shadowColor, packed::make(255, 0, 0, 0));
    EXPECT_EQ(scene.settings.shadowOffset, 1.0f);
    EXPECT_EQ(scene.settings.strength, 0.75f);
    EXPECT_EQ(scene.settings.softness, 0.65f);

    // The randomised values differ between resets (ten draws all equal would be a fault).
    Hard_Light light;
    std::set<float> focus, directions;
    // The sets collapse equal draws, so a size above one needs just two different values in ten.
    // The strength range is half open and checked on every draw: 0.4 may come up, 0.95 may not.
    for (int i = 0; i < 10; ++i)
    {
        light.resetToDefaults();
        focus.insert(light.settings.focusStrength);
        directions.insert(light.settings.shadowDirection);
        EXPECT_GE(light.settings.strength, 0.4f);
        EXPECT_LT(light.settings.strength, 0.95f);
    }
    EXPECT_GT(focus.size(), 1u);
    EXPECT_GT(directions.size(), 1u);

    HDR_Tint tint;
    tint.resetToDefaults();
    EXPECT_EQ(tint.settings.strength, 0.35f);
    // The comparison covers the whole packed value, so the alpha of 0 is part of what the reset
    // has to deliver.
    EXPECT_EQ(tint.settings.sepiaColor, packed::make(255, 170, 130, 0));
}

TEST_F(SoftGlow, EllipsesAreStoredInTheThousandFrameAndComeBack)
{
    SxHeldImage<SxImageRgbaBytes> wide(new SxImageRgbaBytes(2000, 1000));
    Soft_Glow layer;
    layer.setSourceImage(wide.get(), false);
    ASSERT_EQ(layer.getEllipses().snapshot()->ellipses.size(), 1u); // the default ellipse

    // The picture is not square, so each axis gets its own factor: x is multiplied by 1000 / 2000,
    // turning 500 into 250, and y by 1000 / 1000, leaving 300 alone. Swapped axes or a single
    // factor would fail here.
    setEllipses(layer, { ellipse(1000, 500, 500, 300) }, 2000, 1000);
    SxPropertySet set;
    layer.saveProperties(set, nullptr);
    EXPECT_FLOAT_EQ((float) set.getDoubleValue("ellipseRadiusXValue", 0), 250.0f);
    EXPECT_FLOAT_EQ((float) set.getDoubleValue("ellipseRadiusYValue", 0), 300.0f);
    // The live list is not rescaled by saving.
    EXPECT_FLOAT_EQ(layer.getEllipses().snapshot()->ellipses[0].radii.x, 500.0f);

    Soft_Glow reopened;
    reopened.setSourceImage(wide.get(), false);
    reopened.loadProperties(set, nullptr);
    // The loaded list may still be in another frame than the picture, so it is scaled before
    // comparing: a stored radius of 250 times 2000 / 1000 is 500 again. The tolerance allows for
    // rounding on the way.
    const auto back = spotlights::scaledTo(*reopened.getEllipses().snapshot(), 2000, 1000);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NEAR(back[0].radii.x, 500.0f, 1e-3);
    EXPECT_NEAR(back[0].radii.y, 300.0f, 1e-3);

    // No ellipse: no ellipse key, and loading that leaves the list empty.
    setEllipses(layer, {}, 2000, 1000);
    SxPropertySet none;
    layer.saveProperties(none, nullptr);
    EXPECT_FALSE(none.containsKey("ellipseXValue"));
    EXPECT_FALSE(none.containsKey("numberEllipses"));
    // The reopened layer still has one ellipse at this point, so an empty list proves that loading
    // replaces what was there. A missing ellipse count means "none", not "keep the current ones".
    reopened.loadProperties(none, nullptr);
    EXPECT_TRUE(reopened.getEllipses().snapshot()->ellipses.empty());
}

TEST_F(SoftGlow, LoadedEllipsesAreSelectedBoundedAndNeverZeroSized)
{
    Shadow_Medium_SoftLight layer;
    layer.setSourceImage(picture.get(), false);
    SxPropertySet set;
    // The first ellipse's keys carry no suffix and the second one's carry "1", so the third is
    // found under "2". The centre of 500, 500 is the middle of the thousand frame.
    const auto put = [&](const juce::String& suffix, float radius) {
        set.setFloatValue("ellipseXValue" + suffix, 500.0f);
        set.setFloatValue("ellipseYValue" + suffix, 500.0f);
        set.setFloatValue("ellipseRadiusXValue" + suffix, radius);
        set.setFloatValue("ellipseRadiusYValue" + suffix, radius);
    };
    put({}, 100.0f);
    put("1", 200.0f);
    put("2", 300.0f);
    set.setFloatValue("numberEllipses", 3.0f);
    layer.loadProperties(set, nullptr);
    const auto three = layer.getEllipses().snapshot()->ellipses;
    ASSERT_EQ(three.size(), 3u);
    for (const auto& e : three)
        EXPECT_TRUE(e.ellipseSelected);

    // A hostile count reads four at most, and a zero radius further on is dropped too.
    put("3", 0.0f);
    // Keys exist for the empty suffix, "1", "2" and "3". Four are read, the last has radius 0, and
    // three remain. The render afterwards checks that such a list can also be drawn.
    set.setFloatValue("numberEllipses", 1.0e6f);
    layer.loadProperties(set, nullptr);
    EXPECT_EQ(layer.getEllipses().snapshot()->ellipses.size(), 3u);
    EXPECT_NE(render(layer), nullptr);
}

TEST_F(SoftGlow, SoftFocusBlursOutsideTheEllipsesOnly)
{
    Hard_Light layer;
    layer.setSourceImage(picture.get(), false);
    auto request = requestFor(*picture, 1.0f);
    // The step is called directly with its own settings, so the values drawn when the layer was
    // built have no influence on the result.
    SepiaOverlaySettings look;
    look.focusStrength = 0.0f;
    SxHeldImage<SxImageRgbaBytes> image(picture->clone());
    layer.applySoftFocus(*image, request, look, {});
    EXPECT_TRUE(samePixels(*image, *picture));

    // No ellipse: the whole picture takes the strongest blur, f × 25 × s.
    look.focusStrength = 0.2f;
    // The pass at strength 0 left the image untouched, so this one still blurs the original and
    // does so once. The radius is 0.2 × 25 × 1 = 5.
    layer.applySoftFocus(*image, request, look, {});
    SxImageRgbaBytes expected(picture->width, picture->height);
    blurColor(*picture, expected, 0.2f * 25.0f);
    EXPECT_TRUE(samePixels(*image, expected));

    // An ellipse keeps its core sharp.
    SxHeldImage<SxImageRgbaBytes> kept(picture->clone());
    // The centre pixel lies in the middle of the ellipse. Pixel 1, 1 is 31 to the left and 23
    // above it, well beyond the radii of 12 and 10, so it has to match the full blur exactly.
    layer.applySoftFocus(*kept, request, look, { ellipse(32, 24, 12, 10) });
    EXPECT_EQ(kept->getPixel(32, 24), picture->getPixel(32, 24));
    EXPECT_EQ(kept->getPixel(1, 1), expected.getPixel(1, 1));
}

// A new picture's ellipse keeps the middle sharp, whatever the look: on a fine checker the
// centre keeps more detail than the four quarter points, in every style of the family.
TEST_F(SoftGlow, NewPictureKeepsItsCentreSharpInEveryStyle)
{
    const int width = 120, height = 80;
    SxHeldImage<SxImageRgbaBytes> checker(new SxImageRgbaBytes(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Cells are two pixels wide, so every second horizontal neighbour pair differs, by 230
            // - 25 = 205. The untouched checker therefore has a mean difference of 102.5, and
            // blurring pulls it towards zero.
            const uint8_t v = ((x / 2 + y / 2) % 2) != 0 ? 230 : 25;
            checker->setPixel(packed::make(255, v, v, v), x, y);
        }
    // The mean difference between horizontal neighbours in a small box around a point.
    const auto detailAt = [](const SxImageRgbaBytes& image, int cx, int cy) {
        // Nine rows of eight pairs give 72 differences. The box reaches four pixels to each side,
        // which stays inside the 120 × 80 picture at the centre and at the quarter points.
        double sum = 0.0;
        int count = 0;
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x < cx + 4; ++x, ++count)
                sum += std::abs((int) packed::green(image.getPixel(x + 1, y)) - (int) packed::green(image.getPixel(x, y)));
        return sum / count;
    };
    for (const char* className : { "CM_BLUR_OVERLAY", "CM_UM_BLUR_OVERLAY", "Color_Filter", "Color_Glow", "Hard_Glow",
                                   "Hard_Light", "HDR_Tint", "Shadow_Medium_Hardlight", "Shadow_Medium_SoftLight",
                                   "Soft_Glow", "Soft_Vibrancy" })
    {
        std::unique_ptr<Layer> made(EffectRegistration::createLayerOfClass(className));
        // The factory returns the general Layer type, while the settings belong to the family's
        // base. The reference form of the cast throws if a class name stands for something else,
        // which ends the test instead of going on with a wrong type.
        auto& layer = dynamic_cast<Sepia_Overlay&>(*made);
        layer.setSourceImage(checker.get(), false);
        quiet(layer);
        // No ellipse is set by hand, so the one that comes with a new picture is what is tested. A
        // strength of 0.3 asks for a blur of 0.3 × 25 = 7.5 at scale 1, wide compared with the two
        // pixel cells.
        layer.settings.focusStrength = 0.3f;
        auto request = requestFor(*checker, 1.0f);
        layer.setNeedsRender(true);
        const SxImageRgbaBytes& result = *layer.getResult(request);
        const double centre = detailAt(result, width / 2, height / 2);
        // The points are 30 or 90 across and 20 or 60 down. The centre is compared with them by
        // ratio, because each style changes contrast in its own way and a fixed threshold would
        // not suit all eleven.
        for (const auto& [qx, qy] : { std::pair { 1, 1 }, { 3, 1 }, { 1, 3 }, { 3, 3 } })
            EXPECT_GT(centre, 2.0 * detailAt(result, width * qx / 4, height * qy / 4))
                << className << " quarter " << qx << "," << qy;
    }
}

TEST_F(SoftGlow, VignetteBorderAndShadow)
{
    Hard_Light layer;
    auto request = requestFor(*picture, 1.0f);
    SepiaOverlaySettings look;
    look.vignetteStrength = 0.0f;
    // A strong red, so that a vignette painted despite its zero strength could not go unnoticed.
    look.paperColor = packed::make(255, 255, 0, 0);
    SxHeldImage<SxImageRgbaBytes> image(picture->clone());
    layer.renderVignette(*image, look);
    EXPECT_TRUE(samePixels(*image, *picture));

    // Border 0.1 at scale 1 is three pixels; no shadow means no inset and no background.
    look.borderStrength = 0.1f;
    look.borderColor = packed::make(255, 1, 2, 3);
    look.shadowStrength = 0.0f;
    look.backColor = packed::make(255, 9, 9, 9);
    layer.applyBorderAndShadow(*image, request, look);
    EXPECT_EQ(image->getPixel(2, 20), look.borderColor);
    EXPECT_EQ(image->getPixel(3, 20), picture->getPixel(3, 20));
    EXPECT_EQ(image->getPixel(60, 20), picture->getPixel(60, 20));
    EXPECT_EQ(image->getPixel(61, 20), look.borderColor);
    EXPECT_EQ(image->getPixel(20, 45), look.borderColor);

    // Hostile sizes stay inside the picture: a border wider than it, an offset of 1e6.
    struct Case { float border, shadow, offset; };
    // These cases make no comparison: they pass by finishing without a crash. The strip is only
    // three pixels high and the scale is 30, so sizes computed without a limit would run far
    // outside it.
    for (const Case c : { Case { 1.0f, 0.0f, 1.0f }, Case { 0.0f, 0.8f, 1.0e6f }, Case { 1.0f, 0.8f, 100.0f } })
    {
        SxHeldImage<SxImageRgbaBytes> thin(new SxImageRgbaBytes(40, 3));
        thin->fill(packed::make(255, 50, 60, 70));
        look.borderStrength = c.border, look.shadowStrength = c.shadow, look.shadowOffset = c.offset;
        layer.applyBorderAndShadow(*thin, requestFor(*thin, 30.0f), look);
    }
    // The inset is held at 23, just under half of the 48 pixel side, while an offset of 1 gives 18
    // and stays below that limit. The border on the 40 × 3 strip stops at 2, less than its height.
    EXPECT_EQ(softglow::shadowInset(1.0e6f, 1.0f, 64, 48), 23);
    EXPECT_EQ(softglow::shadowInset(1.0f, 1.0f, 64, 48), 18);
    EXPECT_EQ(softglow::borderWidth(1.0f, 30.0f, 40, 3), 2);
}

TEST_F(SoftGlow, BrushMaskShowsTheLookOrThePlainPicture)
{
    Soft_Vibrancy layer;
    layer.setSourceImage(picture.get(), false);
    quiet(layer);
    layer.settings.borderStrength = 0.2f; // both pictures keep the border
    auto none = render(layer);
    EXPECT_TRUE(samePixels(*none, *layer.getLookImage()));

    // A mask value of 255 takes the look away and shows the plain picture; an untouched mask
    // leaves the look as it is. paint() reports whether it could draw, and without that the checks
    // below would mean nothing.
    ASSERT_TRUE(Sepia_Overlay::family().paint(layer, [](SxImageAlphaByte& mask) {
        mask.fillRect(SxRectF::ofImage(mask.width, mask.height), 255);
    }));
    auto all = render(layer);
    EXPECT_TRUE(samePixels(*all, *layer.getPlainImage()));
    // Guards the two comparisons above: if the look and the plain picture were the same, both
    // would pass whatever the brush did.
    EXPECT_FALSE(samePixels(*all, *none));

    // A render at another size skips the brush instead of reading past the mask.
    SxHeldImage<SxImageRgbaBytes> other(makePicture(30, 20));
    // The layer's source is not changed, so the mask stays at 64 × 48 while the request is 30 ×
    // 20. Although that mask is fully painted, the result has to be the look.
    auto request = requestFor(*other);
    layer.setNeedsRender(true);
    const SxImageRgbaBytes* small = layer.getResult(request);
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(samePixels(*small, *layer.getLookImage()));
}

// A save with nothing brushed skips the plain picture; a brushed save and the next preview,
// where the brush may start, have it.
TEST_F(SoftGlow, OnlyAnUnbrushedSaveGoesWithoutThePlainPicture)
{
    Soft_Vibrancy layer;
    layer.setSourceImage(picture.get(), false);
    quiet(layer);
    layer.settings.shadowStrength = 0.5f; // the shadow's backdrop serves both pictures
    auto preview = render(layer);
    // Cloned now, because the unbrushed save below leaves the layer without a plain picture.
    SxHeldImage<SxImageRgbaBytes> plainBefore(layer.getPlainImage()->clone());

    // Renders the way a save does: the full size flag is set, and begin and end enclose the
    // render. The result is cloned before the end call, so it does not depend on what the layer
    // keeps afterwards.
    const auto save = [&] {
        auto request = requestFor(*picture);
        request.fullSize = 1;
        layer.beginFullSizeRender(picture.get(), picture.get());
        layer.setNeedsRender(true);
        SxHeldImage<SxImageRgbaBytes> saved(layer.getResult(request)->clone());
        layer.endFullSizeRender(picture.get(), picture.get());
        return saved;
    };
    auto unbrushed = save();
    EXPECT_EQ(layer.getPlainImage(), nullptr);
    EXPECT_TRUE(samePixels(*unbrushed, *preview));

    // The same size again with no new render asked for: the plain picture comes back first.
    auto request = requestFor(*picture);
    // Nothing marks the layer as stale here, yet its kept result is not enough: a brush stroke
    // started now needs the plain picture to reveal. Noticing that it is absent has to trigger the
    // work.
    ASSERT_NE(layer.getResult(request), nullptr);
    ASSERT_NE(layer.getPlainImage(), nullptr);
    EXPECT_TRUE(samePixels(*layer.getPlainImage(), *plainBefore));

    ASSERT_TRUE(Sepia_Overlay::family().paint(layer, [](SxImageAlphaByte& mask) {
        mask.fillRect(SxRectF::ofImage(mask.width, mask.height), 255);
    }));
    EXPECT_TRUE(samePixels(*render(layer), *plainBefore));
    EXPECT_TRUE(samePixels(*save(), *plainBefore));
}

TEST_F(SoftGlow, MorningLightAtStrengthZeroKeepsAFifthOfTheSelfOverlay)
{
    Hard_Light layer;
    layer.setSourceImage(picture.get(), false);
    quiet(layer);
    layer.settings.strength = 0.0f;
    auto rendered = render(layer);
    SxHeldImage<SxImageRgbaBytes> expected(picture->clone());
    blendOverlay(*expected, *picture, *picture);
    // Mixing the picture back in at 0.8 leaves a fifth of the overlay. Where the picture has 150
    // and the overlay 200, the result is 150 + 0.2 × 50 = 160.
    expected->mixWith(*picture, 0.8f);
    EXPECT_TRUE(samePixels(*rendered, *expected));
}

// The palette is searched only when a draw asks for it, in what the source was when set.
TEST_F(SoftGlow, AmoretteColorsDrawsFromThePaletteOfItsSource)
{
    Color_Filter layer;
    for (const auto& size : { std::pair { 64, 48 }, std::pair { 640, 520 } })
    {
        SxHeldImage<SxImageRgbaBytes> source(makePicture(size.first, size.second));
        // Searched before the source is painted over below, so this is the palette of the original
        // pixels.
        const auto expected = extractPalette(*source, 6, false, 3);
        ASSERT_FALSE(expected.empty());
        layer.setSourceImage(source.get(), false);
        source->fill(packed::make(255, 0, 0, 0)); // later changes to the picture are not searched
        EXPECT_EQ(layer.getPalette(), expected) << size.first;
        // Asked a second time on purpose: a repeated call has to give the same palette as the
        // first.
        EXPECT_EQ(layer.getPalette(), expected) << size.first;
        layer.setSourceImage(nullptr, false);
        EXPECT_TRUE(layer.getPalette().empty());
    }
}

TEST_F(SoftGlow, AmoretteColorsGreysWhatItDoesNotMark)
{
    Color_Filter layer;
    layer.setSourceImage(picture.get(), false);
    quiet(layer);
    struct Case { float softness; float amountKept; };
    for (const Case c : { Case { 0.0f, 0.0f }, Case { 1.0f, 0.5f } })
    {
        layer.settings.hueVariance = 0.0f; // the strict comparison marks nothing
        layer.settings.softness = c.softness;
        layer.settings.strength = 0.5f;
        auto rendered = render(layer);
        SxHeldImage<SxImageRgbaBytes> expected(picture->clone());
        adjustSaturationColor(*picture, *expected, 0.0f); // the colour enhance, at 0
        // At softness 0 the mix is 1.0 and the picture turns fully grey; at softness 1 it is 0.5
        // and half the colour stays. The weights add up to 1, so a grey pixel keeps its value. The
        // steps follow the render's order, since each works on the rounded result of the one
        // before.
        channelMixToGray(*expected, *expected, 0.25f, 0.5f, 0.25f, 1.0f - c.amountKept);
        tintColorByLuminance(*expected, layer.settings.sepiaColor, 0.3f);
        EXPECT_TRUE(samePixels(*rendered, *expected)) << c.softness;
    }
}

TEST_F(SoftGlow, GoldenMemoriesBlursLessAtFullSize)
{
    Shadow_Medium_Hardlight layer;
    layer.setSourceImage(picture.get(), false);
    quiet(layer);
    auto preview = render(layer);
    auto request = requestFor(*picture);
    // Picture, scale and settings are the same as for the preview, so any difference comes from
    // this flag alone.
    request.fullSize = 1;
    layer.setNeedsRender(true);
    SxHeldImage<SxImageRgbaBytes> full(layer.getResult(request)->clone());
    EXPECT_FALSE(samePixels(*preview, *full));
}

TEST_F(SoftGlow, SavedDayDreamReopensIdentical)
{
    Soft_Glow layer;
    layer.setSourceImage(picture.get(), false);
    layer.settings.glowSpread = 0.93f;
    setEllipses(layer, { ellipse(20, 20, 10, 8), ellipse(40, 30, 6, 9) }, 64, 48);
    // Numbers are stored with six significant digits: the drawn values take their stored form
    // first, so reopening is compared with what a file can hold.
    SxPropertySet stored;
    // In a frame 48 high, a centre at y 20 becomes 416.666… of a thousand and is stored as
    // 416.667. After one round trip the layer holds such rounded values itself, and saving them
    // again loses nothing more.
    layer.saveProperties(stored, nullptr);
    layer.loadProperties(stored, nullptr);
    auto before = render(layer);
    SxPropertySet set;
    layer.saveProperties(set, nullptr);
    EXPECT_FLOAT_EQ((float) set.getDoubleValue("glowSpread", 0), 0.93f);

    Soft_Glow reopened;
    reopened.setSourceImage(picture.get(), false);
    reopened.loadProperties(set, nullptr);
    EXPECT_EQ(reopened.settings.glowSpread, 0.93f);
    EXPECT_TRUE(samePixels(*render(reopened), *before));

    // A set without the key keeps the current spread.
    set.removeValue("glowSpread");
    // Set to something other than 0.93, so that keeping the current value can be told apart from
    // still having the loaded one.
    reopened.settings.glowSpread = 0.3f;
    reopened.loadProperties(set, nullptr);
    EXPECT_EQ(reopened.settings.glowSpread, 0.3f);
}

TEST_F(SoftGlow, PreviewCopiesKeepTheirOwnEllipses)
{
    Soft_Glow layer;
    layer.setSourceImage(picture.get(), false);
    setEllipses(layer, { ellipse(20, 20, 10, 8) }, 64, 48);
    std::unique_ptr<Layer> copy(layer.createInstance());
    auto* preview = dynamic_cast<Sepia_Overlay*>(copy.get());
    ASSERT_NE(preview, nullptr);
    SxPropertySet set;
    SaveOptions options;
    options.forPreview = 1;
    // The copy is marked before it loads. The empty set it is given clears its ellipses, so if it
    // shared the list with the layer it came from, the check below would find none.
    preview->markAsPreviewCopy();
    preview->loadProperties(set, &options);
    EXPECT_EQ(layer.getEllipses().snapshot()->ellipses.size(), 1u);
}

TEST_F(SoftGlow, PresetsInstallIntoAnEmptyHomeAndLoadBack)
{
    // Comes before the folder is looked up and lives to the end of the test, so the presets are
    // installed and read back under the same temporary home.
    const EmptyHome home;
    const juce::File root = SxAppDataFolder::getFolder().getChildFile("EffectPresets");
    struct Case { const char* className; const char* folder; const char* somePreset; };
    // Folder and preset names are looked up on disk exactly as written, capitals included. Tidying
    // up a spelling here would miss the file wherever names are case sensitive.
    const Case cases[] = {
        { "CM_BLUR_OVERLAY", "Heavenly Rozev", "Heavenly Rozev 20" },
        { "CM_UM_BLUR_OVERLAY", "Heavenly Detail", "Heavenly 01" },
        { "Color_Filter", "Amorette Colors", "Amorette Yellow 05" },
        { "Color_Glow", "Dreamy Rozev", "dreamy 07" },
        { "Hard_Glow", "Amorette Scene", "Amorette Scene 13" },
        { "Hard_Light", "Morning Light", "Morning LIght 02" },
        { "HDR_Tint", "Captured Moments", "Captured Moments 02" },
        { "Shadow_Medium_Hardlight", "Golden Memories", "Golden Memories 20" },
        { "Shadow_Medium_SoftLight", "Warm Glow", "Warm Glow 11" },
        { "Soft_Glow", "Daydream", "Day Dream 07" },
        { "Soft_Vibrancy", "Soft Touch", "Soft Touch 20" },
    };
    int files = 0;
    for (const auto& c : cases)
    {
        std::unique_ptr<Layer> layer(EffectRegistration::createLayerOfClass(c.className));
        ASSERT_NE(layer, nullptr) << c.className;
        layer->installBuiltInPresets();
        const juce::File folder = root.getChildFile(c.folder);
        files += folder.getNumberOfChildFiles(juce::File::findFiles, "*");
        const juce::File preset = folder.getChildFile(juce::String(c.somePreset) + ".pre");
        ASSERT_TRUE(preset.existsAsFile()) << c.somePreset;
        EXPECT_TRUE(folder.getChildFile(juce::String(c.somePreset) + ".jpg").existsAsFile()) << c.somePreset;

        // The preset loads back with its ellipses, and the style renders it.
        auto xml = juce::parseXML(preset);
        ASSERT_NE(xml, nullptr) << c.somePreset;
        SxPropertySet set;
        set.restoreFromPlist(*xml);
        auto& style = dynamic_cast<Sepia_Overlay&>(*layer);
        // The source goes in first: a new layer gets its default ellipse from it, and loading then
        // replaces that with the preset's own.
        style.setSourceImage(picture.get(), false);
        style.loadProperties(set, nullptr);
        const auto ellipses = style.getEllipses().snapshot()->ellipses;
        EXPECT_GE(ellipses.size(), 1u) << c.somePreset;
        EXPECT_LE(ellipses.size(), 4u) << c.somePreset;
        EXPECT_FALSE(samePixels(*render(style), *picture)) << c.somePreset;
    }
    // The sum over the eleven folders, with presets, thumbnails and any other file counted alike.
    // Adding or removing a bundled preset changes this number.
    EXPECT_EQ(files, 442);
}
