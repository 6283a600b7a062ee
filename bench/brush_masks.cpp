// A brush mask repainted from its strokes: 10,000 recorded dabs in 100 strokes over a
// 2000 × 2000 mask, turned along a direction field, with peak memory.
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>
#include "BenchSupport.h"
#include "BrushMaskGenerator.h"
#include "GPUImageOpenGLESContext.h"
#include "SpriteSheet.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"

namespace
{
    // The mask is square, so this one number sets the mask's size, the range the dab coordinates
    // are drawn from, and the area behind the reported megapixels.
    constexpr int maskEdge = 2000;
    constexpr int strokeCount = 100, dabsPerStroke = 100;

    // Two soft round tips side by side.
    SpriteSheet* tipSheet()
    {
        constexpr int edge = 64;
        auto* atlas = new SxImageRgbaBytes(edge * 2, edge);
        for (int y = 0; y < edge; ++y)
            for (int x = 0; x < edge * 2; ++x)
            {
                // Taking x modulo the cell width draws the same tip in both cells. Half a pixel is
                // added to measure from pixel centres, and dividing by the radius of 32 makes d
                // equal 1 at the cell's edge. At x = 32, y = 32 d is about 0.022, which gives 249;
                // in a corner d is about 1.39, so the clamp is needed before the cast to a byte.
                const float d = std::hypot((float) (x % edge) + 0.5f - edge / 2.0f, y + 0.5f - edge / 2.0f) / (edge / 2.0f);
                uint8_t* p = atlas->getLinePointer(y) + x * 4;
                p[0] = (uint8_t) std::clamp(255.0f * (1.0f - d), 0.0f, 255.0f);
                p[1] = p[2] = p[3] = 255;
            }
        SxPropertySet description;
        description.setIntValue("count", 2);
        // Cells are numbered from 1, so the keys are "1_x" = 0 and "2_x" = 64.
        for (int cell = 1; cell <= 2; ++cell)
        {
            const juce::String key(cell);
            description.setIntValue(key + "_x", (cell - 1) * edge);
            description.setIntValue(key + "_width", edge);
            description.setIntValue(key + "_height", edge);
        }
        auto* sheet = new SpriteSheet;
        sheet->loadAtlas(atlas, description.createPlistXml()->toString(), 1.0f);
        return sheet;
    }

    // Strokes of 100 dabs each, stored and read back, as a loaded document holds them.
    void recordStrokes(BrushMaskGenerator& generator)
    {
        // The fixed seed gives each run the same strokes, so timings can be compared. Every dab
        // takes three draws; one more or one fewer would shift all the dabs after it.
        std::mt19937 random(5);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        SxPropertySet set;
        set.setIntValue("StrokeCount", strokeCount);
        for (int s = 0; s < strokeCount; ++s)
        {
            juce::MemoryOutputStream out;
            // The third header value must equal the number of five-float records that follow. A
            // stroke is 12 + 100 × 20 = 2012 bytes. The second value is 1 for strokes 9, 19 and so
            // on up to 99.
            for (int v : { 256, s % 10 == 9 ? 1 : 0, dabsPerStroke })
                out.writeInt(v);
            float x = unit(random) * maskEdge, y = unit(random) * maskEdge;
            for (int d = 0; d < dabsPerStroke; ++d)
            {
                // A random walk of at most 15 pixels per axis and dab, held inside the mask. Only
                // the written copy is truncated; x and y keep their fractions for the next step.
                x = std::clamp(x + (unit(random) - 0.5f) * 30.0f, 0.0f, (float) maskEdge);
                y = std::clamp(y + (unit(random) - 0.5f) * 30.0f, 0.0f, (float) maskEdge);
                for (float v : { std::trunc(x), std::trunc(y), 45.0f, unit(random) * 3.0f, 0.8f })
                    out.writeFloat(v);
            }
            // JUCE's own text form, with the byte count in front, not standard Base64.
            set.setStringValue("Stroke_" + juce::String(s), out.getMemoryBlock().toBase64Encoding());
        }
        generator.loadStrokes(set);
    }
}

static void BrushMaskRenderAll2000(benchmark::State& state)
{
    if (! GPUImageOpenGLESContext::isAvailable())
    {
        state.SkipWithError("no GL context");
        return;
    }
    // Declared before the generator, which is handed a pointer to these values, so that they are
    // destroyed after it.
    std::vector<float> field(64 * 64, 0.7f);
    BrushMaskGenerator generator(DirectionField { field.data(), 64, 64 });
    generator.setSpriteSheet(tipSheet());
    recordStrokes(generator);
    SxImageAlphaByte mask(maskEdge, maskEdge);
    for (auto _ : state)
    {
        generator.renderAll(mask, false);
        benchmark::ClobberMemory();
    }
    // The count is divided by the measured time: five iterations make 50,000 dabs over their total
    // seconds.
    state.counters["dabs/s"] = benchmark::Counter((double) strokeCount * dabsPerStroke * (double) state.iterations(),
                                                  benchmark::Counter::kIsRate);
    state.counters["peak MB"] = bench::peakResidentMegabytes();
    bench::reportMegapixelsPerSecond(state, maskEdge, maskEdge);
}
BENCHMARK(BrushMaskRenderAll2000)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
