/*
 * Builds complete shader sources by joining fixed pieces of GLSL text in the order GLSL needs,
 * with declarations and helper functions ahead of the main that uses them. The image blends share
 * one block of inputs and sampling helpers, and the noise shaders share one noise generator, so a
 * change to either block reaches the whole group. Shaders whose arithmetic depends on which
 * channel is which convert texels with swizzleIn and write with swizzleOut. The diffuse,
 * neighbourhood and wide passes treat the channels alike and work on them as stored. Each call
 * returns a new string, and nothing is compiled or cached here.
 */
#include "BlendNoiseShaderSources.h"
#include "SamplingShaderSources.h"
#include "ShaderSourceText.h"

namespace
{
    // The base is read at the pixel's own coordinate, and only the source goes through srcOffset
    // and srcScale. overlayOf chooses its branch by the base, per channel: a base of 0.25 with a
    // source of 0.8 gives 2 · 0.25 · 0.8 = 0.4. At a base of 0.5 both branches equal the source,
    // so the switch leaves no visible step.
    const char* const blendDeclarations = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D srcImageTexture;
uniform vec2 srcOffset;
uniform vec2 srcScale;
uniform float strength;
vec4 baseTexel() { return swizzleIn(texture2D(inputImageTexture, textureCoordinate)); }
vec4 sourceTexel() { return swizzleIn(texture2D(srcImageTexture, srcOffset + textureCoordinate * srcScale)); }
vec3 overlayOf(vec3 b, vec3 o)
{
    return mix(2.0 * b * o, 1.0 - 2.0 * (1.0 - o) * (1.0 - b), step(0.5, b));
}
)glsl";

    // The main comes last because it calls baseTexel, sourceTexel and overlayOf. It must not
    // declare textureCoordinate, the two samplers or strength again, since the shared block
    // already does; a main with other inputs goes through withPrelude instead.
    juce::String blendSource(const char* main) { return juce::String(swizzlePrelude) + blendDeclarations + main; }

    const char* const placeholderMain = R"glsl(
void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }
)glsl";

    // A mask of 0 gives the source whatever the strength, and strength 0 gives the source
    // everywhere; only mask 1 at strength 1 gives the pure base. With mask 0.5 and strength 0.5
    // the factor is 0.75, so a quarter of the base remains. Alpha is mixed like the colours.
    const char* const maskBlendMain = R"glsl(
uniform sampler2D maskImageTexture;
void main()
{
    // The mask shares the base's frame: same size, same place.
    float m = texture2D(maskImageTexture, textureCoordinate).r;
    gl_FragColor = swizzleOut(mix(baseTexel(), sourceTexel(), 1.0 - m * strength));
}
)glsl";

    // Both terms carry b.a, so the base's alpha comes out unchanged and the source's alpha plays
    // no part. Base 0.25 and source 0.8 overlay to 0.4; at strength 0.5 the result is 0.325.
    const char* const overlayMain = R"glsl(
void main()
{
    vec4 b = baseTexel();
    vec4 o = sourceTexel();
    gl_FragColor = swizzleOut(vec4(overlayOf(b.rgb, o.rgb), b.a) * strength + b * (1.0 - strength));
}
)glsl";

    // Strength enters twice: first in t, the partly applied overlay, then in the mix between the
    // base and t · o. With base, source and strength all 0.5, t is 0.5 and the result is 0.25 +
    // 0.125 = 0.375. The product includes alpha, so at full strength the result's alpha is b.a ·
    // o.a.
    const char* const overlayMultiplyMain = R"glsl(
void main()
{
    vec4 b = baseTexel();
    vec4 o = sourceTexel();
    vec4 t = vec4(overlayOf(b.rgb, o.rgb), b.a) * strength + b * (1.0 - strength);
    gl_FragColor = swizzleOut(b * (1.0 - strength) + t * o * strength);
}
)glsl";

    // Strength darkens the source before the comparison, but the final mix uses the source at full
    // value. Base 0.4, source 0.8 and strength 0.25 give max(0.4, 0.2) = 0.4 for an opaque source;
    // at source alpha 0.5 this becomes 0.6. The result's alpha is the source's, because both ends
    // of the mix hold o.a.
    const char* const lightenMain = R"glsl(
void main()
{
    vec4 b = baseTexel();
    vec4 o = sourceTexel();
    vec4 l = vec4(max(b.rgb, o.rgb * strength), o.a);
    gl_FragColor = swizzleOut(mix(l, o, 1.0 - o.a));
}
)glsl";

    // Half a level decides what counts as a source of 0 or 1: there the byte rule (a burn by 0
    // gives 0, a dodge by 1 gives 1 unless the base is 0) replaces a division by zero.
    const char* const vividLightMain = R"glsl(
const float halfLevel = 0.5 / 255.0;
vec4 colourBurn(vec4 b, vec4 o)
{
    vec4 burnt = clamp(1.0 - (1.0 - b) / max(o, halfLevel), 0.0, 1.0);
    return mix(burnt, vec4(0.0), step(o, vec4(halfLevel)));
}
vec3 vividLight(vec3 b, vec3 o)
{
    vec3 burn = clamp(1.0 - (1.0 - b) / max(2.0 * o, halfLevel), 0.0, 1.0);
    burn = mix(burn, vec3(0.0), step(o, vec3(halfLevel)));
    vec3 dodge = clamp(b / max(1.0 - 2.0 * (o - 0.5), halfLevel), 0.0, 1.0);
    dodge = mix(dodge, step(halfLevel, b), step(1.0 - halfLevel, o));
    return mix(burn, dodge, step(0.5, o));
}
void main()
{
    vec4 b = baseTexel();
    vec4 o = sourceTexel();
    vec4 t = vec4(vividLight(b.rgb, o.rgb), b.a) * strength + b * (1.0 - strength);
    gl_FragColor = swizzleOut(b * (1.0 - strength) + colourBurn(t, o) * strength);
}
)glsl";

    // The grey a is the plain mean of the channels. At a = 0.25 the tint is halfway from black to
    // the source, at 0.75 halfway from the source to white, and at 0.5 both branches give the
    // source itself. The tint then counts by o.a · strength. The alpha written is separate from
    // that mix: an opaque source keeps the base's alpha, while base 0.5 under source alpha 0.75
    // gives 0.75.
    const char* const handTintMain = R"glsl(
void main()
{
    vec4 b = baseTexel();
    vec4 o = sourceTexel();
    float a = (b.r + b.g + b.b) / 3.0;
    vec4 s = a <= 0.5 ? mix(vec4(0.0, 0.0, 0.0, 1.0), o, a / 0.5) : mix(vec4(1.0), o, 1.0 - (a - 0.5) / 0.5);
    vec4 r = mix(b, vec4(s.rgb, o.a), o.a * strength);
    gl_FragColor = swizzleOut(vec4(r.rgb, clamp(b.a + 1.0 - o.a, 0.0, 1.0)));
}
)glsl";

    // Blue is spread over squares 0 … 63 and the two nearest are mixed. Blue 0.5 gives 31.5:
    // square 31 has its corner at (0.875, 0.375), square 32 at (0, 0.5), and each counts half. At
    // blue 1 floor and ceil are both 63, so no square past the last is read. Red and green run
    // from texel centre 0.5 to 63.5 inside a square, which keeps a linear filter from mixing in
    // the neighbouring square.
    const char* const lookupMain = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float texelWidth;
uniform float texelHeight;
uniform float strength;
vec2 squareCorner(float index)
{
    float row = floor(index / 8.0);
    return vec2(index - 8.0 * row, row) * 0.125;
}
void main()
{
    vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    float b = c.b * 63.0;
    vec2 within = vec2(0.5 / 512.0) + (0.125 - 1.0 / 512.0) * c.rg;
    vec4 p = swizzleIn(texture2D(inputImageTexture2, squareCorner(floor(b)) + within));
    vec4 q = swizzleIn(texture2D(inputImageTexture2, squareCorner(ceil(b)) + within));
    vec4 l = mix(p, q, fract(b));
    gl_FragColor = swizzleOut(mix(c, vec4(l.rgb, c.a), strength));
}
)glsl";

    // Texel (x, y) of permTexture holds, as raw bytes, a gradient (x, y, z) · 64 + 64 in bytes
    // 0 … 2 and the hash P[(x + P[y]) mod 256] in byte 3; it is sampled NEAREST at texel centres.
    const char* const gradientNoise = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D permTexture;
uniform float texelWidth;
uniform float texelHeight;
uniform float seed;
uniform float scale;
uniform float weight1;
uniform float weight2;
uniform float weight3;
uniform float weight4;
uniform float weight5;
uniform float weight6;
uniform float weight7;
uniform float imageWidth;
uniform float imageHeight;
uniform vec2 tileOffset;
uniform float strength;

vec2 latticeGradient(vec2 corner)
{
    vec4 texel = texture2D(permTexture, (mod(corner, 256.0) + 0.5) / 256.0);
    return texel.rg * (255.0 / 64.0) - 1.0;
}
float smootherStep(float t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }
// Gradient noise of one octave, about -1 … 1.
float gradientNoise(vec2 p)
{
    vec2 cell = floor(p);
    vec2 f = p - cell;
    float n00 = dot(latticeGradient(cell), f);
    float n10 = dot(latticeGradient(cell + vec2(1.0, 0.0)), f - vec2(1.0, 0.0));
    float n01 = dot(latticeGradient(cell + vec2(0.0, 1.0)), f - vec2(0.0, 1.0));
    float n11 = dot(latticeGradient(cell + vec2(1.0, 1.0)), f - vec2(1.0, 1.0));
    vec2 u = vec2(smootherStep(f.x), smootherStep(f.y));
    return mix(mix(n00, n10, u.x), mix(n01, n11, u.x), u.y);
}
// The seven octaves, each twice the frequency of the one before and shifted by its own part of
// the lattice (so octaves do not line up at the origin); the seed moves the whole lattice.
float fractalNoise()
{
    vec2 pixel = tileOffset + textureCoordinate / vec2(texelWidth, texelHeight);
    // Pixels per lattice cell grow with the image, so a picture looks the same at any size.
    vec2 p = pixel * (1024.0 / max(imageWidth, imageHeight)) * scale / 64.0;
    vec2 shift = floor(mod(vec2(seed * 37.0, seed * 91.0), 256.0));
    float weights[7];
    weights[0] = weight1; weights[1] = weight2; weights[2] = weight3; weights[3] = weight4;
    weights[4] = weight5; weights[5] = weight6; weights[6] = weight7;
    float sum = 0.0;
    float frequency = 1.0;
    for (int k = 0; k < 7; ++k)
    {
        sum += weights[k] * gradientNoise(p * frequency + shift + vec2(float(k) * 19.0, float(k) * 47.0));
        frequency *= 2.0;
    }
    return clamp(sum * 0.5 + 0.5, 0.0, 1.0);
}
)glsl";

    // Writes the clamped noise into all three colours with alpha 1. The input image is not
    // sampled, so the result depends on the uniforms, the position and permTexture alone.
    const char* const noiseMaskMain = R"glsl(
void main()
{
    float n = fractalNoise();
    gl_FragColor = swizzleOut(vec4(n, n, n, 1.0));
}
)glsl";

    // Noise of 0.5, which is what an octave sum of 0 maps to, leaves the colour as it is in both
    // overlay branches. A colour of 0.25 under noise 0.75 overlays to 0.375, and strength 0.5
    // brings it to 0.3125. The overlay formula is written out here because this source does not
    // include the blend helpers.
    const char* const noiseAMain = R"glsl(
void main()
{
    vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    vec3 n = vec3(fractalNoise());
    vec3 overlaid = mix(2.0 * c.rgb * n, 1.0 - 2.0 * (1.0 - n) * (1.0 - c.rgb), step(0.5, c.rgb));
    gl_FragColor = swizzleOut(vec4(mix(c.rgb, overlaid, strength), c.a));
}
)glsl";

    // Taking 0.5 away puts the noise in −0.5 … 0.5, so strength 0.2 moves a channel by at most
    // 0.1. The same amount goes to all three channels, which keeps their differences until the
    // clamp cuts one off.
    const char* const noiseBMain = R"glsl(
void main()
{
    vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    float n = fractalNoise() - 0.5;
    gl_FragColor = swizzleOut(vec4(clamp(c.rgb + n * strength, 0.0, 1.0), c.a));
}
)glsl";

    // Stands first because a precision statement covers only the declarations after it. The
    // diffuse program declares texelWidth and texelHeight in both stages, and GLSL ES requires a
    // uniform shared by both to have the same type and precision.
    const char* const vertexPrecision = R"glsl(
precision highp float;
precision highp int;
)glsl";

    const char* const plainVertexHeader = R"glsl(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
uniform float texelWidth;
uniform float texelHeight;
varying vec2 textureCoordinate;
)glsl";

    // The position passes through untransformed, so the vertices must already be in clip space.
    const char* const diffuseVertexMain = R"glsl(
void main()
{
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy;
}
)glsl";

    // The offsets are whole pixels, so every read lands on a texel centre and a tile reads what
    // the whole image would.
    const char* const diffuseMain = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float texelWidth;
uniform float texelHeight;
uniform float diffuse;
uniform float seed;
uniform float reach;
uniform vec2 tileOffset;
uniform int filterPass;
float hashOf(vec2 p)
{
    vec3 q = fract(vec3(p.xyx) * vec3(0.1031, 0.1030, 0.0973));
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
void main()
{
    vec2 texel = vec2(texelWidth, texelHeight);
    vec2 pixel = tileOffset + floor(textureCoordinate / texel);
    vec2 key = pixel + vec2(seed * 131.0 + float(filterPass) * 17.0, seed * 71.0 - float(filterPass) * 29.0);
    vec2 pick = vec2(hashOf(key), hashOf(key + vec2(57.0, 113.0)));
    vec2 offset = min(floor(pick * (2.0 * reach + 1.0)), 2.0 * reach) - reach;
    gl_FragColor = texture2D(inputImageTexture, textureCoordinate + offset * texel);
}
)glsl";

    // The weights are 4 for the centre, 2 for each side and 1 for each corner, 16 in total, so a
    // flat area keeps its value. A lone pixel of 1 among zeros becomes 0.25. The varying names
    // must match those written by the 3 × 3 vertex shader.
    const char* const neighbourhoodMain = R"glsl(
varying vec2 textureCoordinate;
varying vec2 leftTextureCoordinate;
varying vec2 rightTextureCoordinate;
varying vec2 topTextureCoordinate;
varying vec2 bottomTextureCoordinate;
varying vec2 topLeftTextureCoordinate;
varying vec2 topRightTextureCoordinate;
varying vec2 bottomLeftTextureCoordinate;
varying vec2 bottomRightTextureCoordinate;
uniform sampler2D inputImageTexture;
void main()
{
    vec4 corners = texture2D(inputImageTexture, topLeftTextureCoordinate)
                   + texture2D(inputImageTexture, topRightTextureCoordinate)
                   + texture2D(inputImageTexture, bottomLeftTextureCoordinate)
                   + texture2D(inputImageTexture, bottomRightTextureCoordinate);
    vec4 sides = texture2D(inputImageTexture, leftTextureCoordinate)
                 + texture2D(inputImageTexture, rightTextureCoordinate)
                 + texture2D(inputImageTexture, topTextureCoordinate)
                 + texture2D(inputImageTexture, bottomTextureCoordinate);
    gl_FragColor = (corners + 2.0 * sides + 4.0 * texture2D(inputImageTexture, textureCoordinate)) / 16.0;
}
)glsl";

    // Each ring tap weighs 1/16, so the eight add up to the centre's half and the total is 1. A
    // reach of 0 returns the pixel unchanged. Reach counts pixels and is turned into texture
    // coordinates by the texel size.
    const char* const wideMain = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float texelWidth;
uniform float texelHeight;
uniform float reach;
void main()
{
    vec2 r = reach * vec2(texelWidth, texelHeight);
    vec4 ring = texture2D(inputImageTexture, textureCoordinate + vec2(-r.x, -r.y))
                + texture2D(inputImageTexture, textureCoordinate + vec2(0.0, -r.y))
                + texture2D(inputImageTexture, textureCoordinate + vec2(r.x, -r.y))
                + texture2D(inputImageTexture, textureCoordinate + vec2(-r.x, 0.0))
                + texture2D(inputImageTexture, textureCoordinate + vec2(r.x, 0.0))
                + texture2D(inputImageTexture, textureCoordinate + vec2(-r.x, r.y))
                + texture2D(inputImageTexture, textureCoordinate + vec2(0.0, r.y))
                + texture2D(inputImageTexture, textureCoordinate + vec2(r.x, r.y));
    gl_FragColor = 0.5 * texture2D(inputImageTexture, textureCoordinate) + ring / 16.0;
}
)glsl";

    // For bodies that declare their own inputs. It returns a juce::String so that callers can
    // append further literals with +, which two plain char pointers would not allow.
    juce::String withPrelude(const char* body) { return juce::String(swizzlePrelude) + body; }
}

juce::String compositePlaceholderFragmentShaderSource() { return blendSource(placeholderMain); }
juce::String maskBlendFragmentShaderSource() { return blendSource(maskBlendMain); }
juce::String overlayFragmentShaderSource() { return blendSource(overlayMain); }
juce::String overlayMultiplyFragmentShaderSource() { return blendSource(overlayMultiplyMain); }
juce::String lightenFragmentShaderSource() { return blendSource(lightenMain); }
juce::String vividLightColorBurnFragmentShaderSource() { return blendSource(vividLightMain); }
juce::String handTintFragmentShaderSource() { return blendSource(handTintMain); }
juce::String lookupTableFragmentShaderSource() { return withPrelude(lookupMain); }
// The generator goes between the prelude and the main, as each noise main calls fractalNoise and
// relies on the inputs declared there.
juce::String noiseMaskFragmentShaderSource() { return withPrelude(gradientNoise) + noiseMaskMain; }
juce::String noiseImageAFragmentShaderSource() { return withPrelude(gradientNoise) + noiseAMain; }
juce::String noiseImageBFragmentShaderSource() { return withPrelude(gradientNoise) + noiseBMain; }
juce::String diffuseVertexShaderSource() { return juce::String(vertexPrecision) + plainVertexHeader + diffuseVertexMain; }
juce::String diffuseFragmentShaderSource() { return withPrelude(diffuseMain); }
// The 3 × 3 text follows the precision lines directly, without plainVertexHeader, as it brings its
// own declarations.
juce::String neighbourhoodVertexShaderSource() { return juce::String(vertexPrecision) + threeByThreeVertexShaderSource; }
juce::String neighbourhoodFragmentShaderSource() { return withPrelude(neighbourhoodMain); }
juce::String wideFragmentShaderSource() { return withPrelude(wideMain); }
