#include "ColourFunctionShaderSources.h"

// Branch-free forms: the two step/mix selections sort the channels, so no fragment diverges.
// The small e keeps grey (d = 0) and black (value 0) from dividing by zero. In rgb2hsl it is
// a floor, not an addend: for black and white the denominator is 1 − 1, and a compiler that
// reorders (1 − x) + e into (1 + e) − x loses e and returns NaN.
const char* const colourFunctionsShaderSource = R"glsl(
vec3 rgb2hsv(vec3 c)
{
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}

vec3 hsv2rgb(vec3 c)
{
    vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    vec3 p = abs(fract(c.xxx + K.xyz) * 6.0 - K.www);
    return c.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), c.y);
}

vec3 rgb2hsl(vec3 c)
{
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float m = min(q.w, q.y);
    float d = q.x - m;
    float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / max(1.0 - abs(q.x + m - 1.0), e), (q.x + m) / 2.0);
}

vec3 hsl2rgb(vec3 hsl)
{
    vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    vec3 p = abs(fract(hsl.xxx + K.xyz) * 6.0 - K.www);
    float C = (1.0 - abs(2.0 * hsl.z - 1.0)) * hsl.y;
    return clamp(p - K.xxx, 0.0, 1.0) * C + hsl.z - C / 2.0;
}

const mat4 rgbToYuv = mat4(0.701, -0.587, -0.114, 0.0,
                           -0.299, 0.413, -0.144, 0.0,
                           -0.299, -0.587, 0.886, 0.0,
                           0.0, 0.0, 0.0, 1.0);
)glsl";
