// Saturation (hue-saturation tables) and brightness/contrast (lookup tables) on a
// 12-megapixel image, in megapixels per second, on the calling thread.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include <algorithm>
#include <random>
#include "SxHueSaturation.h"
#include "SxImageRgbaBytes.h"
#include "SxToneAdjust.h"

namespace
{
    // Built before the timed loop. Results go to the destination, so the source keeps its pixels
    // and each iteration starts from the same input.
    struct TwelveMegapixels
    {
        SxImageRgbaBytes source { 4000, 3000 }, destination { 4000, 3000 };
        TwelveMegapixels() { bench::fillPhotoLike(source, 7, true); }
    };

    void BM_AdjustSaturationColor(benchmark::State& state)
    {
        TwelveMegapixels images;
        for (auto _ : state)
        {
            // The source comes first here, while the brightness call below takes the destination
            // first. Both are the same type, so the compiler would not notice a swap.
            adjustSaturationColor(images.source, images.destination, 0.4f);
            benchmark::ClobberMemory();
        }
        bench::reportMegapixelsPerSecond(state, images.source);
    }

    void BM_AdjustBrightnessContrast(benchmark::State& state)
    {
        TwelveMegapixels images;
        for (auto _ : state)
        {
            // Clobbering memory afterwards keeps the compiler from dropping writes that nothing
            // reads.
            adjustBrightnessContrast(images.destination, images.source, 0.1f, 0.3f);
            benchmark::ClobberMemory();
        }
        bench::reportMegapixelsPerSecond(state, images.source);
    }
}

BENCHMARK(BM_AdjustSaturationColor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustBrightnessContrast)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
