// The constant-time median at growing radii, the oil-paint filter at the preview and the full
// working size, and the watercolour base on a 4000 × 3000 photograph, in megapixels per second.
// The median's times must stay within a factor of 2 of each other across the radii; the
// band-split kernels run at 1, 2, 4 and 8 threads and must scale at least 5× from 1 to 8.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include "BenchThreads.h"
#include "EmbeddedResources.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxMedianFilter.h"
#include "SxOilPaint.h"
#include "SxScatterPixels.h"
#include "SxWatercolorBase.h"

namespace
{
    constexpr int width = 4000, height = 3000;
    // The paint-area size at the watercolour default (0.5): (1 − 0.5) · 10 + 9.
    constexpr float paintSize = 14.0f;

    const SxImageAlphaByte& paintTip()
    {
        installEmbeddedResources();
        static const SxImageAlphaByte* tip = getWatercolorPaintTip();
        if (tip == nullptr)
        {
            static SxImageAlphaByte square(32, 32);
            std::fill(square.data, square.data + 32 * 32, 255);
            return square;
        }
        return *tip;
    }

    void BM_MedianColor(benchmark::State& state)
    {
        SxImageRgbaBytes source(width, height), destination(width, height);
        bench::fillPhotoLike(source, 1, true);
        for (auto _ : state)
            bench::withThreads(state, [&] { medianFilterColor(source, destination, (int) state.range(0)); });
        bench::reportMegapixelsPerSecond(state, width, height);
    }
    BENCHMARK(BM_MedianColor)->ArgNames({ "radius", "threads" })->Apply([](auto* b) { bench::threadCounts(b, { 2, 10, 50 }); })
        ->Unit(benchmark::kMillisecond)->UseRealTime();

    // The filters the photo's colours do not reach: a palette-mapped picture's few values (by
    // rank), a mask's small windows (by counting), and radii past 89 (plain histograms, in 32-bit
    // counts past 127).
    struct OtherMedian
    {
        bool fewValues, onMask;
        int radius;
    };
    constexpr OtherMedian otherMedians[] = { { true, false, 10 }, { true, false, 40 }, { false, true, 3 },
                                             { false, false, 100 }, { false, true, 140 } };

    void BM_MedianOtherFilters(benchmark::State& state)
    {
        const OtherMedian& what = otherMedians[state.range(0)];
        SxImageRgbaBytes source(width, height), destination(width, height);
        bench::fillPhotoLike(source, 1, true);
        if (what.fewValues)
            for (size_t i = 0; i < (size_t) width * height * 4; ++i)
                source.data[i] = (uint8_t) (source.data[i] / 10 * 10);
        SxImageAlphaByte mask(width, height), maskOut(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                mask.getLinePointer(y)[x] = source.getLinePointer(y)[4 * x + 1];
        for (auto _ : state)
            bench::withThreads(state, [&] {
                if (what.onMask)
                    medianFilterAlpha(mask, maskOut, what.radius);
                else
                    medianFilterColor(source, destination, what.radius);
            });
        bench::reportMegapixelsPerSecond(state, width, height);
    }
    BENCHMARK(BM_MedianOtherFilters)->ArgNames({ "case", "threads" })
        ->Apply([](auto* b) { bench::threadCounts(b, { 0, 1, 2, 3, 4 }); })->Unit(benchmark::kMillisecond)->UseRealTime();

    // The oil filter over the whole 4000 × 3000 image, with the paint tip and with the disc.
    void BM_OilifyFullSize(benchmark::State& state)
    {
        SxImageRgbaBytes original(width, height), image(width, height);
        bench::fillPhotoLike(original, 2, true);
        for (auto _ : state)
        {
            state.PauseTiming();
            image.copyPixelsFrom(original);
            state.ResumeTiming();
            bench::withThreads(state, [&] {
                if (state.range(0) == 0)
                    oilifyWithMaskColor(image, paintTip(), paintSize);
                else
                    oilifyColor(image, paintSize);
            });
        }
        bench::reportMegapixelsPerSecond(state, width, height);
    }
    BENCHMARK(BM_OilifyFullSize)->ArgNames({ "disc", "threads" })->Apply([](auto* b) { bench::threadCounts(b, { 0, 1 }); })
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

    // The working sizes of a 4000 × 3000 photograph: the preview's and the full render's.
    void BM_OilPaint(benchmark::State& state)
    {
        const WatercolorWorkingSize size = watercolorWorkingSize(width, height, state.range(0) != 0);
        SxImageRgbaBytes original(size.width, size.height), image(size.width, size.height);
        bench::fillPhotoLike(original, 2, true);
        for (auto _ : state)
        {
            state.PauseTiming();
            image.copyPixelsFrom(original);
            state.ResumeTiming();
            oilifyWithMaskColor(image, paintTip(), paintSize);
        }
        bench::reportMegapixelsPerSecond(state, image);
    }
    BENCHMARK(BM_OilPaint)->ArgName("fast")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

    void BM_ScatterPixelsAlpha(benchmark::State& state)
    {
        SxImageAlphaByte mask(width, height);
        for (auto _ : state)
            bench::withThreads(state, [&] { scatterPixelsAlpha(mask, (float) state.range(0), 0); });
        bench::reportMegapixelsPerSecond(state, width, height);
    }
    BENCHMARK(BM_ScatterPixelsAlpha)->ArgNames({ "distance", "threads" })->Apply([](auto* b) { bench::threadCounts(b, { 4 }); })
        ->Unit(benchmark::kMillisecond)->UseRealTime();

    void BM_RenderWatercolorBase(benchmark::State& state)
    {
        SxImageRgbaBytes original(width, height), image(width, height);
        bench::fillPhotoLike(original, 3, true);
        for (auto _ : state)
        {
            state.PauseTiming();
            image.copyPixelsFrom(original);
            state.ResumeTiming();
            SxHeldImage<SxImageAlphaByte> edges;
            renderWatercolorBase(image, edges, paintTip(), 0.5f, 0.5f, 0.5f, 1.0f, state.range(0) != 0);
            benchmark::DoNotOptimize(edges.get());
        }
        bench::reportMegapixelsPerSecond(state, width, height);
    }
    BENCHMARK(BM_RenderWatercolorBase)->ArgName("fast")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

BENCHMARK_MAIN();
