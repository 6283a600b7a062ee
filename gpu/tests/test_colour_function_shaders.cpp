#include "GPUImageFilter.h"
#include "GPUTiledPassRunner.h"
#include "GPUTiles.h"
#include "GpuTestSupport.h"
#include "shaders/ColourFunctionShaderSources.h"
#include "shaders/ShaderSourceText.h"

namespace
{
    using ColourFunctionShaderTest = SharedContextTest;

    // Runs the image through a program whose main writes `result` (GLSL of the true colour c).
    void renderWith(SxImageRgbaBytes& image, const juce::String& result)
    {
        const auto source = juce::String(swizzlePrelude) + colourFunctionsShaderSource + R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
void main()
{
    vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    gl_FragColor = swizzleOut()glsl" + result + R"glsl();
}
)glsl";
        GPUImageFilter filter;
        filter.initWithShaders(defaultVertexShaderSource, source);
        ASSERT_TRUE(filter.getProgram() != nullptr && filter.getProgram()->isLinked());
        runFilterChainInTiles(image, filter, filter, 0.0f, preferredTileEdge);
        filter.cleanup();
    }

    // Pixels (A, R, G, B) of saturated, pale, dark and grey colours.
    const uint8_t colours[][4] = {
        { 255, 255, 0, 0 }, { 255, 0, 255, 0 }, { 255, 0, 0, 255 }, { 200, 250, 180, 20 },
        { 255, 30, 60, 90 }, { 128, 128, 128, 128 }, { 255, 0, 0, 0 }, { 255, 255, 255, 255 },
    };
    constexpr int colourCount = (int) (sizeof(colours) / sizeof(colours[0]));

    HeldImage colourStrip()
    {
        return makeTestImage(colourCount, 1, [](int x, int, uint8_t* p) { std::copy(colours[x], colours[x] + 4, p); });
    }
}

// Black and white included: their HSL saturation divides nothing by almost nothing, which
// must not become "not a number" when the compiler reorders the sum.
TEST_F(ColourFunctionShaderTest, HsvAndHslRoundTripsGiveTheColourBack)
{
    for (const char* roundTrip : { "vec4(hsv2rgb(rgb2hsv(c.rgb)), c.a)", "vec4(hsl2rgb(rgb2hsl(c.rgb)), c.a)" })
    {
        auto image = colourStrip();
        const auto before = bytesOf(*image);
        renderWith(*image, roundTrip);
        const auto after = bytesOf(*image);
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_NEAR(after[i], before[i], 1) << roundTrip << ", colour " << i / 4 << ", byte " << i % 4;
    }
}

TEST_F(ColourFunctionShaderTest, HueSaturationAndLightnessOfKnownColours)
{
    auto image = colourStrip();
    renderWith(*image, "vec4(rgb2hsl(c.rgb), 1.0)");
    struct Expected
    {
        int index, hue, saturation, lightness;
    };
    // Red, green, blue: hues 0, 1/3, 2/3, full saturation, half lightness; grey and white none.
    const Expected expected[] = { { 0, 0, 255, 128 }, { 1, 85, 255, 128 }, { 2, 170, 255, 128 }, { 5, 0, 0, 128 }, { 7, 0, 0, 255 } };
    for (const auto& e : expected)
    {
        const uint8_t* p = image->getLinePointer(0) + e.index * 4;
        EXPECT_NEAR(p[1], e.hue, 1) << "colour " << e.index;
        EXPECT_NEAR(p[2], e.saturation, 1) << "colour " << e.index;
        EXPECT_NEAR(p[3], e.lightness, 1) << "colour " << e.index;
    }

    auto values = colourStrip();
    renderWith(*values, "vec4(rgb2hsv(c.rgb), 1.0)");
    const uint8_t* pale = values->getLinePointer(0) + 3 * 4; // (250, 180, 20): value 250, saturation 230/250
    EXPECT_NEAR(pale[3], 250, 1);
    EXPECT_NEAR(pale[2], 255 * 230 / 250, 1);
}

TEST_F(ColourFunctionShaderTest, TheColourDifferenceMatrixSendsGreyToZero)
{
    auto image = colourStrip();
    // Row vector times matrix: each column's weights of (r, g, b) sum to 0 for the red
    // difference; grey gives the red and blue differences 0.
    renderWith(*image, "vec4(0.5 + 0.5 * (vec4(c.rgb, 1.0) * rgbToYuv).rgb, 1.0)");
    const uint8_t* grey = image->getLinePointer(0) + 5 * 4;
    EXPECT_NEAR(grey[1], 128, 1);
    EXPECT_NEAR(grey[3], 128, 1);
}
