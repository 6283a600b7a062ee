// The HDR styles' whole render (tone step, wash, grain, vignette, both products) at the preview
// size and at 4000 × 3000, and the region recompose a brush dab asks for.
#include "StyleBench.h"

#include "effects/hdr/HdrStyles.h"

namespace
{
    template <typename Style>
    void renderStyle(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        bench::renderStyleAt<Style>(state, fullSize ? 4000 : 1024, fullSize ? 3000 : 768, fullSize);
    }

    // A dab of the diameter: only its rectangle is recomposed from the two stored products.
    void BM_HdrDabRecompose(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        SxHeldImage<SxImageRgbaBytes> input(new SxImageRgbaBytes(1024, 768));
        bench::fillPhotoLike(*input, 7, true);
        setSystemRandomSeed(3);
        SingleHDR style;
        style.setSourceImage(input.get(), false);
        RenderRequest request;
        request.input = request.base = input.get();
        style.getResult(request);
        const auto diameter = (float) state.range(0);
        request.region = { 400.0f, 300.0f, 400.0f + diameter - 1.0f, 300.0f + diameter - 1.0f };
        for (auto _ : state)
        {
            SingleHDR::family().paint(style, [&](SxImageAlphaByte& mask) { mask.fillRect(request.region, 200); });
            benchmark::DoNotOptimize(style.getResult(request));
        }
    }
}

BENCHMARK_TEMPLATE(renderStyle, SingleHDR)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(renderStyle, ContrastedLight)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(renderStyle, HDRBlackWhite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(renderStyle, ShadowsAndHighlights)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(renderStyle, ContrastedHDR)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HdrDabRecompose)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
