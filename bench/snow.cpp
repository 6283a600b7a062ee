// The snow style's whole render (toning, clouds on both pictures, snowfall) at the preview size
// and at 4000 × 3000, a save after a preview (the snowfall fitted anew from the loaded texture),
// and the region recompose a brush dab asks for.
#include "StyleBench.h"

#include "effects/snow/SnowStyles.h"

namespace
{
    void BM_SnowRender(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        bench::renderStyleAt<Snow>(state, fullSize ? bench::fullWidth : bench::previewWidth,
                                   fullSize ? bench::fullHeight : bench::previewHeight, fullSize);
    }

    std::unique_ptr<Layer> makeSnow(SxImageRgbaBytes& input)
    {
        setSystemRandomSeed(3);
        auto style = std::make_unique<Snow>();
        style->setSourceImage(&input, false);
        return style;
    }

    void BM_SnowFirstPreview(benchmark::State& state) { bench::firstPreview(state, makeSnow); }
    void BM_SnowFullSizeAfterPreview(benchmark::State& state) { bench::fullSizeAfterPreview(state, makeSnow); }
    void BM_SnowDabRecompose(benchmark::State& state) { bench::dabRecompose<Snow>(state, Snow::family()); }
}

BENCHMARK(BM_SnowRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SnowFirstPreview)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SnowFullSizeAfterPreview)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SnowDabRecompose)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
