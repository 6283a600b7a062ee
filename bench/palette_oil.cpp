// Palette remapping of a photograph and the oil-stroke painting of a full-size canvas.
#include <cmath>
#include <random>
#include <vector>
#include "BenchSupport.h"
#include "SxOilBrush.h"
#include "SxOilStrokePainting.h"
#include "SxPaletteReduction.h"
#include "SxStroke.h"

namespace
{
    // 24 megapixels, repainted from a 250 × 250 sample of itself each time.
    void BM_RemapToPalette(benchmark::State& state)
    {
        SxImageRgbaBytes source(6000, 4000);
        bench::fillPhotoLike(source, 1, true);
        SxImageRgbaBytes target(6000, 4000);
        for (auto _ : state)
        {
            // The previous run's remap wrote into target, so the photograph is copied back before
            // each run, with the clock stopped to keep the copy out of the figure.
            state.PauseTiming();
            target.copyPixelsFrom(source);
            state.ResumeTiming();
            benchmark::DoNotOptimize(remapToPalette(target, 16, false, source));
        }
        bench::reportMegapixelsPerSecond(state, target);
    }

    // Each stroke is a random walk: a start anywhere on the canvas, then steps of 3 pixels whose
    // heading turns by up to 0.3 radians. With 30 dabs the path is 29 × 3 = 87 pixels long, and
    // nothing keeps it from leaving the canvas.
    std::vector<SxStroke> randomStrokes(int count, int dabs, int width, int height)
    {
        // The fixed seed gives every run of one build the same strokes, so timings can be
        // compared.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(0.0f, (float) width), y(0.0f, (float) height), turn(-0.3f, 0.3f);
        std::vector<SxStroke> strokes;
        strokes.reserve((size_t) count);
        for (int s = 0; s < count; ++s)
        {
            Path points;
            PathPoint p(x(random), y(random));
            // Ten times the turn range is -3 to 3 radians, so strokes set off in nearly every
            // direction.
            float heading = turn(random) * 10.0f;
            for (int i = 0; i < dabs; ++i)
            {
                points.add(p);
                heading += turn(random);
                p = PathPoint(p.x + 3.0f * std::cos(heading), p.y + 3.0f * std::sin(heading));
            }
            strokes.emplace_back(points, packed::make(255, (uint8_t) random(), (uint8_t) random(), (uint8_t) random()), 1.0f);
        }
        return strokes;
    }

    // 5,000 strokes of 30 dabs with a brush of 20 on 3000 × 2000.
    void BM_PaintOilStrokes(benchmark::State& state)
    {
        SxImageRgbaBytes canvas(3000, 2000);
        bench::fillPhotoLike(canvas, 2, true);
        auto strokes = randomStrokes(5000, 30, canvas.width, canvas.height);
        SxOilBrush brush;
        // The fields are set before updateBrushImage, so that the call sees their final values.
        brush.size = 20.0f, brush.softness = 0.4f, brush.opacity = 1.0f;
        brush.updateBrushImage();
        for (auto _ : state)
            paintOilStrokes(canvas, strokes, brush, 1.0f, 11, false, 0.06f);
        // 5000 and 30 must match the counts given to randomStrokes. kIsRate divides the total by
        // the measured time: 10 runs in 2 seconds give 1,500,000 / 2 = 750,000 dabs/s.
        state.counters["dabs/s"] = benchmark::Counter(5000.0 * 30.0 * (double) state.iterations(), benchmark::Counter::kIsRate);
    }
}

BENCHMARK(BM_RemapToPalette)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintOilStrokes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
