// The portrait styles at the preview size the canvas is capped to and at a 4000 × 3000 save:
// a preview after a move of a painting slider (tensor fields warm, the steps before the strokes
// kept), of the brush size (the smoothing kept), of a relief slider (the painting kept), a save;
// and the painting alone on one worker and on two, to show what the split buys.
#include "StyleBench.h"

#include "effects/portrait/PortraitRender.h"
#include "effects/portrait/PortraitStyles.h"

namespace
{
    // Each run moves the slider between two values, as a user drags it, and renders the preview.
    template <typename Style>
    void timePreviewChange(benchmark::State& state, float PortraitSettings::*slider)
    {
        bench::previewAfterMoves<Style>(state, [slider](Style& style, bool other) {
            style.settings.*slider = other ? 0.6f : 0.4f;
        });
    }

    template <typename Style>
    void BM_PortraitPaintingChange(benchmark::State& state)
    {
        timePreviewChange<Style>(state, &PortraitSettings::strokeLength);
    }

    // A move of the brush size: the smoothing steps stay, the tiles and strokes are redone.
    void BM_PortraitBrushChange(benchmark::State& state)
    {
        timePreviewChange<OilRealism>(state, &PortraitSettings::mBrushSize);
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
BENCHMARK(BM_PortraitBrushChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PortraitReliefChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_PortraitSave, OilRealism)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_TEMPLATE(BM_PortraitSave, ColorfulPortrait)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_PortraitPaintWorkers)
    ->ArgsProduct({ { 0, 1 }, { 1, 2 } })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

BENCHMARK_MAIN();
