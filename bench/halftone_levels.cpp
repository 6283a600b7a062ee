// The newsprint halftone (oversample 2, per-channel screens) and the shadows-and-highlights
// pass on a 12-megapixel image, in megapixels per second, on the calling thread.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include "SxImageRgbaBytes.h"
#include "SxNewsprintHalftone.h"
#include "SxShadowsHighlights.h"

namespace
{
    struct TwelveMegapixels
    {
        SxImageRgbaBytes source { 4000, 3000 }, destination { 4000, 3000 };
        TwelveMegapixels() { bench::fillPhotoLike(source, 19, true); }
    };

    void BM_NewsprintHalftone(benchmark::State& state)
    {
        TwelveMegapixels images;
        const auto type = (int) state.range(0);
        for (auto _ : state)
        {
            newsprintHalftoneColor(images.source, images.destination, 8.0f, 2, type, spotfunction::round, 45);
            benchmark::ClobberMemory();
        }
        bench::reportMegapixelsPerSecond(state, images.source);
    }

    void BM_ShadowsHighlights(benchmark::State& state)
    {
        TwelveMegapixels images;
        for (auto _ : state)
        {
            shadowsHighlightsColor(images.destination, images.source, 0.8f, 0.6f, 1.1f);
            benchmark::ClobberMemory();
        }
        bench::reportMegapixelsPerSecond(state, images.source);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }
}

// Type 0: one shared screen; type 1: a screen per channel.
BENCHMARK(BM_NewsprintHalftone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadowsHighlights)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
