// The cubist styles' whole renders at the preview size the canvas is capped to and at a
// 4000 × 3000 save: the plane (layout, paper, twice-blurred shadows, shaded keys and the
// perspective pass), the flat 3-D shapes and overlapping shapes (shadows on the picture,
// each tile toned and levelled on its own box), the packed shapes (a full size draws the
// preview's packing, stretched) and the photo grid (each tile levelled under its border band).
#include "StyleBench.h"

#include "effects/tesserin/TesserinStyles.h"

namespace
{
    template <typename Style>
    void BM_CubistRender(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        bench::renderStyleAt<Style>(state, fullSize ? bench::fullWidth : bench::previewWidth,
                                    fullSize ? bench::fullHeight : bench::previewHeight, fullSize);
    }

    BENCHMARK_TEMPLATE(BM_CubistRender, Tesserin_Plane)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK_TEMPLATE(BM_CubistRender, Blokkan)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK_TEMPLATE(BM_CubistRender, Tesslapping)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK_TEMPLATE(BM_CubistRender, TessrinShapes)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK_TEMPLATE(BM_CubistRender, RozevGrid)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}

BENCHMARK_MAIN();
