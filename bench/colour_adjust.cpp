// Saturation (hue-saturation tables) and brightness/contrast (lookup tables) on a
// 12-megapixel image, in megapixels per second, on the calling thread.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <random>
#include "SxHueSaturation.h"
#include "SxImageRgbaBytes.h"
#include "SxToneAdjust.h"

namespace
{
    // A photo-like fill: smooth colour gradients with noise.
    void fillTestImage(SxImageRgbaBytes& image, unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> noise(-12, 12);
        const auto clampByte = [](int v) { return (uint8_t) std::clamp(v, 0, 255); };
        for (int y = 0; y < image.height; ++y)
        {
            uint8_t* pixel = image.getLinePointer(y);
            for (int x = 0; x < image.width; ++x, pixel += 4)
            {
                pixel[0] = 255;
                pixel[1] = clampByte((x * 255) / image.width + noise(random));
                pixel[2] = clampByte((y * 255) / image.height + noise(random));
                pixel[3] = clampByte(((x + y) * 255) / (image.width + image.height) + noise(random));
            }
        }
    }

    struct TwelveMegapixels
    {
        SxImageRgbaBytes source { 4000, 3000 }, destination { 4000, 3000 };
        TwelveMegapixels() { fillTestImage(source, 7); }
    };

    void reportMegapixelsPerSecond(benchmark::State& state, const SxImageRgbaBytes& image)
    {
        const double megapixels = (double) image.width * image.height / 1.0e6;
        state.counters["MP/s"] = benchmark::Counter(megapixels * (double) state.iterations(), benchmark::Counter::kIsRate);
    }

    void BM_AdjustSaturationColor(benchmark::State& state)
    {
        TwelveMegapixels images;
        for (auto _ : state)
        {
            adjustSaturationColor(images.source, images.destination, 0.4f);
            benchmark::ClobberMemory();
        }
        reportMegapixelsPerSecond(state, images.source);
    }

    void BM_AdjustBrightnessContrast(benchmark::State& state)
    {
        TwelveMegapixels images;
        for (auto _ : state)
        {
            adjustBrightnessContrast(images.destination, images.source, 0.1f, 0.3f);
            benchmark::ClobberMemory();
        }
        reportMegapixelsPerSecond(state, images.source);
    }
}

BENCHMARK(BM_AdjustSaturationColor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustBrightnessContrast)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
