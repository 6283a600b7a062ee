// The portrait styles at the preview size the canvas is capped to and at a 4000 × 3000 save,
// the tensor fields warm as between two moves of a slider; and the painting alone on one worker
// and on two, to show what the split buys.
#include "StyleBench.h"

#include "effects/portrait/PortraitRender.h"
#include "effects/portrait/PortraitStyles.h"

namespace
{
    template <typename Style>
    void BM_PortraitStyle(benchmark::State& state)
    {
        const bool full = state.range(0) != 0;
        bench::renderStyleAt<Style>(state, full ? bench::fullWidth : bench::previewWidth,
                                    full ? bench::fullHeight : bench::previewHeight, full);
    }

    // Arguments: full size (0, 1), workers (1, 2). Fields of its own each run, as a save makes.
    void BM_PortraitPaintWorkers(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        const bool full = state.range(0) != 0;
        auto input = bench::photoLikePicture(full ? bench::fullWidth : bench::previewWidth,
                                             full ? bench::fullHeight : bench::previewHeight);
        SxImageAlphaByte mask(input->width, input->height);
        portrait::PaintJob job;
        job.scale = (float) input->width / 1024.0f;
        job.sharedFields = false;
        for (auto _ : state)
        {
            state.PauseTiming();
            SxHeldImage<SxImageRgbaBytes> image(input->clone());
            state.ResumeTiming();
            portrait::paintPortrait(*image, *input, mask, job, (int) state.range(1));
        }
        bench::reportMegapixelsPerSecond(state, *input);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }
}

BENCHMARK_TEMPLATE(BM_PortraitStyle, OilRealism)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_PortraitStyle, ColorfulPortrait)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PortraitPaintWorkers)
    ->ArgsProduct({ { 0, 1 }, { 1, 2 } })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

BENCHMARK_MAIN();
