/*
 * Builds GLSL source text for two families of fragment shaders, bilateral smoothing and motion
 * blur, by joining fixed pieces. Each starts with the swizzle prelude, followed by declarations
 * and then main, because GLSL needs a name declared before it is used. windowLoops and
 * motionBlurBody supply the loops, and their callers pass in the lines that weigh a tap. Those
 * lines rely on variable names set up by the surrounding text, so the two must be changed
 * together.
 */
#include "BilateralMotionShaderSources.h"
#include "ColourFunctionShaderSources.h"
#include "ShaderSourceText.h"

// Hands positions on untransformed, so they must already be in clip space.
const char* const bilateralVertexShaderSource = R"glsl(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
varying lowp vec2 textureCoordinate;
void main()
{
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy;
}
)glsl";

namespace
{
    // Spatial weight of a tap at squared distance d2 and range weight per channel, summed.
    const char* const bilateralWeights = R"glsl(
const float sigmaD = 18.0;
const float pi = 3.14159;
void addTap(inout vec3 sum, inout vec3 total, vec3 centre, vec3 tap, float distance2)
{
    float spatial = exp(-distance2 / (2.0 * sigmaD * sigmaD)) / (2.0 * pi * sigmaD * sigmaD);
    vec3 d = centre - tap;
    vec3 w = spatial * exp(-(d * d) / (range_sigma * range_sigma));
    sum += w * tap;
    total += w;
}
)glsl";

    // Has to come before bilateralWeights in the joined text, because addTap reads range_sigma.
    const char* const bilateralUniforms = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float radius;
uniform float blurMultiply;
uniform float range_sigma;
)glsl";

    // Wraps tapBody in a window of 26 × 26 = 676 taps. Offsets run from −12.5 to 12.5 in steps of
    // 1, so with blurMultiply at 1 the taps fall half a texel off the pixel and none lands on the
    // centre itself. The body may use i, j and at; the surrounding shader must declare texelWidth,
    // texelHeight, blurMultiply and its own sums.
    juce::String windowLoops(const juce::String& tapBody)
    {
        juce::String text;
        text << "    for (int a = 0; a < 26; ++a)\n    {\n        float i = float(a) - 12.5;\n"
             << "        for (int b = 0; b < 26; ++b)\n        {\n            float j = float(b) - 12.5;\n"
             << "            vec2 at = textureCoordinate + vec2(i * texelWidth * blurMultiply, j * texelHeight * blurMultiply);\n"
             << tapBody << "        }\n    }\n";
        return text;
    }
}

juce::String separableBilateralFragmentShaderSource()
{
    // Taps run along one line, set by the two offsets: with texelHeightOffset at 0 it is
    // horizontal. The loop bound is a constant, as GLSL ES 1.00 demands, and the break ends it at
    // the real radius: radius 3 gives i = −3 to 3, seven taps. A radius above
    // largestBilateralRadius would lose taps on the positive side only.
    juce::String text = swizzlePrelude;
    text << bilateralUniforms << "uniform float texelWidthOffset;\nuniform float texelHeightOffset;\n" << bilateralWeights
         << "void main()\n{\n"
         << "    vec3 centre = swizzleIn(texture2D(inputImageTexture, textureCoordinate)).rgb;\n"
         << "    vec3 sum = vec3(0.0);\n    vec3 total = vec3(0.0);\n"
         << "    for (int k = 0; k <= " << 2 * largestBilateralRadius << "; ++k)\n    {\n"
         << "        float i = float(k) - radius;\n"
         << "        if (i > radius)\n            break;\n"
         << "        vec2 at = textureCoordinate + vec2(i * texelWidthOffset * blurMultiply, i * texelHeightOffset * blurMultiply);\n"
         << "        addTap(sum, total, centre, swizzleIn(texture2D(inputImageTexture, at)).rgb, i * i);\n    }\n"
         << "    gl_FragColor = swizzleOut(vec4(sum / total, 1.0));\n}\n";
    return text;
}

juce::String twoDimensionalBilateralFragmentShaderSource()
{
    // Uses the same addTap weights as the separable shader, but over the full window at once, with
    // i² + j² as the squared distance.
    juce::String text = swizzlePrelude;
    text << bilateralUniforms << "uniform float texelWidth;\nuniform float texelHeight;\nuniform int filterPass;\n"
         << bilateralWeights << "void main()\n{\n"
         << "    vec3 centre = swizzleIn(texture2D(inputImageTexture, textureCoordinate)).rgb;\n"
         << "    vec3 sum = vec3(0.0);\n    vec3 total = vec3(0.0);\n"
         << windowLoops("            addTap(sum, total, centre, swizzleIn(texture2D(inputImageTexture, at)).rgb, i * i + j * j);\n")
         << "    gl_FragColor = swizzleOut(vec4(sum / total, 1.0));\n}\n";
    return text;
}

// Weighs taps by how close their alpha is to the centre's, so alpha steers the blur and the three
// colour channels share one weight. The minimum with c.rgb means a channel can only darken or
// stay: 0.8 with a mean of 0.6 becomes 0.6, with a mean of 0.9 it stays 0.8. Alpha passes through
// unchanged.
juce::String bilateralEdgeFragmentShaderSource()
{
    juce::String text = swizzlePrelude;
    // bZ cancels the peak of normpdf, so a tap whose alpha equals the centre's has a range weight
    // of 1.
    text << bilateralUniforms << "uniform float texelWidth;\nuniform float texelHeight;\nuniform int filterPass;\n"
         << "float normpdf(float x, float sigma) { return 0.39894 * exp(-0.5 * x * x / (sigma * sigma)) / sigma; }\n"
         << "void main()\n{\n"
         << "    vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));\n"
         << "    float bZ = 1.0 / normpdf(0.0, range_sigma);\n"
         << "    vec3 sum = vec3(0.0);\n    float Z = 0.0;\n"
         << windowLoops("            vec4 cc = swizzleIn(texture2D(inputImageTexture, at));\n"
                        "            float factor = normpdf(cc.a - c.a, range_sigma) * bZ * normpdf(j, 10.0) * normpdf(i, 10.0);\n"
                        "            Z += factor;\n"
                        "            sum += factor * cc.rgb;\n")
         << "    gl_FragColor = swizzleOut(vec4(min(sum / Z, c.rgb), c.a));\n}\n";
    return text;
}

namespace
{
    // Shared by every body: taps evenly spread, at most the tap limit of them (a long blur
    // takes its taps farther apart, the linear reads filling between them).
    juce::String motionBlurBody(const juce::String& placeAndWeigh)
    {
        // placeAndWeigh must declare t, the distance in texels along the blur, and w, the tap's
        // weight. Length 10 asks for 11 taps one texel apart, if the limit allows that many. A
        // length below 1 leaves a single tap, and u is then set to 0.5 because taps − 1 would
        // divide by 0. Dividing by total keeps the brightness whatever the weights add up to.
        juce::String text;
        text << "varying vec2 textureCoordinate;\nuniform sampler2D inputImageTexture;\n"
             << "uniform float texelWidthOffset;\nuniform float texelHeightOffset;\n"
             << "uniform float cosa;\nuniform float sina;\nuniform float angle;\n"
             << "const float blurLength = HARD_CODED_LENGTH;\n"
             << "void main()\n{\n"
             << "    float taps = min(" << motionBlurTapLimit << ".0, floor(blurLength) + 1.0);\n"
             << "    vec2 direction = vec2(cosa * texelWidthOffset, sina * texelHeightOffset);\n"
             << "    vec4 sum = vec4(0.0);\n    float total = 0.0;\n"
             << "    for (int k = 0; k < " << motionBlurTapLimit << "; ++k)\n    {\n"
             << "        if (float(k) >= taps)\n            break;\n"
             << "        float u = taps > 1.0 ? float(k) / (taps - 1.0) : 0.5;\n"
             << placeAndWeigh
             << "        sum += w * texture2D(inputImageTexture, textureCoordinate + t * direction);\n"
             << "        total += w;\n    }\n"
             << "    gl_FragColor = sum / total;\n}\n";
        return text;
    }
}

// The text returned still contains HARD_CODED_LENGTH and does not compile until that is replaced.
// At length 10 the centred variants place taps from −5 to 5 and the trail from 0 to −10.
juce::String motionBlurFragmentBody(int variant)
{
    switch (variant)
    {
        // Triangular: the taps nearest the pixel weigh most, falling to a twentieth at the ends.
        case 1: return motionBlurBody("        float t = (u - 0.5) * blurLength;\n"
                                      "        float w = 1.0 - 1.9 * abs(u - 0.5);\n");
        // A trail: the taps lie behind the pixel only, over the whole length, fading linearly
        // to a tenth, so a bright spot leaves a streak on one side.
        case 2: return motionBlurBody("        float t = -u * blurLength;\n"
                                      "        float w = 1.0 - 0.9 * u;\n");
        // Gaussian: σ a quarter of the length, the ends still counting an eighth.
        case 3: return motionBlurBody("        float t = (u - 0.5) * blurLength;\n"
                                      "        float w = exp(-8.0 * (u - 0.5) * (u - 0.5));\n");
        // Default: every tap alike over the length centred on the pixel.
        default: return motionBlurBody("        float t = (u - 0.5) * blurLength;\n"
                                       "        float w = 1.0;\n");
    }
}

juce::String motionBlurFragmentShaderSource(float length, int variant)
{
    juce::String text = swizzlePrelude;
    // The length becomes a constant in the text rather than a uniform, so a different printed
    // length makes a different source, which a ProgramCache entry built for another length does
    // not match.
    text << colourFunctionsShaderSource
         << motionBlurFragmentBody(variant).replace("HARD_CODED_LENGTH", glslFixedNumber(length, 2));
    return text;
}
