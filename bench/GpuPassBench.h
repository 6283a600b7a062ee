#pragma once
// What the GPU pass benchmarks share: the photo at a preview size (argument 0, 1500 × 1000)
// or full size (argument 1, 4000 × 3000), a GPU pass run on a fresh copy of it, a CPU kernel
// run from it, and the MP/s and peak memory of each.
#include "BenchSupport.h"
#include "GPUImageOpenGLESContext.h"
#include "GPURendererPolicy.h"
#include <functional>

namespace bench
{
    inline int gpuBenchWidth(const benchmark::State& state) { return state.range(0) == 0 ? 1500 : 4000; }
    inline int gpuBenchHeight(const benchmark::State& state) { return state.range(0) == 0 ? 1000 : 3000; }

    inline const SxImageRgbaBytes& gpuBenchPhoto(const benchmark::State& state)
    {
        static const SxImageRgbaBytes preview = [] { SxImageRgbaBytes i(1500, 1000); fillPhotoLike(i, 5); return i; }();
        static const SxImageRgbaBytes full = [] { SxImageRgbaBytes i(4000, 3000); fillPhotoLike(i, 5); return i; }();
        return state.range(0) == 0 ? preview : full;
    }

    inline void reportGpuBench(benchmark::State& state)
    {
        reportMegapixelsPerSecond(state, gpuBenchWidth(state), gpuBenchHeight(state));
        state.counters["peak MB"] = peakResidentMegabytes();
    }

    // Runs the pass on a fresh copy of the photo each time; report is called once the timing ends.
    inline void runPassOnCopies(benchmark::State& state, const SxImageRgbaBytes& photo,
                                const std::function<bool(SxImageRgbaBytes&)>& pass,
                                const std::function<void(benchmark::State&)>& report)
    {
        for (auto _ : state)
        {
            state.PauseTiming();
            SxHeldImage<SxImageRgbaBytes> image(photo.clone());
            state.ResumeTiming();
            if (! pass(*image))
            {
                state.SkipWithError("the pass did not run");
                break;
            }
        }
        report(state);
    }

    // The same on the GPU road whatever the renderer policy says; skips with an error when
    // there is no GL context.
    inline void runGpuPassOnCopies(benchmark::State& state, const SxImageRgbaBytes& photo,
                                   const std::function<bool(SxImageRgbaBytes&)>& pass,
                                   const std::function<void(benchmark::State&)>& report)
    {
        if (! GPUImageOpenGLESContext::acquire())
        {
            state.SkipWithError("no GL context");
            return;
        }
        {
            const ScopedReportedRenderer gpuRoad("the GPU road");
            runPassOnCopies(state, photo, pass, report);
        }
        GPUImageOpenGLESContext::release();
    }

    // A GPU pass on copies of the benchmark photo.
    inline void runGpuPass(benchmark::State& state, const std::function<bool(SxImageRgbaBytes&)>& pass)
    {
        runGpuPassOnCopies(state, gpuBenchPhoto(state), pass, reportGpuBench);
    }

    // The CPU kernel from the photo into a destination of the same size.
    inline void runCpuKernel(benchmark::State& state,
                             const std::function<void(const SxImageRgbaBytes&, SxImageRgbaBytes&)>& kernel)
    {
        SxImageRgbaBytes destination(gpuBenchWidth(state), gpuBenchHeight(state));
        for (auto _ : state)
            kernel(gpuBenchPhoto(state), destination);
        reportGpuBench(state);
    }
}
