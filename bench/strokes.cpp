// A brush drag and a mask trace at full photo size: the two stroke paths a user waits on.
#include <benchmark/benchmark.h>
#include <cmath>
#include "SxBitmapTracing.h"
#include "SxBrush.h"
#include "SxDabPainting.h"
#include "SxImageAlphaByte.h"

namespace
{
    // Measures two operations on a 4000 × 3000 alpha mask: painting a long run of brush dabs, and
    // turning a filled mask into Bezier curves. Both inputs are built before the timed loops, from
    // a formula or a fixed seed, so runs repeat the same work. The dab mask keeps its paint from
    // one iteration to the next, while the tracer reads a constant mask.
    constexpr int maskWidth = 4000, maskHeight = 3000;
    constexpr int dabCount = 10000;

    // Dab centres along a wavy drag across the whole mask, spaced as a tool records them.
    Path dragPath()
    {
        Path points;
        for (int i = 0; i < dabCount; ++i)
        {
            // The centres swing between about y = 300 and y = 2700, with neighbours at most about
            // 4.8 pixels apart.
            const float t = (float) i / (float) dabCount;
            points.add(PathPoint(t * (float) maskWidth, (float) maskHeight * (0.5f + 0.4f * std::sin(t * 40.0f))));
        }
        return points;
    }

    // Scattered soft discs and rings, so the tracer meets outlines, holes and curves.
    SxImageAlphaByte blobMask()
    {
        SxImageAlphaByte mask(maskWidth, maskHeight);
        juce::Random random(7);
        for (int i = 0; i < 400; ++i)
        {
            const int cx = random.nextInt(maskWidth), cy = random.nextInt(maskHeight);
            // An inner radius of 0 gives a full disc: outer 120 makes either that or a ring from
            // 60 to 120.
            const int outer = 20 + random.nextInt(120), inner = random.nextBool() ? outer / 2 : 0;
            // Centres can lie near an edge, so the box is cut to the mask: cx = 10 with outer = 50
            // visits x from 0 to 59.
            for (int y = std::max(cy - outer, 0); y < std::min(cy + outer, maskHeight); ++y)
                for (int x = std::max(cx - outer, 0); x < std::min(cx + outer, maskWidth); ++x)
                {
                    const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                    if (d2 < outer * outer && d2 >= inner * inner)
                        mask.getLinePointer(y)[x] = 255;
                }
        }
        return mask;
    }
}

static void PaintDabs100px(benchmark::State& state)
{
    SxBrush brush;
    brush.size = 100.0f;
    brush.softness = 0.5f;
    brush.opacity = 1.0f;
    brush.updateBrushImage();
    const Path points = dragPath();
    SxImageAlphaByte mask(maskWidth, maskHeight);

    for (auto _ : state)
    {
        for (const PathPoint& p : points)
            paintBrushDab(mask, nullptr, p, 128, brush, 1.0f);
        benchmark::DoNotOptimize(mask.data);
    }
    // The library multiplies this by the iterations and divides by the time: 10000 dabs in 50 ms
    // read as 200000 dabs/s.
    state.counters["dabs/s"] = benchmark::Counter((double) dabCount, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(PaintDabs100px)->Unit(benchmark::kMillisecond);

static void TraceMask4000x3000(benchmark::State& state)
{
    const SxImageAlphaByte mask = blobMask();
    size_t curveCount = 0;
    for (auto _ : state)
    {
        std::vector<SxBezierCurve> curves;
        traceMaskToBezierCurves(curves, mask, 5, -1, -1, 1.0f);
        curveCount = curves.size();
        benchmark::DoNotOptimize(curves.data());
    }
    state.counters["curves"] = (double) curveCount;
}
BENCHMARK(TraceMask4000x3000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
