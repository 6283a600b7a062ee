// The oil styles' render: the first preview (strokes traced and painted), a re-render after a
// tone change (over the cached strokes), and a 4000 × 3000 full-size save after a preview
// traced the strokes, as the program renders it; MP/s and peak memory.
#include "BenchSupport.h"

#include "effects/oil/OilStyles.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "resources/EmbeddedResources.h"

#include <memory>

namespace
{
    constexpr int previewWidth = 1500, previewHeight = 1000, fullWidth = 4000, fullHeight = 3000;

    // The styles read their edges, tip and textures from the build's resource pack.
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

    // A move of the tone slider: the strokes and displacement stay, the finish is redone.
    template <typename Style>
    void BM_ToneChange(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        setUp();
        auto input = picture(previewWidth, previewHeight);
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

    BENCHMARK_TEMPLATE(BM_FirstPreview, RozevPintoraOil)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_FirstPreview, TexturedOil)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_ToneChange, RozevPintoraOil)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
    BENCHMARK_TEMPLATE(BM_ToneChange, TexturedOil)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
    BENCHMARK_TEMPLATE(BM_FullSize, RozevPintoraOil)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_FullSize, TexturedOil)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK_MAIN();
