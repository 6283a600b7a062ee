/*
 * Generates the vertex and fragment text of one-directional blurs from a description of their
 * taps. Fixed kernels get one varying per tap, computed in the vertex shader, while the
 * radius-made box blur passes one offset and computes its taps in the fragment shader. Both end in
 * the same fragment builder, which writes either a plain weighted sum or an alpha-weighted
 * average. The vertex and fragment text of a program must come from the same kernel, or their
 * varyings will not match.
 */
#include "BlurShaderSources.h"
#include "GPUGaussianBlurPlan.h"
#include "ShaderSourceText.h"

namespace
{
    // One word per tap pair, so a kernel can hold at most six distances; the twelve-tap kernel
    // uses them all. A longer kernel needs more words here first.
    const char* const stepWords[] = { "one", "two", "three", "four", "five", "six" };

    // Step 0 with "Left" gives oneStepLeftTextureCoordinate, step 1 gives
    // twoStepsLeftTextureCoordinate. Declarations, vertex assignments and fragment reads all take
    // their names from here, which keeps the two stages linked.
    juce::String stepCoordinate(size_t step, const char* side)
    {
        return juce::String(stepWords[step]) + (step == 0 ? "Step" : "Steps") + side + "TextureCoordinate";
    }

    // One tap pair: where its two texels are read and how much the pair weighs.
    struct TapPair
    {
        // GLSL expressions, pasted as they are into a texture2D call: a varying's name or a
        // computed coordinate.
        juce::String plus, minus;
        float weight;
    };

    // Adds an alpha-weighted sample; the colour of a premultiplied texel is already weighted.
    const char* const premultipliedAccumulation = R"glsl(
void addWeighted(inout vec3 sum, inout float tot, vec4 texelColour, float weight)
{
    sum += texelColour.rgb * weight;
    tot += texelColour.a * weight;
}
vec4 weightedResult(vec3 sum, float tot, float alpha)
{
    if (tot <= 0.0)
        return vec4(0.0);
    return swizzleOut(preMultiplyAlpha(vec4(sum / tot, alpha)));
}
)glsl";

    juce::String texel(const juce::String& coordinate)
    {
        return "texture2D(inputImageTexture, " + coordinate + ")";
    }

    // Writes an unrolled sum with the weights as literals. A divisor of 0 leaves the division out,
    // for weights that already sum to 1; otherwise it must equal the centre weight plus twice each
    // pair weight, or flat areas change brightness.
    juce::String plainMain(const juce::String& centre, float centreWeight, const std::vector<TapPair>& pairs, float divisor)
    {
        juce::String body = "    vec4 value = " + texel(centre) + " * " + glslNumber(centreWeight) + ";\n";
        for (const auto& pair : pairs)
            body << "    value += (" << texel(pair.plus) << " + " << texel(pair.minus) << ") * " << glslNumber(pair.weight) << ";\n";
        body << "    gl_FragColor = value" << (divisor > 0.0f ? " / " + glslNumber(divisor) : juce::String()) << ";\n";
        return body;
    }

    // Needs no divisor, because the colour sum is divided by the sum of weight · alpha.
    // Transparent taps add nothing to either sum, so an opaque red texel beside transparent ones
    // stays fully red instead of darkening.
    juce::String premultipliedMain(const juce::String& centre, float centreWeight, const std::vector<TapPair>& pairs)
    {
        juce::String body = "    vec4 centre = swizzleIn(" + texel(centre) + ");\n"
                            "    vec3 sum = vec3(0.0);\n"
                            "    float tot = 0.0;\n"
                            "    addWeighted(sum, tot, centre, " + glslNumber(centreWeight) + ");\n";
        for (const auto& pair : pairs)
            for (const auto* coordinate : { &pair.plus, &pair.minus })
                body << "    addWeighted(sum, tot, swizzleIn(" << texel(*coordinate) << "), " << glslNumber(pair.weight) << ");\n";
        body << "    gl_FragColor = weightedResult(sum, tot, centre.a);\n";
        return body;
    }

    // The declarations must cover the names used in centre and pairs. The alpha prelude goes
    // before the accumulation functions, which call preMultiplyAlpha. The divisor is ignored when
    // premultiplied is set.
    juce::String fragmentSource(const juce::String& declarations, const juce::String& centre, float centreWeight,
                                const std::vector<TapPair>& pairs, float divisor, bool premultiplied)
    {
        juce::String text = swizzlePrelude;
        if (premultiplied)
            text << alphaPrelude << premultipliedAccumulation;
        text << "uniform sampler2D inputImageTexture;\n" << declarations << "void main()\n{\n";
        text << (premultiplied ? premultipliedMain(centre, centreWeight, pairs) : plainMain(centre, centreWeight, pairs, divisor));
        return text + "}\n";
    }

    // Used for both stages, so the declarations agree. Six distances give 13 varyings with the
    // centre.
    juce::String tapVaryings(const GPUTapBlurKernel& kernel)
    {
        juce::String text = "varying vec2 centerTextureCoordinate;\n";
        for (size_t step = 0; step < kernel.distances.size(); ++step)
            text << "varying vec2 " << stepCoordinate(step, "Left") << ";\nvarying vec2 " << stepCoordinate(step, "Right") << ";\n";
        return text;
    }

    // Two pairs give distances 1.5 and 3.5 and the divisor 0.5 + 4 = 4.5. At a spread of 1 each
    // tap falls midway between two texels, so with linear filtering one read averages both.
    GPUTapBlurKernel pairKernel(int pairCount)
    {
        GPUTapBlurKernel kernel { "blurSpread", true, {}, 0.5f, 1.0f, 0.5f + 2.0f * (float) pairCount };
        for (int i = 0; i < pairCount; ++i)
            kernel.distances.push_back(1.5f + 2.0f * (float) i);
        return kernel;
    }

    const char* const directionalVertexHeader = R"glsl(
attribute vec4 position;
attribute vec2 inputTextureCoordinate;
uniform float texelWidthOffset;
uniform float texelHeightOffset;
)glsl";
}

// The digits after the point matter: GLSL ES 1.00 does not convert integers, so "1" could not
// multiply a vec4 while "1.000000" can. Magnitudes below about 0.0000005 become zero.
juce::String glslNumber(float value)
{
    return glslFixedNumber(value, 6);
}

// The weights sum to 0.2 + 2 · 0.4 = 1, hence the divisor of 0.
const GPUTapBlurKernel& fractionalBlurKernel()
{
    static const GPUTapBlurKernel kernel { "blurSize", true, { 1.0f }, 0.2f, 0.4f, 0.0f };
    return kernel;
}

const GPUTapBlurKernel& fourTapBlurKernel()
{
    static const GPUTapBlurKernel kernel = pairKernel(2);
    return kernel;
}

const GPUTapBlurKernel& eightTapBlurKernel()
{
    static const GPUTapBlurKernel kernel = pairKernel(4);
    return kernel;
}

// Distances run from 1.5 to 11.5 and the divisor is 12.5. Clearing scaleApplied drops only the
// multiplication in the vertex text; the uniform's declaration stays.
const GPUTapBlurKernel& twelveTapBlurKernel()
{
    static const GPUTapBlurKernel kernel = [] {
        auto k = pairKernel(6);
        k.scaleApplied = false;
        return k;
    }();
    return kernel;
}

// Right taps lie on the plus side of o and left taps on the minus side. The distances are baked in
// as literals, so only the direction and an applied scale can change without a new program.
juce::String tapBlurVertexShaderSource(const GPUTapBlurKernel& kernel)
{
    juce::String text = directionalVertexHeader;
    text << "uniform float " << kernel.scaleUniform << ";\n" << tapVaryings(kernel) << "void main()\n{\n"
         << "    gl_Position = position;\n"
         << "    vec2 o = vec2(texelWidthOffset, texelHeightOffset)" << (kernel.scaleApplied ? " * " + kernel.scaleUniform : juce::String()) << ";\n"
         << "    centerTextureCoordinate = inputTextureCoordinate;\n";
    for (size_t step = 0; step < kernel.distances.size(); ++step)
    {
        const auto distance = glslNumber(kernel.distances[step]);
        text << "    " << stepCoordinate(step, "Left") << " = inputTextureCoordinate - " << distance << " * o;\n"
             << "    " << stepCoordinate(step, "Right") << " = inputTextureCoordinate + " << distance << " * o;\n";
    }
    return text + "}\n";
}

juce::String tapBlurFragmentShaderSource(const GPUTapBlurKernel& kernel, bool premultiplied)
{
    std::vector<TapPair> pairs;
    for (size_t step = 0; step < kernel.distances.size(); ++step)
        pairs.push_back({ stepCoordinate(step, "Right"), stepCoordinate(step, "Left"), kernel.pairWeight });
    return fragmentSource(tapVaryings(kernel), "centerTextureCoordinate", kernel.centreWeight, pairs, kernel.divisor,
                          premultiplied);
}

// Passes the scaled step instead of one varying per tap, so the number of varyings does not grow
// with the radius. The spacing is part of the text, and a new spacing needs a new program.
juce::String boxBlurVertexShaderSource(float spacing)
{
    juce::String text = directionalVertexHeader;
    const auto s = glslNumber(spacing);
    text << "varying vec2 centerTextureCoordinate;\nvarying vec2 texelOffset;\nvoid main()\n{\n"
         << "    gl_Position = position;\n"
         << "    centerTextureCoordinate = inputTextureCoordinate;\n"
         << "    texelOffset = vec2(texelWidthOffset * " << s << ", texelHeightOffset * " << s << ");\n}\n";
    return text;
}

// The radius fixes the number of taps and their weights in the text. Three pairs would lie at 1.5,
// 3.5 and 5.5 steps, the first two weighing 1 and the last edgeWeight; with no pairs only the
// centre is read.
juce::String boxBlurFragmentShaderSource(float radius, bool premultiplied)
{
    const auto weights = boxBlurWeights(radius);
    std::vector<TapPair> pairs;
    for (int i = 0; i < weights.pairs; ++i)
    {
        const auto distance = glslNumber(2.0f * (float) i + 1.5f);
        const bool outermost = i == weights.pairs - 1;
        pairs.push_back({ "centerTextureCoordinate + " + distance + " * texelOffset",
                          "centerTextureCoordinate - " + distance + " * texelOffset", outermost ? weights.edgeWeight : 1.0f });
    }
    return fragmentSource("varying vec2 centerTextureCoordinate;\nvarying vec2 texelOffset;\n", "centerTextureCoordinate", 0.5f,
                          pairs, weights.divisor, premultiplied);
}
