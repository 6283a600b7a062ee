/*
 * Supplies shader text for filters that look at a pixel's surroundings or at two images. The 3×3
 * vertex shader works out nine coordinates, the rasteriser interpolates them and the convolution
 * samples there, so the varying names on both sides must stay identical or the program fails to
 * link. The two-input vertex shader stands apart and serves fragment sources that declare its two
 * varyings.
 */
#include "SamplingShaderSources.h"
#include "ShaderSourceText.h"

// The offsets are constant, so adding them per vertex and interpolating gives the same coordinates
// as adding them per fragment. With texelWidth 0.01 and t.x 0.5, left is 0.49 and right 0.51.
const char* const threeByThreeVertexShaderSource = R"glsl(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
uniform float texelWidth;
uniform float texelHeight;
varying vec2 textureCoordinate;
varying vec2 leftTextureCoordinate;
varying vec2 rightTextureCoordinate;
varying vec2 topTextureCoordinate;
varying vec2 topLeftTextureCoordinate;
varying vec2 topRightTextureCoordinate;
varying vec2 bottomTextureCoordinate;
varying vec2 bottomLeftTextureCoordinate;
varying vec2 bottomRightTextureCoordinate;
void main()
{
    gl_Position = position;
    vec2 w = vec2(texelWidth, 0.0);
    vec2 h = vec2(0.0, texelHeight);
    vec2 t = inputTextureCoordinate.xy;
    textureCoordinate = t;
    leftTextureCoordinate = t - w;
    rightTextureCoordinate = t + w;
    topTextureCoordinate = t - h;
    topLeftTextureCoordinate = t - w - h;
    topRightTextureCoordinate = t + w - h;
    bottomTextureCoordinate = t + h;
    bottomLeftTextureCoordinate = t - w + h;
    bottomRightTextureCoordinate = t + w + h;
}
)glsl";

// In GLSL convolutionMatrix[0] is a column, yet here it holds the top row's weights, so nine
// floats listed row by row go up untransposed. Alpha is weighted too: weights that sum to 1 keep a
// flat area (5 · 0.4 − 4 · 0.4 = 0.4), while a sum of 0 takes its alpha to 0 as well.
juce::String threeByThreeConvolutionFragmentShaderSource()
{
    // The prelude only for its precision: the sum is per channel, so no swizzle is needed.
    return juce::String(swizzlePrelude) + R"glsl(
uniform sampler2D inputImageTexture;
uniform mat3 convolutionMatrix;
varying vec2 textureCoordinate;
varying vec2 leftTextureCoordinate;
varying vec2 rightTextureCoordinate;
varying vec2 topTextureCoordinate;
varying vec2 topLeftTextureCoordinate;
varying vec2 topRightTextureCoordinate;
varying vec2 bottomTextureCoordinate;
varying vec2 bottomLeftTextureCoordinate;
varying vec2 bottomRightTextureCoordinate;
void main()
{
    vec4 top = texture2D(inputImageTexture, topLeftTextureCoordinate) * convolutionMatrix[0][0]
             + texture2D(inputImageTexture, topTextureCoordinate) * convolutionMatrix[0][1]
             + texture2D(inputImageTexture, topRightTextureCoordinate) * convolutionMatrix[0][2];
    vec4 middle = texture2D(inputImageTexture, leftTextureCoordinate) * convolutionMatrix[1][0]
                + texture2D(inputImageTexture, textureCoordinate) * convolutionMatrix[1][1]
                + texture2D(inputImageTexture, rightTextureCoordinate) * convolutionMatrix[1][2];
    vec4 bottom = texture2D(inputImageTexture, bottomLeftTextureCoordinate) * convolutionMatrix[2][0]
                + texture2D(inputImageTexture, bottomTextureCoordinate) * convolutionMatrix[2][1]
                + texture2D(inputImageTexture, bottomRightTextureCoordinate) * convolutionMatrix[2][2];
    gl_FragColor = top + middle + bottom;
}
)glsl";
}

// Separate coordinates let the second image be turned or cropped independently of the first.
const char* const twoInputVertexShaderSource = R"glsl(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
attribute vec4 inputTextureCoordinate2;
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
void main()
{
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy;
    textureCoordinate2 = inputTextureCoordinate2.xy;
}
)glsl";
