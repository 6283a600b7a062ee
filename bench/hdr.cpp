// The HDR styles' whole render (tone step, wash, grain, vignette, both products) at the preview
// size and at 4000 × 3000, and the region recompose a brush dab asks for.
#include "StyleBench.h"

#include "effects/hdr/HdrStyles.h"

namespace
{
    template <typename Style>
    void renderStyle(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        bench::renderStyleAt<Style>(state, fullSize ? 4000 : 1024, fullSize ? 3000 : 768, fullSize);
    }

    void BM_HdrDabRecompose(benchmark::State& state) { bench::dabRecompose<SingleHDR>(state, SingleHDR::family()); }
}

BENCHMARK_TEMPLATE(renderStyle, SingleHDR)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(renderStyle, ContrastedLight)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(renderStyle, HDRBlackWhite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(renderStyle, ShadowsAndHighlights)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(renderStyle, ContrastedHDR)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HdrDabRecompose)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
