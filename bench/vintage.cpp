// The vintage styles' whole render (sharpening, age tint, edge fade, paper, merge, grain,
// border cut) at the preview size and at a 4000 × 3000 full-size save, with a border so every
// step runs.
#include "StyleBench.h"

#include "effects/vintage/VintageStyles.h"

namespace
{
    template <typename Style>
    void renderStyle(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        bench::renderStyleAt<Style>(state, fullSize ? bench::fullWidth : bench::previewWidth,
                                    fullSize ? bench::fullHeight : bench::previewHeight, fullSize,
                                    [](Style& style) {
                                        style.settings.backGroundFileName = "Aged-Paper01";
                                        style.settings.borderFileName = "rozev-border-02";
                                        style.settings.contrast = 0.5f;
                                    });
    }
}

BENCHMARK_TEMPLATE(renderStyle, Vintage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(renderStyle, Antique)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(renderStyle, Faded)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
