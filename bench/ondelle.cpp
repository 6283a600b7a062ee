// The watercolour styles' whole render (paint areas, paper, wash, bloom) at the preview size
// the canvas is capped to and at a 24-megapixel full-size save.
#include "BenchSupport.h"

#include "effects/ondelle/OndelleStyles.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "resources/EmbeddedResources.h"

#include <memory>

namespace
{
    // The styles read their papers from the build's resource pack, beside the bench folder.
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

    template <typename Style>
    void renderStyle(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        setUp();
        const bool fullSize = state.range(0) != 0;
        const int width = fullSize ? 6000 : 1500, height = fullSize ? 4000 : 1000;
        SxHeldImage<SxImageRgbaBytes> input(new SxImageRgbaBytes(width, height));
        bench::fillPhotoLike(*input, 7, true);

        setSystemRandomSeed(3);
        Style style;
        RenderRequest request;
        request.input = input.get();
        request.base = input.get();
        request.fullSize = fullSize ? 1 : 0;
        request.scale = (float) width / 1024.0f;
        for (auto _ : state)
        {
            style.setNeedsRender(true); // the caches stay, as between two changes of a slider
            benchmark::DoNotOptimize(style.getResult(request));
        }
        bench::reportMegapixelsPerSecond(state, *input);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    void BM_WatercolorRender(benchmark::State& state) { renderStyle<Watercolor>(state); }
    void BM_TwoToneRender(benchmark::State& state) { renderStyle<TwoTone>(state); }

    BENCHMARK(BM_WatercolorRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
    BENCHMARK(BM_TwoToneRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
}

BENCHMARK_MAIN();
