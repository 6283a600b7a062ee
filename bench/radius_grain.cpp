// Radius blurs, the Gaussian, local contrast enhancement and grain on a 4000 × 3000 image, in
// megapixels per second. The box blur must stay flat in the radius; the band-split kernels run
// at 1, 2, 4 and 8 threads and must scale at least 5× from 1 to 8.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include "BenchThreads.h"
#include <random>
#include "SxGrain.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxLocalContrast.h"
#include "SxRadiusFilters.h"
#include "SxUnsharpMask.h"

namespace
{
    constexpr int width = 4000, height = 3000;

    void BM_BoxBlurColor(benchmark::State& state)
    {
        SxImageRgbaBytes source(width, height), destination(width, height);
        bench::fillPhotoLike(source, 1, true);
        for (auto _ : state)
            bench::withThreads(state, [&] { boxBlurColor(source, destination, (float) state.range(0)); });
        bench::reportMegapixelsPerSecond(state, width, height);
    }
    BENCHMARK(BM_BoxBlurColor)->ArgNames({ "radius", "threads" })->Apply([](auto* b) { bench::threadCounts(b, { 2, 20, 200 }); })
        ->Unit(benchmark::kMillisecond)->UseRealTime();

    // σ 9.99 takes the sampled kernel, σ 10 the three box passes: the box path must not be the slower.
    void BM_GaussianBlurColor(benchmark::State& state)
    {
        SxImageRgbaBytes source(width, height), destination(width, height);
        bench::fillPhotoLike(source, 1, true);
        const double sigma = (double) state.range(0) / 100.0;
        for (auto _ : state)
            bench::withThreads(state, [&] { gaussianBlurColor(destination, source, sigma); });
        bench::reportMegapixelsPerSecond(state, width, height);
    }
    BENCHMARK(BM_GaussianBlurColor)->ArgNames({ "sigma100", "threads" })->Apply([](auto* b) { bench::threadCounts(b, { 999, 1000 }); })
        ->Unit(benchmark::kMillisecond)->UseRealTime();

    void BM_LocalContrast(benchmark::State& state)
    {
        SxImageRgbaBytes original(width, height), image(width, height);
        bench::fillPhotoLike(original, 1, true);
        for (auto _ : state)
        {
            state.PauseTiming();
            std::copy_n(original.getLinePointer(0), original.getNumBytes(), image.getLinePointer(0));
            state.ResumeTiming();
            equalizeLocalHistogram(image, image, 0.4f, 0.7f, (float) state.range(0), 0.1f, 0.3f);
        }
        bench::reportMegapixelsPerSecond(state, width, height);
    }
    BENCHMARK(BM_LocalContrast)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

    void BM_Grain(benchmark::State& state)
    {
        SxImageAlphaByte mask(width, height);
        for (auto _ : state)
            bench::withThreads(state, [&] { generateGrainAlpha(mask, 20.0f, 1.0f, 7); });
        bench::reportMegapixelsPerSecond(state, width, height);
    }
    BENCHMARK(BM_Grain)->ArgNames({ "size", "threads" })->Apply([](auto* b) { bench::threadCounts(b, { 20 }); })
        ->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_MAIN();
