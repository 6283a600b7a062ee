// The snow style: what each control does to the two pictures, the fade of snow and clouds down
// the picture, the snowfall cut to the picture's proportions, the brushing every snow layer
// shares, the stored names, the page and tool strip, the keys, and the built-in presets.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"

#include "app/LayerCallback.h"
#include "app/PresetFiles.h"
#include "effects/snow/SnowBlends.h"
#include "effects/snow/SnowStyles.h"
#include "foundation/SxAppDataFolder.h"
#include "foundation/SxResourcePack.h"
#include "pickers/SxImageListSliders.h"
#include "widgets/SxSlider.h"

#include <memory>

namespace
{
    // Counts undo steps and keeps the rectangles sent for rendering. Where a test declares it
    // after the layer it is destroyed first, which is why such tests detach it before they return.
    struct CountingCallback : LayerCallback
    {
        void saveUndoState() override { ++undoSteps; }
        void renderRegion(const SxRectF& rect, int) override { regions.push_back(rect); }
        int undoSteps = 0;
        std::vector<SxRectF> regions;
    };

    class SnowStyle : public OndelleTest
    {
    protected:
        void SetUp() override
        {
            // The brushing mask, brush size and brush opacity belong to the family and not to a
            // layer, so they would carry over from one test to the next without a restart.
            Snow::family().restart();
            picture = makePicture(64, 48);
        }

        // Input and base are the same picture, as for a layer with nothing beneath it. The request
        // merely points at the picture, which must outlive it.
        static RenderRequest requestFor(SxImageRgbaBytes& input)
        {
            RenderRequest request;
            request.input = &input;
            request.base = &input;
            return request;
        }

        // A look with every control set; the rest of the test changes one.
        static void setLook(Snow& layer, float strength, float clouds, float saturation = 0.7f, float rainFade = 0.5f)
        {
            // Settings are written under their lock, as production threads may read them.
            // Brightness and contrast are fixed at 0.5, so two looks differ by the arguments
            // alone, and the defaults keep some colour and a middling fade.
            const juce::ScopedLock lock(layer.settingsLock);
            auto& s = layer.settings;
            s.snowFileName = "12";
            s.grungeFileName = "cloud-04";
            s.strength = strength;
            s.textureStrength = clouds;
            s.saturationStrength = saturation;
            s.brightnessStrength = 0.5f;
            s.contrastStrength = 0.5f;
            s.rainFade = rainFade;
        }

        SxHeldImage<SxImageRgbaBytes> render(Snow& layer)
        {
            // Setting the source also empties the mask shared by the layers, so a picture made
            // here starts unbrushed. A test that brushes first and wants to keep it must call
            // getResult itself.
            layer.setSourceImage(picture.get(), false);
            auto request = requestFor(*picture);
            // The result is copied because the layer keeps its own image, and a later render must
            // not change a picture the test still compares.
            return SxHeldImage<SxImageRgbaBytes>(layer.getResult(request)->clone());
        }

        // The end row is not included, and the width is taken from the first picture, so both must
        // be equally wide.
        static bool rowsEqual(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b, int firstRow, int endRow)
        {
            for (int y = firstRow; y < endRow; ++y)
                for (int x = 0; x < a.width; ++x)
                    if (a.getPixel(x, y) != b.getPixel(x, y))
                        return false;
            return true;
        }

        static bool equal(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
        {
            // The sizes are compared first, which keeps the row comparison from reading outside
            // the smaller picture.
            return a.width == b.width && a.height == b.height && rowsEqual(a, b, 0, a.height);
        }

        SxHeldImage<SxImageRgbaBytes> picture;
    };
}

TEST_F(SnowStyle, StrengthsRemoveSnowAndCloudsButTheToningStays)
{
    Snow none, snowOnly, cloudsOnly;
    setLook(none, 0.0f, 0.0f);
    setLook(snowOnly, 0.9f, 0.0f);
    setLook(cloudsOnly, 0.0f, 0.9f);
    const auto plain = render(none), snowy = render(snowOnly), cloudy = render(cloudsOnly);
    // Without snow and clouds, the picture with snow is the one without it before darkening.
    SxHeldImage<SxImageRgbaBytes> darkened(none.getSnowImage()->clone());
    // The picture without snow is a tenth darker than the one with it. Mixing 10 % black into a
    // copy must reproduce it exactly, pixel by pixel.
    darkened->mixWithColor(packed::make(255, 0, 0, 0), 0.1f);
    EXPECT_TRUE(equal(*darkened, *none.getNoSnowImage()));
    EXPECT_FALSE(equal(*plain, *picture)) << "the toning applies without snow or clouds";
    // Each adds its own to the upper part only (the reach at 0.5 is 0.975 of the height).
    EXPECT_FALSE(rowsEqual(*plain, *snowy, 0, 10));
    EXPECT_FALSE(rowsEqual(*plain, *cloudy, 0, 10));
    // The snow strength of 0.9 must not leak into the picture that the brush uncovers.
    EXPECT_TRUE(equal(*snowOnly.getNoSnowImage(), *none.getNoSnowImage())) << "the picture without snow has none";
}

TEST_F(SnowStyle, TheFadeEndsAtItsReachOrLeavesSomeOnTheBottomRow)
{
    // rainFade 0: gone from row 0.15 H on; 1: the bottom row keeps 1 − (H − 1) / (1.8 H).
    EXPECT_FLOAT_EQ(snow::fadeReach(0.0f), 0.15f);
    EXPECT_FLOAT_EQ(snow::fadeReach(1.0f), 1.8f);
    Snow plain, faded;
    setLook(plain, 0.0f, 0.0f, 0.7f, 0.0f);
    setLook(faded, 1.0f, 1.0f, 0.7f, 0.0f);
    const auto a = render(plain), b = render(faded);
    // 0.15 × 48 = 7.2, rounded up to 8: rows 8 to 47 must match the plain picture, and the
    // difference has to lie in rows 0 to 7.
    const int reachRow = (int) std::ceil(0.15f * (float) picture->height);
    EXPECT_TRUE(rowsEqual(*a, *b, reachRow, picture->height));
    EXPECT_FALSE(rowsEqual(*a, *b, 0, reachRow));

    // The bottom row of a black picture under a black cloud texture at full strength lightens
    // by 0.44 of the way to white.
    const int height = 1000;
    // 1000 rows make the fade fine enough to check by number. Four columns suffice, since the fade
    // runs down the picture.
    SxImageRgbaBytes black(4, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 4; ++x)
            black.setPixel(packed::make(255, 0, 0, 0), x, y);
    SxImageAlphaByte dark(4, height);
    snow::blendCloudTexture(black, dark, 1.0f, snow::fadeReach(1.0f));
    // The share falls evenly from 1 at the top row. At row 999 with a reach of 1.8 it is 1 − 999 /
    // 1800 = 0.445, so black is lifted to about 113 of 255.
    const float weight = 1.0f - (float) (height - 1) / (1.8f * (float) height);
    EXPECT_NEAR(weight, 0.444f, 0.002f);
    EXPECT_NEAR(packed::red(black.getPixel(0, height - 1)), 255.0f * weight, 1.0f);
    EXPECT_EQ(packed::red(black.getPixel(0, 0)), 255);
}

TEST_F(SnowStyle, TheMaskChoosesBetweenThePicturesExactly)
{
    Snow layer;
    setLook(layer, 0.9f, 0.6f);
    layer.setSourceImage(picture.get(), false);
    auto request = requestFor(*picture);
    // 255 shows the picture without snow and 0 the one with it. Comparing whole pictures for
    // equality also rules out a rounding error at either end of the blend.
    for (const uint8_t value : { (uint8_t) 255, (uint8_t) 0 })
    {
        SCOPED_TRACE((int) value);
        Snow::family().paint(layer, [value](SxImageAlphaByte& mask) { mask.fillRect(SxRectF::ofImage(mask.width, mask.height), value); });
        const SxImageRgbaBytes& shown = *layer.getResult(request);
        EXPECT_TRUE(equal(shown, value == 255 ? *layer.getNoSnowImage() : *layer.getSnowImage()));
    }
    // A flagged request and a preview copy show the snow whatever the brushing.
    Snow::family().paint(layer, [](SxImageAlphaByte& mask) { mask.fillRect(SxRectF::ofImage(mask.width, mask.height), 255); });
    // The mask is full at this point, so the snow can come only from the flag in the request.
    request.arg = 1;
    EXPECT_TRUE(equal(*layer.getResult(request), *layer.getSnowImage()));
    Snow copy;
    // Marked before it gets its picture: setting the source of an ordinary layer empties the
    // shared mask, and a thumbnail must not wipe the brushing in the open document.
    copy.markAsPreviewCopy();
    setLook(copy, 0.9f, 0.6f);
    const auto thumbnail = render(copy);
    EXPECT_TRUE(equal(*thumbnail, *copy.getSnowImage()));
    EXPECT_NE(layer.getBrushMask(), nullptr) << "the copy left the document's mask";
    EXPECT_EQ(copy.getBrushMask(), nullptr);
}

TEST_F(SnowStyle, TwoLayersShareOneMaskAndANewPictureClearsIt)
{
    Snow first, second;
    setLook(first, 0.9f, 0.6f);
    setLook(second, 0.9f, 0.6f);
    render(first);
    auto request = requestFor(*picture);
    // The second layer is rendered from the request alone. Both layers must then point at the same
    // mask object, not at two equal ones.
    second.getResult(request);
    ASSERT_EQ(first.getBrushMask(), second.getBrushMask());
    // Brushed through the first layer and read through the second. Pixel (5, 5) lies inside the
    // brushed square and loses its snow; (40, 5) lies outside and keeps it.
    first.getBrushMask()->fillRect({ 0.0f, 0.0f, 15.0f, 15.0f }, 255);
    const SxImageRgbaBytes& shown = *second.getResult(request);
    EXPECT_EQ(shown.getPixel(5, 5), second.getNoSnowImage()->getPixel(5, 5));
    EXPECT_EQ(shown.getPixel(40, 5), second.getSnowImage()->getPixel(40, 5));

    second.setSourceImage(picture.get(), false);
    // The new picture was given to the second layer, yet the first finds the mask empty too.
    EXPECT_EQ(first.getBrushMask()->getLinePointer(5)[5], 0) << "every new picture starts unbrushed";
}

TEST_F(SnowStyle, SaturationOneKeepsTheColoursAndZeroGivesGrey)
{
    Snow keep, grey;
    setLook(grey, 0.9f, 0.6f, 0.0f);
    const auto greyed = render(grey);
    // Every third pixel in both directions is enough here, and red, green and blue must be equal
    // to the last step.
    for (int y = 0; y < picture->height; y += 3)
        for (int x = 0; x < picture->width; x += 3)
        {
            const PackedColor p = greyed->getPixel(x, y);
            ASSERT_EQ(packed::red(p), packed::green(p)) << x << "," << y;
            ASSERT_EQ(packed::green(p), packed::blue(p)) << x << "," << y;
        }
    // With nothing else set, full colour gives the input back.
    setLook(keep, 0.0f, 0.0f, 1.0f);
    {
        const juce::ScopedLock lock(keep.settingsLock);
        // 0 is the neutral value for brightness and contrast, 1 for saturation. With no brushing
        // the layer shows the picture with snow, so the darkening of the other one does not come
        // into it.
        keep.settings.brightnessStrength = keep.settings.contrastStrength = 0.0f;
    }
    EXPECT_TRUE(equal(*render(keep), *picture));
}

TEST_F(SnowStyle, TheSnowfallIsCutToThePicturesProportionsFromTheTopLeft)
{
    // A texture whose value is its column (left to right) or its row (top to bottom).
    SxImageAlphaByte columns(256, 256), rows(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
        {
            columns.getLinePointer(y)[x] = (uint8_t) x;
            rows.getLinePointer(y)[x] = (uint8_t) y;
        }
    struct Case { const char* name; int width, height; int lastColumn, lastRow; };
    // At 50 × 100 the width is half the height, so 128 of the 256 columns are used and the last
    // one is 127, with all rows kept. At 100 × 50 it is the rows that end at 127.
    const Case cases[] = {
        { "portrait: the full height, a matching width", 50, 100, 127, 255 },
        { "landscape: the full width, a matching height", 100, 50, 255, 127 },
        { "square: all of it", 64, 64, 255, 255 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto byColumn = snow::fitSnowfall(columns, c.width, c.height);
        const auto byRow = snow::fitSnowfall(rows, c.width, c.height);
        ASSERT_NE(byColumn, nullptr);
        EXPECT_EQ(byColumn->getLinePointer(0)[0], 0);
        // The pixel at the right or bottom end is read. Scaling mixes neighbours, so it may be off
        // by 2.
        EXPECT_NEAR(byColumn->getLinePointer(0)[c.width - 1], c.lastColumn, 2);
        EXPECT_NEAR(byRow->getLinePointer(c.height - 1)[0], c.lastRow, 2);
    }
    // A picture without width has no proportions to cut to and gives null, which a caller must
    // expect.
    EXPECT_EQ(snow::fitSnowfall(columns, 0, 10), nullptr);
}

TEST_F(SnowStyle, AFullSizeRenderAfterAPreviewFitsItsSnowFromTheLoadedTexture)
{
    auto full = makePicture(256, 192);
    const auto renderFull = [&](Snow& layer) {
        auto request = requestFor(*full);
        request.fullSize = 1;
        // 64 / 256 and 48 / 192 are both 0.25, so the preview and the full picture have the same
        // proportions.
        request.scale = 0.25f;
        layer.beginFullSizeRender(picture.get(), full.get());
        // Copied before the full size render is ended, since the layer's own image need not last
        // beyond that.
        SxHeldImage<SxImageRgbaBytes> shown(layer.getResult(request)->clone());
        layer.endFullSizeRender(picture.get(), full.get());
        return shown;
    };
    Snow afterPreview, fresh;
    setLook(afterPreview, 1.0f, 0.0f);
    setLook(fresh, 1.0f, 0.0f);
    render(afterPreview);
    // A portrait preview in between: proportions change what is cut from the texture.
    auto portrait = makePicture(30, 60);
    auto request = requestFor(*portrait);
    afterPreview.getResult(request);
    // This layer gets its source but renders no preview. If the other one cut its snow from an
    // already fitted piece instead of the loaded texture, the two results would differ.
    fresh.setSourceImage(picture.get(), false);
    EXPECT_TRUE(equal(*renderFull(afterPreview), *renderFull(fresh)));
}

TEST_F(SnowStyle, StoredNamesLoadAsThePacksNameThem)
{
    const juce::StringArray clouds = getResourcePackEntryNames(snow::cloudPack, false);
    const juce::StringArray snowfalls = getResourcePackEntryNames(snow::snowPack, false);
    ASSERT_GE(clouds.size(), 4);
    ASSERT_GE(snowfalls.size(), 12);
    EXPECT_EQ(clouds[0], "cloud-01");
    EXPECT_EQ(snowfalls[0], "1");
    struct Case { const char* stored; const char* pack; juce::String loaded; };
    // A stored name loses its folder and its extension, in capitals or not: "Mist/cloud-04.jpg"
    // becomes "cloud-04". The name "a-none" and an empty one fall back to the first entry of the
    // pack.
    const Case cases[] = {
        { "Mist/cloud-04.jpg", snow::cloudPack, "cloud-04" },
        { "cloud-04.PNG", snow::cloudPack, "cloud-04" },
        { "a-none", snow::cloudPack, clouds[0] },
        { "", snow::cloudPack, clouds[0] },
        { "Snow/4-1.jpg", snow::snowPack, "4-1" },
        { "Snow/12.jpg", snow::snowPack, "12" },
        { "a-none", snow::snowPack, snowfalls[0] },
        { "", snow::snowPack, snowfalls[0] },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(juce::String(c.pack) + " " + c.stored);
        // Compared as strings, because comparing the two char pointers would test addresses and
        // not the text.
        const bool cloud = juce::String(c.pack) == snow::cloudPack;
        Snow layer;
        SxPropertySet set;
        // Saving first gives the set its usual keys, so the one name replaced below is all that
        // differs from a stored layer.
        layer.saveProperties(set, nullptr);
        set.setStringValue(cloud ? "grungeFileName" : "snowFileName", c.stored);
        layer.loadProperties(set, nullptr);
        EXPECT_EQ(cloud ? layer.settings.grungeFileName : layer.settings.snowFileName, c.loaded);
    }
}

TEST_F(SnowStyle, SavesItsKeysAndAResetEndsOnRandomValues)
{
    Snow layer;
    SxPropertySet first, second;
    layer.resetToDefaults();
    layer.saveProperties(first, nullptr);
    layer.resetToDefaults();
    layer.saveProperties(second, nullptr);
    for (const char* key : { "strength", "rainFade", "textureStrength", "saturationStrength", "brightnessStrength",
                             "contrastStrength", "spotlightStrength", "vingetteColorStrength" })
        EXPECT_NE(first.getDoubleValue(key, -1), second.getDoubleValue(key, -1)) << key;
    for (const char* key : { "vingetteColorRed", "vingetteColorGreen", "vingetteColorBlue" })
        EXPECT_EQ(second.getIntValue(key, -1), 0) << key;
    // The colour is not drawn at random: each reset ends on opaque black.
    EXPECT_EQ(second.getIntValue("vingetteColorAlpha", -1), 255);
    // Loaded back, every stored value is the one saved; a missing number loads 0.
    Snow loaded;
    // Removed from the set before loading, so the loop below does not compare this key. Its value
    // is checked by itself at the end.
    second.removeValue("contrastStrength");
    loaded.loadProperties(second, nullptr);
    SxPropertySet again;
    loaded.saveProperties(again, nullptr);
    // The two fallbacks differ on purpose: a key missing from the second save reads "?" and cannot
    // pass as equal.
    for (const auto& key : second.getAllProperties().getAllKeys())
        EXPECT_EQ(again.getValue(key, "?"), second.getValue(key, "!")) << key;
    EXPECT_EQ(loaded.settings.contrastStrength, 0.0f);
}

TEST_F(SnowStyle, StoredOnlyValuesChangeNothingInThePicture)
{
    Snow a, b;
    setLook(a, 0.8f, 0.5f);
    setLook(b, 0.8f, 0.5f);
    {
        const juce::ScopedLock lock(b.settingsLock);
        // These values are loaded and saved but must not reach the pixels. All three are moved
        // well away from the other layer's, so an effect on the picture would show.
        b.settings.spotlightStrength = 0.1f;
        b.settings.vingetteColor = packed::make(255, 200, 10, 10);
        b.settings.vingetteColorStrength = 1.0f;
    }
    EXPECT_TRUE(equal(*render(a), *render(b)));
}

TEST_F(SnowStyle, ThePageHasItsSixRowsAndACloudPickRendersWithAnUndoStep)
{
    Snow layer;
    CountingCallback callback;
    layer.setLayerCallback(&callback);
    layer.createControls();
    const auto pages = layer.getControlComponents();
    ASSERT_EQ(pages.size(), 1u);
    juce::Component& page = *pages.front();
    EXPECT_EQ(page.getName(), juce::String("Adjust"));
    for (const char* name : { "saturationSlider", "brightnessSlider", "contrastSlider", "snowStrengthImageListSlider",
                              "fadeStrengthSlider", "cloudStrengthImageListSlider" })
        EXPECT_NE(findByName(page, name), nullptr) << name;

    auto* cloudRow = dynamic_cast<SxLabelImageListSlider*>(findByName(page, "cloudStrengthImageListSlider"));
    ASSERT_NE(cloudRow, nullptr);
    ASSERT_NE(cloudRow->getList(), nullptr);
    // Cleared first, since building the page may have set it. What is found afterwards comes from
    // the pick alone.
    layer.setNeedsRender(false);
    layer.imageListItemSelected(cloudRow->getList(), 3);
    EXPECT_EQ(layer.settings.grungeFileName, getResourcePackEntryNames(snow::cloudPack, false)[3]);
    EXPECT_EQ(callback.undoSteps, 1);
    EXPECT_TRUE(layer.needsRender());

    auto* fade = dynamic_cast<SxSlider*>(findByName(page, "fadeStrengthSlider"));
    ASSERT_NE(fade, nullptr);
    layer.setNeedsRender(false);
    // JUCE sends no change for a value the slider already has, so the target is picked on the
    // other side of the middle: 0.7 goes to 0.2, 0.3 goes to 0.8. Sending it synchronously makes
    // the counts valid on the next line.
    fade->getSlider().setValue(fade->getSlider().getValue() > 0.5 ? 0.2 : 0.8, juce::sendNotificationSync);
    EXPECT_EQ(callback.undoSteps, 2);
    EXPECT_TRUE(layer.needsRender());
    layer.deactivate();
    layer.setLayerCallback(nullptr);
}

TEST_F(SnowStyle, TheToolStripKeepsTheFamilysBrushAndTakesNoUndoStepForIt)
{
    // Set before the strip is built, which must take over the family's value and not reset it. The
    // slider counts in percent, so 0.8 shows as 80, with a small tolerance for the float.
    Snow::family().brushOpacity = 0.8f;
    Snow layer;
    CountingCallback callback;
    layer.setLayerCallback(&callback);
    layer.setSourceImage(picture.get(), false);
    std::unique_ptr<juce::Component> strip(layer.createToolPanel());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getWidth(), 700);
    EXPECT_EQ(strip->getHeight(), 28);
    const auto& tools = layer.getToolStrip();
    ASSERT_NE(tools.getBrushOnTool(), nullptr);
    EXPECT_NEAR(tools.getOpacitySlider()->getSlider().getValue(), 80.0, 1.0e-4);
    EXPECT_FLOAT_EQ(tools.getBrushOnTool()->getBrushOpacity(), 0.8f);
    EXPECT_FLOAT_EQ(tools.getBrushOffTool()->getBrushOpacity(), 0.8f);
    EXPECT_FALSE(tools.getBrushOnTool()->isEraseMode());
    EXPECT_TRUE(tools.getBrushOffTool()->isEraseMode());
    EXPECT_EQ(layer.activeTool.getComponent(), tools.getBrushOnTool()) << "the painting tool was chosen last";

    auto& size = tools.getSizeSlider()->getSlider();
    EXPECT_EQ(size.getMinimum(), 5.0);
    EXPECT_EQ(size.getMaximum(), 160.0);
    layer.setNeedsRender(false);
    size.setValue(100.0, juce::sendNotificationSync);
    tools.getOpacitySlider()->getSlider().setValue(50.0, juce::sendNotificationSync);
    // A change of size or opacity goes to the family and to the tools. It belongs to the brush and
    // not to the picture, hence no undo step and no render.
    EXPECT_FLOAT_EQ(Snow::family().brushSize, 100.0f);
    EXPECT_FLOAT_EQ(Snow::family().brushOpacity, 0.5f);
    EXPECT_FLOAT_EQ(tools.getBrushOffTool()->getBrushSize(), 100.0f);
    EXPECT_EQ(callback.undoSteps, 0);
    EXPECT_FALSE(layer.needsRender());

    // The restore button clears the brushing and recomposes the whole picture.
    layer.getBrushMask()->fillRect({ 2.0f, 2.0f, 9.0f, 9.0f }, 255);
    auto* restore = dynamic_cast<juce::Button*>(findByName(*strip, "brushRestoreButton"));
    ASSERT_NE(restore, nullptr);
    restore->triggerClick();
    // triggerClick() posts a message instead of calling the button's listeners, so the message
    // loop has to run for a moment before anything has happened.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(layer.getBrushMask()->getBoundsAbove(0).right, 0.0f) << "no brushing left";
    ASSERT_EQ(callback.regions.size(), 1u);
    // 64 is the full width of the picture, so the region is not limited to the few pixels that
    // were brushed.
    EXPECT_EQ(callback.regions[0].right, 64.0f);

    layer.deactivate();
    // The layer lets go of its tools on deactivation, although the strip itself is still owned by
    // this test.
    EXPECT_EQ(layer.getToolStrip().getBrushOnTool(), nullptr);
    layer.setLayerCallback(nullptr);
}

TEST_F(SnowStyle, BracketKeysStepTheBrushWithinItsRange)
{
    Snow layer;
    CountingCallback callback;
    layer.setLayerCallback(&callback);
    const juce::KeyPress smaller('[', 0, '['), larger(']', 0, ']');
    EXPECT_FALSE(layer.keyPressed(larger)) << "no strip, no brush keys";
    std::unique_ptr<juce::Component> strip(layer.createToolPanel());
    struct Case { float size; bool grow; bool handled; float after; };
    // One step is 16: 150 + 16 = 166 is held at 160, 20 − 16 = 4 is held at 5, and 40 goes to 56
    // or 24. At a limit the key changes nothing and is not handled.
    const Case cases[] = {
        { 160.0f, true, false, 160.0f }, { 150.0f, true, true, 160.0f }, { 40.0f, true, true, 56.0f },
        { 20.0f, false, true, 5.0f },    { 5.0f, false, false, 5.0f },   { 40.0f, false, true, 24.0f },
    };
    int undoSteps = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(juce::String(c.size) + (c.grow ? " ]" : " ["));
        // Set on the family alone, so the step must start from the family's size and not from what
        // the slider still shows.
        Snow::family().brushSize = c.size;
        EXPECT_EQ(layer.keyPressed(c.grow ? larger : smaller), c.handled);
        EXPECT_FLOAT_EQ(Snow::family().brushSize, c.after);
        // Adds 1 for a handled key and 0 otherwise. Here a step does count as an undo step, unlike
        // the same change made with the slider.
        undoSteps += c.handled;
        EXPECT_EQ(callback.undoSteps, undoSteps);
        // An unhandled key passes nothing on, so the tool and the slider may still show the size
        // of an earlier case and are not compared.
        if (c.handled)
        {
            EXPECT_FLOAT_EQ(layer.getToolStrip().getBrushOnTool()->getBrushSize(), c.after);
            EXPECT_DOUBLE_EQ(layer.getToolStrip().getSizeSlider()->getSlider().getValue(), c.after);
        }
    }
    EXPECT_FALSE(layer.keyPressed(juce::KeyPress('a', 0, 'a')));
    layer.deactivate();
    layer.setLayerCallback(nullptr);
}

TEST_F(SnowStyle, PresetsInstallIntoAnEmptyHomeAndLoadBack)
{
    // Declared first so that it is in place before the presets are installed, and it lasts until
    // the files have been read back.
    const EmptyHome home;
    Snow prototype;
    prototype.installBuiltInPresets();
    const juce::File folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile("Flurrow");
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*"), 24);
    for (const char* name : { "Blizzard1", "ContrastedB&W3", "Light5", "MistyB&W2" })
        EXPECT_TRUE(folder.getChildFile(juce::String(name) + ".pre").existsAsFile()) << name;
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*.pre"))
    {
        SCOPED_TRACE(file.getFileName());
        const PresetContent content = PresetFiles::readPresetFile(file);
        ASSERT_TRUE(content.hasSettings());
        // The files keep names with a folder and an extension, whereas the layer must end up with
        // names as the packs list them. The two checks after loading show that the conversion
        // worked for every preset.
        EXPECT_TRUE(content.settings.getValue("grungeFileName", {}).startsWith("Mist/"));
        EXPECT_TRUE(content.settings.getValue("snowFileName", {}).endsWith(".jpg"));
        Snow layer;
        ASSERT_TRUE(PresetFiles::applyToLayer(content, layer));
        EXPECT_TRUE(getResourcePackEntryNames(snow::cloudPack, false).contains(layer.settings.grungeFileName));
        EXPECT_TRUE(getResourcePackEntryNames(snow::snowPack, false).contains(layer.settings.snowFileName));
        // The setting is a float and the stored number is read as a double, so a tiny difference
        // is allowed. A missing strength would read −1 and fail.
        EXPECT_NEAR(layer.settings.strength, content.settings.getDoubleValue("strength", -1), 1.0e-6);
    }
}
