// The ellipse add-on's render preparation: four detail ellipses turned into the soft mask a
// layer reads, at preview size (1424 × 1068) and at 4000 × 3000, as each render does it (a
// fresh mask of the picture's size). Reports MP/s and the peak memory.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include "EllipseAddon.h"
#include "app/Layer.h"
#include "foundation/SxImageAlphaByte.h"

namespace
{
    // Four ellipses spread over the picture, overlapping in pairs, a fifth of its size each.
    void placeFourEllipses(EllipseAddon& addon, int width, int height)
    {
        auto& ellipses = addon.getEllipses();
        ellipses.clear();
        const float spots[4][2] = { { 0.3f, 0.35f }, { 0.45f, 0.45f }, { 0.7f, 0.6f }, { 0.55f, 0.75f } };
        for (int i = 0; i < 4; ++i)
        {
            EllipseShape e;
            e.centre = PathPoint(spots[i][0] * (float) width, spots[i][1] * (float) height, 1.0f);
            e.radii = PathPoint((float) (width / 5), (float) (height / 5), 1.0f);
            e.angle = 0.1 * (double) (i - 2);
            e.hardness = 0.4;
            e.update();
            ellipses.push_back(e);
        }
        addon.ellipsesChanged();
    }

    void BM_EllipseAddonPrepareRender(benchmark::State& state)
    {
        const int width = (int) state.range(0), height = (int) state.range(1);
        Layer layer;
        auto* addon = new EllipseAddon(layer);   // owned by the layer
        placeFourEllipses(*addon, width, height);
        SxImageRgbaBytes input(width, height);
        RenderRequest request;
        request.input = &input;
        for (auto _ : state)
        {
            addon->prepareRender(request);
            benchmark::DoNotOptimize(addon->getEllipseMask());
        }
        bench::reportMegapixelsPerSecond(state, width, height);
        state.counters["peak_MB"] = bench::peakResidentMegabytes();
    }
    BENCHMARK(BM_EllipseAddonPrepareRender)->Args({ 1424, 1068 })->Args({ 4000, 3000 })->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
