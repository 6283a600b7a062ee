/*
 * Assembles GLSL fragment sources as text by joining the swizzle prelude, a chunk of shared
 * declarations and helpers, and a body with its own main. The marks flow from the infuse source
 * through a roughen body into an accumulate draw, which stores the colour ID in green, where the
 * wet shaders look it up. The accumulate, fill and outline draws write whole opaque pixels, so
 * each first reads the old accumulation and passes on what it does not change.
 */
#include "WatercolourMapShaderSources.h"
#include "ShaderSourceText.h"
#include <algorithm>

namespace
{
    // What every roughen body shares: the noise read, turned by the seed into another pattern
    // that stays as smooth as the noise, and the input read displaced by up to one noise-map
    // texel along the noise.
    const char* const roughenCommon = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D noiseMapSource;
uniform float seed;
uniform float scale;
uniform vec2 noiseMapSize;
float seededNoise(float n) { return 0.5 + 0.5 * sin(6.2831853 * (n + seed * 0.1618034)); }
vec4 noiseHere() { return swizzleIn(texture2D(noiseMapSource, textureCoordinate)); }
float displacedMask(vec2 noise)
{
    vec2 shift = (noise - 0.5) * 2.0 / max(noiseMapSize, vec2(1.0));
    return swizzleIn(texture2D(inputImageTexture, textureCoordinate + shift)).r;
}
void writeGrey(float v) { gl_FragColor = swizzleOut(vec4(v, v, v, 1.0)); }
)glsl";

    // The order matters: the shared helpers call swizzleIn and swizzleOut from the prelude, and
    // the bodies call the helpers.
    juce::String roughenSource(const char* body) { return juce::String(swizzlePrelude) + roughenCommon + body; }
}

juce::String roughenBody1FragmentShaderSource()
{
    // At scale 1 the noise moves the mask by up to 0.3 either way before the threshold. A mask of
    // 0.3 stays black at middle noise, but full noise lifts it to 0.6, past 0.58, and it turns
    // white.
    return roughenSource(R"glsl(
void main()
{
    vec4 noise = noiseHere();
    float m = displacedMask(noise.rg);
    writeGrey(smoothstep(0.42, 0.58, m + (seededNoise(noise.r) - 0.5) * 0.6 * scale));
}
)glsl");
}

juce::String roughenBody2FragmentShaderSource()
{
    // With scale 1 and a seeded noise of 0.75, a mask of 0.5 becomes 0.5 + 0.25 × 1.2 = 0.8, while
    // masks of 0 and 1 stay put because their edge factor is 0.
    return roughenSource(R"glsl(
void main()
{
    vec4 noise = noiseHere();
    float m = displacedMask(noise.rg);
    // 4 m (1 - m) is 0 inside and outside the region and 1 halfway across its edge.
    float edge = 4.0 * m * (1.0 - m);
    writeGrey(clamp(m + (seededNoise(noise.r) - 0.5) * 1.2 * edge * scale, 0.0, 1.0));
}
)glsl");
}

juce::String roughenBody3FragmentShaderSource()
{
    // The push is at most 0.2 at scale 1, so masks below 0.26 stay black and those above 0.74 stay
    // white.
    return roughenSource(R"glsl(
void main()
{
    vec4 noise = noiseHere();
    float m = displacedMask(noise.gr);
    writeGrey(smoothstep(0.46, 0.54, m + (seededNoise(noise.g) - 0.5) * 0.4 * scale));
}
)glsl");
}

juce::String watercolorInfuseFragmentShaderSource()
{
    // Neighbouring index bytes lie 1/255, about 0.0039, apart, so a tolerance of 0.0025 absorbs
    // rounding without also matching the next index.
    return juce::String(swizzlePrelude) + R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float colorID;
uniform float texelWidth;
uniform float texelHeight;
void main()
{
    float id = swizzleIn(texture2D(inputImageTexture, textureCoordinate)).a;
    float dens = abs(id - colorID) < 0.0025 ? 1.0 : 0.0;
    gl_FragColor = swizzleOut(vec4(dens, dens, dens, 1.0));
}
)glsl";
}

juce::String watercolorRoughenEdge2FragmentShaderSource()
{
    // The two thresholds sit about 0.2 apart: with both noises at their middle, a mask of 0.4
    // gives region 0 and wide 1.
    return roughenSource(R"glsl(
void main()
{
    vec4 noise = noiseHere();
    float m = displacedMask(noise.br);
    float region = smoothstep(0.46, 0.54, m + (seededNoise(noise.b) - 0.5) * 0.4 * scale);
    float wide = smoothstep(0.25, 0.35, m + (seededNoise(noise.g) - 0.5) * 0.4 * scale);
    gl_FragColor = swizzleOut(vec4(region, region, wide, 1.0));
}
)glsl");
}

juce::String watercolorAccumulateFragmentShaderSource(InfuseAccumulateKind kind)
{
    // These lines are spliced into main below and depend on its names m and acc. Channels whose
    // mark is 0.5 or less keep their accumulated value, so where marks overlap the later draw
    // wins.
    const char* update = kind == InfuseAccumulateKind::full ? R"glsl(
    if (m.r > 0.5) { acc.r = perceivedColor; acc.g = colorID; acc.b = perceivedColor; }
)glsl"
                         : kind == InfuseAccumulateKind::blue ? R"glsl(
    if (m.r > 0.5) { acc.b = perceivedColor; }
)glsl"
                                                              : R"glsl(
    if (m.r > 0.5) { acc.r = perceivedColor; acc.g = colorID; }
    if (m.b > 0.5) { acc.b = perceivedColor; }
)glsl";
    return juce::String(swizzlePrelude) + R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D accumulateTexture;
uniform float texelWidth;
uniform float texelHeight;
uniform float adjustedFBOWidth;
uniform float adjustedFBOHeight;
uniform float colorID;
uniform float perceivedColor;
void main()
{
    vec4 m = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    vec2 at = vec2(textureCoordinate.x * adjustedFBOWidth, textureCoordinate.y * adjustedFBOHeight);
    vec4 acc = swizzleIn(texture2D(accumulateTexture, at));
)glsl" + update + R"glsl(
    gl_FragColor = swizzleOut(vec4(acc.r, acc.g, acc.b, 1.0));
}
)glsl";
}

namespace
{
    // Green must hold the ID exactly as the accumulate draw wrote it, under the same 0.0025
    // tolerance as the infuse source.
    const char* const wetCommon = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D accumulateWetTexture;
uniform float texelWidth;
uniform float texelHeight;
uniform float colorID;
uniform float perceivedColor;
bool isOwnRegion(vec2 at) { return abs(swizzleIn(texture2D(inputImageTexture, at)).g - colorID) < 0.0025; }
vec4 accumulated() { return swizzleIn(texture2D(accumulateWetTexture, textureCoordinate)); }
)glsl";
}

juce::String wetFillFragmentShaderSource()
{
    // Alpha sets how much pigment is taken: an accumulation of 0.8 with fill 0.5 and alpha 0.5
    // becomes mix(0.8, 0.4, 0.5) = 0.6. Drawing the same region again darkens it further.
    return juce::String(swizzlePrelude) + wetCommon + R"glsl(
uniform vec4 fillColor;
void main()
{
    vec4 acc = accumulated();
    if (isOwnRegion(textureCoordinate))
        acc.rgb = mix(acc.rgb, acc.rgb * fillColor.rgb, fillColor.a);
    gl_FragColor = swizzleOut(vec4(acc.rgb, 1.0));
}
)glsl";
}

juce::String wetOutlineFragmentShaderSource()
{
    // Only the region's own side of a border is darkened, one texel deep, and diagonal neighbours
    // do not count.
    return juce::String(swizzlePrelude) + wetCommon + R"glsl(
uniform vec4 outlineColor;
void main()
{
    vec4 acc = accumulated();
    vec2 dx = vec2(texelWidth, 0.0), dy = vec2(0.0, texelHeight);
    vec2 at = textureCoordinate;
    bool border = isOwnRegion(at) && ! (isOwnRegion(at + dx) && isOwnRegion(at - dx) && isOwnRegion(at + dy)
                                        && isOwnRegion(at - dy));
    if (border)
        acc.rgb = mix(acc.rgb, acc.rgb * outlineColor.rgb, outlineColor.a * clamp(perceivedColor, 0.0, 1.0));
    gl_FragColor = swizzleOut(vec4(acc.rgb, 1.0));
}
)glsl";
}

juce::String wetFilterFragmentShaderBody()
{
    // The caller must prepend the swizzle prelude and replace HARD_CODED_LENGTH with an integer
    // literal, since it bounds an int loop. Halving the doubled angle gives the flow direction:
    // (-1, 0) means 90 degrees. Pass 0 is not turned, and later passes turn by at most 0.3
    // radians. Taps are centred on the pixel, so 7 taps run from -3 to 3. Dividing by the summed
    // weights keeps brightness steady when taps in other regions are dropped.
    return R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D tensorImageTexture;
uniform sampler2D regionTexture;
uniform float texelWidth;
uniform float texelHeight;
uniform float DOC_SCALE;
uniform float SIGMA;
uniform int filterPass;
uniform vec2 tensorOffset;
uniform vec2 tensorScale;
void main()
{
    vec4 flow = swizzleIn(texture2D(tensorImageTexture, tensorOffset + textureCoordinate * tensorScale));
    vec2 doubled = flow.rg * 2.0 - 1.0;
    float angle = 0.5 * atan(doubled.y, doubled.x) + 0.3 * sin(float(filterPass) * 1.7);
    float spacing = clamp(DOC_SCALE, 0.0, 2.0) * 0.5;
    vec2 step = vec2(cos(angle) * texelWidth, sin(angle) * texelHeight) * spacing;
    float id = swizzleIn(texture2D(regionTexture, textureCoordinate)).g;
    // SIGMA of 6/255 … 18/255 gives a Gaussian of 1.5 … 4.5 taps.
    float width = max(SIGMA * 63.75, 0.5);
    vec3 sum = vec3(0.0);
    float total = 0.0;
    for (int i = 0; i < HARD_CODED_LENGTH; ++i)
    {
        float offset = float(i) - float(HARD_CODED_LENGTH - 1) * 0.5;
        vec2 at = textureCoordinate + step * offset;
        float same = abs(swizzleIn(texture2D(regionTexture, at)).g - id) < 0.0025 ? 1.0 : 0.0;
        float weight = exp(-0.5 * offset * offset / (width * width)) * same;
        sum += swizzleIn(texture2D(inputImageTexture, at)).rgb * weight;
        total += weight;
    }
    gl_FragColor = swizzleOut(vec4(sum / max(total, 1e-4), 1.0));
}
)glsl";
}

float wetWashTapSpacing(float documentScale) noexcept
{
    // Must stay equal to the spacing expression in the wash shader. Scale 1 gives 0.5, so 7 taps
    // reach 1.5 texels to each side; scales from 2 upwards give 1.
    return std::clamp(documentScale, 0.0f, 2.0f) * 0.5f;
}
