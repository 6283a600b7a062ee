// Layer blend modes on a 12-megapixel layer and the Gaussian unsharp mask on 24 megapixels,
// in megapixels per second. Both run on the calling thread only: neither splits its image.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include <random>
#include "SxBlendModes.h"
#include "SxImageRgbaBytes.h"
#include "SxUnsharpMask.h"

namespace
{
    struct BlendImages
    {
        SxImageRgbaBytes base { 4000, 3000 }, top { 4000, 3000 }, destination { 4000, 3000 };
        BlendImages()
        {
            // Different seeds give the two layers different noise over the same gradients; alpha
            // varies too, as neither is filled as opaque.
            bench::fillPhotoLike(base, 1);
            bench::fillPhotoLike(top, 2);
        }
    };

    void blendMode(benchmark::State& state)
    {
        // Static, so the images are filled once, on the first call, and not again for each mode or
        // each time the library reruns the function to settle its iteration count.
        static BlendImages images;
        const auto mode = (CompositeMode) state.range(0);
        state.SetLabel(getCompositeModeName(mode));
        for (auto _ : state)
        {
            blendWithCompositeMode(mode, images.destination, images.base, images.top);
            benchmark::ClobberMemory();
        }
        bench::reportMegapixelsPerSecond(state, images.base);
    }

    struct PhotoImages
    {
        SxImageRgbaBytes source { 6000, 4000 }, destination { 6000, 4000 };
        PhotoImages() { bench::fillPhotoLike(source, 3); }
    };

    void gaussianUnsharpMask(benchmark::State& state)
    {
        static PhotoImages images;
        // Benchmark arguments are whole numbers, so sigma comes in hundredths: 65 becomes 0.65 and
        // 999 becomes 9.99.
        const double sigma = (double) state.range(0) / 100.0;
        // Four characters keep the cases apart: 9.990000 is cut to 9.99 and 10.000000 to 10.0.
        state.SetLabel("sigma " + std::to_string(sigma).substr(0, 4) + (sigma < 10.0 ? " kernel" : " box passes"));
        for (auto _ : state)
        {
            gaussianUnsharpMaskColor(images.destination, images.source, sigma, 0.65);
            benchmark::ClobberMemory();
        }
        bench::reportMegapixelsPerSecond(state, images.source);
    }
}

// DenseRange includes its upper end, hence the minus one.
BENCHMARK(blendMode)->DenseRange(0, compositeModeCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime();
// 999 and 1000 lie on either side of the label's switch at sigma 10.
BENCHMARK(gaussianUnsharpMask)->Arg(65)->Arg(999)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
