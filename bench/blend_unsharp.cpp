// Layer blend modes on a 12-megapixel layer and the Gaussian unsharp mask on 24 megapixels,
// in megapixels per second. Both run on the calling thread only: neither splits its image.
#include <benchmark/benchmark.h>
#include <random>
#include "SxBlendModes.h"
#include "SxImageRgbaBytes.h"
#include "SxUnsharpMask.h"

namespace
{
    // A photo-like fill: smooth gradients with noise, alpha varying across the image.
    void fillTestImage(SxImageRgbaBytes& image, unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> noise(-12, 12);
        for (int y = 0; y < image.height; ++y)
        {
            uint8_t* pixel = image.getLinePointer(y);
            for (int x = 0; x < image.width; ++x, pixel += 4)
            {
                const auto clampByte = [](int v) { return (uint8_t) std::clamp(v, 0, 255); };
                pixel[0] = clampByte(128 + (x * 127) / image.width + noise(random));
                pixel[1] = clampByte((x * 255) / image.width + noise(random));
                pixel[2] = clampByte((y * 255) / image.height + noise(random));
                pixel[3] = clampByte(((x + y) * 255) / (image.width + image.height) + noise(random));
            }
        }
    }

    void reportMegapixelsPerSecond(benchmark::State& state, const SxImageRgbaBytes& image)
    {
        const double megapixels = (double) image.width * image.height / 1.0e6;
        state.counters["MP/s"] = benchmark::Counter(megapixels * (double) state.iterations(), benchmark::Counter::kIsRate);
    }

    struct BlendImages
    {
        SxImageRgbaBytes base { 4000, 3000 }, top { 4000, 3000 }, destination { 4000, 3000 };
        BlendImages()
        {
            fillTestImage(base, 1);
            fillTestImage(top, 2);
        }
    };

    void blendMode(benchmark::State& state)
    {
        static BlendImages images;
        const auto mode = (CompositeMode) state.range(0);
        state.SetLabel(getCompositeModeName(mode));
        for (auto _ : state)
        {
            blendWithCompositeMode(mode, images.destination, images.base, images.top);
            benchmark::ClobberMemory();
        }
        reportMegapixelsPerSecond(state, images.base);
    }

    struct PhotoImages
    {
        SxImageRgbaBytes source { 6000, 4000 }, destination { 6000, 4000 };
        PhotoImages() { fillTestImage(source, 3); }
    };

    void gaussianUnsharpMask(benchmark::State& state)
    {
        static PhotoImages images;
        const double sigma = (double) state.range(0) / 100.0;
        state.SetLabel("sigma " + std::to_string(sigma).substr(0, 4) + (sigma < 10.0 ? " kernel" : " box passes"));
        for (auto _ : state)
        {
            gaussianUnsharpMaskColor(images.destination, images.source, sigma, 0.65);
            benchmark::ClobberMemory();
        }
        reportMegapixelsPerSecond(state, images.source);
    }
}

BENCHMARK(blendMode)->DenseRange(0, compositeModeCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(gaussianUnsharpMask)->Arg(65)->Arg(999)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
