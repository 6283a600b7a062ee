// Nearest-palette mapping of a 4000 × 3000 photograph with small and large palettes, on the
// calling thread and on two workers, and the motion blur at a long stroke, in megapixels per
// second.
#include <benchmark/benchmark.h>
#include <vector>
#include "BenchSupport.h"
#include "SxImageRgbaBytes.h"
#include "SxMotionBlur.h"
#include "SxPaletteMapping.h"

namespace
{
    constexpr int width = 4000, height = 3000;

    std::vector<PackedColor> spreadPalette(int count)
    {
        std::vector<PackedColor> palette;
        for (int i = 0; i < count; ++i)
            palette.push_back(packed::make(255, (uint8_t) (i * 97 % 256), (uint8_t) (i * 53 % 256), (uint8_t) (i * 29 % 256)));
        return palette;
    }

    // Arguments: palette size, threads (1 or 2). Each run maps a fresh copy of the photograph.
    void BM_MapToNearestPaletteColor(benchmark::State& state)
    {
        SxImageRgbaBytes photo(width, height), image(width, height);
        bench::fillPhotoLike(photo, 1, true);
        auto palette = spreadPalette((int) state.range(0));
        const bool threaded = state.range(1) == 2;
        for (auto _ : state)
        {
            state.PauseTiming();
            image.copyPixelsFrom(photo);
            state.ResumeTiming();
            if (threaded)
                mapToNearestPaletteColorThreaded(image, palette, false);
            else
                mapToNearestPaletteColor(image, palette, false);
        }
        bench::reportMegapixelsPerSecond(state, width, height);
    }
    BENCHMARK(BM_MapToNearestPaletteColor)->ArgsProduct({ { 8, 64 }, { 1, 2 } })->Unit(benchmark::kMillisecond)->UseRealTime();

    void BM_MotionBlurColor(benchmark::State& state)
    {
        SxImageRgbaBytes source(width, height), destination(width, height);
        bench::fillPhotoLike(source, 2);
        for (auto _ : state)
            motionBlurColor(source, destination, (float) state.range(0), 0.5f, false);
        bench::reportMegapixelsPerSecond(state, width, height);
    }
    BENCHMARK(BM_MotionBlurColor)->Arg(50)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
