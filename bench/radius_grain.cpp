// Radius blurs, local contrast enhancement and grain on a 4000 × 3000 image, in megapixels
// per second. The box blur must stay flat in the radius; the grain runs on one and on two threads.
#include <benchmark/benchmark.h>
#include <random>
#include "SxGrain.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxLocalContrast.h"
#include "SxRadiusFilters.h"

namespace
{
    constexpr int width = 4000, height = 3000;

    // A photo-like fill: smooth gradients with noise.
    void fillTestImage(SxImageRgbaBytes& image)
    {
        std::mt19937 random(1);
        std::uniform_int_distribution<int> noise(-12, 12);
        for (int y = 0; y < image.height; ++y)
        {
            uint8_t* pixel = image.getLinePointer(y);
            for (int x = 0; x < image.width; ++x, pixel += 4)
            {
                const auto clampByte = [](int v) { return (uint8_t) std::clamp(v, 0, 255); };
                pixel[0] = 255;
                pixel[1] = clampByte((x * 255) / image.width + noise(random));
                pixel[2] = clampByte((y * 255) / image.height + noise(random));
                pixel[3] = clampByte(((x + y) * 255) / (image.width + image.height) + noise(random));
            }
        }
    }

    void reportMegapixels(benchmark::State& state)
    {
        state.counters["MP/s"] = benchmark::Counter((double) width * height / 1.0e6 * (double) state.iterations(),
                                                    benchmark::Counter::kIsRate);
    }

    void BM_BoxBlurColor(benchmark::State& state)
    {
        SxImageRgbaBytes source(width, height), destination(width, height);
        fillTestImage(source);
        for (auto _ : state)
            boxBlurColor(source, destination, (float) state.range(0));
        reportMegapixels(state);
    }
    BENCHMARK(BM_BoxBlurColor)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

    void BM_LocalContrast(benchmark::State& state)
    {
        SxImageRgbaBytes original(width, height), image(width, height);
        fillTestImage(original);
        for (auto _ : state)
        {
            state.PauseTiming();
            std::copy_n(original.getLinePointer(0), original.getNumBytes(), image.getLinePointer(0));
            state.ResumeTiming();
            equalizeLocalHistogram(image, image, 0.4f, 0.7f, (float) state.range(0), 0.1f, 0.3f);
        }
        reportMegapixels(state);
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
        reportMegapixels(state);
    }
    BENCHMARK(BM_Grain)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_MAIN();
