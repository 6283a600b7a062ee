// The comic styles' whole render (colour reduction, outlines, black areas, border, halftone
// screen, paper) at the preview size the canvas is capped to and at a 4000 × 3000 save.
#include "StyleBench.h"

#include "effects/comics/ComicsStyles.h"

namespace
{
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

    BENCHMARK(BM_ComicRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_HalftoneRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_NoirComicsRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_PopComicsRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_PulpComicsRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK_MAIN();
