// The colour image's hot paths at photo sizes, in megapixels (of the destination) per second:
// a 24-megapixel photo scaled to the work size bilinearly and by area average, a work-size
// composite through a mask, and a bicubic upscale through the sampler.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include <algorithm>
#include <random>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

namespace
{
    const SxImageRgbaBytes& photo()
    {
        // Filled on first use and kept for the whole process, so both quality runs scale the same
        // 24-megapixel picture and neither pays for making it inside its loop.
        static const SxImageRgbaBytes image = [] {
            SxImageRgbaBytes p(6000, 4000);
            bench::fillPhotoLike(p, 1);
            return p;
        }();
        return image;
    }

    void downscalePhoto(benchmark::State& state)
    {
        const int quality = (int) state.range(0);
        const auto& source = photo();
        // 1425 × 950 keeps the 3:2 shape of the photo, so both axes shrink by the same factor,
        // about 4.2.
        SxImageRgbaBytes work(1425, 950);
        for (auto _ : state)
        {
            work.drawImage(source, SxRectF::ofImage(source.width, source.height), SxRectF::ofImage(work.width, work.height), quality);
            benchmark::DoNotOptimize(work.data);
        }
        state.SetLabel(quality == ResampleQuality::bilinear ? "bilinear" : "area average");
        bench::reportMegapixelsPerSecond(state, work.width, work.height);
    }

    void compositeThroughMask(benchmark::State& state)
    {
        SxImageRgbaBytes top(1425, 1068), base(1425, 1068), destination(1425, 1068);
        bench::fillPhotoLike(top, 2);
        bench::fillPhotoLike(base, 3);
        SxImageAlphaByte mask(1425, 1068);
        std::mt19937 random(4);
        // The cast keeps the low eight bits of each random number, which spreads the mask over 0
        // to 255 with no runs of equal pixels. The fixed seed gives the same mask in every run.
        std::generate(mask.data, mask.data + (size_t) mask.width * (size_t) mask.height, [&] { return (uint8_t) random(); });

        for (auto _ : state)
        {
            state.PauseTiming();
            // The composite writes into the destination, so the base is restored while the clock
            // is stopped; without this, each iteration would lay the top over the previous result.
            destination.copyPixelsFrom(base);
            state.ResumeTiming();
            compositeImageOverThroughMask(destination, top, mask);
            benchmark::DoNotOptimize(destination.data);
        }
        bench::reportMegapixelsPerSecond(state, destination.width, destination.height);
    }

    void upscaleBicubic(benchmark::State& state)
    {
        SxImageRgbaBytes source(712, 534);
        bench::fillPhotoLike(source, 5);
        SxImageRgbaBytes work(1425, 1068);
        // One factor, 712 / 1425 or about 0.4996, serves both axes. The last pixel (1424, 1067)
        // samples near (711.5, 533.1), where the bicubic neighbourhood reaches beyond the last
        // source column and row, so the edge handling of the sampler is part of the run.
        const float scale = (float) source.width / (float) work.width;
        for (auto _ : state)
        {
            for (int y = 0; y < work.height; ++y)
                for (int x = 0; x < work.width; ++x)
                    work.setPixel(source.getInterpolatedPixel((float) x * scale, (float) y * scale, ResampleQuality::bicubic), x, y);
            benchmark::DoNotOptimize(work.data);
        }
        bench::reportMegapixelsPerSecond(state, work.width, work.height);
    }
}

BENCHMARK(downscalePhoto)->Arg(ResampleQuality::bilinear)->Arg(ResampleQuality::areaAverage)->Unit(benchmark::kMillisecond);
BENCHMARK(compositeThroughMask)->Unit(benchmark::kMillisecond);
BENCHMARK(upscaleBicubic)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
