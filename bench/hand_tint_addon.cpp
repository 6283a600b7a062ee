// The hand-tint add-on's replay: 50 strokes, each point with its diameter, replayed into a mask
// at preview size (1424 × 1068) and, rescaled for the save, at 4000 × 3000. Every fifth stroke
// is an erase stroke, as after the user switched tools. Reports MP/s and the peak memory.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include "StrokeReplayBench.h"
#include "HandTintBrushPointListAddon.h"
#include "app/Layer.h"

#include <cmath>

namespace
{
    constexpr int previewWidth = 1424, previewHeight = 1068;

    // Strokes of 60 points a fifth of the tip apart, as the line tool hands them over, the
    // brush growing and shrinking between 60 and 120 over the list.
    std::vector<SxHandTintStroke> fiftyStrokes()
    {
        std::vector<SxHandTintStroke> strokes;
        for (int s = 0; s < 50; ++s)
        {
            SxHandTintStroke stroke;
            stroke.diameter = 60.0f + 60.0f * (float) (s % 3) / 2.0f;
            stroke.style = s % 5 == 4 ? SxStroke::erase : SxStroke::paint;
            const float y0 = (float) previewHeight * (0.05f + 0.018f * (float) s);
            for (int i = 0; i < 60; ++i)
            {
                stroke.points.add({ 100.0f + 24.0f * (float) i, y0 + 30.0f * std::sin(0.2f * (float) (i + s)), 1.0f });
                stroke.brushDiameters.push_back(stroke.diameter);
            }
            strokes.push_back(std::move(stroke));
        }
        return strokes;
    }

    void BM_HandTintReplay(benchmark::State& state)
    {
        Layer layer;
        auto* addon = new HandTintBrushPointListAddon(layer, false); // owned by the layer
        addon->setFinishedStrokes(fiftyStrokes());
        bench::replayFinishedStrokes(state, *addon, previewWidth, previewHeight);
    }
    BENCHMARK(BM_HandTintReplay)->Args({ previewWidth, previewHeight })->Args({ 4000, 3000 })->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
