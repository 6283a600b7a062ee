// The woodblock styles' whole render (base preparation, palette, colour layer, paper, edge and
// the smoothed outline) at the preview size the canvas is capped to, with the paper and edge
// kept as between two slider moves, and at a 4000 × 3000 full-size save, which decodes them at
// that size each time; then previews after moves of one slider, which make the steps after it
// anew. The outline smoothing alone is timed beside them: it is the cost.
#include "StyleBench.h"

#include "effects/kirepo/KirepoStyles.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxUtilities.h"

namespace
{
    void BM_GraphicNovelRender(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        bench::renderStyleAt<GraphicNovel>(state, fullSize ? bench::fullWidth : bench::previewWidth,
                                           fullSize ? bench::fullHeight : bench::previewHeight, fullSize);
    }

    void BM_PaletteColorsRender(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        bench::renderStyleAt<PaletteColors>(state, fullSize ? bench::fullWidth : bench::previewWidth,
                                            fullSize ? bench::fullHeight : bench::previewHeight, fullSize);
    }

    // Each move sets the other of two values under the lock, as the panel does.
    template <typename Style>
    void previewAfterMoves(benchmark::State& state, void (*move)(WoodblockSettings&, bool))
    {
        bench::previewAfterMoves<Style>(state, [move](Style& style, bool other) {
            const juce::ScopedLock lock(style.settingsLock);
            move(style.settings, other);
        });
    }

    void BM_GraphicNovelOutlineWidthMove(benchmark::State& state)
    {
        previewAfterMoves<GraphicNovel>(state, [](WoodblockSettings& s, bool other) { s.outlineWidth = other ? 0.3f : 0.7f; });
    }

    void BM_GraphicNovelColourCountMove(benchmark::State& state)
    {
        previewAfterMoves<GraphicNovel>(state, [](WoodblockSettings& s, bool other) { s.numberColors = other ? 0.3f : 0.7f; });
    }

    // A colour count not rendered before at every move, as a drag across the slider makes: the
    // palette search of the picture runs every time.
    void BM_GraphicNovelNewColourCountMove(benchmark::State& state)
    {
        int moves = 0;
        bench::previewAfterMoves<GraphicNovel>(state, [&moves](GraphicNovel& style, bool) {
            const juce::ScopedLock lock(style.settingsLock);
            style.settings.numberColors = 0.2f + 0.02f * (float) ++moves;
        });
    }

    void BM_PaletteColorsVibrancyMove(benchmark::State& state)
    {
        previewAfterMoves<PaletteColors>(state, [](WoodblockSettings& s, bool other) { s.saturation = other ? 0.3f : 0.7f; });
    }

    // The outline of a 4000 × 3000 picture (or of the preview), pre-pass and two halves.
    void BM_OutlineSmoothing(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        auto picture = bench::photoLikePicture(fullSize ? bench::fullWidth : bench::previewWidth,
                                               fullSize ? bench::fullHeight : bench::previewHeight);
        const SxImageAlphaByte grey(*picture);
        kirepo::OutlineSmoothing how;
        how.smoothness = 0.5f * 2.25f + 0.25f;
        how.photocopyRadius = 14.0f * 0.5f + 3.0f;
        how.scale = (float) std::max(picture->width, picture->height) / 1024.0f;
        how.fullSize = fullSize;
        for (auto _ : state)
        {
            state.PauseTiming();
            SxImageAlphaByte mask(grey);
            state.ResumeTiming();
            kirepo::smoothOutline(mask, how, getCpuCount());
            benchmark::DoNotOptimize(mask.getLinePointer(0));
        }
        bench::reportMegapixelsPerSecond(state, *picture);
    }

    BENCHMARK(BM_GraphicNovelRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK(BM_PaletteColorsRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK(BM_GraphicNovelOutlineWidthMove)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
    BENCHMARK(BM_GraphicNovelColourCountMove)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
    BENCHMARK(BM_GraphicNovelNewColourCountMove)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
    BENCHMARK(BM_PaletteColorsVibrancyMove)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
    BENCHMARK(BM_OutlineSmoothing)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK_MAIN();
