// The grunge styles' whole render (sharpening, shadows, tone, textures, paper, edge) at the
// preview size the canvas is capped to, with the textures kept as between two slider moves, and
// at a 4000 × 3000 full-size save, which decodes its textures at that size each time.
#include "BenchSupport.h"

#include "effects/scuffora/ScufforaStyles.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "resources/EmbeddedResources.h"

#include <memory>

namespace
{
    // The styles read their textures from the build's resource pack, beside the bench folder.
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

    // Every step on: an edge, and textures and paper at work.
    template <typename Style>
    void renderStyle(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        setUp();
        const bool fullSize = state.range(0) != 0;
        const int width = fullSize ? 4000 : 1500, height = fullSize ? 3000 : 1000;
        SxHeldImage<SxImageRgbaBytes> input(new SxImageRgbaBytes(width, height));
        bench::fillPhotoLike(*input, 7, true);

        setSystemRandomSeed(3);
        Style style;
        style.settings.borderStrength = 1.0f;
        RenderRequest request;
        request.input = input.get();
        request.base = input.get();
        request.fullSize = fullSize ? 1 : 0;
        request.scale = (float) width / 1024.0f;
        for (auto _ : state)
        {
            style.setNeedsRender(true); // the textures stay, as between two changes of a slider
            benchmark::DoNotOptimize(style.getResult(request));
        }
        bench::reportMegapixelsPerSecond(state, *input);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    void BM_GrungeRender(benchmark::State& state) { renderStyle<Grunge>(state); }
    void BM_BleachRender(benchmark::State& state) { renderStyle<Bleach>(state); }
    void BM_GrungeDistressedRender(benchmark::State& state) { renderStyle<GrungeDistressed>(state); }
    void BM_GrungeGrittyRender(benchmark::State& state) { renderStyle<GrungeGritty>(state); }

    BENCHMARK(BM_GrungeRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK(BM_BleachRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK(BM_GrungeDistressedRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK(BM_GrungeGrittyRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}

BENCHMARK_MAIN();
