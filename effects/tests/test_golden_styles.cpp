// Every rendering style against its golden picture (see GoldenStyleImage.h).
#include "EmptyHome.h"
#include "GoldenStyleImage.h"
#include "OndelleTestSupport.h"

namespace
{
    // One row per rendering style, by class name.
    const char* const goldenStyles[] = {
        "Watercolor",
        "TwoTone",
        "BlackWhite",
        "StarkmonoBlackWhite",
        "StarkmonoInfrared",
        "Grunge",
        "Bleach",
        "GrungeDistressed",
        "GrungeGritty",
        "PopArtGrunge",
        "GrungeWorn",
        "GrungeWornPop",
        "GraphicNovel",
        "PaletteColors",
        "RozevPintoraOil",
        "TexturedOil",
        "AbstractWaterColor",
        "StylizedWatercolor",
        "Vectorize",
        "Cartoon",
        "RezOruz",
        "GreyStepped",
        "NIR",
        "Infrared",
        "SlatewiseEffect",
        "Comic",
        "Halftone",
        "NoirComics",
        "PopComics",
        "PulpComics",
        "PintoraSketch",
        "OilRealism",
        "ColorfulPortrait",
        "SingleHDR",
        "ContrastedLight",
        "HDRBlackWhite",
        "ShadowsAndHighlights",
        "ContrastedHDR",
        "RainScreen",
        "DreamRain",
        "VintageRain",
        "Snow",
        "Vintage",
        "Antique",
        "Faded",
        "Tesserin_Plane",
        "Blokkan",
        "Tesslapping",
        "TessrinShapes",
        "RozevGrid",
        "CM_BLUR_OVERLAY",
        "CM_UM_BLUR_OVERLAY",
        "Color_Filter",
        "Color_Glow",
        "Hard_Glow",
        "Hard_Light",
        "HDR_Tint",
        "Shadow_Medium_Hardlight",
        "Shadow_Medium_SoftLight",
        "Soft_Glow",
        "Soft_Vibrancy",
    };

    // In a home of its own: no style picks up what the user's preset folders hold.
    class GoldenStyles : public OndelleTest, public ::testing::WithParamInterface<const char*>
    {
        // Google Test builds a new fixture object for each parameter, so each style gets its own
        // home. As a member it is in place before the test body starts and stays until the body
        // and TearDown are done.
        const EmptyHome home { "corvella-golden-home" };
    };
}

// Runs once per row of goldenStyles, with the row's class name as the parameter.
TEST_P(GoldenStyles, RenderTheirGoldenPicture)
{
    // GTEST_SKIP returns from the body, so without the photograph nothing is rendered or compared
    // and the style is reported as skipped, not failed.
    if (! golden::photograph().existsAsFile())
        GTEST_SKIP() << "the photograph comes with the Debian package mate-backgrounds, not installed here";
    golden::expectStyleMatchesGolden(GetParam());
}

// The lambda uses the class name as the test's suffix, as in
// EveryStyle/GoldenStyles.RenderTheirGoldenPicture/Snow, so a filter can pick out one style.
// Google Test wants these suffixes unique and made of letters, digits and underscores, which binds
// every row of the table.
INSTANTIATE_TEST_SUITE_P(EveryStyle, GoldenStyles, ::testing::ValuesIn(goldenStyles),
                         [](const auto& param) { return std::string(param.param); });
