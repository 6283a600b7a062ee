// The brush add-ons' render work: 50 point-list strokes replayed into a mask at preview size
// (1424 × 1068) and, rescaled for the save, at 4000 × 3000; and the effect composited through
// the brush mask at both sizes, with a preview-size mask stretched over the full-size render.
// Reports MP/s and the peak memory.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include "StrokeReplayBench.h"
#include "BrushAddon.h"
#include "BrushPointListAddon.h"
#include "app/Layer.h"
#include "app/RenderRequest.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

#include <cmath>
#include <cstring>

namespace
{
    constexpr int previewWidth = 1424, previewHeight = 1068;

    // 50 wavy strokes of 60 points across the preview picture, a fifth of the tip apart as the
    // line tool hands them over; the list is inverted now and then, so paint and erase strokes
    // mix as after the user's Invert.
    void paintFiftyStrokes(BrushPointListAddon& addon)
    {
        BrushPointListAddon::sharedBrushSize = 120.0f;
        for (int s = 0; s < 50; ++s)
        {
            std::vector<PathPoint> points;
            const float y0 = (float) previewHeight * (0.05f + 0.018f * (float) s);
            for (int i = 0; i < 60; ++i)
                points.emplace_back(100.0f + 24.0f * (float) i, y0 + 30.0f * std::sin(0.2f * (float) (i + s)), 1.0f);
            addon.strokeFinished(nullptr, points);
            if (s % 5 == 4)
                addon.invertMask();
        }
    }

    void BM_PointListReplay(benchmark::State& state)
    {
        Layer layer;
        auto* addon = new BrushPointListAddon(layer, 0); // owned by the layer
        paintFiftyStrokes(*addon);
        bench::replayFinishedStrokes(state, *addon, previewWidth, previewHeight);
    }
    BENCHMARK(BM_PointListReplay)->Args({ previewWidth, previewHeight })->Args({ 4000, 3000 })->Unit(benchmark::kMillisecond);

    // Arguments: the picture's size, then the mask's (the preview's in a full-size render).
    void BM_CompositeThroughMask(benchmark::State& state)
    {
        const int width = (int) state.range(0), height = (int) state.range(1);
        const int maskWidth = (int) state.range(2), maskHeight = (int) state.range(3);
        Layer layer;
        auto* addon = new BrushAddon(layer, 1); // owned by the layer
        SxImageRgbaBytes work(maskWidth, maskHeight), input(width, height), effect(width, height), destination(width, height);
        input.fill(packed::make(255, 40, 80, 120));
        effect.fill(packed::make(255, 200, 150, 100));
        addon->setSourceImage(&work, false);
        // The lower half brushed away.
        auto* mask = addon->getBrushMask();
        std::memset(mask->getLinePointer(maskHeight / 2), 0, (size_t) maskWidth * (size_t) (maskHeight - maskHeight / 2));
        RenderRequest request;
        request.input = &input;
        for (auto _ : state)
        {
            addon->compositeThroughMask(request, &destination, &effect);
            benchmark::DoNotOptimize(destination.data);
        }
        bench::reportMegapixelsPerSecond(state, width, height);
        state.counters["peak_MB"] = bench::peakResidentMegabytes();
    }
    BENCHMARK(BM_CompositeThroughMask)
        ->Args({ previewWidth, previewHeight, previewWidth, previewHeight })
        ->Args({ 4000, 3000, 4000, 3000 })
        ->Args({ 4000, 3000, previewWidth, previewHeight })
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
