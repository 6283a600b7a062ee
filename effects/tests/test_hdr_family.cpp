// What the five HDR styles each do beside the shared look: their own draws, tone steps, the
// picture their brush reveals, their lock, and their built-in presets.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/PresetFiles.h"
#include "colour/SxHslPixel.h"
#include "colour/SxToneAdjust.h"
#include "effects/hdr/HdrStyles.h"
#include "foundation/SxAppDataFolder.h"

#include <atomic>
#include <thread>

namespace
{
    class HdrFamily : public OndelleTest
    {
    protected:
        static SingleHDR& plain(SingleHDR& layer)
        {
            layer.settings.vignetteStrength = 0.0f;
            layer.settings.textureStrength = 0.0f;
            layer.settings.colorStrength = 0.0f;
            return layer;
        }

        static RenderRequest requestFor(SxImageRgbaBytes& input)
        {
            RenderRequest request;
            request.input = &input;
            request.base = &input;
            return request;
        }
    };

    // Counts how many renders of the family run at the same moment, from inside a tone step.
    std::atomic<int> rendersInside { 0 }, mostInside { 0 };

    class CountingHDR : public SingleHDR
    {
    protected:
        void applyToneStep(const SxImageRgbaBytes& input, SxImageRgbaBytes& processed, SxImageRgbaBytes* unbrushed,
                           const HdrSettings& look) override
        {
            const int now = ++rendersInside;
            mostInside = std::max(mostInside.load(), now);
            SingleHDR::applyToneStep(input, processed, unbrushed, look);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            --rendersInside;
        }
    };
}

TEST_F(HdrFamily, BlackWhiteDrawsWeightsThatSumToOne)
{
    HDRBlackWhite layer;
    for (int i = 0; i < 20; ++i)
    {
        layer.randomize();
        EXPECT_NEAR(layer.own.red + layer.own.green + layer.own.blue, 1.0f, 1.0e-6f);
        EXPECT_LE(layer.own.red, 0.6f);
        EXPECT_GE(layer.own.blue, -1.0e-6f);
    }
}

TEST_F(HdrFamily, EveryStyleResetsToRandomValuesAndSavesItsOwnKeys)
{
    struct Case { const char* className; const char* ownKey; };
    const Case cases[] = { { "SingleHDR", nullptr }, { "ContrastedLight", "contrastStrength" },
                           { "HDRBlackWhite", "green" }, { "ShadowsAndHighlights", "highlightStrength" },
                           { "ContrastedHDR", nullptr } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.className);
        std::unique_ptr<Layer> layer(EffectRegistration::createLayerOfClass(c.className));
        auto* style = dynamic_cast<SingleHDR*>(layer.get());
        ASSERT_NE(style, nullptr);
        SxPropertySet first, second;
        style->resetToDefaults();
        style->saveProperties(first, nullptr);
        style->resetToDefaults();
        // "0a-none" (a random pick may be it) loads with no wash strength: take a real wash.
        style->settings.colorFileName = "Sepia";
        style->saveProperties(second, nullptr);
        EXPECT_NE(first.getDoubleValue("radius", -1), second.getDoubleValue("radius", -1));
        if (c.ownKey != nullptr)
        {
            EXPECT_TRUE(first.containsKey(c.ownKey));
            EXPECT_NE(first.getDoubleValue(c.ownKey, -1), second.getDoubleValue(c.ownKey, -1));
        }
        // Loaded back, every stored value is the one saved.
        std::unique_ptr<Layer> loaded(layer->createInstance());
        loaded->loadProperties(second, nullptr);
        SxPropertySet again;
        loaded->saveProperties(again, nullptr);
        for (const auto& key : second.getAllProperties().getAllKeys())
            EXPECT_EQ(again.getValue(key, "?"), second.getValue(key, "!")) << key;
    }
}

TEST_F(HdrFamily, ContrastedHdrKeepsTheInputsHueAndSaturation)
{
    auto picture = makePicture(48, 36);
    ContrastedHDR layer;
    plain(layer);
    layer.setSourceImage(picture.get(), false);
    auto request = requestFor(*picture);
    const SxImageRgbaBytes& processed = *layer.getResult(request);
    // The toned pixel back in HSL has the input's hue and saturation bytes, as far as the
    // byte conversions' own round trip keeps them.
    int far = 0;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x)
        {
            PackedColor in = picture->getPixel(x, y), out = processed.getPixel(x, y);
            pixelRgbToHsl(in);
            pixelRgbToHsl(out);
            const uint8_t* a = reinterpret_cast<const uint8_t*>(&in);
            const uint8_t* b = reinterpret_cast<const uint8_t*>(&out);
            const int lightness = b[2];
            if (lightness < 16 || lightness > 240) // hue and saturation are lost near black and white
                continue;
            const bool hueFar = std::abs(a[1] - b[1]) > 3 && std::abs(a[1] - b[1]) < 252;
            if (hueFar || std::abs(a[3] - b[3]) > 8)
                ++far;
        }
    EXPECT_LT(far, picture->width * picture->height / 50);
}

TEST_F(HdrFamily, BlackWhiteBrushRevealsTheGreyMix)
{
    auto picture = makePicture(40, 30);
    HDRBlackWhite layer;
    plain(layer);
    layer.setSourceImage(picture.get(), false);
    SingleHDR::family().paint(layer, [](SxImageAlphaByte& m) { m.fillRect(SxRectF::ofImage(m.width, m.height), 255); });
    auto request = requestFor(*picture);
    const SxImageRgbaBytes& shown = *layer.getResult(request);
    SxImageRgbaBytes grey(picture->width, picture->height);
    channelMixToGray(grey, *picture, layer.own.red, layer.own.green, layer.own.blue, 1.0f);
    for (int y = 0; y < grey.height; ++y)
        for (int x = 0; x < grey.width; ++x)
            ASSERT_EQ(shown.getPixel(x, y), grey.getPixel(x, y)) << x << ", " << y;
}

TEST_F(HdrFamily, RendersOnTwoThreadsNeverOverlap)
{
    auto picture = makePicture(64, 48);
    CountingHDR one, two;
    mostInside = 0;
    auto renderMany = [&](CountingHDR& layer) {
        for (int i = 0; i < 10; ++i)
        {
            SxImageRgbaBytes input(picture->width, picture->height);
            input.copyPixelsFrom(*picture);
            auto request = requestFor(input);
            layer.renderEffect(request);
        }
    };
    std::thread a([&] { renderMany(one); }), b([&] { renderMany(two); });
    a.join();
    b.join();
    EXPECT_EQ(mostInside.load(), 1);
}

TEST_F(HdrFamily, PresetsInstallIntoAnEmptyHomeAndLoadBack)
{
    struct Case { const char* className; const char* folder; int files; const char* first; };
    const Case cases[] = { { "SingleHDR", "HDR", 28, "- HDR 1" },
                           { "HDRBlackWhite", "Black And White", 38, "Black and White_01" },
                           { "ContrastedHDR", "Contrasted HDR", 28, "Contrasted HDR_01" },
                           { "ShadowsAndHighlights", "Shadows and Lights", 26, "Shadows and Light_01" },
                           { "ContrastedLight", "Contrasted Light", 38, "Contrasted Light_19" } };
    const EmptyHome home;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.className);
        std::unique_ptr<Layer> prototype(EffectRegistration::createLayerOfClass(c.className));
        ASSERT_NE(prototype, nullptr);
        prototype->installBuiltInPresets();
        const juce::File folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile(c.folder);
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, "*"), c.files);
        EXPECT_TRUE(folder.getChildFile(juce::String(c.first) + ".pre").existsAsFile());
        for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*.pre"))
        {
            const PresetContent content = PresetFiles::readPresetFile(file);
            ASSERT_TRUE(content.hasSettings()) << file.getFileName();
            std::unique_ptr<Layer> layer(prototype->createInstance());
            ASSERT_TRUE(PresetFiles::applyToLayer(content, *layer));
            auto* style = dynamic_cast<SingleHDR*>(layer.get());
            // The stored file names lose their extension as they load.
            EXPECT_FALSE(style->settings.backGroundFileName.containsChar('.')) << file.getFileName();
            EXPECT_FALSE(style->settings.colorFileName.containsChar('.')) << file.getFileName();
            EXPECT_NEAR(style->settings.radius, content.settings.getDoubleValue("radius", -1), 1.0e-6);
        }
    }
}
