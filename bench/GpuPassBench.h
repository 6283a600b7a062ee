#pragma once
// What the GPU pass benchmarks share: a pass run on a fresh copy of a photo each time, on the GPU
// road whatever the renderer policy says.
#include <benchmark/benchmark.h>
#include <functional>
#include "GPUImageOpenGLESContext.h"
#include "GPURendererPolicy.h"
#include "SxImageRgbaBytes.h"

namespace bench
{
    // Skips with an error when there is no GL context or the pass does not run; report is called
    // once the timing ends.
    inline void runGpuPassOnCopies(benchmark::State& state, const SxImageRgbaBytes& photo,
                                   const std::function<bool(SxImageRgbaBytes&)>& pass,
                                   const std::function<void(benchmark::State&)>& report)
    {
        if (! GPUImageOpenGLESContext::acquire())
        {
            state.SkipWithError("no GL context");
            return;
        }
        const ScopedReportedRenderer gpuRoad("the GPU road");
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
        GPUImageOpenGLESContext::release();
        report(state);
    }
}
