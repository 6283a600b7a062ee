// The cubist plane's whole render (layout, paper, twice-blurred shadows, shaded keys and the
// perspective pass) at the preview size the canvas is capped to and at a 4000 × 3000 save;
// the packed shapes and the photo grid likewise.
#include "StyleBench.h"

#include "effects/tesserin/TesserinStyles.h"

namespace
{
    void BM_TesserinPlaneRender(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        bench::renderStyleAt<Tesserin_Plane>(state, fullSize ? bench::fullWidth : bench::previewWidth,
                                             fullSize ? bench::fullHeight : bench::previewHeight, fullSize);
    }

    BENCHMARK(BM_TesserinPlaneRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

    // The packed shapes (a full size draws the preview's packing, stretched) and the photo grid
    // (each tile levelled on its own box under its border band).
    template <typename Style>
    void BM_FlatCubistRender(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        bench::renderStyleAt<Style>(state, fullSize ? bench::fullWidth : bench::previewWidth,
                                    fullSize ? bench::fullHeight : bench::previewHeight, fullSize);
    }

    BENCHMARK_TEMPLATE(BM_FlatCubistRender, TessrinShapes)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK_TEMPLATE(BM_FlatCubistRender, RozevGrid)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}

BENCHMARK_MAIN();
