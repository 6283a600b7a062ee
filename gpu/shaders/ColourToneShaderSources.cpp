/*
 * Puts together the fragment sources for Lab conversion, contrast and tone changes, sharpening
 * against a blurred image, and resizing. Each source starts with the swizzle prelude and the
 * common input, then adds the declarations its main needs. Local contrast and resize read their
 * second image through an offset and scale, while the unsharp masks read theirs at a second
 * varying. The colour mains compute on swizzled texels and carry alpha through from the main
 * input.
 */
#include "ColourToneShaderSources.h"
#include "ColourFunctionShaderSources.h"
#include "ShaderSourceText.h"

namespace
{
    const char* const inputDeclarations = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
)glsl";

    // The CPU's sRGB and Lab constants (colour/SxColorModels), so both roads agree per level.
    const char* const labFunctions = R"glsl(
const vec3 labWhite = vec3(0.950456, 1.0, 1.088754);
vec3 srgbToLinear(vec3 c)
{
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.0404482362771076), c));
}
vec3 linearToSrgb(vec3 c)
{
    vec3 l = max(c, 0.0);
    return mix(12.92 * l, 1.055 * pow(l, vec3(0.41666666)) - 0.055, step(vec3(0.0031306684425005883), l));
}
vec3 labF(vec3 t)
{
    // pow only sees the upper branch's range: pow(0, y) is undefined in GLSL.
    return mix(7.787037037037037 * t + 0.13793103448275862, pow(max(t, 0.008856451679035631), vec3(0.33333334)),
               step(vec3(0.008856451679035631), t));
}
vec3 labFInverse(vec3 t)
{
    return mix((t - 0.13793103448275862) * 0.12841854934601665, t * t * t, step(vec3(0.20689655172413793), t));
}
)glsl";

    // Lightness 0 … 100 is stretched by 2.55 and the two colour axes are shifted by 128 to fit
    // bytes. Black gives equal f values, so it is stored as (0, 128, 128); an axis value of −20.3
    // becomes floor(107.7) = 107. The clamp also catches a lightness that rounding leaves just
    // below 0. The scale and shift must stay the inverse of those in labToRgbMain.
    const char* const rgbToLabMain = R"glsl(
void main()
{
    vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    vec3 lin = srgbToLinear(c.rgb);
    vec3 xyz = vec3(dot(vec3(0.41239558896741424, 0.3575834307637148, 0.18049264738170157), lin),
                    dot(vec3(0.21258623078559555, 0.7151703037034108, 0.07220049864333623), lin),
                    dot(vec3(0.019297215491746945, 0.11918386458084854, 0.9504971251315798), lin));
    vec3 f = labF(xyz / labWhite);
    vec3 lab = vec3(116.0 * f.y - 16.0, 500.0 * (f.x - f.y), 200.0 * (f.y - f.z));
    // Truncated as the CPU's Lab bytes are; the framebuffer then stores k / 255 as k exactly.
    vec3 bytes = clamp(floor(lab * vec3(2.55, 1.0, 1.0) + vec3(0.0, 128.0, 128.0)), 0.0, 255.0);
    gl_FragColor = swizzleOut(vec4(bytes / 255.0, c.a));
}
)glsl";

    // Undoes the byte coding first: a lightness byte of 102 is 40, and an axis byte of 128 is 0.
    // The bytes (0, 128, 128) lead back to black. As an example of the gamut step, linear (−0.1,
    // 0.2, 0.5) becomes (0, 0.3, 0.6), which keeps the differences between channels where a clamp
    // would not; values above 1 are clamped at the end.
    const char* const labToRgbMain = R"glsl(
void main()
{
    vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    vec3 bytes = c.rgb * 255.0;
    vec3 lab = vec3(bytes.x / 2.55, bytes.y - 128.0, bytes.z - 128.0);
    float fy = (lab.x + 16.0) / 116.0;
    vec3 xyz = labWhite * labFInverse(vec3(fy + lab.y / 500.0, fy, fy - lab.z / 200.0));
    vec3 lin = vec3(dot(vec3(3.2406, -1.5372, -0.4986), xyz), dot(vec3(-0.9689, 1.8758, 0.0415), xyz),
                    dot(vec3(0.0557, -0.2040, 1.0570), xyz));
    // Outside the gamut below 0, all three move up by the lowest, as the CPU's conversion does.
    lin -= min(min(min(lin.r, lin.g), lin.b), 0.0);
    // Rounded (the framebuffer's own conversion) where the CPU truncates: the round trip then
    // loses one truncation, not two.
    gl_FragColor = swizzleOut(vec4(clamp(linearToSrgb(lin), 0.0, 1.0), c.a));
}
)glsl";

    // The CPU-held second image of the local-contrast and resize filters and where the frame
    // lies in it.
    const char* const sourceImageDeclarations = R"glsl(
uniform sampler2D srcImageTexture;
uniform vec2 srcOffset;
uniform vec2 srcScale;
vec2 sourceCoordinate() { return srcOffset + textureCoordinate * srcScale; }
)glsl";

    // Pushes each channel away from the blurred image: 0.6 against 0.5 at intensity 2 gives 0.8.
    // Intensity 0 keeps the pixel, and −1 gives the blurred colour. The shader itself does not
    // clamp the result.
    const char* const localContrastMain = R"glsl(
uniform float intensity;
void main()
{
    vec4 sharp = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    vec3 blurred = swizzleIn(texture2D(srcImageTexture, sourceCoordinate())).rgb;
    gl_FragColor = swizzleOut(vec4(sharp.rgb + (sharp.rgb - blurred) * intensity, sharp.a));
}
)glsl";

    // Scales around mid-grey: at contrast 2, 0.6 becomes 0.7, and 0.9 becomes 1.3, which is not
    // clamped here. Contrast 1 changes nothing and 0 gives flat grey.
    const char* const contrastMain = R"glsl(
uniform float contrast;
void main()
{
    vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    gl_FragColor = swizzleOut(vec4((c.rgb - 0.5) * contrast + 0.5, c.a));
}
)glsl";

    // The three amounts apply one after another, each to the result of the one before:
    // saturation scales the distance from the pixel's luminance (weights CONVERSION_MATRIX),
    // so 0 keeps the colour, -1 gives its grey and 1 doubles the distance; contrast then scales
    // the distance from mid-grey by contrastAmount (1 keeps it); gamma last raises the clamped
    // result to 1 / gammaAmount (above 1 brightens the mid-tones, 1 keeps them), so pow never
    // sees a value below 0.
    const char* const saturateContrastGammaMain = R"glsl(
uniform float saturateAmount;
uniform float contrastAmount;
uniform float gammaAmount;
uniform vec3 CONVERSION_MATRIX;
void main()
{
    vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    float luminance = dot(c.rgb, CONVERSION_MATRIX);
    vec3 rgb = mix(vec3(luminance), c.rgb, 1.0 + saturateAmount);
    rgb = (rgb - 0.5) * contrastAmount + 0.5;
    rgb = pow(clamp(rgb, 0.0, 1.0), vec3(1.0 / gammaAmount));
    gl_FragColor = swizzleOut(vec4(rgb, c.a));
}
)glsl";

    // Copies the channels as stored, so no swizzle is needed. The change of size comes from the
    // coordinate mapping and the texture's own filtering; the common input image is not sampled.
    const char* const resizeMain = R"glsl(
void main()
{
    gl_FragColor = texture2D(srcImageTexture, sourceCoordinate());
}
)glsl";

    // The vertex shader paired with these sources must write textureCoordinate2 as well as
    // textureCoordinate.
    const char* const secondInputDeclarations = R"glsl(
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture2;
)glsl";

    // Adds the difference from the blurred image, then clamps: 0.9 against 0.5 at intensity 1
    // would be 1.3 and is written as 1. Intensity 0 keeps the pixel.
    const char* const unsharpMaskMain = R"glsl(
uniform float intensity;
void main()
{
    vec4 sharp = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    vec3 blurred = swizzleIn(texture2D(inputImageTexture2, textureCoordinate2)).rgb;
    gl_FragColor = swizzleOut(clamp(vec4(sharp.rgb + (sharp.rgb - blurred) * intensity, sharp.a), 0.0, 1.0));
}
)glsl";

    // Three equal intensities give the same result as the single-intensity mask. The texels are
    // swizzled first, so that each intensity meets its own colour.
    const char* const unsharpMaskChannelMain = R"glsl(
uniform float intensityRed;
uniform float intensityGreen;
uniform float intensityBlue;
void main()
{
    vec4 sharp = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    vec4 difference = sharp - swizzleIn(texture2D(inputImageTexture2, textureCoordinate2));
    vec3 rgb = sharp.rgb + difference.rgb * vec3(intensityRed, intensityGreen, intensityBlue);
    gl_FragColor = swizzleOut(clamp(vec4(rgb, sharp.a), 0.0, 1.0));
}
)glsl";

    // The body follows the input declarations because the helpers and mains read textureCoordinate
    // and inputImageTexture. The juce::String returned lets callers append a main with +.
    juce::String withInput(const char* body)
    {
        return juce::String(swizzlePrelude) + inputDeclarations + body;
    }
}

// The text does no colour arithmetic of its own; it is the shared pass-through source.
juce::String colourConversionFragmentShaderSource()
{
    return passThroughFragmentShaderSource();
}

// Both Lab directions take the same function block, so their white point and branch limits cannot
// drift apart.
juce::String rgbToLabFragmentShaderSource()
{
    return withInput(labFunctions) + rgbToLabMain;
}

juce::String labToRgbFragmentShaderSource()
{
    return withInput(labFunctions) + labToRgbMain;
}

// The second-image block must come after the input declarations, as sourceCoordinate reads
// textureCoordinate, and before the main that calls it.
juce::String localContrastFragmentShaderSource()
{
    return withInput(sourceImageDeclarations) + localContrastMain;
}

juce::String contrastFragmentShaderSource()
{
    return withInput(contrastMain);
}

// Joined by hand because the colour functions go between the prelude and the inputs; they use
// neither the varying nor the sampler.
juce::String saturateContrastGammaFragmentShaderSource()
{
    return juce::String(swizzlePrelude) + colourFunctionsShaderSource + inputDeclarations + saturateContrastGammaMain;
}

juce::String resizeFragmentShaderSource()
{
    return withInput(sourceImageDeclarations) + resizeMain;
}

juce::String unsharpMaskFragmentShaderSource()
{
    return withInput(secondInputDeclarations) + unsharpMaskMain;
}

// Differs from the single-intensity source only in its main, so both programs need the same
// textures and varyings.
juce::String unsharpMaskChannelFragmentShaderSource()
{
    return withInput(secondInputDeclarations) + unsharpMaskChannelMain;
}
