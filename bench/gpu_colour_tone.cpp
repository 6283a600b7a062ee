// The GPU colour and tone passes (tiled, under llvmpipe here) beside the CPU kernels they stand
// for, at a preview size (1500 × 1000) and full size (4000 × 3000), with the peak memory:
// local contrast beside unsharpMaskColor at radius 80 · scale, saturation beside
// adjustSaturationColor, RGB to Lab beside convertToLabBytes and cpuRgbToLab, halving beside
// SxImageRgbaBytes::resize.
#include "GpuPassBench.h"
#include "GPURgbToLab.h"
#include "GPUToneAndResizePasses.h"
#include "SxHueSaturation.h"
#include "SxLabImages.h"
#include "SxUnsharpMask.h"
#include <cstring>
#include <functional>

namespace
{
    using bench::runCpuKernel;
    using bench::runGpuPass;
    int widthOf(const benchmark::State& state) { return bench::gpuBenchWidth(state); }
    int heightOf(const benchmark::State& state) { return bench::gpuBenchHeight(state); }
    // The radius 80 of a full-size render, scaled with the image.
    float contrastRadius(const benchmark::State& state) { return 80.0f * (float) widthOf(state) / 4000.0f; }
}

static void GpuLocalContrast(benchmark::State& state)
{
    runGpuPass(state, [&](SxImageRgbaBytes& i) { return gpuLocalContrast(i, contrastRadius(state), 0.6f); });
}
static void CpuUnsharpMaskColor(benchmark::State& state)
{
    runCpuKernel(state, [&](const SxImageRgbaBytes& s, SxImageRgbaBytes& d) { unsharpMaskColor(d, s, contrastRadius(state), 0.6); });
}

static void GpuSaturateContrastGamma(benchmark::State& state)
{
    runGpuPass(state, [](SxImageRgbaBytes& i) {
        return gpuSaturateContrastGamma(i, 0.4f, 0.0f, 0.0f, { 0.0f, 0.2125f, 0.7154f, 0.0721f });
    });
}
static void CpuAdjustSaturationColor(benchmark::State& state)
{
    runCpuKernel(state, [](const SxImageRgbaBytes& s, SxImageRgbaBytes& d) { adjustSaturationColor(s, d, 0.4f); });
}

static void GpuRgbToLab(benchmark::State& state)
{
    runGpuPass(state, [](SxImageRgbaBytes& i) { return gpuRgbToLab(i); });
}
static void CpuConvertToLabBytes(benchmark::State& state)
{
    runCpuKernel(state, [](const SxImageRgbaBytes& s, SxImageRgbaBytes& d) { convertToLabBytes(s, d); });
}
static void CpuRgbToLab(benchmark::State& state)
{
    runCpuKernel(state, [](const SxImageRgbaBytes& s, SxImageRgbaBytes& d) {
        d.copyPixelsFrom(s);
        cpuRgbToLab(d);
    });
}

static void GpuResizeImageHalving(benchmark::State& state)
{
    runGpuPass(state, [&](SxImageRgbaBytes& i) {
        return gpuResizeImage(i, (float) widthOf(state) / 2, (float) heightOf(state) / 2, 1);
    });
}
static void CpuResizeHalving(benchmark::State& state)
{
    runCpuKernel(state, [&](const SxImageRgbaBytes& s, SxImageRgbaBytes& d) {
        d.resize(s.width, s.height, ResampleQuality::resizeOnly);
        d.copyPixelsFrom(s);
        d.resize(widthOf(state) / 2, heightOf(state) / 2, ResampleQuality::bilinear);
    });
}

#define CORVELLA_SIZES(name) BENCHMARK(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
CORVELLA_SIZES(GpuLocalContrast);
CORVELLA_SIZES(CpuUnsharpMaskColor);
CORVELLA_SIZES(GpuSaturateContrastGamma);
CORVELLA_SIZES(CpuAdjustSaturationColor);
CORVELLA_SIZES(GpuRgbToLab);
CORVELLA_SIZES(CpuConvertToLabBytes);
CORVELLA_SIZES(CpuRgbToLab);
CORVELLA_SIZES(GpuResizeImageHalving);
CORVELLA_SIZES(CpuResizeHalving);

BENCHMARK_MAIN();
