#include "TensorSmoothingShaderSources.h"
#include "ColourFunctionShaderSources.h"
#include "ShaderSourceText.h"
#include "StructureTensorShaderSources.h"
#include <algorithm>
#include <cmath>

namespace
{
    // The direction images of the diffusion, read at whole-image pixels (the part of a field
    // of any size under a tile): the step there, in pixels.
    const char* const diffusionDirectionFunctions = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D tensorImageTexture;
uniform float gauss_prec;
const float loopBound = HARD_CODED_LENGTH;
vec2 stepAt(vec2 p)
{
    vec4 t = swizzleIn(texture2D(tensorImageTexture, fieldCoordinate(p)));
    return vec2((t.a - 0.5) * 4.0, (t.r - 0.5) * 4.0);
}
)glsl";

    // Each direction's pass adds its stream-line average, a share of 1 / totalPasses, to the
    // previous pass's sum; the first pass starts from nothing. The mask strength is the
    // source's alpha.
    const char* const anisotropicBody = R"glsl(
uniform sampler2D srcImageTexture;
uniform sampler2D maskImageTexture;
uniform float totalPasses;
uniform int filterPass;
void main()
{
    vec4 previous = filterPass == 0 ? vec4(0.0) : swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    float mask = swizzleIn(texture2D(srcImageTexture, textureCoordinate)).a;
    vec2 position = pixelHere();
    vec2 here = stepAt(position);
    float streamLength = max(gauss_prec * sqrt(0.000001 + dot(here, here)) * mask, 1.0);
    vec3 sum = vec3(0.0);
    float count = 0.0;
    for (float l = 0.0; l < loopBound; l += 1.0)
    {
        if (l >= streamLength)
            break;
        vec2 direction = stepAt(position);
        sum += swizzleIn(texture2D(srcImageTexture, tileCoordinate(position))).rgb;
        count += 1.0;
        position += direction;
    }
    gl_FragColor = swizzleOut(min(previous + vec4(sum / count / totalPasses, 1.0), 1.0));
}
)glsl";

    // One direction, turned by startAngle (radians); the mask strength is the input's alpha.
    const char* const anisotropicSinglePassBody = R"glsl(
uniform float startAngle;
vec2 turned(vec2 d)
{
    float c = cos(startAngle);
    float s = sin(startAngle);
    return vec2(d.x * c + d.y * s, -d.x * s + d.y * c);
}
void main()
{
    float mask = swizzleIn(texture2D(inputImageTexture, textureCoordinate)).a;
    vec2 position = pixelHere();
    vec2 here = turned(stepAt(position));
    float streamLength = max(gauss_prec * sqrt(0.000001 + dot(here, here)) * mask, 1.0);
    vec3 sum = vec3(0.0);
    float count = 0.0;
    for (float l = 0.0; l < loopBound; l += 1.0)
    {
        if (l >= streamLength)
            break;
        vec2 direction = turned(stepAt(position));
        sum += swizzleIn(texture2D(inputImageTexture, tileCoordinate(position))).rgb;
        count += 1.0;
        position += direction;
    }
    gl_FragColor = swizzleOut(vec4(sum / count, 1.0));
}
)glsl";

    // The tile's top-left pixel in the whole image.
    const char* const tileOriginUniform = R"glsl(
uniform vec2 tileOrigin;
)glsl";

    // The flow of an orientation image (doubled angle in R, G around 128) at the centre of
    // the field texel under the pixel drawn, so a coarse field gives one direction per texel
    // instead of a blend of two across an edge. The texel is found from the pixel's place in
    // the whole image, then looked up in the part under the tile: the same arithmetic on the
    // same numbers in every tiling, so a pixel on a texel border never falls to the other
    // side in one of them. Flat areas give no direction.
    const char* const orientationFlowFunctions = R"glsl(
uniform sampler2D tensorImageTexture;
vec2 flowHere()
{
    vec2 wholeTexel = floor(pixelHere() * fieldScale);
    vec2 t = (wholeTexel - fieldPartOrigin + 0.5) / fieldPartSize;
    vec2 doubled = (255.0 * swizzleIn(texture2D(tensorImageTexture, t)).rg - 128.0) / 127.0;
    if (dot(doubled, doubled) < 0.0025)
        return vec2(0.0);
    float angle = 0.5 * atan(doubled.y, doubled.x);
    return vec2(cos(angle), sin(angle));
}
)glsl";

    // A number in 0 … 1 from the pixel's place in the whole image (tileOrigin is the tile's
    // top-left pixel there), the seed, the pass and a salt: the same for a pixel whatever the
    // tiling.
    const char* const positionNoiseFunctions = R"glsl(
uniform float seed;
uniform int filterPass;
float noiseAt(float salt)
{
    vec2 p = floor(gl_FragCoord.xy) + tileOrigin + vec2(seed * 7.31 + salt * 3.17, float(filterPass) * 11.73);
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
// A whole-texel offset within the radius on each axis.
vec2 offsetWithin(float radius, float salt)
{
    return floor((vec2(noiseAt(salt), noiseAt(salt + 1.0)) * 2.0 - 1.0) * radius + 0.5);
}
)glsl";

    // Straight along the flow through the pixel, both ways, HARD_CODED_LENGTH steps of
    // DOC_SCALE pixels; each sample weighs by how close its edge value is to the pixel's
    // (Gaussian in levels of 0 … 255, deviation SIGMA), so the smoothing stops at edges the
    // flow runs across. Reach per pass: length × scale pixels.
    const char* const edgeFlowEdgeAwareBody = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D edgeMap;
uniform float SIGMA;
const int strokeSteps = HARD_CODED_LENGTH;
const float docScale = DOC_SCALE;
void main()
{
    vec4 sum = texture2D(inputImageTexture, textureCoordinate);
    float total = 1.0;
    float edgeHere = swizzleIn(texture2D(edgeMap, textureCoordinate)).r * 255.0;
    float spread = 2.0 * max(SIGMA * SIGMA, 0.0001);
    vec2 here = pixelHere();
    vec2 stepSize = flowHere() * docScale;
    for (int i = 1; i <= strokeSteps; ++i)
    {
        for (int side = 0; side < 2; ++side)
        {
            vec2 position = tileCoordinate(here + (side == 0 ? 1.0 : -1.0) * float(i) * stepSize);
            float difference = swizzleIn(texture2D(edgeMap, position)).r * 255.0 - edgeHere;
            float weight = exp(-difference * difference / spread);
            sum += texture2D(inputImageTexture, position) * weight;
            total += weight;
        }
    }
    gl_FragColor = sum / total;
}
)glsl";

    // Each pass moves a pixel to a random neighbour within jitterRadius whose edge value
    // differs from its own by at most edgeDifference levels (0 … 255); otherwise it stays.
    // Reach per pass: ceil(jitterRadius) pixels.
    const char* const edgeJitterBody = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D edgeMap;
uniform float texelWidth;
uniform float texelHeight;
uniform float jitterRadius;
uniform float edgeDifference;
void main()
{
    vec2 there = textureCoordinate + offsetWithin(jitterRadius, 0.0) * vec2(texelWidth, texelHeight);
    float difference = abs(swizzleIn(texture2D(edgeMap, there)).r - swizzleIn(texture2D(edgeMap, textureCoordinate)).r) * 255.0;
    gl_FragColor = texture2D(inputImageTexture, difference <= edgeDifference ? there : textureCoordinate);
}
)glsl";

    // Each pass mixes a pixel with four random neighbours within diffuseRadius, each weighed
    // by how far both lie from an edge (edge value 255: no exchange), so colour spreads in
    // flat areas and not across edges. Reach per pass: ceil(diffuseRadius) pixels.
    const char* const edgeDiffuseBody = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D edgeMap;
uniform float texelWidth;
uniform float texelHeight;
uniform float diffuseRadius;
void main()
{
    vec4 sum = texture2D(inputImageTexture, textureCoordinate);
    float total = 1.0;
    float openHere = 1.0 - swizzleIn(texture2D(edgeMap, textureCoordinate)).r;
    for (int i = 0; i < 4; ++i)
    {
        vec2 there = textureCoordinate + offsetWithin(diffuseRadius, 2.0 * float(i)) * vec2(texelWidth, texelHeight);
        float weight = min(openHere, 1.0 - swizzleIn(texture2D(edgeMap, there)).r);
        sum += texture2D(inputImageTexture, there) * weight;
        total += weight;
    }
    gl_FragColor = sum / total;
}
)glsl";

    // Each pass lays a stroke along the flow through the pixel: HARD_CODED_LENGTH steps of
    // Scale pixels both ways, started a random fraction of a step off so repeated passes do
    // not stack on one grid, the samples weighed by a Gaussian over the step index (deviation
    // SIGMA steps; 0 weighs all alike). Reach per pass: (length + 1) × Scale pixels.
    const char* const tensorStrokesBody = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float SIGMA;
uniform float Scale;
const int strokeSteps = HARD_CODED_LENGTH;
void main()
{
    vec2 stepSize = flowHere() * Scale;
    vec2 start = pixelHere() + (noiseAt(0.0) - 0.5) * stepSize;
    vec4 sum = texture2D(inputImageTexture, tileCoordinate(start));
    float total = 1.0;
    float spread = 2.0 * SIGMA * SIGMA;
    for (int i = 1; i <= strokeSteps; ++i)
    {
        float weight = SIGMA > 0.0 ? exp(-float(i * i) / spread) : 1.0;
        sum += (texture2D(inputImageTexture, tileCoordinate(start + float(i) * stepSize))
                + texture2D(inputImageTexture, tileCoordinate(start - float(i) * stepSize))) * weight;
        total += 2.0 * weight;
    }
    gl_FragColor = sum / total;
}
)glsl";
}

float diffusionLoopBound(float sigma, float precision, bool floorAtOne) noexcept
{
    const float bound = std::sqrt(2.0f * sigma) * precision;
    if (! std::isfinite(bound))
        return floorAtOne ? 1.0f : 0.0f;
    return std::clamp(bound, floorAtOne ? 1.0f : 0.0f, longestDiffusionLoopBound);
}

juce::String diffusionLoopBoundText(float loopBound)
{
    return glslFixedNumber(loopBound, 4);
}

juce::String anisotropicFragmentShaderSource(float loopBound)
{
    return (juce::String(swizzlePrelude) + fieldMappingFunctions + diffusionDirectionFunctions + anisotropicBody)
        .replace("HARD_CODED_LENGTH", diffusionLoopBoundText(loopBound));
}

juce::String anisotropicSinglePassFragmentShaderSource(float loopBound)
{
    return (juce::String(swizzlePrelude) + fieldMappingFunctions + diffusionDirectionFunctions
            + anisotropicSinglePassBody)
        .replace("HARD_CODED_LENGTH", diffusionLoopBoundText(loopBound));
}

juce::String edgeFlowEdgeAwareFragmentShaderSource(float length, float scale)
{
    const auto body = juce::String(edgeFlowEdgeAwareBody).replace("HARD_CODED_LENGTH", bakedStrokeLengthText(length));
    return (juce::String(swizzlePrelude) + colourFunctionsShaderSource + fieldMappingFunctions + orientationFlowFunctions
            + body)
        .replace("DOC_SCALE", bakedDocumentScaleText(scale));
}

juce::String edgeJitterFragmentShaderSource()
{
    return juce::String(swizzlePrelude) + tileOriginUniform + positionNoiseFunctions + edgeJitterBody;
}

juce::String edgeDiffuseFragmentShaderSource()
{
    return juce::String(swizzlePrelude) + tileOriginUniform + positionNoiseFunctions + edgeDiffuseBody;
}

juce::String tensorStrokesFragmentShaderSource(float length)
{
    // The tensor pass names its guide "tensors".
    return (juce::String(swizzlePrelude) + fieldMappingFunctions + positionNoiseFunctions + orientationFlowFunctions
            + juce::String(tensorStrokesBody).replace("HARD_CODED_LENGTH", bakedStrokeLengthText(length)))
        .replace("tensorImageTexture", "tensors");
}
