// The pencil sketch at the preview size the canvas is capped to and at a 4000 × 3000 save: the
// first render of each style (outline traced, "Loose" picture painted), a tone change and a paper
// pick, which reuse both as between two moves of a slider.
#include "StyleBench.h"

#include "effects/sketch/SketchRealism.h"
#include "effects/sketch/SketchStyles.h"

namespace
{
    struct Sketch
    {
        SxHeldImage<SxImageRgbaBytes> input;
        std::unique_ptr<PintoraSketch> style;
        RenderRequest request;

        Sketch(int width, int height, int brushStyle, bool fullSize) : input(new SxImageRgbaBytes(width, height))
        {
            bench::fillPhotoLike(*input, 7, true);
            setSystemRandomSeed(3);
            style = std::make_unique<PintoraSketch>();
            style->settings.brushStyle = brushStyle;
            style->setSourceImage(input.get(), false);
            request.input = input.get();
            request.base = input.get();
            request.fullSize = fullSize ? 1 : 0;
            request.scale = (float) std::max(width, height) / 1024.0f;
        }

        void render()
        {
            style->setNeedsRender(true);
            benchmark::DoNotOptimize(style->getResult(request));
        }
    };

    // Arguments: full size (0, 1), style (0 "Accurate", 1 "Loose").
    void sizeOf(const benchmark::State& state, int& width, int& height)
    {
        width = state.range(0) != 0 ? 4000 : 1500;
        height = state.range(0) != 0 ? 3000 : 1000;
    }

    void BM_SketchFirstRender(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        int width = 0, height = 0;
        sizeOf(state, width, height);
        Sketch sketch(width, height, (int) state.range(1), state.range(0) != 0);
        for (auto _ : state)
        {
            // A new source: the outline and the "Loose" picture are made again.
            sketch.style->setSourceImage(sketch.input.get(), false);
            sketch.render();
        }
        bench::reportMegapixelsPerSecond(state, *sketch.input);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    void BM_SketchToneChange(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        int width = 0, height = 0;
        sizeOf(state, width, height);
        // A preview keeps its outline and picture; at full size the change is timed as a preview
        // of that size would be.
        Sketch sketch(width, height, (int) state.range(1), false);
        sketch.render();
        float shadows = 0.3f;
        for (auto _ : state)
        {
            shadows = shadows > 0.6f ? 0.3f : shadows + 0.05f;
            sketch.style->settings.mShadows = shadows;
            sketch.render();
        }
        bench::reportMegapixelsPerSecond(state, *sketch.input);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    // A paper pick: decoded and tinted anew, the bands and the outline reused.
    void BM_SketchPaperChange(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        int width = 0, height = 0;
        sizeOf(state, width, height);
        Sketch sketch(width, height, (int) state.range(1), false);
        sketch.render();
        bool second = false;
        for (auto _ : state)
        {
            second = ! second;
            {
                const juce::ScopedLock lock(sketch.style->settingsLock);
                sketch.style->settings.paperFileName = second ? "sketch12" : "sketch01";
            }
            sketch.render();
        }
        bench::reportMegapixelsPerSecond(state, *sketch.input);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    void sizesAndStyles(benchmark::internal::Benchmark* b)
    {
        b->ArgNames({ "fullSize", "loose" });
        for (int fullSize : { 0, 1 })
            for (int loose : { 0, 1 })
                b->Args({ fullSize, loose });
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    }

    BENCHMARK(BM_SketchFirstRender)->Apply(sizesAndStyles);
    BENCHMARK(BM_SketchToneChange)->Apply(sizesAndStyles);
    BENCHMARK(BM_SketchPaperChange)->Apply(sizesAndStyles);
}

BENCHMARK_MAIN();
