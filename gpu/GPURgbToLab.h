#pragma once
class SxImageRgbaBytes;

// RGB to Lab in place, for the superpixel segmentation and the tone-range masks: afterwards
// byte 1 (red) holds the lightness L on 0..255 (0 darkest), bytes 2 and 3 hold a and b offset
// by 128 (clamped), and the alpha byte is 255. sRGB, D65 white.
//
// gpuRgbToLab is the entry its callers use. The GL filter of this conversion is not built yet
// and Mesa's llvmpipe (the only renderer here) is a CPU rasterizer, so it runs the CPU path;
// a GPU path must agree with cpuRgbToLab within one level per byte.
void gpuRgbToLab(SxImageRgbaBytes& image);

// The CPU conversion, on all cores through the row bands; the result is the same on any
// number of threads.
void cpuRgbToLab(SxImageRgbaBytes& image);
