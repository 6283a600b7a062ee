// The snow style's whole render (toning, clouds on both pictures, snowfall) at the preview size
// and at 4000 × 3000, and the region recompose a brush dab asks for.
#include "StyleBench.h"

#include "effects/snow/SnowStyles.h"

namespace
{
    void BM_SnowRender(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        bench::renderStyleAt<Snow>(state, fullSize ? 4000 : 1024, fullSize ? 3000 : 768, fullSize);
    }

    // A dab of the diameter: only its rectangle is recomposed from the two stored pictures.
    void BM_SnowDabRecompose(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        SxHeldImage<SxImageRgbaBytes> input(new SxImageRgbaBytes(1024, 768));
        bench::fillPhotoLike(*input, 7, true);
        setSystemRandomSeed(3);
        Snow style;
        style.setSourceImage(input.get(), false);
        RenderRequest request;
        request.input = request.base = input.get();
        style.getResult(request);
        const auto diameter = (float) state.range(0);
        request.region = { 400.0f, 300.0f, 400.0f + diameter - 1.0f, 300.0f + diameter - 1.0f };
        for (auto _ : state)
        {
            Snow::family().paint(style, [&](SxImageAlphaByte& mask) { mask.fillRect(request.region, 200); });
            benchmark::DoNotOptimize(style.getResult(request));
        }
    }
}

BENCHMARK(BM_SnowRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SnowDabRecompose)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
