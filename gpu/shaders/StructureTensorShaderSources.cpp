#include "StructureTensorShaderSources.h"
#include "ColourFunctionShaderSources.h"
#include "ShaderSourceText.h"
#include <algorithm>
#include <cmath>

const char* const tensorNeighbourVertexShaderSource = R"glsl(
attribute vec4 position;
attribute vec2 inputTextureCoordinate;
uniform float texelWidth;
uniform float texelHeight;
varying vec2 textureCoordinate0;
varying vec2 textureCoordinate1;
varying vec2 textureCoordinate2;
varying vec2 textureCoordinate3;
void main()
{
    gl_Position = position;
    vec2 t = inputTextureCoordinate.xy;
    textureCoordinate0 = t + vec2(-texelWidth, 0.0);
    textureCoordinate1 = t + vec2(texelWidth, 0.0);
    textureCoordinate2 = t + vec2(0.0, texelHeight);
    textureCoordinate3 = t + vec2(0.0, -texelHeight);
}
)glsl";

const char* const sevenTapVertexShaderSource = R"glsl(
attribute vec4 position;
attribute vec2 inputTextureCoordinate;
uniform float texelWidthOffset;
uniform float texelHeightOffset;
uniform float blurSpread;
varying vec2 TextCoordOut0;
varying vec2 TextCoordOut1;
varying vec2 TextCoordOut2;
varying vec2 TextCoordOut3;
varying vec2 TextCoordOut4;
varying vec2 TextCoordOut5;
varying vec2 TextCoordOut6;
void main()
{
    gl_Position = position;
    vec2 t = inputTextureCoordinate.xy;
    vec2 step = vec2(texelWidthOffset, texelHeightOffset) * blurSpread;
    TextCoordOut0 = t - 3.0 * step;
    TextCoordOut1 = t - 2.0 * step;
    TextCoordOut2 = t - step;
    TextCoordOut3 = t;
    TextCoordOut4 = t + step;
    TextCoordOut5 = t + 2.0 * step;
    TextCoordOut6 = t + 3.0 * step;
}
)glsl";

namespace
{
    // Signed values in −1 … 1 around byte 128, so that zero is stored exactly and a flat area
    // adds no bias to the averages.
    const char* const signedCoding = R"glsl(
vec2 encodeSigned(vec2 v) { return (128.0 + 127.0 * clamp(v, -1.0, 1.0)) / 255.0; }
vec2 decodeSigned(vec2 e) { return (255.0 * e - 128.0) / 127.0; }
)glsl";

    // Central differences of the luma of the four neighbours. Their doubled-angle vector has
    // the length |d|, at most √2 for values in 0 … 1, hence the scale.
    const char* const getTensorsBody = R"glsl(
varying vec2 textureCoordinate0;
varying vec2 textureCoordinate1;
varying vec2 textureCoordinate2;
varying vec2 textureCoordinate3;
uniform sampler2D inputImageTexture;
const float toUnitDisc = 0.70710678;
float greyAt(vec2 c)
{
    return dot(swizzleIn(texture2D(inputImageTexture, c)).rgb, vec3(0.299, 0.587, 0.114));
}
void main()
{
    vec2 d = vec2(greyAt(textureCoordinate1) - greyAt(textureCoordinate0),
                  greyAt(textureCoordinate2) - greyAt(textureCoordinate3));
    float magnitude = length(d);
    vec2 doubled = magnitude > 1.0e-6 ? vec2(d.x * d.x - d.y * d.y, 2.0 * d.x * d.y) / magnitude : vec2(0.0);
    gl_FragColor = vec4(encodeSigned(doubled * toUnitDisc), magnitude * toUnitDisc, 1.0);
}
)glsl";

    // Binomial weights: a Gaussian of seven taps that sums to exactly 1, so the signed coding
    // is averaged without drift.
    const char* const blurTensorsBody = R"glsl(
varying vec2 TextCoordOut0;
varying vec2 TextCoordOut1;
varying vec2 TextCoordOut2;
varying vec2 TextCoordOut3;
varying vec2 TextCoordOut4;
varying vec2 TextCoordOut5;
varying vec2 TextCoordOut6;
uniform sampler2D inputImageTexture;
void main()
{
    vec4 sum = (texture2D(inputImageTexture, TextCoordOut0) + texture2D(inputImageTexture, TextCoordOut6)) * (1.0 / 64.0);
    sum += (texture2D(inputImageTexture, TextCoordOut1) + texture2D(inputImageTexture, TextCoordOut5)) * (6.0 / 64.0);
    sum += (texture2D(inputImageTexture, TextCoordOut2) + texture2D(inputImageTexture, TextCoordOut4)) * (15.0 / 64.0);
    sum += texture2D(inputImageTexture, TextCoordOut3) * (20.0 / 64.0);
    gl_FragColor = sum;
}
)glsl";

    // The flow runs along the edges, at right angles to the averaged gradient: in doubled
    // angles that is the opposite vector. Coherence compares the averaged orientation's length
    // with the averaged gradient length: 1 where all gradients agree, 0 where they cancel.
    const char* const getTensorsAngleBody = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
const float noOrientation = 0.004;
void main()
{
    vec4 tensor = texture2D(inputImageTexture, textureCoordinate);
    vec2 gradient = decodeSigned(tensor.rg);
    float agreement = length(gradient);
    vec2 flow = agreement > noOrientation ? -gradient / agreement : vec2(0.0);
    float coherence = tensor.b > noOrientation ? clamp(agreement / tensor.b, 0.0, 1.0) : 0.0;
    gl_FragColor = swizzleOut(vec4(encodeSigned(flow), coherence, 1.0));
}
)glsl";

    juce::String withPrelude(const char* body)
    {
        return juce::String(swizzlePrelude) + signedCoding + body;
    }
}

// Whole-image pixels, and where they lie in the tile's texture and in the field part's
// (GPUFieldMapping): the bodies that follow a field keep their points in whole-image pixels,
// so tiled and untiled passes do the same arithmetic. A point is held to the samplers' grid
// (1/256 of a texel, where they round it anyway) before it becomes a texture coordinate: from
// a point on that grid every tiling reaches the same texels with the same weights.
const char* const fieldMappingFunctions = R"glsl(
uniform vec2 tileOrigin;
uniform vec2 tileSize;
uniform vec2 fieldScale;
uniform vec2 fieldPartOrigin;
uniform vec2 fieldPartSize;
vec2 pixelHere() { return gl_FragCoord.xy + tileOrigin; }
vec2 onSamplerGrid(vec2 p) { return floor(p * 256.0 + 0.5) / 256.0; }
vec2 tileCoordinate(vec2 p) { return (onSamplerGrid(p) - tileOrigin) / tileSize; }
vec2 fieldCoordinate(vec2 p) { return (onSamplerGrid(p * fieldScale) - fieldPartOrigin) / fieldPartSize; }
)glsl";

// Follows the flow from the fragment both ways for strokeSteps steps of docScale pixels,
// turning each direction to agree with the last (orientations have no sign), and averages the
// colours met with Gaussian weights that fade to e^-2 at the stroke's end. The texels are
// averaged as they lie, so all four bytes are smoothed alike. Where the orientation image
// has no direction the stroke ends.
const char* const anisotropicSmoothShaderBody = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D tensorImageTexture;
uniform int filterPass;
const int strokeSteps = HARD_CODED_LENGTH;
const float docScale = DOC_SCALE;
const float falloff = 2.0 / float(strokeSteps * strokeSteps);
vec2 decodeSigned(vec2 e) { return (255.0 * e - 128.0) / 127.0; }
vec2 flowAt(vec2 p)
{
    vec2 doubled = decodeSigned(swizzleIn(texture2D(tensorImageTexture, fieldCoordinate(p))).rg);
    if (dot(doubled, doubled) < 0.0025)
        return vec2(0.0);
    float angle = 0.5 * atan(doubled.y, doubled.x);
    return vec2(cos(angle), sin(angle));
}
void follow(float heading, inout vec4 sum, inout float total)
{
    vec2 position = pixelHere();
    vec2 previous = heading * flowAt(position);
    for (int i = 1; i <= strokeSteps; ++i)
    {
        vec2 direction = flowAt(position);
        if (dot(direction, previous) < 0.0)
            direction = -direction;
        if (dot(direction, direction) == 0.0)
            break;
        position += direction * docScale;
        float weight = exp(-falloff * float(i * i));
        sum += texture2D(inputImageTexture, tileCoordinate(position)) * weight;
        total += weight;
        previous = direction;
    }
}
void main()
{
    vec4 sum = texture2D(inputImageTexture, textureCoordinate);
    float total = 1.0;
    follow(1.0, sum, total);
    follow(-1.0, sum, total);
    gl_FragColor = sum / total;
}
)glsl";

juce::String getTensorsFragmentShaderSource()
{
    return withPrelude(getTensorsBody);
}

juce::String blurTensorsFragmentShaderSource()
{
    return juce::String(swizzlePrelude) + blurTensorsBody;
}

juce::String getTensorsAngleFragmentShaderSource()
{
    return withPrelude(getTensorsAngleBody);
}

int bakedStrokeLength(float length) noexcept
{
    if (! (length >= 1.0f)) // also not a number
        return 1;
    return (int) std::min(length, (float) longestBakedStrokeLength);
}

juce::String bakedStrokeLengthText(float length)
{
    return juce::String(bakedStrokeLength(length));
}

float bakedDocumentScale(float scale) noexcept
{
    if (! (scale > 0.0f))
        return 0.0f;
    return std::min(scale, largestBakedDocumentScale);
}

juce::String bakedDocumentScaleText(float scale)
{
    return glslFixedNumber(bakedDocumentScale(scale), 2);
}

juce::String anisotropicSmoothFragmentShaderSource(float length, float scale)
{
    const auto body = juce::String(anisotropicSmoothShaderBody).replace("HARD_CODED_LENGTH", bakedStrokeLengthText(length));
    return (juce::String(swizzlePrelude) + colourFunctionsShaderSource + fieldMappingFunctions + body)
        .replace("DOC_SCALE", bakedDocumentScaleText(scale));
}
