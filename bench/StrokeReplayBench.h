#pragma once
// What the stroke add-on benchmarks share: the add-on's finished strokes replayed into an empty
// mask at the size the state names, rescaled from the work picture first when that is larger,
// as a save does. Reports MP/s and the peak memory.
#include "BenchSupport.h"

#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace bench
{
    template <typename Addon>
    void replayFinishedStrokes(benchmark::State& state, Addon& addon, int workWidth, int workHeight)
    {
        const int width = (int) state.range(0), height = (int) state.range(1);
        SxImageRgbaBytes work(workWidth, workHeight), full(width, height);
        const bool rescaled = width != workWidth;
        if (rescaled)
            addon.beginFullSizeRender(&work, &full);
        SxImageAlphaByte mask(width, height);
        for (auto _ : state)
        {
            std::memset(mask.data, 0, (size_t) width * (size_t) height);
            addon.drawStrokes(&mask, Addon::finishedOnly);
            benchmark::DoNotOptimize(mask.data);
        }
        if (rescaled)
            addon.endFullSizeRender(&work, &full);
        reportMegapixelsPerSecond(state, width, height);
        state.counters["peak_MB"] = peakResidentMegabytes();
    }
}
