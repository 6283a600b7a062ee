// The stylized watercolour styles: the ink outline alone, the dab layer alone by each road
// (the GPU pass, the CPU bands), a first
// preview (outline traced), a re-render after a dab change (outline held) and a 4000 × 3000
// full-size render, each of the last two also over a hand-made mask; MP/s and peak memory.
#include "StyleBench.h"

#include "effects/stylized_watercolour/StylizedWatercolourStyles.h"
#include "foundation/SxSystemRandom.h"
#include "masks/tests/MaskTestSupport.h"

#include <memory>

namespace
{

    using bench::fullHeight;
    using bench::fullWidth;
    using bench::previewHeight;
    using bench::previewWidth;
    using bench::requestFor;

    // Re-exposes two members of the style through using-declarations, so that BM_Outline can time
    // the ink outline by itself instead of through getResult.
    struct OutlineProbe : StylizedWatercolor
    {
        using StylizedWatercolor::renderInkOutline;
        using StylizedWatercolor::SoftenedTones;
    };

    // The style receives the picture's address, so callers keep the input alive for as long as
    // they use the style.
    template <typename Style>
    std::unique_ptr<Style> styleFor(SxImageRgbaBytes& input)
    {
        // Seeded before the style is constructed, so random draws in the constructor and in later
        // renders start from the same point for each style made here.
        setSystemRandomSeed(3);
        auto style = std::make_unique<Style>();
        style->setSourceImage(&input, false);
        style->settings.borderFileName = "border-01";
        return style;
    }

    // The "Mask" area over a box with a hole, in the preview picture's coordinates (a save
    // stretches them to the full size). Range 0 of the state: 1 for masked.
    template <typename Style>
    std::unique_ptr<Style> styleForCase(SxImageRgbaBytes& input, bool masked)
    {
        auto style = styleFor<Style>(input);
        if (masked)
        {
            // The curves are fractions of the input's own size: a picture 1000 wide gets an outer
            // box from x = 100 to 900 and a hole from 400 to 600. Without the mask the style keeps
            // its default area settings.
            const auto w = (float) input.width, h = (float) input.height;
            style->settings.mInsideColor = StylizedWatercolorSettings::mask;
            style->maskData.curves = { masktest::rectangleCurve(w * 0.1f, h * 0.1f, w * 0.9f, h * 0.9f),
                                       masktest::rectangleCurve(w * 0.4f, h * 0.4f, w * 0.6f, h * 0.6f, false) };
        }
        return style;
    }

    void BM_Outline(benchmark::State& state)
    {
        // Declared first so that it is destroyed last, after the style and the picture that are
        // used under it.
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        auto input = bench::photoLikePicture((int) state.range(0), (int) state.range(1));
        auto style = styleFor<OutlineProbe>(*input);
        for (auto _ : state)
        {
            // Dropped inside the loop, so an outline held from the previous iteration cannot stand
            // in for a new one. The softened tones are also constructed anew each time, which puts
            // their cost in the figure.
            style->dropCachedImages();
            const float scale = requestFor(*input, false).scale;
            OutlineProbe::SoftenedTones tones(*input, scale);
            benchmark::DoNotOptimize(&style->renderInkOutline(*input, style->settings, scale, false, tones));
        }
        bench::reportMegapixelsPerSecond(state, *input);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    // Range 2 of the state: 0 the GPU road, 1 the CPU road.
    void BM_DabPass(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        SxImageRgbaBytes layer((int) state.range(0), (int) state.range(1));
        StylizedWatercolorSettings look;
        // The scale is the longer side over 1024, so a 4000 × 3000 layer gives about 3.9.
        const float scale = (float) std::max(layer.width, layer.height) / 1024.0f;
        const auto road = state.range(2) == 0 ? sumivo::DabRoad::gpu : sumivo::DabRoad::cpu;
        for (auto _ : state)
            if (! sumivo::paintDabs(layer, look, scale, road))
            {
                // SkipWithError only marks the run as failed; the break is what leaves the loop.
                state.SkipWithError("the road could not draw");
                break;
            }
        bench::reportMegapixelsPerSecond(state, layer);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    template <typename Style>
    void BM_FirstPreview(benchmark::State& state)
    {
        // Passes the factory itself, not a finished style, so the helper decides when a style is
        // made; each call seeds the generator again.
        bench::firstPreview(state, styleFor<Style>);
    }

    // A move of a dab slider: the outline stays, paper, area and dabs are redone.
    template <typename Style>
    void BM_DabChange(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        auto input = bench::photoLikePicture(previewWidth, previewHeight);
        RenderRequest request = requestFor(*input, false);
        auto style = styleForCase<Style>(*input, state.range(0) != 0);
        // This untimed render fills the caches first, so the loop measures re-renders and not the
        // first outline trace.
        style->getResult(request);
        float fill = 0.25f;
        for (auto _ : state)
        {
            // Gives each iteration a fill different from the last: 0.30, 0.35 and so on, going
            // back to 0.25 once the value has passed 0.8. The ten registered iterations end near
            // 0.75, before that happens.
            fill = fill > 0.8f ? 0.25f : fill + 0.05f;
            style->settings.paintFill = fill;
            // The setting is written directly, so this flag goes up before getResult to ask for a
            // new render.
            style->setNeedsRender(true);
            benchmark::DoNotOptimize(style->getResult(request));
        }
        bench::reportMegapixelsPerSecond(state, *input);
    }

    template <typename Style>
    void BM_FullSize(benchmark::State& state)
    {
        const bool masked = state.range(0) != 0;
        // The helper's factory takes only the picture, so the lambda carries the masked choice,
        // captured by value.
        bench::fullSizeAfterPreview(state, [masked](SxImageRgbaBytes& input) { return styleForCase<Style>(input, masked); });
    }

    // Real time is reported because the library's CPU time covers the benchmark's main thread by
    // default and would miss work done on other threads or a GPU. The fixed iteration count
    // replaces the library's own search for one.
    BENCHMARK(BM_Outline)->Args({ previewWidth, previewHeight })->Args({ fullWidth, fullHeight })
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_DabPass)->ArgNames({ "width", "height", "cpu" })
        ->Args({ previewWidth, previewHeight, 0 })->Args({ previewWidth, previewHeight, 1 })
        ->Args({ fullWidth, fullHeight, 0 })->Args({ fullWidth, fullHeight, 1 })
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_FirstPreview, StylizedWatercolor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_FirstPreview, AbstractWaterColor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_DabChange, StylizedWatercolor)->ArgName("masked")->Arg(0)->Arg(1)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
    BENCHMARK_TEMPLATE(BM_DabChange, AbstractWaterColor)->ArgName("masked")->Arg(0)->Arg(1)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
    BENCHMARK_TEMPLATE(BM_FullSize, StylizedWatercolor)->ArgName("masked")->Arg(0)->Arg(1)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_FullSize, AbstractWaterColor)->ArgName("masked")->Arg(0)->Arg(1)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK_MAIN();
