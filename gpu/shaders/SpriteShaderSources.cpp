/*
 * Builds GLSL source text for painting brush dabs, by joining shared text pieces in a fixed order.
 * Each public function assembles its source on the first call, keeps it in a function-local static
 * and hands out a reference to it. Fragment sources that use the paper grain go through
 * contrastSource, which puts the contrast snippet and the swizzle prelude ahead of the parts,
 * because GLSL needs a function declared before it is called. Pieces depend on each other by name
 * only, so a uniform or varying must be declared once per joined source. The table at the end
 * pairs fragment sources with the vertex source that writes the varyings they read.
 */
#include "SpriteShaderSources.h"
#include "ShaderSourceText.h"
#include "SpriteShaderPieces.h"

// The vertex sources and the dab fragment sources of the brush renderer, the snippets, and
// the table pairing every fragment source with its vertex source.

namespace spriteshader
{
    // GLSL ES gives fragment floats no default precision, so a source that declares floats before
    // this text fails to compile there. The literal starts with a line break, which keeps the
    // #ifdef on its own line when another piece is joined in front of it.
    const char* const floatPrecision = R"glsl(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
)glsl";

    // Blue is fixed at 0.5, so the vector can never have zero length before normalize and one axis
    // alone tilts by at most 45 degrees. A texel with red and green at 0.5 gives (0, 0, 1); red
    // 1.0 with green 0.5 gives (0.5, 0, 0.5), normalised to about (0.707, 0, 0.707). At u_depth 0
    // each normal becomes (0, 0, 1), and at 1 it is kept whole.
    const char* const normalText = R"glsl(
uniform float u_depth;
vec3 depthNormal(vec3 n)
{
    return normalize(mix(vec3(0.0, 0.0, 1.0), n, u_depth));
}
vec3 brushNormal(vec4 texel)
{
    return depthNormal(normalize(vec3(texel.r - 0.5, texel.g - 0.5, 0.5)));
}
)glsl";

    // A flat normal (0, 0, 1) gives d equal to lightNormal.z, so flat paint keeps its colour and
    // the light and shadow branches meet there without a jump. In shadeCubic a rise of 0.25 gives
    // 16 * 0.25^3 = 0.25, the same as a linear rule; smaller rises are weakened and larger ones
    // boosted. shadeRelief divides by the largest drop unit vectors allow: with lightNormal.z 0.6
    // and d -0.2, depth is 0.8 / 1.6 = 0.5. These two do not divide by the length, so they need a
    // normalised n.
    const char* const shadingText = R"glsl(
uniform vec3 lightNormal;
uniform vec4 lightColor;
uniform float lightAdjuster;
uniform float shadowAdjuster;
vec3 shadeFlat(vec3 rgb, vec3 n)
{
    float d = dot(lightNormal, n) / length(n);
    if (d > lightNormal.z)
        return rgb + lightColor.rgb * (d - lightNormal.z) * lightColor.a * lightAdjuster;
    return rgb - lightColor.rgb * (lightNormal.z - d) * lightColor.a * shadowAdjuster;
}
vec3 shadeCubic(vec3 rgb, vec3 n, float s)
{
    float d = dot(lightNormal, n);
    if (d > lightNormal.z)
    {
        float rise = d - lightNormal.z;
        return rgb + lightColor.rgb * 16.0 * rise * rise * rise * lightColor.a * lightAdjuster * s;
    }
    return rgb - lightColor.rgb * (lightNormal.z - d) * lightColor.a * shadowAdjuster * s;
}
vec3 shadeRelief(vec3 rgb, vec3 n, float s, float lightScale)
{
    float d = dot(lightNormal, n);
    if (d > lightNormal.z)
        return rgb + lightColor.rgb * (d - lightNormal.z) * lightColor.a * lightAdjuster * s * lightScale;
    float depth = clamp((lightNormal.z - d) / (lightNormal.z + 1.0), 0.0, 1.0);
    return rgb - lightColor.rgb * depth * lightColor.a * shadowAdjuster * s;
}
)glsl";

    // The offset depends only on the pixel's position, so drawing the same pixel again adds the
    // same amount instead of new noise. A fract result of 0.75 gives 0.25 / 255, about 0.001.
    const char* const ditherText = R"glsl(
float dither()
{
    return (fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5) / 255.0;
}
)glsl";

    // Nothing is put between the parts; each literal brings its own line breaks. The caller's
    // order is the declaration order in GLSL, so a piece must come after the pieces it calls. An
    // empty list gives an empty string.
    juce::String joined(std::initializer_list<const char*> parts)
    {
        juce::String text;
        for (auto* part : parts)
            text += part;
        return text;
    }
}

using namespace spriteshader;

namespace
{
    // ---- Vertex text ----

    const char* const spriteVertexText = R"glsl(
attribute vec4 a_position;
attribute vec2 a_tex_coords;
uniform mat4 u_projection_mat;
uniform mat4 u_model_mat;
varying vec2 tex_coord;
void main()
{
    gl_Position = u_projection_mat * u_model_mat * a_position;
    tex_coord = a_tex_coords;
}
)glsl";

    // The fade piece reads fade1_Tex_coord under exactly this name, so fragment sources that
    // include that piece must be paired with this vertex text; the plain sprite text does not
    // write it.
    const char* const twoColorVertexText = R"glsl(
attribute vec4 a_position;
attribute vec2 a_tex_coords;
attribute vec2 a_fade1_coords;
attribute vec2 a_fade2_coords;
uniform mat4 u_projection_mat;
uniform mat4 u_model_mat;
varying vec2 tex_coord;
varying vec2 fade1_Tex_coord;
varying vec2 fade2_Tex_coord;
void main()
{
    gl_Position = u_projection_mat * u_model_mat * a_position;
    tex_coord = a_tex_coords;
    fade1_Tex_coord = a_fade1_coords;
    fade2_Tex_coord = a_fade2_coords;
}
)glsl";

    // Declarations and the model matrix of the per-vertex placed dabs. R turns x towards y.
    const char* const colorBrushVertexHead = R"glsl(
attribute vec4 a_position;
attribute vec2 a_pivot;
attribute vec2 a_translation;
attribute float a_orientation;
attribute vec3 a_options;
attribute vec2 a_texcoord;
attribute vec4 a_color;
attribute float a_opacity;
uniform mat4 u_projection_mat;
varying vec2 tex_coord;
varying float _opacity;
varying vec4 _color;
varying vec3 _options;
mat4 translation(vec2 t)
{
    return mat4(1.0, 0.0, 0.0, 0.0,  0.0, 1.0, 0.0, 0.0,  0.0, 0.0, 1.0, 0.0,  t.x, t.y, 0.0, 1.0);
}
mat4 rotation(float angle)
{
    float c = cos(angle);
    float s = sin(angle);
    return mat4(c, s, 0.0, 0.0,  -s, c, 0.0, 0.0,  0.0, 0.0, 1.0, 0.0,  0.0, 0.0, 0.0, 1.0);
}
void placeDab()
{
    mat4 model = translation(a_translation) * translation(a_pivot) * rotation(a_orientation) * translation(-a_pivot);
    gl_Position = u_projection_mat * model * a_position;
    tex_coord = a_texcoord;
    _opacity = a_opacity;
    _color = a_color;
    _options = a_options;
}
)glsl";

    // ---- Dab fragment pieces (after the swizzle prelude) ----

    // Atlas, tint and the two colour rules every tinted dab starts from.
    const char* const dabText = R"glsl(
varying vec2 tex_coord;
uniform sampler2D u_brushTexture;
uniform vec4 u_color;
uniform float u_opacity;
uniform float u_do_use_grey_scale;
vec4 dabColour(vec4 tint, vec4 brush)
{
    return vec4(tint.rgb, tint.a * u_opacity * brush.a);
}
vec4 greyFallback(vec4 brush)
{
    float v = brush.r * brush.a;
    return vec4(v, v, v, brush.a * u_opacity);
}
)glsl";

    // multiColourText declares u_color2 as well, so a source takes this piece or that one, never
    // both.
    const char* const secondColourText = R"glsl(
uniform vec4 u_color2;
)glsl";

    // The paper grain under the dab; needs the contrast snippet. The position is that of the
    // dab on the document, so the grain stays fixed to the paper.
    const char* const canvasGrainText = R"glsl(
uniform sampler2D u_canvasTexture;
uniform float u_canvasTextureScale;
uniform vec2 u_canvasTextureResolution;
float canvasGrainValue(vec2 position)
{
    vec2 world = (gl_FragCoord.xy + position) / u_canvasTextureScale;
    return 1.0 - texture2D(u_canvasTexture, mod(world, u_canvasTextureResolution) / u_canvasTextureResolution).r;
}
float canvasGrainFactor(vec2 position, float strength, float k)
{
    float t = min(strength / 0.35, 1.0);
    float v = canvasGrainValue(position);
    return (1.0 - t) + t * min(contrast(v, strength * k) * (2.0 - 0.5 * strength), 1.0);
}
)glsl";

    // Kept apart from canvasGrainText because not every grain user takes these as uniforms: the
    // charcoal main declares the strength itself and reads another offset, and the canvas colour
    // brush receives u_pos as a varying. Joining this piece there would declare a name twice.
    const char* const dabGrainUniformsText = R"glsl(
uniform vec2 u_pos;
uniform float u_canvasTextureStrength;
)glsl";

    // Paint thins where its lightness differs from the source image under it.
    const char* const spillText = R"glsl(
uniform sampler2D u_origImage;
uniform vec2 u_resolution;
uniform float u_spill;
float perceivedLightness(vec3 c)
{
    return sqrt(0.241 * c.r * c.r + 0.691 * c.g * c.g + 0.068 * c.b * c.b);
}
float spillFactor(vec3 colour)
{
    float under = perceivedLightness(swizzleIn(texture2D(u_origImage, gl_FragCoord.xy / u_resolution)).rgb);
    return 1.0 - min(abs(perceivedLightness(colour) - under) * 1.65 * u_spill, 1.0);
}
)glsl";

    // Only the red channel is read, by twoColour, where it sets the mix between the two tints.
    const char* const fadeTextureText = R"glsl(
varying vec2 fade1_Tex_coord;
uniform sampler2D u_fadeTextureID;
)glsl";

    // The colour mixed between the two tints by the tip's brightness (or its red).
    const char* const multiColourText = R"glsl(
uniform vec4 u_color2;
vec4 multiColour(vec4 brush, float g)
{
    return mix(dabColour(u_color2, brush), dabColour(u_color, brush), g);
}
float tipLuma(vec4 brush)
{
    return dot(brush.rgb, vec3(0.299, 0.587, 0.114));
}
)glsl";

    // How strongly a dab fuses into the relief: full dabs more than a single dab.
    const char* const reliefWetnessText = R"glsl(
uniform float u_singleDabReliefFusion;
uniform float u_depthFusion;
float reliefWetness(float option)
{
    float c = step(0.0005, option);
    float single = step(0.0001, option) * (1.0 - c);
    return min((c + single * u_singleDabReliefFusion) * u_depthFusion, 0.9);
}
)glsl";

    // The grain as a coverage factor where the canvas has strength; pow needs a base ≥ 0.
    const char* const accumulateGrainText = R"glsl(
uniform float u_canvasNormalStrength;
float accumulatedGrain()
{
    float canvasAlpha = 1.0;
    if (u_canvasTextureStrength > 0.0)
        canvasAlpha = max(canvasGrainFactor(u_pos, u_canvasTextureStrength, 0.0625), 0.0);
    return pow(canvasAlpha, u_canvasNormalStrength);
}
)glsl";

    // ---- Dab fragment mains ----

    const char* const tipColourMain = R"glsl(
varying vec2 tex_coord;
uniform sampler2D u_brushTexture;
uniform float u_opacity;
uniform vec2 u_resolution;
uniform vec4 u_color;
uniform float u_do_use_grey_scale;
uniform vec2 u_pos;
void main()
{
    vec4 brush = texture2D(u_brushTexture, tex_coord);
    gl_FragColor = vec4(brush.rgb, brush.a * u_opacity);
}
)glsl";

    // The flag is a float used as a switch. Above zero, only the tip's alpha counts and the colour
    // is the tint: tint alpha 0.5, opacity 0.8 and tip alpha 0.5 give alpha 0.2. Otherwise the
    // tint is ignored and the tip's red times its alpha becomes a grey: red 0.8, alpha 0.5 and
    // opacity 0.5 give grey 0.4 with alpha 0.25.
    const char* const spriteMain = R"glsl(
void main()
{
    vec4 brush = texture2D(u_brushTexture, tex_coord);
    gl_FragColor = u_do_use_grey_scale > 0.0 ? dabColour(u_color, brush) : greyFallback(brush);
}
)glsl";

    // The grain fades in with strength: at 0 the factor is exactly 1, and from 0.35 up it applies
    // in full. With strength 1 and a canvas red of 0.8, the grain value is 0.2, contrast gives
    // (0.2 - 0.5) * 1.125 + 0.5 = 0.1625, and times 1.5 the alpha factor is about 0.244. The last
    // argument sets how much the strength steepens the contrast, and differs between the mains.
    const char* const texturedMain = R"glsl(
void main()
{
    vec4 brush = texture2D(u_brushTexture, tex_coord);
    vec4 colour = u_do_use_grey_scale > 0.0 ? dabColour(u_color, brush) : greyFallback(brush);
    colour.a *= canvasGrainFactor(u_pos, u_canvasTextureStrength, 0.125);
    gl_FragColor = colour;
}
)glsl";

    // The bump comes from the tip's own alpha slope, 1.5 atlas texels either way.
    const char* const texturedSpillMain = R"glsl(
uniform vec2 u_brush_tex_resolution;
float tipAlpha(float column, float row)
{
    return texture2D(u_brushTexture, tex_coord + vec2(column, row) * 1.5 / u_brush_tex_resolution).a;
}
vec3 tipBumpNormal()
{
    float a00 = tipAlpha(-1.0, -1.0), a01 = tipAlpha(-1.0, 0.0), a02 = tipAlpha(-1.0, 1.0);
    float a10 = tipAlpha(0.0, -1.0), a12 = tipAlpha(0.0, 1.0);
    float a20 = tipAlpha(1.0, -1.0), a21 = tipAlpha(1.0, 0.0), a22 = tipAlpha(1.0, 1.0);
    return normalize(vec3((a00 + a01 + a02) - (a20 + a21 + a22), (a00 + a10 + a20) - (a02 + a12 + a22), 1.0));
}
void main()
{
    vec4 brush = texture2D(u_brushTexture, tex_coord);
    if (u_do_use_grey_scale <= 0.0)
    {
        gl_FragColor = greyFallback(brush);
        return;
    }
    vec4 colour = dabColour(u_color, brush);
    colour.a *= canvasGrainFactor(u_pos, u_canvasTextureStrength, 0.125);
    colour.a *= spillFactor(u_color.rgb);
    colour.rgb = shadeFlat(colour.rgb, depthNormal(tipBumpNormal()));
    gl_FragColor = colour;
}
)glsl";

    // Shared by the two-colour and two-normal brushes; the normal brush fades half as far.
    const char* const twoColourFunctionText = R"glsl(
vec4 twoColour(vec4 brush, float fadeScale)
{
    float fade = texture2D(u_fadeTextureID, fade1_Tex_coord).r * fadeScale;
    vec4 colour = mix(dabColour(u_color, brush), dabColour(u_color2, brush), fade);
    colour.a *= canvasGrainFactor(u_pos, u_canvasTextureStrength, 0.125);
    colour.a *= spillFactor(colour.rgb);
    return colour;
}
)glsl";

    // A fade scale of 1.0 lets a fade texture red of 1 reach u_color2 completely, while red 0
    // leaves u_color.
    const char* const twoColorMain = R"glsl(
void main()
{
    vec4 brush = texture2D(u_brushTexture, tex_coord);
    gl_FragColor = u_do_use_grey_scale > 0.0 ? twoColour(brush, 1.0) : greyFallback(brush);
}
)glsl";

    // The tip's red and green hold a normal here, so they steer the shading and not the tint.
    // Shading comes after twoColour because the spill inside it compares the unshaded colour with
    // the image below; it changes rgb only, scaled by u_options.y, and leaves the alpha alone.
    const char* const twoNormalMain = R"glsl(
uniform vec3 u_options;
void main()
{
    vec4 brush = texture2D(u_brushTexture, tex_coord);
    if (u_do_use_grey_scale <= 0.0)
    {
        gl_FragColor = greyFallback(brush);
        return;
    }
    vec4 colour = twoColour(brush, 0.5);
    colour.rgb = shadeCubic(colour.rgb, brushNormal(brush), u_options.y);
    gl_FragColor = colour;
}
)glsl";

    // Unlike canvasGrainFactor, a strength of 0 does not switch the grain off: the factor is then
    // v * 0.1 / 0.35, so a grain value of 0.5 leaves about 0.14 of the alpha. At strength 1 it is
    // v / 0.35, which reaches full cover from a grain value of 0.35.
    const char* const charcoalMain = R"glsl(
uniform vec2 canvasOffset;
uniform float u_canvasTextureStrength;
void main()
{
    vec4 brush = texture2D(u_brushTexture, tex_coord);
    if (u_do_use_grey_scale <= 0.0)
    {
        gl_FragColor = greyFallback(brush);
        return;
    }
    vec4 colour = dabColour(u_color, brush);
    float v = canvasGrainValue(canvasOffset);
    colour.a *= min(v * (0.1 + 0.9 * u_canvasTextureStrength) / 0.35, 1.0);
    colour.a *= spillFactor(u_color.rgb);
    gl_FragColor = colour;
}
)glsl";

    // The multi-colour dab: the two tints mixed by g, then the grain (factor k) and the spill.
    const char* const multiColourBodyText = R"glsl(
vec4 multiColourDab(vec4 brush, float g, float grainK)
{
    vec4 colour = multiColour(brush, g);
    colour.a *= canvasGrainFactor(u_pos, u_canvasTextureStrength, grainK);
    colour.a *= spillFactor(colour.rgb);
    return colour;
}
)glsl";

    // A bright tip texel takes u_color and a dark one u_color2; a mid grey of 0.5 mixes them
    // evenly. The spill then judges this mixed colour, not either tint alone.
    const char* const multiColorMain = R"glsl(
void main()
{
    vec4 brush = texture2D(u_brushTexture, tex_coord);
    gl_FragColor = u_do_use_grey_scale > 0.0 ? multiColourDab(brush, tipLuma(brush), 0.25) : greyFallback(brush);
}
)glsl";

    // The nine weights add up to one (4 * 0.077 + 4 * 0.123 + 0.200), so smoothing keeps an even
    // area at its value, including its alpha. Change one weight and the others must follow, or a
    // flat normal would no longer average to 0.5 and would shade as a slope. The smoothed alpha
    // scales the shading, so it fades out where the normal texture is transparent.
    const char* const surfaceNormalMain = R"glsl(
uniform vec3 u_options;
uniform sampler2D u_normalTexture;
uniform vec2 u_brush_tex_resolution;
vec4 normalAt(float column, float row)
{
    return texture2D(u_normalTexture, tex_coord + vec2(column, row) / u_brush_tex_resolution);
}
vec4 smoothedNormalTexel()
{
    vec4 corners = normalAt(-1.0, -1.0) + normalAt(1.0, -1.0) + normalAt(-1.0, 1.0) + normalAt(1.0, 1.0);
    vec4 edges = normalAt(0.0, -1.0) + normalAt(-1.0, 0.0) + normalAt(1.0, 0.0) + normalAt(0.0, 1.0);
    return corners * 0.077 + edges * 0.123 + normalAt(0.0, 0.0) * 0.200;
}
void main()
{
    vec4 brush = texture2D(u_brushTexture, tex_coord);
    if (u_do_use_grey_scale <= 0.0)
    {
        gl_FragColor = greyFallback(brush);
        return;
    }
    vec4 colour = multiColourDab(brush, tipLuma(brush), 0.25);
    vec4 normal = smoothedNormalTexel();
    colour.rgb = shadeRelief(colour.rgb, brushNormal(normal), normal.a * u_options.y, 1.0);
    gl_FragColor = colour;
}
)glsl";

    // dualPassMix comes from whichever mix piece is joined ahead of this main. At full strength
    // the grain constant of 0.0625 gives a contrast gain of 1.0625, against 1.25 in the
    // multi-colour main.
    const char* const dualPassMain = R"glsl(
void main()
{
    vec4 brush = texture2D(u_brushTexture, tex_coord);
    gl_FragColor = u_do_use_grey_scale > 0.0 ? multiColourDab(brush, dualPassMix(brush), 0.0625) : greyFallback(brush);
}
)glsl";

    // Calls tipLuma, so multiColourText must come first. A source takes exactly one of the two mix
    // pieces, as both define the same function.
    const char* const lumaMixText = R"glsl(
float dualPassMix(vec4 brush) { return tipLuma(brush); }
)glsl";
    // For a pure red tip texel this gives 1.0 where the luma version gives 0.299; for neutral
    // greys both give the same mix.
    const char* const redMixText = R"glsl(
float dualPassMix(vec4 brush) { return brush.r; }
)glsl";

    // Paint already wet on the canvas is picked up into the dab.
    const char* const wetOilMain = R"glsl(
uniform vec3 u_options;
uniform sampler2D u_wetCanvas;
uniform float u_wetness;
void main()
{
    vec4 brush = texture2D(u_brushTexture, tex_coord);
    if (u_do_use_grey_scale <= 0.0)
    {
        gl_FragColor = greyFallback(brush);
        return;
    }
    vec4 colour = multiColourDab(brush, dualPassMix(brush), 0.0625);
    vec4 wet = texture2D(u_wetCanvas, gl_FragCoord.xy / u_resolution);
    float coverage = smoothstep(0.04, 0.60, wet.a);
    vec3 wetColour = wet.rgb / max(wet.a, 0.02);
    float pickup = min(max(u_wetness, u_options.z) * coverage, 0.85);
    colour.rgb = mix(colour.rgb, wetColour, pickup) + dither() * pickup;
    gl_FragColor = colour;
}
)glsl";

    // The texel is unpacked from 0..1 to -1..1, flattened and packed again. Wetness is capped at
    // 0.9, so x and y keep at least 46 percent of their size and the alpha at least 28 percent.
    // u_options.z picks the wetness: from 0.0005 up it is u_depthFusion, from 0.0001 up to there
    // it is also multiplied by u_singleDabReliefFusion, and below that it is 0. The normal is not
    // normalised again after flattening.
    const char* const normalAccumulateMain = R"glsl(
uniform vec3 u_options;
uniform sampler2D u_normalTexture;
void main()
{
    vec4 brush = texture2D(u_brushTexture, tex_coord);
    float w = reliefWetness(u_options.z);
    vec4 normal = texture2D(u_normalTexture, tex_coord);
    vec3 n = normal.rgb * 2.0 - 1.0;
    n.xy *= 1.0 - 0.6 * w;
    gl_FragColor = vec4(n * 0.5 + 0.5, normal.a * brush.a * u_opacity * accumulatedGrain() * (1.0 - 0.8 * w));
}
)glsl";

    // The tip's colour passes through untouched; wetness and grain act on the alpha alone. A solid
    // texel at full opacity, without grain loss and with wetness 0.5, writes alpha 0.5 * 0.6 =
    // 0.3.
    const char* const heightAccumulateMain = R"glsl(
uniform vec3 u_options;
void main()
{
    vec4 brush = texture2D(u_brushTexture, tex_coord);
    float w = reliefWetness(u_options.z);
    gl_FragColor = vec4(brush.rgb, brush.a * u_opacity * 0.5 * accumulatedGrain() * (1.0 - 0.8 * w));
}
)glsl";

    // Standalone: carries its own precision and declarations.
    const char* const reliefHeightMain = R"glsl(
varying vec2 tex_coord;
uniform sampler2D u_brushTexture;
uniform float u_opacity;
uniform vec3 u_options;
uniform float u_heightCrown;
void main()
{
    vec4 brush = texture2D(u_brushTexture, tex_coord);
    float w = reliefWetness(u_options.z);
    float crown = smoothstep(0.0, 0.6, brush.a);
    float h = (0.35 + 0.65 * u_options.y) * (1.0 - u_heightCrown * (1.0 - crown));
    gl_FragColor = vec4(h, h, h, brush.a * u_opacity * (1.0 - 0.8 * w));
}
)glsl";

    // Starts from mid grey so the relief can both lighten and darken it; a flat normal leaves
    // exactly 0.5. The tip's alpha and the opacity only set coverage.
    const char* const depthOnlyGrayMain = R"glsl(
varying vec2 tex_coord;
uniform sampler2D u_brushTexture;
uniform float u_opacity;
uniform vec3 u_options;
void main()
{
    vec4 brush = texture2D(u_brushTexture, tex_coord);
    vec4 colour = vec4(0.5, 0.5, 0.5, u_opacity * brush.a);
    colour.rgb = shadeCubic(colour.rgb, brushNormal(brush), u_options.y);
    gl_FragColor = colour;
}
)glsl";

    // The starting colour is read from the image at this fragment's own pixel, so a flat normal
    // paints back the colour found there and only slopes change it. Dividing by the image's
    // resolution turns pixel coordinates into the 0..1 range that texture2D expects.
    const char* const depthOnlyMain = R"glsl(
varying vec2 tex_coord;
uniform sampler2D u_brushTexture;
uniform sampler2D u_origImage;
uniform vec2 u_origImageTextureResolution;
uniform float u_opacity;
uniform vec3 u_options;
void main()
{
    vec4 brush = texture2D(u_brushTexture, tex_coord);
    vec3 under = swizzleIn(texture2D(u_origImage, gl_FragCoord.xy / u_origImageTextureResolution)).rgb;
    vec4 colour = vec4(under, u_opacity * brush.a);
    colour.rgb = shadeCubic(colour.rgb, brushNormal(brush), u_options.y);
    gl_FragColor = colour;
}
)glsl";

    // Colour and opacity arrive as varyings instead of uniforms, so dabs with different values can
    // share one draw call. A sepiaStrength of 0 keeps the tip's own colours and 1 replaces them
    // with _color.rgb; the alpha is the tip's times _opacity, and the alpha of _color has no
    // effect. sepiaBlendPixel must already be defined, so the sepia snippet goes first.
    const char* const colorBrushHead = R"glsl(
varying vec2 tex_coord;
varying float _opacity;
varying vec4 _color;
varying vec3 _options;
uniform sampler2D u_brushTexture;
uniform float sepiaStrength;
vec4 tintedTip()
{
    vec4 texel = texture2D(u_brushTexture, tex_coord);
    texel.a *= _opacity;
    return sepiaBlendPixel(_color, texel, sepiaStrength);
}
)glsl";

    const char* const colorBrushMain = R"glsl(
void main()
{
    gl_FragColor = tintedTip();
}
)glsl";

    // The grain position and strength are varyings here. They stay constant across a dab only
    // while all its vertices carry the same values; otherwise the grain would shift within the
    // dab.
    const char* const colorBrushCanvasMain = R"glsl(
varying vec2 u_pos;
varying float _textureStrength;
void main()
{
    vec4 colour = tintedTip();
    colour.a *= canvasGrainFactor(u_pos, _textureStrength, 0.125);
    gl_FragColor = colour;
}
)glsl";

    // Standalone: the paint load, groove and a per-dab random character for later passes.
    const char* const loadingMain = R"glsl(
varying vec2 tex_coord;
uniform sampler2D u_brushTexture;
uniform sampler2D u_normalTexture;
uniform vec2 u_pos;
uniform float u_docScale;
uniform float u_opacity;
void main()
{
    vec4 brush = texture2D(u_brushTexture, tex_coord);
    vec3 n = texture2D(u_normalTexture, tex_coord).rgb * 2.0 - 1.0;
    float loading = clamp(0.85 * brush.r + 0.15 * length(n.xy), 0.0, 1.0);
    float groove = clamp(0.5 + 0.25 * (n.x + n.y), 0.0, 1.0);
    vec2 seed = floor(u_pos / max(u_docScale, 0.001) * 0.25);
    float character = fract(sin(dot(seed, vec2(12.9898, 78.233))) * 43758.5453);
    gl_FragColor = vec4(loading, groove, character, brush.a * u_opacity);
}
)glsl";

    // ---- Snippet text (before the swizzle prelude, so it sets its own precision) ----

    const char* const contrastText = R"glsl(
vec4 contrastPixel(vec4 colour, float k)
{
    colour.rgb = (colour.rgb - 0.5) * max(k + 1.0, 0.0) + 0.5;
    colour.rgb *= colour.a;
    return colour;
}
vec4 brightnessPixel(vec4 colour, float b)
{
    colour.rgb += b;
    colour.rgb *= colour.a;
    return colour;
}
float contrast(float x, float k)
{
    return (x - 0.5) * max(k + 1.0, 0.0) + 0.5;
}
float brightness(float x, float b)
{
    return x + b;
}
)glsl";

    // sepiaTone runs from black through blendColor to white: amount 0.25 is half black and half
    // colour, 0.5 is the colour itself from either branch, and 0.75 is half white. Opacity 1 shows
    // the toned result and 0 the source, whose alpha is kept throughout. sepiaPixelSmooth squeezes
    // an amount in 0..1 into 0.25..0.75, so the toned colour never gets to pure black or pure
    // white.
    const char* const sepiaText = R"glsl(
vec4 blendPixel(vec4 src, vec4 blend, float f)
{
    return src * (1.0 - f) + blend * f;
}
vec4 sepiaTone(vec4 blendColor, vec4 src, float amount, float opacity)
{
    vec4 toned = amount < 0.5 ? blendPixel(vec4(0.0, 0.0, 0.0, 1.0), blendColor, amount * 2.0)
                              : blendPixel(vec4(1.0), blendColor, 1.0 - (amount - 0.5) * 2.0);
    toned = blendPixel(toned, src, 1.0 - opacity);
    return vec4(toned.rgb, src.a);
}
float sepiaAmount(vec4 src)
{
    return 0.15 * src.r + 0.8 * src.g + 0.05 * src.b;
}
vec4 sepiaPixel(vec4 blendColor, vec4 src, float opacity)
{
    return sepiaTone(blendColor, src, sepiaAmount(src), opacity);
}
vec4 sepiaPixelSmooth(vec4 blendColor, vec4 src, float opacity)
{
    return sepiaTone(blendColor, src, 0.25 + 0.5 * sepiaAmount(src), opacity);
}
vec4 sepiaBlendPixel(vec4 blendColor, vec4 src, float f)
{
    return vec4(mix(src.rgb, blendColor.rgb, f), src.a);
}
)glsl";

    // Snippets, the swizzle prelude, then the parts of the main text.
    juce::String contrastSource(std::initializer_list<const char*> mainParts)
    {
        // The snippet leads because the grain piece calls contrast(), and the prelude comes before
        // the parts because the spill and depth pieces call swizzleIn. The concatenation makes a
        // new string, so the cached snippet stays unchanged.
        return contrastSnippet() + swizzlePrelude + joined(mainParts);
    }
}

// ---- Snippets ----

const juce::String& contrastSnippet()
{
    // Initialised once, on the first call, and C++ guarantees this even when threads race to it.
    // The returned reference stays valid until static objects are destroyed at exit. The sources
    // below are cached in the same way.
    static const juce::String source = joined({ spriteshader::floatPrecision, contrastText });
    return source;
}

const juce::String& sepiaSnippet()
{
    // Carries its own precision so that it can open a source. When the contrast snippet follows,
    // the precision statement appears twice, which GLSL allows.
    static const juce::String source = joined({ spriteshader::floatPrecision, sepiaText });
    return source;
}

// ---- Vertex sources ----

const juce::String& spriteVertexSource()
{
    // Passes on tex_coord and no other varying, so it fits only fragment sources that read nothing
    // more.
    static const juce::String source(spriteVertexText);
    return source;
}

const juce::String& multiColorVertexSource()
{
    // This is the same string object as the sprite source, so an edit to spriteVertexText reaches
    // the pairs listed under both names.
    return spriteVertexSource();
}

const juce::String& twoColorVertexSource()
{
    static const juce::String source(twoColorVertexText);
    return source;
}

const juce::String& colorBrushVertexSource()
{
    // In placeDab the matrices apply from right to left: move the pivot to the origin, rotate,
    // move back, then translate. With pivot (10, 0), a quarter turn and translation (100, 50), the
    // vertex (12, 0) goes to (2, 0), (0, 2), (10, 2) and finally (110, 52). Swapping the order
    // would swing the dab around the wrong point.
    static const juce::String source = joined({ colorBrushVertexHead, R"glsl(
void main()
{
    placeDab();
}
)glsl" });
    return source;
}

const juce::String& colorBrushCanvasVertexSource()
{
    // Adds the two varyings that the canvas fragment main reads. The dab's translation doubles as
    // its grain position, without the pivot.
    static const juce::String source = joined({ colorBrushVertexHead, R"glsl(
attribute float a_TextureStrength;
varying vec2 u_pos;
varying float _textureStrength;
void main()
{
    placeDab();
    u_pos = a_translation;
    _textureStrength = a_TextureStrength;
}
)glsl" });
    return source;
}

const juce::String& quadVertexSource()
{
    static const juce::String source(defaultVertexShaderSource);
    return source;
}

// ---- Dab fragment sources ----

const juce::String& tipColourFragmentSource()
{
    // Joined without dabText because the main declares tex_coord and the shared uniforms itself.
    // The tip keeps its own colour and u_opacity scales its alpha.
    static const juce::String source = joined({ swizzlePrelude, tipColourMain });
    return source;
}

const juce::String& spriteFragmentSource()
{
    static const juce::String source = joined({ swizzlePrelude, dabText, spriteMain });
    return source;
}

const juce::String& texturedFragmentSource()
{
    static const juce::String source = contrastSource({ dabText, canvasGrainText, dabGrainUniformsText, texturedMain });
    return source;
}

const juce::String& texturedSpillFragmentSource()
{
    // The bump normal leans away from the denser side of the tip: three left samples at 1 and
    // three right ones at 0, with matching rows, give (3, 0, 1), about (0.95, 0, 0.32) once
    // normalised. The spill factor at u_spill 1 falls to 0.505 for a lightness difference of 0.3,
    // and to 0 from about 0.61.
    static const juce::String source = contrastSource(
        { dabText, canvasGrainText, dabGrainUniformsText, spillText, normalText, shadingText, texturedSpillMain });
    return source;
}

const juce::String& twoColorFragmentSource()
{
    // twoColourFunctionText must follow the second tint, the grain, the spill and the fade
    // texture, because it uses all four.
    static const juce::String source = contrastSource({ dabText, secondColourText, canvasGrainText, dabGrainUniformsText,
                                                        spillText, fadeTextureText, twoColourFunctionText, twoColorMain });
    return source;
}

const juce::String& twoNormalFragmentSource()
{
    static const juce::String source =
        contrastSource({ dabText, secondColourText, canvasGrainText, dabGrainUniformsText, spillText, fadeTextureText,
                         twoColourFunctionText, normalText, shadingText, twoNormalMain });
    return source;
}

const juce::String& charcoalFragmentSource()
{
    static const juce::String source = contrastSource({ dabText, canvasGrainText, spillText, charcoalMain });
    return source;
}

const juce::String& multiColorFragmentSource()
{
    // multiColourBodyText calls multiColour, the grain and the spill, so it comes after them and
    // just before the main.
    static const juce::String source = contrastSource(
        { dabText, multiColourText, canvasGrainText, dabGrainUniformsText, spillText, multiColourBodyText, multiColorMain });
    return source;
}

const juce::String& surfaceNormalFragmentSource()
{
    static const juce::String source =
        contrastSource({ dabText, multiColourText, canvasGrainText, dabGrainUniformsText, spillText, multiColourBodyText,
                         normalText, shadingText, surfaceNormalMain });
    return source;
}

namespace
{
    // The two text arguments are the only difference between the four dual-pass and wet oil
    // sources. mixText has to precede mainText, which calls dualPassMix, and ditherText is there
    // for the wet oil main.
    juce::String dualPassSource(const char* mixText, const char* mainText)
    {
        return contrastSource({ dabText, multiColourText, canvasGrainText, dabGrainUniformsText, spillText,
                                multiColourBodyText, mixText, ditherText, mainText });
    }

    // accumulateGrainText reads u_pos and the canvas strength, so both grain pieces come before
    // it. With strength 0 it skips the canvas lookup and raises 1 to a power, leaving the coverage
    // as it was.
    juce::String accumulateSource(const char* mainText)
    {
        return contrastSource({ dabText, canvasGrainText, dabGrainUniformsText, reliefWetnessText, accumulateGrainText, mainText });
    }
}

const juce::String& dualPassColorFragmentSource()
{
    static const juce::String source = dualPassSource(lumaMixText, dualPassMain);
    return source;
}

const juce::String& dualPassColorRedFragmentSource()
{
    static const juce::String source = dualPassSource(redMixText, dualPassMain);
    return source;
}

const juce::String& wetOilFragmentSource()
{
    // wetOilMain divides the canvas colour by its alpha, with a floor of 0.02 against division by
    // zero. A canvas alpha of 0.32 lies midway between 0.04 and 0.60, so coverage is 0.5, and a
    // wetness of 0.8 gives a pickup of 0.4. The cap of 0.85 keeps some of the dab's own colour,
    // and the dither is scaled by the pickup, so a dry canvas changes nothing.
    static const juce::String source = dualPassSource(lumaMixText, wetOilMain);
    return source;
}

const juce::String& wetOilRedFragmentSource()
{
    static const juce::String source = dualPassSource(redMixText, wetOilMain);
    return source;
}

const juce::String& normalAccumulateFragmentSource()
{
    static const juce::String source = accumulateSource(normalAccumulateMain);
    return source;
}

const juce::String& heightAccumulateFragmentSource()
{
    static const juce::String source = accumulateSource(heightAccumulateMain);
    return source;
}

const juce::String& reliefHeightFragmentSource()
{
    // Needs no prelude, as it calls neither swizzleIn nor contrast. The height runs from 0.35 to
    // 1.0 as u_options.y goes from 0 to 1, then drops towards thin tip edges: with u_options.y 1,
    // u_heightCrown 0.5 and tip alpha 0.3, crown is 0.5 and the height 0.75. From alpha 0.6 up the
    // crown has no effect.
    static const juce::String source = joined({ floatPrecision, reliefWetnessText, reliefHeightMain });
    return source;
}

const juce::String& depthOnlyGrayFragmentSource()
{
    static const juce::String source = contrastSource({ normalText, shadingText, depthOnlyGrayMain });
    return source;
}

const juce::String& depthOnlyFragmentSource()
{
    static const juce::String source = contrastSource({ normalText, shadingText, depthOnlyMain });
    return source;
}

const juce::String& colorBrushFragmentSource()
{
    static const juce::String source = sepiaSnippet() + contrastSource({ colorBrushHead, colorBrushMain });
    return source;
}

const juce::String& colorBrushCanvasFragmentSource()
{
    // The grain piece is joined without dabGrainUniformsText, since u_pos is already a varying in
    // this main.
    static const juce::String source = sepiaSnippet() + contrastSource({ colorBrushHead, canvasGrainText, colorBrushCanvasMain });
    return source;
}

const juce::String& loadingFragmentSource()
{
    // The outputs are data, not colour: load in red, groove in green, character in blue. The seed
    // rounds the scaled position down to cells of four units, so at scale 1 dabs at (10, 5) and
    // (11, 7) both give (2, 1) and share one character. The floor of 0.001 on the scale prevents
    // division by zero. A tip red of 0.8 with normal x 0.6 and y 0 gives load 0.77 and groove
    // 0.65.
    static const juce::String source = joined({ floatPrecision, loadingMain });
    return source;
}

// ---- Pairs ----

namespace
{
    const juce::String& passVertexSource()
    {
        // Holds the same text as the quad source, in a string of its own.
        static const juce::String source(defaultVertexShaderSource);
        return source;
    }
}

const std::vector<SpriteShaderPair>& spriteShaderPairs()
{
    // The entries name the source functions without calling them, so building the table assembles
    // no shader text. Each fragment source needs a vertex source that writes all the varyings it
    // reads: the fade brushes take the two-colour one, and the canvas colour brush the one with
    // u_pos and _textureStrength. A mismatch shows up only when the program is linked.
    static const std::vector<SpriteShaderPair> pairs {
        { "tipColour", spriteVertexSource, tipColourFragmentSource },
        { "sprite", spriteVertexSource, spriteFragmentSource },
        { "textured", spriteVertexSource, texturedFragmentSource },
        { "texturedSpill", spriteVertexSource, texturedSpillFragmentSource },
        { "twoColor", twoColorVertexSource, twoColorFragmentSource },
        { "twoNormal", twoColorVertexSource, twoNormalFragmentSource },
        { "charcoal", spriteVertexSource, charcoalFragmentSource },
        { "multiColor", multiColorVertexSource, multiColorFragmentSource },
        { "surfaceNormal", multiColorVertexSource, surfaceNormalFragmentSource },
        { "dualPassColor", multiColorVertexSource, dualPassColorFragmentSource },
        { "dualPassColorRed", multiColorVertexSource, dualPassColorRedFragmentSource },
        { "wetOil", multiColorVertexSource, wetOilFragmentSource },
        { "wetOilRed", multiColorVertexSource, wetOilRedFragmentSource },
        { "normalAccumulate", multiColorVertexSource, normalAccumulateFragmentSource },
        { "heightAccumulate", multiColorVertexSource, heightAccumulateFragmentSource },
        { "reliefHeight", multiColorVertexSource, reliefHeightFragmentSource },
        { "depthOnlyGray", spriteVertexSource, depthOnlyGrayFragmentSource },
        { "depthOnly", spriteVertexSource, depthOnlyFragmentSource },
        { "colorBrush", colorBrushVertexSource, colorBrushFragmentSource },
        { "colorBrushCanvas", colorBrushCanvasVertexSource, colorBrushCanvasFragmentSource },
        { "loading", spriteVertexSource, loadingFragmentSource },
        { "background", passVertexSource, backgroundFragmentSource },
        // The quad source has no reader of its own; it is checked here with the read-back.
        { "readback", quadVertexSource, readbackFragmentSource },
        { "unpremultiply", passVertexSource, unpremultiplyFragmentSource },
        { "bleed", passVertexSource, bleedFragmentSource },
        { "crossBleed", passVertexSource, crossBleedFragmentSource },
        { "meltDrag", passVertexSource, meltDragFragmentSource },
        { "reliefShadow", passVertexSource, reliefShadowFragmentSource },
        { "reliefLighting", passVertexSource, reliefLightingFragmentSource },
    };
    return pairs;
}
