#pragma once

// GLSL functions of colour models that several fragment sources put between the swizzle
// prelude and their main text. All take and give true (r, g, b) values in 0..1:
// - rgb2hsv (c) and hsv2rgb (c): hue (0..1), saturation, value;
// - rgb2hsl (c) and hsl2rgb (hsl): hue (0..1), saturation, lightness;
// - rgbToYuv: a constant mat4 whose columns give the colour-difference weights.
extern const char* const colourFunctionsShaderSource;
