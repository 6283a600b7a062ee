// The GPU Gaussian blur of a whole 6000 × 4000 photo (tiled, under llvmpipe here) beside the
// same planned blur on the CPU (the road preferCpuForPass picks on llvmpipe) and the CPU's own
// Gaussian, at a small, a medium and a large sigma.
#include "BenchSupport.h"
#include "GPUGaussianBlurOnCpu.h"
#include "GPUImageGaussianBlur.h"
#include "GPURendererPolicy.h"
#include "GPUImageOpenGLESContext.h"
#include "SxImageRgbaBytes.h"
#include "SxUnsharpMask.h"
#include <cstring>

namespace
{
    constexpr int width = 6000;
    constexpr int height = 4000;

    const SxImageRgbaBytes& photo()
    {
        static const SxImageRgbaBytes image = [] {
            SxImageRgbaBytes filled(width, height);
            bench::fillPhotoLike(filled, 11);
            return filled;
        }();
        return image;
    }

    // The benchmark argument is sigma in tenths.
    float sigmaOf(const benchmark::State& state) { return (float) state.range(0) / 10.0f; }
}

static void GpuGaussianBlurImage(benchmark::State& state)
{
    if (! GPUImageOpenGLESContext::acquire())
    {
        state.SkipWithError("no GL context");
        return;
    }
    // The GPU road even where the renderer policy would take the CPU's.
    const ScopedReportedRenderer gpuRoad("the GPU road");
    SxImageRgbaBytes image(width, height);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::memcpy(image.data, photo().data, photo().getNumBytes());
        state.ResumeTiming();
        if (! gpuGaussianBlurImage(image, sigmaOf(state), false))
        {
            state.SkipWithError("the blur did not run");
            break;
        }
    }
    GPUImageOpenGLESContext::release();
    bench::reportMegapixelsPerSecond(state, image);
}
BENCHMARK(GpuGaussianBlurImage)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void PlannedGaussianBlurOnCpu(benchmark::State& state)
{
    SxImageRgbaBytes image(width, height);
    const auto stages = planGaussianBlur(sigmaOf(state), 2);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::memcpy(image.data, photo().data, photo().getNumBytes());
        state.ResumeTiming();
        blurAsPlannedOnCpu(image, stages, false);
    }
    bench::reportMegapixelsPerSecond(state, image);
}
BENCHMARK(PlannedGaussianBlurOnCpu)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void CpuGaussianBlurColor(benchmark::State& state)
{
    SxImageRgbaBytes destination(width, height);
    for (auto _ : state)
        gaussianBlurColor(destination, photo(), sigmaOf(state));
    bench::reportMegapixelsPerSecond(state, destination);
}
BENCHMARK(CpuGaussianBlurColor)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
