// The streamline smoother (angle step 60, along a kept working-size field), the bilateral
// filter and the photocopy filter at radii 50 and 500 on a 3000 × 2000 photograph, in
// megapixels per second. The photocopy times must match across the radii (recursive blurs).
// The flow line mask runs with the GPU filter graph's structure-tensor passes (llvmpipe here).
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include "SxCImgBridge.h"
#include "SxCImgSupport.h"
#include "GPUImageOpenGLESContext.h"
#include "GPUFlowFieldPasses.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxOutlines.h"
#include "SxPhotocopy.h"

namespace
{
    constexpr int width = 3000, height = 2000;

    const SxImageRgbaBytes& photo()
    {
        static const SxImageRgbaBytes image = [] {
            SxImageRgbaBytes p(width, height);
            bench::fillPhotoLike(p, 7, true);
            return p;
        }();
        return image;
    }

    void BM_AnisotropicSmoothColor(benchmark::State& state)
    {
        // As the sketch and oil threads do: the field once, then the smoother.
        cimg_library::CImg<float> field;
        diffusionTensorsFromColor(field, photo(), 1.75f, 1.0f, false, false);
        SxImageRgbaBytes image(photo());
        for (auto _ : state)
        {
            state.PauseTiming();
            image.copyPixelsFrom(photo());
            state.ResumeTiming();
            benchmark::DoNotOptimize(anisotropicSmoothColor(image, 20.0f, 1.1f, 60.0f, 1.0f, &field, nullptr));
        }
        bench::reportMegapixelsPerSecond(state, width, height);
    }
    BENCHMARK(BM_AnisotropicSmoothColor)->Unit(benchmark::kMillisecond)->Iterations(2);

    void BM_BilateralFilterColor(benchmark::State& state)
    {
        SxImageRgbaBytes image(photo());
        const float sigma = 5.5f * cimgImageScale(width, height);
        for (auto _ : state)
            benchmark::DoNotOptimize(bilateralFilterColor(image, sigma, 18.0f, 15.0f, 1));
        bench::reportMegapixelsPerSecond(state, width, height);
    }
    BENCHMARK(BM_BilateralFilterColor)->Unit(benchmark::kMillisecond)->Iterations(3);

    void BM_PhotocopyAlpha(benchmark::State& state)
    {
        const SxImageAlphaByte source(photo());
        SxImageAlphaByte destination(width, height);
        for (auto _ : state)
            photocopyAlpha(source, destination, (float) state.range(0), 1.0f, 0.2f);
        bench::reportMegapixelsPerSecond(state, width, height);
    }
    BENCHMARK(BM_PhotocopyAlpha)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

    void BM_FlowLineMask(benchmark::State& state)
    {
        if (!GPUImageOpenGLESContext::acquire())
        {
            state.SkipWithError("no GL context");
            return;
        }
        const SxImageAlphaByte source(photo());
        SxImageAlphaByte mask(source);
        GPUFlowFieldPasses passes;
        for (auto _ : state)
        {
            state.PauseTiming();
            mask.copyPixelsFrom(source);
            state.ResumeTiming();
            if (!flowLineMask(mask, 0.5f, 4.0f, 6.0f, false, passes))
            {
                state.SkipWithError("a flow pass did not run");
                break;
            }
        }
        GPUImageOpenGLESContext::release();
        bench::reportMegapixelsPerSecond(state, width, height);
    }
    BENCHMARK(BM_FlowLineMask)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
}

BENCHMARK_MAIN();
