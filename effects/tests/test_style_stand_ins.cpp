// Every effect class of the registration table exists under its stored class name, clones
// itself and, until its rendering is built, shows its input unchanged.
#include "EffectClasses.h"

#include "app/EffectRegistration.h"
#include "app/Layer.h"
#include "effects/PassThroughEffect.h"
#include "foundation/SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Takes ownership of the raw pointer from the registry. An unknown class name gives an empty
    // pointer, which the tests check for before using the layer.
    std::unique_ptr<Layer> makeLayer(const char* className)
    {
        return std::unique_ptr<Layer>(EffectRegistration::createLayerOfClass(className));
    }

    class StyleStandIns : public ::testing::Test
    {
    protected:
        // Layers own components, which want the toolkit running.
        static void SetUpTestSuite()
        {
            // Started once for the whole suite, and before the classes are registered, so the
            // toolkit is already running when the first layer is made.
            gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
            registerEffectClasses();
        }
        // Shuts the toolkit down at the end of the suite rather than leaving it to the destruction
        // of static objects at program exit.
        static void TearDownTestSuite() { gui.reset(); }

        static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    };
}

TEST_F(StyleStandIns, EveryTableClassIsRegisteredUnderItsOwnName)
{
    int count = 0;
    for (const auto& row : EffectRegistration::getCategoryTable())
        for (const char* className : row.classNames)
        {
            auto layer = makeLayer(className);
            ASSERT_NE(layer, nullptr) << className;
            EXPECT_EQ(layer->getClassName(), juce::String(className));
            // createInstance hands back a raw pointer that the caller must delete, hence the
            // immediate wrapping. Comparing the clone's class name catches a derived style that
            // inherits its parent's createInstance and so would clone as the parent.
            std::unique_ptr<Layer> clone(layer->createInstance());
            EXPECT_EQ(clone->getClassName(), juce::String(className));
            EXPECT_TRUE(layer->getDisplayName().isNotEmpty()) << className;
            ++count;
        }
    // Has to be raised or lowered together with the category table, so that a row dropped by
    // accident is noticed.
    EXPECT_EQ(count, 61);
    EXPECT_EQ(makeLayer("NoSuchStyle"), nullptr);
}

TEST_F(StyleStandIns, NamesFollowTheStyles)
{
    struct Case { const char* className; const char* displayName; const char* presetFolder; };
    // The display name and the preset folder are separate values and need not match: "Bright &
    // Colorful" keeps its presets in "Bright and Colorful", and "Grunge" keeps them in "Classic".
    const Case cases[] = {
        { "Watercolor", "Ondelle", "Ondelle" },
        { "Vectorize", "Zavediz", "Zavediz" },
        { "StarkmonoInfrared", "Infrared", "Infrared Rozev" },
        { "Grunge", "Grunge", "Classic" },
        { "PopArtGrunge", "Pop Grunge", "Pop" },
        { "StylizedWatercolor", "Stylized", "Stylized Watercolor" },
        { "RozevPintoraOil", "Oil", "Oil" },
        { "ColorfulPortrait", "Bright & Colorful", "Bright and Colorful" },
        { "Soft_Glow", "Day Dream", "Daydream" },
        { "ShadowsAndHighlights", "Shadows & Lights", "Shadows and Lights" },
        { "Snow", "Flurrow", "Flurrow" },
        { "Vintage", "Patinara", "Patinara" },
        { "Blokkan", "Blokkan 3D", "Blokkan 3D" },
        { "Tesslapping", "Tesslapping", "Tesslapping" },
        { "TessrinShapes", "Tessrin Shapes", "Tessrin Shapes" },
        { "RozevGrid", "Tesserin Rozev", "Tesserin Rozev" },
    };
    for (const auto& c : cases)
    {
        auto layer = makeLayer(c.className);
        ASSERT_NE(layer, nullptr) << c.className;
        EXPECT_EQ(layer->getDisplayName(), juce::String(c.displayName)) << c.className;
        EXPECT_EQ(layer->getPresetFolderName(), juce::String(c.presetFolder)) << c.className;
    }
}

TEST_F(StyleStandIns, RenderTheirInputUnchanged)
{
    SxHeldImage<SxImageRgbaBytes> input(new SxImageRgbaBytes(5, 3));
    // The first two components vary with x and y, so all 15 pixels differ and a shifted or flipped
    // copy would be seen. The largest values, at (4, 2), are 160 and 120, which still fit in a
    // byte.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            input->setPixel(packed::make((uint8_t) (40 * x), (uint8_t) (60 * y), 7, 200), x, y);

    // Every style still standing in, whichever they are as the styles are built.
    for (const auto& row : EffectRegistration::getCategoryTable())
        for (const char* className : row.classNames)
        {
            auto layer = makeLayer(className);
            // Styles that do their own rendering are skipped, since they are expected to change
            // the picture.
            if (! isPassThroughStyle(*layer))
                continue;
            RenderRequest request;
            request.input = input.get();
            request.base = input.get();
            const SxImageRgbaBytes* result = layer->getResult(request);
            ASSERT_NE(result, nullptr) << className;
            EXPECT_TRUE(result->isEqualTo(*input)) << className;
            // The pixels must be equal but the object must not be the same: a pass-through style
            // has to return an image of its own, not the caller's input pointer.
            EXPECT_NE(result, input.get()) << className;
        }
}
