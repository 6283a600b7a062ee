// The oil styles' render: the first preview (strokes traced and painted), a re-render after a
// tone change (over the cached strokes), and a 4000 × 3000 full-size save after a preview
// traced the strokes, as the program renders it; MP/s and peak memory.
#include "StyleBench.h"

#include "effects/oil/OilStyles.h"
#include "foundation/SxSystemRandom.h"

#include <memory>

namespace
{
    using bench::previewHeight;
    using bench::previewWidth;
    using bench::requestFor;

    template <typename Style>
    std::unique_ptr<Style> styleFor(SxImageRgbaBytes& input)
    {
        setSystemRandomSeed(3);
        auto style = std::make_unique<Style>();
        style->setSourceImage(&input, false); // and a new picture empties the shared strokes
        return style;
    }

    // Traced, displaced and painted from nothing, as when a photograph is opened.
    template <typename Style>
    void BM_FirstPreview(benchmark::State& state)
    {
        bench::firstPreview(state, styleFor<Style>);
    }

    // A move of the tone slider: the strokes and displacement stay, the finish is redone.
    template <typename Style>
    void BM_ToneChange(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        auto input = bench::photoLikePicture(previewWidth, previewHeight);
        RenderRequest request = requestFor(*input, false);
        auto style = styleFor<Style>(*input);
        style->getResult(request);
        float strength = 0.1f;
        for (auto _ : state)
        {
            strength = strength > 0.8f ? 0.1f : strength + 0.05f;
            style->settings.sepiaStrength = strength;
            style->setNeedsRender(true);
            benchmark::DoNotOptimize(style->getResult(request));
        }
        bench::reportMegapixelsPerSecond(state, *input);
    }

    // A save: the preview traced the strokes; the full-size render paints them at its size.
    template <typename Style>
    void BM_FullSize(benchmark::State& state)
    {
        bench::fullSizeAfterPreview(state, styleFor<Style>);
    }

    BENCHMARK_TEMPLATE(BM_FirstPreview, RozevPintoraOil)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_FirstPreview, TexturedOil)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_ToneChange, RozevPintoraOil)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
    BENCHMARK_TEMPLATE(BM_ToneChange, TexturedOil)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
    BENCHMARK_TEMPLATE(BM_FullSize, RozevPintoraOil)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_FullSize, TexturedOil)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK_MAIN();
