// The stylized watercolour styles: the ink outline alone, the GPU dab pass alone, a first
// preview (outline traced), a re-render after a dab change (outline held) and a 4000 × 3000
// full-size render; MP/s and peak memory.
#include "BenchSupport.h"

#include "effects/stylized_watercolour/StylizedWatercolourStyles.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "resources/EmbeddedResources.h"

#include <memory>

namespace
{
    constexpr int previewWidth = 1500, previewHeight = 1000, fullWidth = 4000, fullHeight = 3000;

    // The styles read their papers, borders and atlas from the build's resource pack.
    void setUp()
    {
        static const bool ready = [] {
            installEmbeddedResources();
            const juce::File pack = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                                        .getParentDirectory().getSiblingFile("resources/generated/Fullkit.bin");
            setResourcePackStreamSource([pack] { return std::unique_ptr<juce::InputStream>(pack.createInputStream()); });
            return true;
        }();
        (void) ready;
    }

    SxHeldImage<SxImageRgbaBytes> picture(int width, int height)
    {
        SxHeldImage<SxImageRgbaBytes> input(new SxImageRgbaBytes(width, height));
        bench::fillPhotoLike(*input, 7, true);
        return input;
    }

    RenderRequest requestFor(SxImageRgbaBytes& input, bool fullSize)
    {
        RenderRequest request;
        request.input = &input;
        request.base = &input;
        request.fullSize = fullSize ? 1 : 0;
        request.scale = (float) std::max(input.width, input.height) / 1024.0f;
        return request;
    }

    struct OutlineProbe : StylizedWatercolor
    {
        using StylizedWatercolor::renderInkOutline;
    };

    template <typename Style>
    std::unique_ptr<Style> styleFor(SxImageRgbaBytes& input)
    {
        setSystemRandomSeed(3);
        auto style = std::make_unique<Style>();
        style->setSourceImage(&input, false);
        style->settings.borderFileName = "border-01";
        return style;
    }

    void BM_Outline(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        setUp();
        auto input = picture((int) state.range(0), (int) state.range(1));
        auto style = styleFor<OutlineProbe>(*input);
        for (auto _ : state)
        {
            style->dropCachedImages();
            benchmark::DoNotOptimize(&style->renderInkOutline(*input, style->settings, requestFor(*input, false).scale));
        }
        bench::reportMegapixelsPerSecond(state, *input);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    void BM_DabPass(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        setUp();
        SxImageRgbaBytes layer((int) state.range(0), (int) state.range(1));
        StylizedWatercolorSettings look;
        const float scale = (float) std::max(layer.width, layer.height) / 1024.0f;
        for (auto _ : state)
            benchmark::DoNotOptimize(sumivo::paintDabs(layer, look, scale));
        bench::reportMegapixelsPerSecond(state, layer);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    template <typename Style>
    void BM_FirstPreview(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        setUp();
        auto input = picture(previewWidth, previewHeight);
        RenderRequest request = requestFor(*input, false);
        for (auto _ : state)
        {
            state.PauseTiming();
            auto style = styleFor<Style>(*input);
            state.ResumeTiming();
            benchmark::DoNotOptimize(style->getResult(request));
        }
        bench::reportMegapixelsPerSecond(state, *input);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    // A move of a dab slider: the outline stays, paper, area and dabs are redone.
    template <typename Style>
    void BM_DabChange(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        setUp();
        auto input = picture(previewWidth, previewHeight);
        RenderRequest request = requestFor(*input, false);
        auto style = styleFor<Style>(*input);
        style->getResult(request);
        float fill = 0.25f;
        for (auto _ : state)
        {
            fill = fill > 0.8f ? 0.25f : fill + 0.05f;
            style->settings.paintFill = fill;
            style->setNeedsRender(true);
            benchmark::DoNotOptimize(style->getResult(request));
        }
        bench::reportMegapixelsPerSecond(state, *input);
    }

    template <typename Style>
    void BM_FullSize(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        setUp();
        auto preview = picture(previewWidth, previewHeight);
        auto full = picture(fullWidth, fullHeight);
        auto style = styleFor<Style>(*preview);
        RenderRequest previewRequest = requestFor(*preview, false);
        style->getResult(previewRequest);
        RenderRequest request = requestFor(*full, true);
        for (auto _ : state)
        {
            style->setNeedsRender(true);
            style->beginFullSizeRender(preview.get(), full.get());
            benchmark::DoNotOptimize(style->getResult(request));
            style->endFullSizeRender(preview.get(), full.get());
        }
        bench::reportMegapixelsPerSecond(state, *full);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    BENCHMARK(BM_Outline)->Args({ previewWidth, previewHeight })->Args({ fullWidth, fullHeight })
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_DabPass)->Args({ previewWidth, previewHeight })->Args({ fullWidth, fullHeight })
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_FirstPreview, StylizedWatercolor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_FirstPreview, AbstractWaterColor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_DabChange, StylizedWatercolor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
    BENCHMARK_TEMPLATE(BM_DabChange, AbstractWaterColor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
    BENCHMARK_TEMPLATE(BM_FullSize, StylizedWatercolor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_FullSize, AbstractWaterColor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK_MAIN();
