// Superpixel flattening to a palette, SEEDS mean-colour painting and SLIC random colours at
// the preview size the canvas is capped to and at a 12-megapixel photograph, and the Lab
// conversion they start from. Peak memory is the process's: run one benchmark per process
// (--benchmark_filter) to read the figure of one operation; the RGBA size of the image is
// beside it for the 8 × limit of the SEEDS runs.
#include "BenchSupport.h"

#include "GPURgbToLab.h"
#include "masks/SxSLIC.h"
#include "masks/SxSuperpixelFlattening.h"

namespace
{
    const SxImageRgbaBytes& photoOf(benchmark::State& state) { return bench::previewOrFullPhoto(state); }

    void reportSizes(benchmark::State& state, const SxImageRgbaBytes& photo) { bench::reportSizesAndPeak(state, photo); }

    void flattenToPalette(benchmark::State& state)
    {
        const SxImageRgbaBytes& photo = photoOf(state);
        for (auto _ : state)
        {
            std::vector<PackedColor> palette;
            SxHeldImage<SxImageRgbaBytes> result;
            flattenSuperpixelsToPalette(photo, result, (float) photo.width, (float) photo.height, palette, 400, 8);
            benchmark::DoNotOptimize(result->data);
        }
        reportSizes(state, photo);
    }

    void superpixelsMean(benchmark::State& state)
    {
        const SxImageRgbaBytes& photo = photoOf(state);
        for (auto _ : state)
        {
            state.PauseTiming();
            SxImageRgbaBytes image(photo);
            state.ResumeTiming();
            paintSuperpixelsMean(image, 400, 2, 5, 1, 0.1f, 0.25f);
        }
        reportSizes(state, photo);
    }

    void slicRandomColours(benchmark::State& state)
    {
        const SxImageRgbaBytes& photo = photoOf(state);
        for (auto _ : state)
        {
            state.PauseTiming();
            SxImageRgbaBytes image(photo);
            state.ResumeTiming();
            SLIC().paintRandomColors(image, 400);
        }
        reportSizes(state, photo);
    }

    void rgbToLabCpu(benchmark::State& state)
    {
        const SxImageRgbaBytes& photo = photoOf(state);
        SxImageRgbaBytes image(photo);
        for (auto _ : state)
        {
            image.copyPixelsFrom(photo);
            cpuRgbToLab(image);
        }
        reportSizes(state, photo);
    }
}

BENCHMARK(flattenToPalette)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(superpixelsMean)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(slicRandomColours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(rgbToLabCpu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
