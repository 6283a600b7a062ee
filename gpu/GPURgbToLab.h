#pragma once
class SxImageRgbaBytes;

// RGB to Lab in place, in the Lab byte layout: the alpha byte is kept, byte 1 (red) holds the
// lightness L · 2.55 (0 darkest), bytes 2 and 3 hold a + 128 and b + 128, clamped to 0 … 255
// (the GPU truncates as colour/SxLabImages does, the CPU rounds). sRGB, D65 white.

constexpr int labTileLimit = 4000;
constexpr int singleProcessorLabTileLimit = 2000;

// The conversion its callers use: on a renderer where the CPU is faster (preferCpuForPass) it
// runs cpuRgbToLab; otherwise GPUImageRGBToLabColorConversion over tiles of at most the tile
// limit (0: 4000, 2000 on one core). False, image unchanged, without the shared context or
// when no tile fits; the GPU result agrees with cpuRgbToLab within one level per byte.
bool gpuRgbToLab(SxImageRgbaBytes& image, int tileLimit = 0);

// The CPU conversion, on all cores through the row bands; the result is the same on any
// number of threads.
void cpuRgbToLab(SxImageRgbaBytes& image);
