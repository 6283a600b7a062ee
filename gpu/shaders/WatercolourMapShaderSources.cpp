#include "WatercolourMapShaderSources.h"
#include "ShaderSourceText.h"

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

    juce::String roughenSource(const char* body) { return juce::String(swizzlePrelude) + roughenCommon + body; }
}

juce::String roughenBody1FragmentShaderSource()
{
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
    return roughenSource(R"glsl(
void main()
{
    vec4 noise = noiseHere();
    float m = displacedMask(noise.gr);
    writeGrey(smoothstep(0.46, 0.54, m + (seededNoise(noise.g) - 0.5) * 0.4 * scale));
}
)glsl");
}
