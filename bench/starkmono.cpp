// The black-and-white styles' whole render (conversion, local contrast, spotlights, soften or
// sharpen, grain) at the preview size the canvas is capped to and at a 4000 × 3000 save, and
// the spotlight mask of four ellipses on its own.
#include "StyleBench.h"

#include "effects/starkmono/StarkmonoStyles.h"
#include "foundation/SxImageAlphaByte.h"

namespace
{
    // The two sizes differ in shape as well as area: 1500 × 1000 is 1.5 megapixels and 4000 × 3000
    // is 12, eight times as many. Compare them by the megapixel rate rather than by the time.
    template <typename Style>
    void renderStyle(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        bench::renderStyleAt<Style>(state, fullSize ? 4000 : 1500, fullSize ? 3000 : 1000, fullSize);
    }

    void BM_SpotlightMaskOfFourEllipses(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        const int width = fullSize ? 4000 : 1500, height = fullSize ? 3000 : 1000;
        std::vector<EllipseShape> ellipses(4);
        for (int i = 0; i < 4; ++i)
        {
            // The centres stand at 0.2, 0.4, 0.6 and 0.8 of the width. At 1500 × 1000 they are 300
            // px apart with horizontal radii of 225, so neighbours overlap and the mask has shared
            // areas to combine.
            ellipses[(size_t) i].centre = { (float) width * (0.2f + 0.2f * (float) i), (float) height * 0.5f };
            ellipses[(size_t) i].radii = { (float) width * 0.15f, (float) height * 0.3f };
            // Only the first ellipse is left unturned; the others have angles of 0.1, 0.2 and 0.3.
            ellipses[(size_t) i].angle = 0.1 * i;
        }
        // Allocated once and written again by each pass, so the loop does not time the allocation.
        SxImageAlphaByte mask(width, height);
        for (auto _ : state)
            benchmark::DoNotOptimize(spotlights::buildSpotlightMask(ellipses, mask));
        bench::reportMegapixelsPerSecond(state, width, height);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    void BM_BlackWhiteRender(benchmark::State& state) { renderStyle<BlackWhite>(state); }
    void BM_StarkmonoBlackWhiteRender(benchmark::State& state) { renderStyle<StarkmonoBlackWhite>(state); }
    void BM_StarkmonoInfraredRender(benchmark::State& state) { renderStyle<StarkmonoInfrared>(state); }

    // Argument 0 runs the preview size and 1 the full size.
    BENCHMARK(BM_BlackWhiteRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_StarkmonoBlackWhiteRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_StarkmonoInfraredRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_SpotlightMaskOfFourEllipses)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}

BENCHMARK_MAIN();
