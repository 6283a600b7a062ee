/*
 * Assembles the GLSL text of the passes from shared pieces; each getter joins its pieces once and
 * keeps the result in a static string. Pieces go in order of use, because GLSL wants a name
 * declared before the line that uses it. Channel order differs by pass: bleeding and
 * cross-bleeding read and write CPU byte order, while background, relief shadow and relief
 * lighting write true r, g, b, a. The two pulling passes share one snippet. The shadow pass writes
 * shadow to red and ambient occlusion to green, the layout the lighting pass samples.
 */
#include "ShaderSourceText.h"
#include "SpriteShaderPieces.h"
#include "SpriteShaderSources.h"

// The brush renderer's full-image passes: background upload, read-back, the flow-guided
// bleeding and pulling of paint, and the relief shadow and lighting.

using namespace spriteshader;

namespace
{
    const char* const passInputText = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
)glsl";

    // The flow of a structure tensor texel (CPU byte order); a flat tensor points along x.
    // keepHeading picks the sign of n that keeps going the way d went.
    const char* const flowDirectionText = R"glsl(
vec2 flowAt(vec2 uv)
{
    vec4 t = swizzleIn(texture2D(u_tensorTexture, uv));
    vec2 f = vec2(t.x - t.z, t.y - t.w);
    if (dot(f, f) < 0.0001)
        f = vec2(1.0, 0.0);
    return normalize(f);
}
vec2 keepHeading(vec2 d, vec2 n)
{
    float s = (abs(d.x + n.x) - abs(d.x - n.x)) + (abs(d.y + n.y) - abs(d.y - n.y));
    return s < 0.0 ? -n : n;
}
float meanDifference(vec3 a, vec3 b)
{
    vec3 d = abs(a - b);
    return (d.r + d.g + d.b) / 3.0;
}
vec3 unpremultiplied(vec4 c)
{
    return c.rgb / max(c.a, 0.02);
}
)glsl";

    // Changes two things at once: CPU byte order becomes true r, g, b, a, and straight alpha
    // becomes premultiplied. A red of 0.8 at alpha 0.5 is stored as 0.4. There is no swizzleOut,
    // so a pass that samples the result must not apply swizzleIn.
    const char* const backgroundMain = R"glsl(
void main()
{
    vec4 c = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    gl_FragColor = vec4(c.rgb * c.a, c.a);
}
)glsl";

    // Sampled without swizzleIn because the texel already lies in true channel order; swizzleOut
    // alone gives the CPU's A, R, G, B. Premultiplied colour stays premultiplied here, whereas
    // unpremultiplyMain divides alpha out, so 0.4 at alpha 0.5 returns as 0.8.
    const char* const readbackMain = R"glsl(
void main()
{
    gl_FragColor = swizzleOut(texture2D(inputImageTexture, textureCoordinate));
}
)glsl";

    // A transparent texel has no colour to recover; it stays transparent black instead of
    // the undefined result of dividing by 0.
    const char* const unpremultiplyMain = R"glsl(
void main()
{
    vec4 c = texture2D(inputImageTexture, textureCoordinate);
    vec3 rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
    gl_FragColor = swizzleOut(vec4(rgb, c.a));
}
)glsl";

    // Only the declarations, held apart from bleedBody because flowDirectionText has to go between
    // the two: flowAt samples the u_tensorTexture declared here, and bleedBody calls flowAt.
    const char* const bleedMain = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D u_colorTexture;
uniform sampler2D u_tensorTexture;
uniform float u_bleed;
uniform float u_docScale;
uniform float u_bleedInvSigma;
uniform float texelWidth;
uniform float texelHeight;
)glsl";

    // Averages colour along the flow line, twelve taps each way. With u_bleed and u_docScale at 1
    // a step is 1.5 texels, so the last tap lies 18 away. Taps count less with low coverage or a
    // colour far from the centre's: with u_bleedInvSigma 4, a mean difference of 0.25 weighs 0.
    // keepHeading is needed because the flow's sign may flip between texels and would turn the
    // walk back. The centre starts with weight 1, so total cannot be 0. Averaging uses
    // unpremultiplied colour, and the centre's own alpha is multiplied back, which leaves coverage
    // unchanged.
    const char* const bleedBody = R"glsl(
void main()
{
    vec4 centre = swizzleIn(texture2D(u_colorTexture, textureCoordinate));
    float strength = u_bleed * smoothstep(0.2, 0.9, centre.a);
    if (strength < 0.004)
    {
        gl_FragColor = swizzleOut(centre);
        return;
    }
    vec3 centreColour = unpremultiplied(centre);
    vec2 stepSize = vec2(texelWidth, texelHeight) * u_docScale * (0.75 + 0.75 * u_bleed);
    vec3 sum = centreColour;
    float total = 1.0;
    for (int way = 0; way < 2; ++way)
    {
        vec2 position = textureCoordinate;
        vec2 direction = flowAt(position) * (way == 0 ? 1.0 : -1.0);
        for (int i = 0; i < 12; ++i)
        {
            position += direction * stepSize;
            vec4 tap = swizzleIn(texture2D(u_colorTexture, position));
            vec3 colour = unpremultiplied(tap);
            float w = smoothstep(0.04, 0.60, tap.a) * (1.0 - min(meanDifference(colour, centreColour) * u_bleedInvSigma, 1.0));
            sum += colour * w;
            total += w;
            direction = keepHeading(direction, flowAt(position));
        }
    }
    gl_FragColor = swizzleOut(vec4(mix(centreColour, sum / total, strength) * centre.a, centre.a));
}
)glsl";

    // Has to precede flowDirectionText, as flowAt needs u_tensorTexture. A body that follows the
    // snippet declares only its own uniforms, since declaring one of these again would not
    // compile. The u_has… floats are switches, on above 0.5: without gating the gate tests are
    // skipped, and with neither stripe nor brush pattern hasPullSource turns pulling off.
    const char* const flowPullUniformsText = R"glsl(
uniform sampler2D u_tensorTexture;
uniform sampler2D u_gatingTexture;
uniform float u_hasGating;
uniform sampler2D u_stripeTexture;
uniform float u_hasStripe;
uniform sampler2D u_brushPattern;
uniform float u_hasBrushPattern;
uniform float u_patternWidth;
uniform float u_patternParticipationBoost;
uniform float u_patternReachBoost;
uniform float u_patternOverlapRelaxation;
uniform float u_crossBleed;
uniform float u_streak;
uniform float u_docScale;
uniform float texelWidth;
uniform float texelHeight;
)glsl";

    // A pull is led either by the stripe texture's fingers or by a brush pattern.
    const char* const flowPullFunctionsText = R"glsl(
struct PullParams
{
    float side;
    float reach;
    float weight;
    float rowFrac;
    float mask;
};
bool hasBrushPattern() { return u_hasBrushPattern > 0.5; }
float hash1(float n)
{
    return fract(sin(n) * 43758.5453);
}
PullParams fingerParams(vec4 stripe, vec2 fragPx)
{
    float phase = stripe.r * 3.0;
    PullParams p;
    p.rowFrac = clamp(fract(phase) + (hash1(dot(fragPx, vec2(0.9898, 0.7873))) - 0.5) * 0.16, 0.0, 1.0);
    p.side = mod(floor(phase), 2.0) < 0.5 ? -1.0 : 1.0;
    p.reach = mix(0.9, 0.35 + 1.3 * stripe.b, u_streak);
    p.weight = mix(1.0, 0.55 + 0.6 * fract(4.73 * stripe.b), 0.8 * u_streak);
    p.mask = 0.0;
    return p;
}
vec4 brushPatternAt(vec2 uv, vec2 flow)
{
    vec2 offset = flow * vec2(texelWidth, texelHeight) * u_docScale * (0.25 + 1.75 * u_patternWidth);
    vec4 p = 0.5 * texture2D(u_brushPattern, uv) + 0.25 * texture2D(u_brushPattern, uv - offset)
           + 0.25 * texture2D(u_brushPattern, uv + offset);
    return vec4(p.rgb / max(p.a, 0.001), p.a);
}
PullParams pullParams(vec4 stripe, vec4 pattern, vec2 fragPx)
{
    if (!hasBrushPattern())
        return fingerParams(stripe, fragPx);
    PullParams p;
    p.mask = min(smoothstep(0.15 + 0.2 * u_streak, 0.85, pattern.r) * (1.0 + u_patternParticipationBoost), 1.0);
    p.side = pattern.b < 0.5 ? -1.0 : 1.0;
    p.reach = (0.35 + 0.8 * pattern.r + (pattern.b - 0.5) * (0.2 + 0.4 * u_streak)) * (1.0 + u_patternReachBoost);
    // Full relaxation would make the edges meet, where smoothstep is undefined.
    float r = max(1.0 - u_patternOverlapRelaxation, 0.001);
    p.weight = smoothstep(0.03 * r, 0.18 * r, abs(pattern.b - 0.5)) * smoothstep(0.08, 0.6, pattern.a);
    p.rowFrac = 0.0;
    return p;
}
float pullParticipation(PullParams p, vec4 stripe)
{
    if (hasBrushPattern())
        return smoothstep(0.0, 0.25, p.mask - (1.0 - u_crossBleed) * 0.6);
    return step(fract(5.13 * stripe.b), 0.25 + 0.75 * u_crossBleed);
}
float pullCore(PullParams p)
{
    if (hasBrushPattern())
        return p.mask;
    float feather = 0.10 + 0.22 * u_streak;
    return smoothstep(0.0, feather, p.rowFrac) * (1.0 - smoothstep(1.0 - feather, 1.0, p.rowFrac));
}
// Walks up to six steps across the flow while the flow stays parallel and the gate open.
// Returns the end position and the steps taken; midPosition is where the third step ended.
vec3 fingerMarch(vec2 start, vec2 flow, float side, float stepPx, vec2 texel, out vec2 midPosition)
{
    vec2 direction = vec2(-flow.y, flow.x) * side;
    vec2 position = start;
    float steps = 0.0;
    bool marching = true;
    midPosition = start;
    for (int i = 0; i < 6; ++i)
    {
        if (marching)
        {
            vec2 next = position + direction * stepPx * texel;
            vec2 local = flowAt(next);
            bool open = abs(dot(local, flow)) >= 0.55;
            if (u_hasGating > 0.5)
                open = open && texture2D(u_gatingTexture, next).g < 0.80;
            if (open)
            {
                position = next;
                steps += 1.0;
                direction = keepHeading(direction, vec2(-local.y, local.x));
            }
            else
                marching = false;
        }
        if (i == 2)
            midPosition = position;
    }
    return vec3(position, steps);
}
bool hasPullSource() { return u_hasStripe > 0.5 || hasBrushPattern(); }
)glsl";

    // Pulls colour from a spot across the flow into this pixel. The reach is (4 + 14 ·
    // u_crossBleed) · u_docScale · p.reach texels in six steps: 18 texels, 3 a step, with all
    // three at 1. Where the end is bare, the colour found half-way takes over at 0.8 of its
    // coverage. The weight is a product, so one factor of 0 stops the pull; a march of 0 steps
    // gives 0, 1 step about 0.26, 2 or more 1. Pixels that leave early keep their colour even in
    // the debug view.
    const char* const crossBleedMain = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D u_colorTexture;
uniform float u_debugView;
void main()
{
    vec2 uv = textureCoordinate;
    vec4 centre = swizzleIn(texture2D(u_colorTexture, uv));
    float where = smoothstep(0.2, 0.9, centre.a);
    if (u_hasGating > 0.5)
    {
        vec4 gate = texture2D(u_gatingTexture, uv);
        where *= smoothstep(0.10, 0.35, gate.r) * (1.0 - smoothstep(0.60, 0.90, gate.g));
    }
    if (where < 0.004 || !hasPullSource() || u_crossBleed < 0.004)
    {
        gl_FragColor = swizzleOut(centre);
        return;
    }
    vec2 texel = vec2(texelWidth, texelHeight);
    vec2 flow = flowAt(uv);
    vec4 stripe = texture2D(u_stripeTexture, uv);
    vec4 pattern = hasBrushPattern() ? brushPatternAt(uv, flow) : vec4(0.0);
    PullParams p = pullParams(stripe, pattern, gl_FragCoord.xy);
    float stepPx = (4.0 + 14.0 * u_crossBleed) * u_docScale * p.reach / 6.0;
    vec2 midPosition;
    vec3 march = fingerMarch(uv, flow, p.side, stepPx, texel, midPosition);
    vec4 endTexel = swizzleIn(texture2D(u_colorTexture, march.xy));
    vec4 midTexel = swizzleIn(texture2D(u_colorTexture, midPosition));
    float endCoverage = smoothstep(0.04, 0.60, endTexel.a);
    float midCoverage = smoothstep(0.04, 0.60, midTexel.a);
    vec3 source = mix(unpremultiplied(midTexel), unpremultiplied(endTexel), endCoverage);
    float sourceCoverage = max(endCoverage, 0.8 * midCoverage);
    vec3 centreColour = unpremultiplied(centre);
    float participation = pullParticipation(p, stripe);
    float core = pullCore(p);
    float weight = where * participation * core * p.weight * sourceCoverage
                 * (1.0 - smoothstep(0.80, 1.20, meanDifference(source, centreColour)))
                 * smoothstep(0.5, 2.0, march.z) * (0.75 + 0.25 * u_crossBleed);
    if (u_debugView > 0.5)
    {
        gl_FragColor = swizzleOut(vec4(participation * core, p.weight * sourceCoverage, weight, 1.0));
        return;
    }
    float grain = hasBrushPattern() ? dither() * min(weight, 1.0) : dither();
    vec3 colour = mix(centreColour, source, min(weight, 0.97)) + grain;
    gl_FragColor = swizzleOut(vec4(colour * centre.a, centre.a));
}
)glsl";

    // The field (heights or normals) is smoothed across the flow and dragged along the pull.
    const char* const meltDragMain = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D u_fieldTexture;
uniform float u_amount;
uniform float u_reliefDrag;
uniform float u_furrow;
uniform float u_isNormalMap;
vec4 melted(vec4 field, vec2 uv, vec2 flow, vec2 texel, float melt)
{
    vec2 across = vec2(-flow.y, flow.x) * 1.5 * u_docScale * texel;
    vec4 sum = field;
    float total = 1.0;
    for (int i = 1; i <= 4; ++i)
    {
        for (int way = 0; way < 2; ++way)
        {
            vec2 position = uv + across * float(i) * (way == 0 ? 1.0 : -1.0);
            float w = smoothstep(0.70, 0.92, abs(dot(flow, flowAt(position))));
            sum += texture2D(u_fieldTexture, position) * w;
            total += w;
        }
    }
    return mix(field, sum / total, melt);
}
void main()
{
    vec2 uv = textureCoordinate;
    float gate = 1.0;
    if (u_hasGating > 0.5)
    {
        vec4 g = texture2D(u_gatingTexture, uv);
        gate = smoothstep(0.12, 0.45, g.r) * (1.0 - smoothstep(0.55, 0.85, g.g));
    }
    float melt = u_amount * gate;
    float drag = u_reliefDrag * gate;
    vec4 field = texture2D(u_fieldTexture, uv);
    if (melt < 0.004 && drag < 0.004)
    {
        gl_FragColor = field;
        return;
    }
    vec2 texel = vec2(texelWidth, texelHeight);
    vec2 flow = flowAt(uv);
    field = melted(field, uv, flow, texel, melt);
    if (hasPullSource() && drag >= 0.004)
    {
        vec4 stripe = texture2D(u_stripeTexture, uv);
        vec4 pattern = hasBrushPattern() ? brushPatternAt(uv, flow) : vec4(0.0);
        PullParams p = pullParams(stripe, pattern, gl_FragCoord.xy);
        float stepPx = (4.0 + 14.0 * u_crossBleed) * u_docScale * p.reach / 6.0;
        vec2 midPosition;
        vec3 march = fingerMarch(uv, flow, p.side, stepPx, texel, midPosition);
        float reachFactor = smoothstep(0.5, 2.0, march.z);
        float amount = min(drag * pullParticipation(p, stripe) * pullCore(p) * p.weight * reachFactor, 0.9);
        field.rgb = mix(field.rgb, texture2D(u_fieldTexture, march.xy).rgb, amount);
        if (u_isNormalMap > 0.5)
        {
            float f = hasBrushPattern() ? pattern.g - 0.5 : 0.5 * (stripe.g - 0.5) + 0.25 * sin(60.0 * stripe.r);
            field.xy += flow * f * u_furrow * amount * 0.5;
        }
    }
    gl_FragColor = field;
}
)glsl";

    // Standalone: marches towards the light for the steepest occluder, plus a small ambient
    // occlusion from the blurred height.
    const char* const reliefShadowMain = R"glsl(
uniform sampler2D u_heightTexture;
uniform vec2 u_resolution;
uniform sampler2D u_reliefGuide;
uniform float u_reliefGuideEnabled;
uniform float u_reliefDepthGain;
uniform vec2 u_lightDir;
uniform float u_lightSlope;
uniform float u_reliefScale;
uniform float u_stepPx;
uniform float u_steps;
uniform float u_shadowSoftness;
uniform float u_aoRadius;
uniform float u_heightSoften;
float heightAt(vec2 uv)
{
    float gain = u_reliefDepthGain;
    if (u_reliefGuideEnabled > 0.5)
        gain = mix(1.0, u_reliefDepthGain, texture2D(u_reliefGuide, uv).r);
    return texture2D(u_heightTexture, uv).r * gain;
}
float crossSum(vec2 uv, vec2 offset)
{
    return heightAt(uv + vec2(offset.x, 0.0)) + heightAt(uv - vec2(offset.x, 0.0))
         + heightAt(uv + vec2(0.0, offset.y)) + heightAt(uv - vec2(0.0, offset.y));
}
void main()
{
    vec2 texel = 1.0 / u_resolution;
    vec2 uv = gl_FragCoord.xy * texel;
    float h0 = heightAt(uv);
    if (u_heightSoften > 0.01)
        h0 = (h0 + crossSum(uv, texel * u_heightSoften)) / 5.0;

    // Guarded so a zero step or step count gives no shadow rather than a division by zero.
    float reach = max(u_steps * u_stepPx, 0.0001);
    float occlusion = 0.0;
    float occluderDistance = reach;
    for (int i = 1; i <= 24; ++i)
    {
        if (float(i) > u_steps)
            break;
        float t = float(i - 1) / u_steps;
        float along = max(float(i) * u_stepPx * mix(0.5, 1.25, t), 0.0001);
        float rise = (heightAt(uv + u_lightDir * along * texel) - h0) * u_reliefScale - u_lightSlope * along;
        if (rise / along > occlusion)
        {
            occlusion = rise / along;
            occluderDistance = along;
        }
    }
    float distT = clamp(occluderDistance / reach, 0.0, 1.0);
    float knee = (0.15 + 0.9 * u_shadowSoftness) * (1.0 + 2.0 * distT);
    float shadow = occlusion / (occlusion + knee) * (1.0 - 0.6 * distT);

    vec2 aoOffset = texel * u_aoRadius;
    float blurred = (h0 + crossSum(uv, aoOffset * 0.5) + crossSum(uv, aoOffset)) * 0.11111;
    float a = max((blurred - h0) * u_reliefScale, 0.0);
    float ao = a * a / (a * a + 1.0);

    gl_FragColor = vec4(clamp(shadow + dither(), 0.0, 1.0), clamp(ao + dither(), 0.0, 1.0), 0.0, 1.0);
}
)glsl";

    // Lights the colour by the normal map, whose alpha sets the strength; at 0.001 or less the
    // colour passes unlit. Normals are unpacked from 0 … 1 to −1 … 1, so 0.5 means no tilt, and
    // damping and gain act on x and y only, which changes the slope. The specular term subtracts
    // the highlight a flat surface would show, so flat paint gains none. A shadow and an occlusion
    // of 1 leave 1 − 0.35 − 0.5 = 0.15 of the colour. Colour comes in as CPU bytes but goes out in
    // true channel order.
    const char* const reliefLightingMain = R"glsl(
uniform sampler2D u_colorTexture;
uniform sampler2D u_normalTexture;
uniform sampler2D u_shadowAOTexture;
uniform vec2 u_resolution;
uniform float u_softenSurfaceNormals;
uniform float u_dampenSurfaceNormals;
uniform float u_reliefDepthGain;
uniform sampler2D u_reliefGuide;
uniform float u_reliefGuideEnabled;
uniform float u_baseCastShadowStrength;
uniform float u_specularStrength;
uniform float u_shininess;
uniform float u_castShadowStrength;
uniform float u_aoStrength;
vec4 normalTexel(vec2 uv)
{
    if (u_softenSurfaceNormals <= 0.0)
        return texture2D(u_normalTexture, uv);
    vec2 o = vec2(u_softenSurfaceNormals) / u_resolution;
    vec4 sum = texture2D(u_normalTexture, uv);
    for (int i = 1; i <= 2; ++i)
    {
        vec2 d = o * 0.5 * float(i);
        sum += texture2D(u_normalTexture, uv + vec2(d.x, 0.0)) + texture2D(u_normalTexture, uv - vec2(d.x, 0.0))
             + texture2D(u_normalTexture, uv + vec2(0.0, d.y)) + texture2D(u_normalTexture, uv - vec2(0.0, d.y));
    }
    return sum * 0.11111;
}
void main()
{
    vec2 uv = gl_FragCoord.xy / u_resolution;
    vec4 colour = swizzleIn(texture2D(u_colorTexture, uv));
    vec4 nt = normalTexel(uv);
    if (nt.a > 0.001)
    {
        vec3 n = nt.rgb * 2.0 - 1.0;
        if (u_dampenSurfaceNormals > 0.0)
            n.xy *= 1.0 - u_dampenSurfaceNormals;
        bool guided = u_reliefGuideEnabled > 0.5;
        float w = guided ? texture2D(u_reliefGuide, uv).r : 1.0;
        n.xy *= mix(1.0, u_reliefDepthGain, w);
        vec3 normal = depthNormal(n);
        float s = clamp(nt.a, 0.0, 1.0);
        float castStrength = guided ? mix(u_baseCastShadowStrength, u_castShadowStrength, w) : u_castShadowStrength;
        float shadow = 0.0;
        float ao = 0.0;
        if (castStrength > 0.001 || u_aoStrength > 0.001)
        {
            vec4 shadowAO = texture2D(u_shadowAOTexture, uv);
            shadow = shadowAO.r * castStrength;
            ao = shadowAO.g * u_aoStrength;
        }
        colour.rgb = shadeRelief(colour.rgb, normal, s, 1.0 - shadow);
        if (u_specularStrength > 0.001)
        {
            vec3 h = normalize(normalize(lightNormal) + vec3(0.0, 0.0, 1.0));
            float spec = max(pow(max(dot(normal, h), 0.0), u_shininess) - pow(max(h.z, 0.0), u_shininess), 0.0)
                       * u_specularStrength * s * u_depth;
            spec *= 1.0 - 0.5 * spec;
            colour.rgb += lightColor.rgb * spec * lightColor.a * (1.0 - shadow);
        }
        colour.rgb *= 1.0 - 0.35 * shadow - 0.5 * ao;
    }
    gl_FragColor = clamp(colour, 0.0, 1.0);
}
)glsl";

    // The prelude has to lead: it sets the float precision that later declarations rely on, and
    // the bodies call its swizzle functions. The parts follow in list order, so declarations are
    // listed before their uses.
    juce::String passSource(std::initializer_list<const char*> mainParts)
    {
        return juce::String(swizzlePrelude) + joined(mainParts);
    }
}

// Built on the first call, and only once even if threads call together. The reference stays valid
// until the program's statics are destroyed, so callers need not copy it. The other getters work
// the same way.
const juce::String& backgroundFragmentSource()
{
    static const juce::String source = passSource({ passInputText, backgroundMain });
    return source;
}

const juce::String& readbackFragmentSource()
{
    static const juce::String source = passSource({ passInputText, readbackMain });
    return source;
}

// In an 8-bit texture a texel with alpha 2/255 has only the premultiplied levels 0, 1 and 2, so
// its colour comes back as 0, 0.5 or 1: faint paint loses precision here.
const juce::String& unpremultiplyFragmentSource()
{
    static const juce::String source = passSource({ passInputText, unpremultiplyMain });
    return source;
}

// Expects premultiplied colour in CPU byte order and writes the same layout, so the pass can run
// again on its own result.
const juce::String& bleedFragmentSource()
{
    static const juce::String source = passSource({ bleedMain, flowDirectionText, bleedBody });
    return source;
}

// Decides for a pixel which side it pulls from, how far and how strongly. Without a brush pattern,
// stripe red times 3 gives a finger and a place within it: 0.5 gives 1.5, the middle of an odd
// finger with side +1, where pullCore is full. Towards a finger's edges pullCore falls to 0, so
// neighbours that pull opposite ways do not meet in a hard line. fingerMarch stops for good once
// the flow turns more than about 57° from the start or the gate's green reaches 0.80.
const juce::String& flowPullSnippet()
{
    // flowDirectionText calls swizzleIn, so users of the snippet put the swizzle prelude before
    // it.
    static const juce::String source = joined({ flowPullUniformsText, flowDirectionText, ditherText, flowPullFunctionsText });
    return source;
}

const juce::String& crossBleedFragmentSource()
{
    static const juce::String source = swizzlePrelude + flowPullSnippet() + crossBleedMain;
    return source;
}

// Smooths first, then drags, so the pull blends into the smoothed field. Smoothing takes four taps
// on each side, 1.5 texels apart at u_docScale 1, weighted by how parallel their flow is to the
// centre's: a |dot| of 0.70 weighs 0, one of 0.92 weighs 1. The drag uses the cross-bleed's step
// length, so relief and colour move alike if both passes get the same uniforms and size. It
// changes r, g and b and leaves alpha as smoothed. The field is read and written without swizzles.
const juce::String& meltDragFragmentSource()
{
    static const juce::String source = swizzlePrelude + flowPullSnippet() + meltDragMain;
    return source;
}

// Steps lengthen towards the light: with u_steps 10 and u_stepPx 2 the first sample lies 1 texel
// out and the last 23.5. The occluder's distance both softens and fades the shadow. With
// u_shadowSoftness 0, an occlusion of 0.5 gives 0.5 / 0.65 ≈ 0.77 close to the pixel, but 0.5 /
// 0.95 · 0.4 ≈ 0.21 at full reach. GLSL ES wants a constant loop bound, here 24, so a larger
// u_steps is cut there.
const juce::String& reliefShadowFragmentSource()
{
    static const juce::String source = joined({ floatPrecision, ditherText, reliefShadowMain });
    return source;
}

// normalText and shadingText go before the body, which calls depthNormal and shadeRelief without
// declaring them. u_resolution has to be the render target's size, as the coordinate is made from
// gl_FragCoord.
const juce::String& reliefLightingFragmentSource()
{
    static const juce::String source = passSource({ normalText, shadingText, reliefLightingMain });
    return source;
}
