// The portrait styles at the preview size the canvas is capped to and at a 4000 × 3000 save:
// a preview after a move of a painting slider (tensor fields warm), after a move of a relief
// slider (the painting kept), a save; and the painting alone on one worker and on two, to show
// what the split buys.
#include "StyleBench.h"

#include "effects/portrait/PortraitRender.h"
#include "effects/portrait/PortraitStyles.h"

namespace
{
    // Each run moves the slider between two values, as a user drags it, and renders the preview.
    template <typename Style>
    void timePreviewChange(benchmark::State& state, float PortraitSettings::*slider)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        auto input = bench::photoLikePicture(bench::previewWidth, bench::previewHeight);
        setSystemRandomSeed(3);
        Style style;
        style.setSourceImage(input.get(), false);
        RenderRequest request = bench::requestFor(*input, false);
        style.setNeedsRender(true);
        benchmark::DoNotOptimize(style.getResult(request)); // fields and caches warm
        bool high = false;
        for (auto _ : state)
        {
            high = ! high;
            style.settings.*slider = high ? 0.6f : 0.4f;
            style.setNeedsRender(true);
            benchmark::DoNotOptimize(style.getResult(request));
        }
        bench::reportMegapixelsPerSecond(state, *input);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    template <typename Style>
    void BM_PortraitPaintingChange(benchmark::State& state)
    {
        timePreviewChange<Style>(state, &PortraitSettings::strokeLength);
    }

    void BM_PortraitReliefChange(benchmark::State& state)
    {
        timePreviewChange<OilRealism>(state, &PortraitSettings::bristleDepth);
    }

    template <typename Style>
    void BM_PortraitSave(benchmark::State& state)
    {
        bench::renderStyleAt<Style>(state, bench::fullWidth, bench::fullHeight, true);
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

BENCHMARK_TEMPLATE(BM_PortraitPaintingChange, OilRealism)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_PortraitPaintingChange, ColorfulPortrait)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PortraitReliefChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_PortraitSave, OilRealism)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_TEMPLATE(BM_PortraitSave, ColorfulPortrait)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_PortraitPaintWorkers)
    ->ArgsProduct({ { 0, 1 }, { 1, 2 } })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

BENCHMARK_MAIN();
