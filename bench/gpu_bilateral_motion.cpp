// The GPU bilateral passes, motion blur, unsharp mask and flow chain (tiled, under llvmpipe
// here) beside the CPU kernels they could stand in for, at a preview size (1500 × 1000) and
// full size (4000 × 3000), with the peak memory. The smoothing is the Zeppik cartoon's at its
// default: a spatial sigma of about 0.54 × 12 × scale, three passes.
#include "GpuPassBench.h"
#include "GPUFlowSmoothAndSharpen.h"
#include "GPUSingleChainPasses.h"
#include "GPUStructureTensorPasses.h"
#include "SxCImgBridge.h"
#include "SxMotionBlur.h"
#include "SxUnsharpMask.h"
#include <algorithm>

namespace
{
    using bench::runCpuKernel;
    using bench::runGpuPass;
    int widthOf(const benchmark::State& state) { return bench::gpuBenchWidth(state); }
    int heightOf(const benchmark::State& state) { return bench::gpuBenchHeight(state); }
    const SxImageRgbaBytes& photo(const benchmark::State& state) { return bench::gpuBenchPhoto(state); }
    float scaleOf(const benchmark::State& state) { return (float) widthOf(state) / 1024.0f; }
    // The cartoon's spatial sigma at its default smoothing.
    float cartoonSigma(const benchmark::State& state) { return 0.54f * 12.0f * scaleOf(state); }
    constexpr int cartoonPasses = 3;
    // range_sigma 0.025, about the cartoon's range of 4.5 levels of 255 in the GPU's weight.
    constexpr float gpuRangeValue = 0.22f;

    bool repeated(int times, const std::function<bool()>& pass)
    {
        for (int i = 0; i < times; ++i)
            if (! pass())
                return false;
        return true;
    }
}

static void GpuBilateralBlurImage(benchmark::State& state)
{
    // σd is 18 taps; the taps spread to reach the cartoon's sigma.
    const float sigma = cartoonSigma(state);
    runGpuPass(state, [&](SxImageRgbaBytes& i) {
        return repeated(cartoonPasses, [&] { return gpuBilateralBlurImage(i, std::min(2.0f * sigma, 64.0f), gpuRangeValue, 1.0f); });
    });
}
static void GpuSinglePassBilateralImage(benchmark::State& state)
{
    const float multiplier = cartoonSigma(state) / 12.5f;
    runGpuPass(state, [&](SxImageRgbaBytes& i) {
        return gpuSinglePassBilateralImage(i, 5.0f, gpuRangeValue, multiplier, cartoonPasses);
    });
}
static void CpuBilateralFilterColor(benchmark::State& state)
{
    runCpuKernel(state, [&](const SxImageRgbaBytes& s, SxImageRgbaBytes& d) {
        d.copyPixelsFrom(s);
        // The cartoon's grid: 10 % of each side at the preview size, 8 % at full size.
        bilateralFilterColor(d, cartoonSigma(state), 0.54f * 8.4f, state.range(0) == 0 ? 10.0f : 8.0f, cartoonPasses);
    });
}

static void GpuMotionBlurImage(benchmark::State& state)
{
    const float length = 20.0f * scaleOf(state);
    runGpuPass(state, [&](SxImageRgbaBytes& i) { return gpuMotionBlurImage(i, length, 0.6f, 0); });
}
static void CpuMotionBlurColor(benchmark::State& state)
{
    const float length = 10.0f * scaleOf(state);
    runCpuKernel(state, [&](const SxImageRgbaBytes& s, SxImageRgbaBytes& d) { motionBlurColor(s, d, length, 0.6f, true); });
}

static void GpuUnsharpMaskImage(benchmark::State& state)
{
    const float sigma = 3.0f * scaleOf(state);
    runGpuPass(state, [&](SxImageRgbaBytes& i) { return gpuUnsharpMaskImage(i, sigma, 1.0f); });
}
static void CpuGaussianUnsharpMaskColor(benchmark::State& state)
{
    const float sigma = 3.0f * scaleOf(state);
    runCpuKernel(state, [&](const SxImageRgbaBytes& s, SxImageRgbaBytes& d) { gaussianUnsharpMaskColor(d, s, sigma, 1.0); });
}

static void GpuFlowSmoothAndSharpen(benchmark::State& state)
{
    if (! GPUImageOpenGLESContext::acquire())
    {
        state.SkipWithError("no GL context");
        return;
    }
    SxHeldImage<SxImageRgbaBytes> tensors(photo(state).clone());
    gpuStructureTensorField(*tensors, 1.0f, 4.0f, false);
    const float s = scaleOf(state);
    SxImageRgbaBytes destination(widthOf(state), heightOf(state));
    for (auto _ : state)
        if (! gpuFlowSmoothAndSharpen(destination, photo(state), *tensors, 8.0f, 4.0f * s, 0.6f, 2.0f * s, 1.0f, 3.0f * s,
                                      0.8f, s))
        {
            state.SkipWithError("the pass did not run");
            break;
        }
    GPUImageOpenGLESContext::release();
    bench::reportGpuBench(state);
}

#define CORVELLA_SIZES(name) BENCHMARK(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)
CORVELLA_SIZES(GpuBilateralBlurImage);
CORVELLA_SIZES(GpuSinglePassBilateralImage);
CORVELLA_SIZES(CpuBilateralFilterColor);
CORVELLA_SIZES(GpuMotionBlurImage);
CORVELLA_SIZES(CpuMotionBlurColor);
CORVELLA_SIZES(GpuUnsharpMaskImage);
CORVELLA_SIZES(CpuGaussianUnsharpMaskColor);
CORVELLA_SIZES(GpuFlowSmoothAndSharpen);

BENCHMARK_MAIN();
