// The flow-line sequence of the line-art masks on a 4000 × 3000 photo (tiled, under llvmpipe
// here): the orientation field at the working size, a smoothing of length 7.5 with n
// iterations at the document scale, then one of length 3.5 at half that scale.
#include "BenchSupport.h"
#include "GPUImageOpenGLESContext.h"
#include "GPUStructureTensorPasses.h"
#include "SxImageRgbaBytes.h"
#include <cstring>

namespace
{
    constexpr int width = 4000;
    constexpr int height = 3000;
    constexpr float tensorBlur = 6.0f;

    const SxImageRgbaBytes& photo()
    {
        static const SxImageRgbaBytes image = [] {
            SxImageRgbaBytes filled(width, height);
            bench::fillPhotoLike(filled, 23, true);
            return filled;
        }();
        return image;
    }
}

// The argument is the iteration count of the first smoothing.
static void GpuFlowLineSequence(benchmark::State& state)
{
    if (! GPUImageOpenGLESContext::acquire())
    {
        state.SkipWithError("no GL context");
        return;
    }
    const float scale = (float) std::max(width, height) / 1024.0f;
    SxImageRgbaBytes image(width, height);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::memcpy(image.data, photo().data, photo().getNumBytes());
        state.ResumeTiming();
        SxHeldImage<SxImageRgbaBytes> field(image.clone());
        if (! gpuStructureTensorField(*field, 0.0f, tensorBlur, false)
            || ! gpuAnisotropicSmooth(image, *field, 7.5f, scale, (int) state.range(0))
            || ! gpuAnisotropicSmooth(image, *field, 3.5f, scale * 0.5f, 1))
        {
            state.SkipWithError("a pass did not run");
            break;
        }
    }
    GPUImageOpenGLESContext::release();
    bench::reportMegapixelsPerSecond(state, image);
}
BENCHMARK(GpuFlowLineSequence)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The orientation field alone, at the working size.
static void GpuStructureTensorField(benchmark::State& state)
{
    if (! GPUImageOpenGLESContext::acquire())
    {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state)
    {
        SxHeldImage<SxImageRgbaBytes> field(photo().clone());
        if (! gpuStructureTensorField(*field, 0.0f, tensorBlur, false))
        {
            state.SkipWithError("the pass did not run");
            break;
        }
    }
    GPUImageOpenGLESContext::release();
    bench::reportMegapixelsPerSecond(state, photo());
}
BENCHMARK(GpuStructureTensorField)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
