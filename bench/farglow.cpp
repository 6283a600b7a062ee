// The near-infrared styles' whole render (two conversions with local equalisation, blow-out,
// tones, contrast, softening, grain) at the preview size the canvas is capped to and at a
// 4000 × 3000 save.
#include "StyleBench.h"

#include "effects/farglow/FarglowStyles.h"

namespace
{
    template <typename Style>
    void renderStyle(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        bench::renderStyleAt<Style>(state, fullSize ? 4000 : 1500, fullSize ? 3000 : 1000, fullSize);
    }

    void BM_NIRRender(benchmark::State& state) { renderStyle<NIR>(state); }
    void BM_InfraredRender(benchmark::State& state) { renderStyle<Infrared>(state); }

    BENCHMARK(BM_NIRRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK(BM_InfraredRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}

BENCHMARK_MAIN();
