#include "ReliefShadowShaderSources.h"
#include "ShaderSourceText.h"

namespace
{
    // The normal from the heights around a bump coordinate, one bump texel (step) apart: the
    // left column minus the right, the upper row minus the lower, three samples each, as the
    // CPU relief takes them.
    const char* const bumpLightingBody = R"glsl(
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D bumpMapTexture;
uniform vec4 lightColor;
uniform vec3 lightNormal;
uniform float normalizedHeight;
uniform vec2 bumpMapTextureResolution;
uniform float bumpMapTextureScale;
uniform vec2 bumpMapOffset;
uniform vec2 bumpMapTileScale;
uniform float lightAdjuster;
uniform float shadowAdjuster;

float bumpAt(vec2 c) { return swizzleIn(texture2D(bumpMapTexture, c)).r; }

vec3 bumpNormal(vec2 c, vec2 step)
{
    float left = bumpAt(c + vec2(-step.x, -step.y)) + bumpAt(c + vec2(-step.x, 0.0)) + bumpAt(c + vec2(-step.x, step.y));
    float right = bumpAt(c + vec2(step.x, -step.y)) + bumpAt(c + vec2(step.x, 0.0)) + bumpAt(c + vec2(step.x, step.y));
    float up = bumpAt(c + vec2(-step.x, -step.y)) + bumpAt(c + vec2(0.0, -step.y)) + bumpAt(c + vec2(step.x, -step.y));
    float down = bumpAt(c + vec2(-step.x, step.y)) + bumpAt(c + vec2(0.0, step.y)) + bumpAt(c + vec2(step.x, step.y));
    return normalize(vec3((left - right) * bumpMapTextureScale, (up - down) * bumpMapTextureScale, normalizedHeight));
}

void main()
{
    vec4 colour = swizzleIn(texture2D(inputImageTexture, textureCoordinate));
    vec2 step = 1.0 / bumpMapTextureResolution;
    float c = dot(bumpNormal(BUMP_COORDINATE, step), lightNormal) - lightNormal.z;
    float amount = c > 0.0 ? c * lightAdjuster : c * shadowAdjuster;
    gl_FragColor = swizzleOut(vec4(clamp(colour.rgb + lightColor.rgb * amount, 0.0, 1.0), colour.a));
}
)glsl";

    // What the three shadow bodies share. A pixel p is shadowed where the depth at p − t × D
    // (D the displacement, t from 0 to 1 in even steps) stands above the ray that climbs from
    // p's own depth by t (a whole depth range over the full displacement). Positions are whole
    // pixels (gl_FragCoord), so a tile and the whole image sample the same depth texels.
    const char* const shadowCommon = R"glsl(
uniform sampler2D inputImageTexture;
uniform sampler2D depthImageTexture;
uniform float texelWidth;
uniform float texelHeight;
uniform float minDepth;
uniform float maxDepth;
uniform float depthScaler;
uniform float shadowDisplaceX;
uniform float shadowDisplaceY;
uniform float shadowSteps;

vec4 depthTexel(vec2 pixel)
{
    vec2 c = (floor(pixel) + 0.5) * vec2(texelWidth, texelHeight);
    return swizzleIn(texture2D(depthImageTexture, c));
}
float depthAt(vec2 pixel) { return (depthTexel(pixel).r - minDepth) / (maxDepth - minDepth); }

// Coverage 0 … 1: how far the highest occluder stands above the ray, softened over depthScaler.
// shadowSteps (1 … 64, about one a pixel of the displacement) steps: a short shadow needs few.
float marchedShadow(float ownDepth)
{
    vec2 d = vec2(shadowDisplaceX, shadowDisplaceY);
    float coverage = 0.0;
    for (int i = 1; i <= 64; ++i)
    {
        if (float(i) > shadowSteps)
            break;
        float t = float(i) / shadowSteps;
        float above = depthAt(gl_FragCoord.xy - d * t) - ownDepth - t;
        coverage = max(coverage, clamp(above / depthScaler, 0.0, 1.0));
    }
    return coverage;
}
)glsl";

    const char* const paperShadowMain = R"glsl(
void main()
{
    float m = marchedShadow(depthAt(gl_FragCoord.xy));
    gl_FragColor = swizzleOut(vec4(m, m, m, 1.0));
}
)glsl";

    // Two planes: the first (red) casts, the second (green) receives. The march goes one depth
    // step (depthScaler) per displacement D, HARD_CODED_LENGTH steps, starting from the second
    // plane's depth at p; an occluder counts once it stands depthClosenessCheck above the ray,
    // reaching full coverage closenessAccuracy steps further up.
    const char* const dualDepthMain = R"glsl(
uniform float depthClosenessCheck;
uniform float closenessAccuracy;

void main()
{
    vec2 d = vec2(shadowDisplaceX, shadowDisplaceY);
    float start = (depthTexel(gl_FragCoord.xy).g - minDepth) / (maxDepth - minDepth);
    float coverage = 0.0;
    for (int i = 1; i <= HARD_CODED_LENGTH; ++i)
    {
        float ray = start + float(i) * depthScaler;
        float above = depthAt(gl_FragCoord.xy - d * float(i)) - ray - depthClosenessCheck;
        coverage = max(coverage, clamp(above / (closenessAccuracy * depthScaler), 0.0, 1.0));
    }
    gl_FragColor = swizzleOut(vec4(coverage, coverage, coverage, 1.0));
}
)glsl";

    juce::String shadowSource(const char* main)
    {
        return juce::String(swizzlePrelude) + "varying vec2 textureCoordinate;\n" + shadowCommon + main;
    }
}

juce::String bumpMapLightingFragmentShaderSource(bool sameSize)
{
    const juce::String coordinate = sameSize ? "textureCoordinate" : "(bumpMapOffset + textureCoordinate * bumpMapTileScale)";
    return juce::String(swizzlePrelude) + juce::String(bumpLightingBody).replace("BUMP_COORDINATE", coordinate);
}

juce::String renderShadowPaperFragmentShaderSource() { return shadowSource(paperShadowMain); }
// The drop shadow marches the raised relief the same way; the pass, not the body, makes it a
// drop shadow.
juce::String dropShadowFragmentShaderSource() { return shadowSource(paperShadowMain); }
juce::String renderShadowPaperDualDepthFragmentShaderSource() { return shadowSource(dualDepthMain); }
