// Pencil drawing at full photo size: a typical stroke set (grid marks over a photo-like picture
// plus the hatching of its large shapes) painted with the pencil tip, and the fitted generator
// that finds the hatching.
#include <benchmark/benchmark.h>
#include <vector>
#include "BenchSupport.h"
#include "SxImageRgbaBytes.h"
#include "SxPencilBrush.h"
#include "SxPencilDrawing.h"
#include "SxPencilStrokes.h"
#include "SxStroke.h"

namespace
{
    constexpr int imageWidth = 3000, imageHeight = 2000;
    constexpr float brushSize = 4.0f;
    const PackedColor graphite = packed::make(255, 60, 60, 64);

    // Gradients with noise, with large dark shapes laid on them: the outline's wide median
    // keeps only shapes of a few hundred pixels.
    const SxImageRgbaBytes& photo()
    {
        static const SxImageRgbaBytes image = [] {
            SxImageRgbaBytes p(imageWidth, imageHeight);
            bench::fillPhotoLike(p, 3, true);
            const PackedColor dark = packed::make(255, 30, 30, 40);
            p.fillCircle(PathPoint(800.0f, 1000.0f), 600.0f, dark);
            p.fillCircle(PathPoint(2300.0f, 700.0f), 450.0f, dark);
            SxRectF bar(1700.0f, 1300.0f, 2800.0f, 1800.0f);
            p.fillRect(bar, dark);
            return p;
        }();
        return image;
    }

    const std::vector<SxStroke>& typicalStrokes()
    {
        static const std::vector<SxStroke> strokes = [] {
            PencilMarkSettings marks;
            marks.kind = pencilGridLines;
            marks.count = 6000;
            marks.seed = 1;
            marks.length = 40.0f;
            marks.spread = 0.5f;
            marks.diameter = brushSize;
            marks.angleRange = 360.0f;
            std::vector<SxStroke> s;
            generatePencilStrokes(photo(), nullptr, marks, s);
            generatePencilStrokesFitted(photo(), s, brushSize, graphite);
            return s;
        }();
        return strokes;
    }
}

static void PaintPencilStrokes3000x2000(benchmark::State& state)
{
    SxPencilBrush brush;
    brush.size = brushSize;
    brush.softness = 1.0f;
    brush.opacity = 1.0f;
    brush.updateBrushImage();
    const std::vector<SxStroke>& strokes = typicalStrokes();
    SxImageRgbaBytes canvas(imageWidth, imageHeight);

    for (auto _ : state)
    {
        canvas.fill(packed::make(255, 255, 255, 255));
        paintPencilStrokes(canvas, strokes, brush, 0.0f, nullptr, 1.0f, true);
        benchmark::ClobberMemory();
    }
    state.counters["strokes"] = (double) strokes.size();
    bench::reportMegapixelsPerSecond(state, canvas);
}
BENCHMARK(PaintPencilStrokes3000x2000)->Unit(benchmark::kMillisecond);

static void GeneratePencilStrokesFitted3000x2000(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<SxStroke> strokes;
        generatePencilStrokesFitted(photo(), strokes, brushSize, graphite);
        benchmark::DoNotOptimize(strokes.data());
    }
    bench::reportMegapixelsPerSecond(state, photo());
}
BENCHMARK(GeneratePencilStrokesFitted3000x2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
