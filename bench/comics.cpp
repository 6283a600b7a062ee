// The comic styles' whole render (colour reduction, outlines, black areas, border, halftone
// screen, paper) at the preview size the canvas is capped to and at a 4000 × 3000 save.
#include "StyleBench.h"

#include "effects/comics/ComicsStyles.h"
#include "effects/tests/tools/ComicSampleItems.h"

namespace
{
    // Argument 0 selects 1500 × 1000 and any other value 4000 × 3000. The flag is also passed on,
    // so the render is told which kind it is as well as its size.
    template <typename Style>
    void renderStyle(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        bench::renderStyleAt<Style>(state, fullSize ? 4000 : 1500, fullSize ? 3000 : 1000, fullSize);
    }

    void BM_ComicRender(benchmark::State& state) { renderStyle<Comic>(state); }
    void BM_HalftoneRender(benchmark::State& state) { renderStyle<Halftone>(state); }
    void BM_NoirComicsRender(benchmark::State& state) { renderStyle<NoirComics>(state); }
    void BM_PopComicsRender(benchmark::State& state) { renderStyle<PopComics>(state); }
    void BM_PulpComicsRender(benchmark::State& state) { renderStyle<PulpComics>(state); }

    using comicsample::placeTenItems;
    using comicsample::clearItems;

    template <typename Style>
    void renderStyleWithItems(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        const int width = fullSize ? 4000 : 1500, height = fullSize ? 3000 : 1000;
        // The callback ignores the style it is given, because the items are not stored in that
        // object. They would outlive it, hence the clearing afterwards, without which later
        // benchmarks could start with these items still placed.
        bench::renderStyleAt<Style>(state, width, height, fullSize, [&](Style&) { placeTenItems(width, height); });
        clearItems();
    }

    void BM_ComicTenItemsRender(benchmark::State& state) { renderStyleWithItems<Comic>(state); }
    void BM_HalftoneTenItemsRender(benchmark::State& state) { renderStyleWithItems<Halftone>(state); }

    // The items alone, drawn over a rendered comic, for the whole picture and for one item's box
    // as a drag redraws it.
    void BM_ComicItemsOnly(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0, dragRegion = state.range(1) != 0;
        const int width = fullSize ? 4000 : 1500, height = fullSize ? 3000 : 1000;
        // Declared first so that the toolkit is shut down last, after the style and the pictures
        // are gone.
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        auto input = bench::photoLikePicture(width, height);
        Comic style;
        style.setSourceImage(input.get(), false);
        RenderRequest request = bench::requestFor(*input, fullSize);
        // An untimed render of the whole picture, done before any items exist, so that the comic
        // itself is ready when the timed calls draw the items over it.
        style.getResult(request);
        placeTenItems(width, height);
        // The region is narrowed only after that full render, and only once the items are placed,
        // since it is the box of the fifth one.
        if (dragRegion)
            request.region = Comic::placedItems[4]->getBoundingBox();
        for (auto _ : state)
            benchmark::DoNotOptimize(style.getResult(request)); // the comic chain is not run again
        clearItems();
        // The rate counts the whole input even when only one item's box is redrawn, so compare the
        // drag case with the others by its time, not by its megapixels.
        bench::reportMegapixelsPerSecond(state, *input);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    BENCHMARK(BM_ComicTenItemsRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_HalftoneTenItemsRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    // The drag case runs at preview size only; full size is measured for the whole picture.
    BENCHMARK(BM_ComicItemsOnly)->ArgNames({ "fullSize", "dragRegion" })->Args({ 0, 0 })->Args({ 1, 0 })->Args({ 0, 1 })
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
    // The iteration count is fixed, so the library does not repeat these long renders to settle on
    // one itself.
    BENCHMARK(BM_ComicRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_HalftoneRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_NoirComicsRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_PopComicsRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_PulpComicsRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK_MAIN();
