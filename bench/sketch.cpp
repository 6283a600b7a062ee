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
        RenderRequest request;
        std::unique_ptr<PintoraSketch> style;

        Sketch(int width, int height, int brushStyle, bool fullSize)
            : input(bench::photoLikePicture(width, height)), request(bench::requestFor(*input, fullSize))
        {
            setSystemRandomSeed(3);
            style = std::make_unique<PintoraSketch>();
            style->settings.brushStyle = brushStyle;
            style->setSourceImage(input.get(), false);
        }

        void render()
        {
            style->setNeedsRender(true);
            benchmark::DoNotOptimize(style->getResult(request));
        }
    };

    // Arguments: full size (0, 1), style (0 "Accurate", 1 "Loose"). With a warm start the first
    // preview runs before the timing, and each run is a preview of the picture's size (a save
    // keeps nothing to reuse); change(sketch) is what happens before each timed render.
    template <typename Change>
    void timeSketch(benchmark::State& state, bool warmStart, Change&& change)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        const bool full = state.range(0) != 0;
        Sketch sketch(full ? bench::fullWidth : bench::previewWidth, full ? bench::fullHeight : bench::previewHeight,
                      (int) state.range(1), full && ! warmStart);
        if (warmStart)
            sketch.render();
        for (auto _ : state)
        {
            change(sketch);
            sketch.render();
        }
        bench::reportMegapixelsPerSecond(state, *sketch.input);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    void BM_SketchFirstRender(benchmark::State& state)
    {
        // A new source: the outline and the "Loose" picture are made again.
        timeSketch(state, false, [](Sketch& sketch) { sketch.style->setSourceImage(sketch.input.get(), false); });
    }

    void BM_SketchToneChange(benchmark::State& state)
    {
        float shadows = 0.3f;
        timeSketch(state, true, [&shadows](Sketch& sketch) {
            shadows = shadows > 0.6f ? 0.3f : shadows + 0.05f;
            const juce::ScopedLock lock(sketch.style->settingsLock);
            sketch.style->settings.mShadows = shadows;
        });
    }

    // A paper pick: decoded and tinted anew, the bands and the outline reused.
    void BM_SketchPaperChange(benchmark::State& state)
    {
        bool second = false;
        timeSketch(state, true, [&second](Sketch& sketch) {
            second = ! second;
            const juce::ScopedLock lock(sketch.style->settingsLock);
            sketch.style->settings.paperFileName = second ? "sketch12" : "sketch01";
        });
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
