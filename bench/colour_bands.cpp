// How the per-pixel passes that run in row bands scale with the threads they get: blends, HSL,
// tone, resampling and the Ondelle colour passes on a 12-megapixel picture at 1, 2, 4 and 8
// threads, in megapixels per second.
#include "BenchSupport.h"

#include "SxBlendModes.h"
#include "SxHslPixel.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "SxToneAdjust.h"
#include "effects/ondelle/OndelleStyles.h"

#include <functional>
#include <vector>

namespace
{
    // The small picture is the source of the enlarging pass and the target of the reducing one.
    // The mask is copied from a channel of the top picture, so that picture must be filled first.
    struct Pictures
    {
        SxImageRgbaBytes picture { 4000, 3000 }, top { 4000, 3000 }, small { 1500, 1000 };
        SxImageAlphaByte mask { 4000, 3000 };
        Pictures()
        {
            bench::fillPhotoLike(picture, 7, true);
            bench::fillPhotoLike(top, 8);
            bench::fillPhotoLike(small, 9);
            top.copyChannelToAlphaImage(mask, 2);
        }
    };

    struct Pass
    {
        const char* name;
        std::function<void(Pictures&)> run;
    };

    const std::vector<Pass>& passes()
    {
        // A static inside the function, because the benchmark registration below already asks for
        // the list during static initialisation, when a global might not be built yet. A pass's
        // position is its benchmark argument, so inserting one in the middle renumbers those after
        // it.
        static const std::vector<Pass> list {
            { "multiply", [](Pictures& p) { blendMultiply(p.picture, p.picture, p.top); } },
            { "overlay", [](Pictures& p) { blendOverlay(p.picture, p.picture, p.top); } },
            { "multiply through mask", [](Pictures& p) { blendMultiplyThroughMask(p.picture, p.top, p.mask, 0.75f); } },
            { "hue shift", [](Pictures& p) { shiftHue(p.picture, 0.2f); } },
            { "channel mix to grey", [](Pictures& p) { channelMixToGray(p.picture, p.top, 0.25f, 0.5f, 0.25f, 1.0f); } },
            { "bilinear up", [](Pictures& p) {
                 p.picture.drawImage(p.small, SxRectF::ofImage(1500, 1000), SxRectF::ofImage(4000, 3000),
                                     ResampleQuality::bilinear);
             } },
            { "area average down", [](Pictures& p) {
                 p.small.drawImage(p.top, SxRectF::ofImage(4000, 3000), SxRectF::ofImage(1500, 1000),
                                   ResampleQuality::areaAverage);
             } },
            { "two-tone map", [](Pictures& p) { ondelle::twoToneMap(p.picture, 0xff3060a0u, 0xffe0a040u); } },
            { "bloom", [](Pictures& p) { ondelle::applyBloom(p.picture, p.mask, 0.2f, false); } },
        };
        return list;
    }

    void BM_BandedPass(benchmark::State& state)
    {
        // One set serves all runs and is filled once, on first use. The passes write into it and
        // nothing refills it, so a run starts from the pixels the one before left.
        static Pictures pictures;
        const Pass& pass = passes()[(size_t) state.range(0)];
        for (auto _ : state)
        {
            // The limit applies to the work done inside the callback, so the pass has to run
            // within it.
            sx::runWithThreadLimit((int) state.range(1), [&] { pass.run(pictures); });
            benchmark::ClobberMemory();
        }
        state.SetLabel(pass.name);
        // The rate is based on the 12-megapixel picture for every pass, including the reduction,
        // which reads 12 megapixels but writes 1.5.
        bench::reportMegapixelsPerSecond(state, pictures.picture);
    }

    void passesAndThreads(benchmark::internal::Benchmark* b)
    {
        // Nine passes at four thread counts make 36 runs. The order of the two arguments must
        // match the ranges read in the benchmark.
        for (int64_t pass = 0; pass < (int64_t) passes().size(); ++pass)
            for (int64_t threads : { 1, 2, 4, 8 })
                b->Args({ pass, threads });
    }

    // Wall-clock time is what shows the scaling; the calling thread's CPU time would leave out
    // work done on other threads.
    BENCHMARK(BM_BandedPass)->ArgNames({ "pass", "threads" })->Apply(passesAndThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_MAIN();
