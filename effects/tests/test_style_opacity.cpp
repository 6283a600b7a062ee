// Every registered style turns an opaque photograph into an opaque picture: at its seeded look
// and with built-in presets loaded as the window loads them (source image first, then the
// preset). A see-through result lets the photograph under the layer show through.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/Layer.h"
#include "app/PresetFiles.h"
#include "foundation/SxSystemRandom.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
    // Called while the parameterised tests are being registered, before any fixture exists, so it
    // can rely only on the category table. The names are copied into strings that the test
    // parameters then own.
    std::vector<std::string> registeredStyles()
    {
        std::vector<std::string> names;
        for (const auto& category : EffectRegistration::getCategoryTable())
            for (const char* name : category.classNames)
                names.emplace_back(name);
        return names;
    }

    // The first, a middle and the last of the style's built-in presets, by name.
    juce::Array<juce::File> samplePresets(const Layer& style)
    {
        juce::Array<juce::File> all =
            style.getPresetFolder({}).findChildFiles(juce::File::findFiles, true, juce::String("*") + PresetFiles::effectExtension);
        // The order in which a folder search returns files is not guaranteed. Sorting by full path
        // makes the same presets get picked on each run.
        std::sort(all.begin(), all.end(),
                  [](const juce::File& a, const juce::File& b) { return a.getFullPathName() < b.getFullPathName(); });
        juce::Array<juce::File> picked;
        // With 20 files the indexes are 0, 10 and 19. With one file all three are 0, and
        // addIfNotAlreadyThere keeps a single entry. With none they are 0, 0 and -1, which the
        // range check rejects, so the result is empty.
        for (int index : { 0, all.size() / 2, all.size() - 1 })
            if (index >= 0 && index < all.size())
                picked.addIfNotAlreadyThere(all[index]);
        return picked;
    }

    struct Opacity
    {
        // These starting values describe a fully opaque picture: no pixel counted, and no position
        // to report.
        int seeThrough = 0, lowestAlpha = 255, x = -1, y = -1;
    };

    Opacity opacityOf(const SxImageRgbaBytes& image)
    {
        Opacity o;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const int alpha = packed::alpha(image.getPixel(x, y));
                if (alpha == 255)
                    continue;
                ++o.seeThrough;
                // The whole struct is replaced, so the running count is passed back in to survive.
                // The strict comparison keeps the first pixel with the lowest alpha: for 200, 100,
                // 100 the count is 3, the lowest is 100 and the position is that of the second
                // pixel.
                if (alpha < o.lowestAlpha)
                    o = { o.seeThrough, alpha, x, y };
            }
        return o;
    }

    class StyleOpacity : public OndelleTest, public ::testing::WithParamInterface<std::string>
    {
    protected:
        // A fixture member, so it is built before each test body and outlives the layers created
        // inside it.
        const EmptyHome home { "corvella-opacity-home" };

        void expectOpaque(Layer& style, SxImageRgbaBytes& input, const juce::String& look)
        {
            RenderRequest request = requestFor(input);
            const SxImageRgbaBytes* result = style.getResult(request);
            ASSERT_NE(result, nullptr) << GetParam() << ", " << look;
            const Opacity o = opacityOf(*result);
            EXPECT_EQ(o.seeThrough, 0) << GetParam() << ", " << look << ": " << o.seeThrough
                                       << " pixels are see-through, down to alpha " << o.lowestAlpha << " at ("
                                       << o.x << ", " << o.y << ")";
        }
    };
}

TEST_P(StyleOpacity, OpaquePhotographGivesAnOpaqueResult)
{
    const auto photo = makePicture(160, 120);
    for (int64_t seed : { 1, 2, 3 })
    {
        // Seeded before the layer is created, so that any system-random choice made during
        // construction or when the image is set repeats from run to run.
        setSystemRandomSeed(seed);
        std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(GetParam()));
        ASSERT_NE(style, nullptr);
        style->setSourceImage(photo.get(), false);
        expectOpaque(*style, *photo, "seeded look " + juce::String(seed));
    }

    setSystemRandomSeed(1);
    std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(GetParam()));
    style->installBuiltInPresets();
    // A style without built-in presets passes through here with no iterations. The same layer
    // takes the presets one after another, so each is loaded over the state left by the previous
    // one.
    for (const juce::File& preset : samplePresets(*style))
    {
        style->setSourceImage(photo.get(), false);
        ASSERT_TRUE(PresetFiles::applyToLayer(PresetFiles::readPresetFile(preset), *style)) << preset.getFileName();
        expectOpaque(*style, *photo, "preset " + preset.getFileNameWithoutExtension());
    }
}

// The class name becomes the test's suffix, so the names in the table must be unique and made of
// letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(EveryRegisteredStyle, StyleOpacity, ::testing::ValuesIn(registeredStyles()),
                         [](const auto& param) { return param.param; });
