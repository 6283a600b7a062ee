// The grunge styles' whole render (sharpening, shadows, tone, textures, paper, edge) at the
// preview size the canvas is capped to, with the textures kept as between two slider moves, and
// at a 4000 × 3000 full-size save, which decodes its textures at that size each time.
#include "StyleBench.h"

#include "effects/scuffora/ScufforaStyles.h"
#include "foundation/SxSystemRandom.h"

#include <memory>
#include <type_traits>

namespace
{

    // Every step on: an edge, and textures and paper at work.
    // With moveColours, every render follows a move of "Total Colors", so the pop styles
    // quantise and filter anew each time instead of reusing their flat colours.
    template <typename Style>
    void renderStyle(benchmark::State& state, bool moveColours = false)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        const bool fullSize = state.range(0) != 0;
        const int width = fullSize ? 4000 : 1500, height = fullSize ? 3000 : 1000;
        SxHeldImage<SxImageRgbaBytes> input(new SxImageRgbaBytes(width, height));
        bench::fillPhotoLike(*input, 7, true);

        setSystemRandomSeed(3);
        Style style;
        style.settings.borderStrength = 1.0f;
        if constexpr (std::is_base_of_v<PopArtGrunge, Style>)
            style.popSettings.colorDetail = 0.0f; // the widest colour median (radius 27 at full size)
        RenderRequest request;
        request.input = input.get();
        request.base = input.get();
        request.fullSize = fullSize ? 1 : 0;
        request.scale = (float) width / 1024.0f;
        int moves = 0;
        for (auto _ : state)
        {
            if constexpr (std::is_base_of_v<PopArtGrunge, Style>)
                if (moveColours)
                    style.popSettings.posterizeColors = (++moves % 2) != 0 ? 0.6f : 0.5f;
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
    void BM_PopArtGrungeRender(benchmark::State& state) { renderStyle<PopArtGrunge>(state); }
    void BM_GrungeWornRender(benchmark::State& state) { renderStyle<GrungeWorn>(state); }
    void BM_GrungeWornPopRender(benchmark::State& state) { renderStyle<GrungeWornPop>(state); }
    void BM_PopArtGrungeTotalColorsMove(benchmark::State& state) { renderStyle<PopArtGrunge>(state, true); }
    void BM_GrungeWornPopTotalColorsMove(benchmark::State& state) { renderStyle<GrungeWornPop>(state, true); }

    BENCHMARK(BM_GrungeRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK(BM_BleachRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK(BM_GrungeDistressedRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK(BM_GrungeGrittyRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK(BM_PopArtGrungeRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK(BM_GrungeWornRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK(BM_GrungeWornPopRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK(BM_PopArtGrungeTotalColorsMove)->ArgName("fullSize")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK(BM_GrungeWornPopTotalColorsMove)->ArgName("fullSize")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}

BENCHMARK_MAIN();
