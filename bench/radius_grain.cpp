// Radius blurs, local contrast enhancement and grain on a 4000 × 3000 image, in megapixels
// per second. The box blur must stay flat in the radius; the grain runs on one and on two threads.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include <random>
#include "SxGrain.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxLocalContrast.h"
#include "SxRadiusFilters.h"

namespace
{
    constexpr int width = 4000, height = 3000;

    void BM_BoxBlurColor(benchmark::State& state)
    {
        SxImageRgbaBytes source(width, height), destination(width, height);
        bench::fillPhotoLike(source, 1, true);
        for (auto _ : state)
            boxBlurColor(source, destination, (float) state.range(0));
        bench::reportMegapixelsPerSecond(state, width, height);
    }
    BENCHMARK(BM_BoxBlurColor)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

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

    // Threads 1: one pass on the calling thread; 2: the two-half split.
    void BM_Grain(benchmark::State& state)
    {
        SxImageAlphaByte mask(width, height);
        for (auto _ : state)
        {
            if (state.range(0) == 1)
                generateGrainRows(mask, 20.0f, 1.0f, 7);
            else
                generateGrainAlpha(mask, 20.0f, 1.0f, 7);
        }
        bench::reportMegapixelsPerSecond(state, width, height);
    }
    BENCHMARK(BM_Grain)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_MAIN();
