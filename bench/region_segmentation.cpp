// Graph segmentation in mean colours and the palette region painting at the preview size the
// canvas is capped to and at a 12-megapixel photograph. Peak memory is the process's: run one
// benchmark per process (--benchmark_filter) to read the figure of one operation; the edge
// list of the segmentation alone holds 4 × the pixel count edges of 12 bytes.
#include "BenchSupport.h"

#include <cmath>

#include "masks/ColorRegionMap.h"
#include "masks/GraphSegmentation.h"

namespace
{
    // Superpixel-like labels: cells of about 40 pixels with wavy borders, one colour each.
    SxImageRgbaBytes labelsLike(const SxImageRgbaBytes& photo)
    {
        SxImageRgbaBytes labels(photo.width, photo.height);
        for (int y = 0; y < labels.height; ++y)
            for (int x = 0; x < labels.width; ++x)
            {
                const int cx = (x + (int) (6.0 * std::sin(y * 0.11))) / 40, cy = (y + (int) (6.0 * std::cos(x * 0.13))) / 40;
                const uint32_t v = (uint32_t) (cx * 7919 + cy * 104729) & 0xFFFFFFu;
                labels.setPixel(packed::make(255, (uint8_t) (v >> 16), (uint8_t) (v >> 8), (uint8_t) v), x, y);
            }
        return labels;
    }

    void reportSizes(benchmark::State& state, const SxImageRgbaBytes& photo)
    {
        bench::reportSizesAndPeak(state, photo);
        state.counters["edges MB"] = (double) photo.width * photo.height * 4.0 * sizeof(GraphEdge) / (1024.0 * 1024.0);
    }

    void graphMeanColours(benchmark::State& state)
    {
        const SxImageRgbaBytes& photo = bench::previewOrFullPhoto(state);
        for (auto _ : state)
        {
            state.PauseTiming();
            SxImageRgbaBytes image(photo);
            state.ResumeTiming();
            segmentImageMeanColours(image, 0.8f, 300.0f, 50.0f);
        }
        reportSizes(state, photo);
    }

    void paletteRegionPainting(benchmark::State& state)
    {
        const SxImageRgbaBytes& photo = bench::previewOrFullPhoto(state);
        const SxImageRgbaBytes labels = labelsLike(photo);
        const std::vector<PackedColor> palette = { packed::make(255, 24, 28, 20),   packed::make(255, 196, 32, 28),
                                                   packed::make(255, 90, 120, 40),  packed::make(255, 170, 190, 110),
                                                   packed::make(255, 240, 236, 220), packed::make(255, 60, 70, 90) };
        SxImageRgbaBytes output(photo.width, photo.height);
        for (auto _ : state)
        {
            state.PauseTiming();
            SxImageRgbaBytes label(labels);
            state.ResumeTiming();
            ColorRegionMap map(output, photo, label, palette, true, true, 1);
            benchmark::DoNotOptimize(map.keys.data());
        }
        reportSizes(state, photo);
    }
}

BENCHMARK(graphMeanColours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(paletteRegionPainting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
