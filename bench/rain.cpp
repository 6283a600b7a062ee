// The rain styles' whole render (tone steps, stored rain, clouds, vignette, both pictures) at the
// preview size and at 4000 × 3000, its parts apart (decoding the two stored rain fields, the
// streak layer's tint and composite), and the region recompose a brush dab asks for.
#include "StyleBench.h"

#include "effects/rain/RainStyles.h"

namespace
{
    template <typename Style>
    void renderStyle(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        bench::renderStyleAt<Style>(state, fullSize ? bench::fullWidth : bench::previewWidth,
                                    fullSize ? bench::fullHeight : bench::previewHeight, fullSize);
    }

    // A fresh look's two stored fields decoded and made into the streak layer: what a change of
    // density, length or angle costs once; other changes find the layer kept.
    void BM_RainStoredDecode(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        const juce::String light = rain::entryName(2, 1, 2), dark = rain::entryName(2, 3, 2);
        for (auto _ : state)
        {
            const SxHeldImage<SxImageAlphaByte> a(loadResourceAlphaImage(rain::rainPack, light));
            const SxHeldImage<SxImageAlphaByte> b(loadResourceAlphaImage(rain::rainPack, dark));
            benchmark::DoNotOptimize(rain::buildRainLayerImage(*a, *b));
        }
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    // The stored layer scaled to the picture and laid over it, tinted and faded.
    void BM_RainComposite(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        const bool fullSize = state.range(0) != 0;
        const int width = fullSize ? bench::fullWidth : bench::previewWidth;
        const int height = fullSize ? bench::fullHeight : bench::previewHeight;
        const SxHeldImage<SxImageAlphaByte> a(loadResourceAlphaImage(rain::rainPack, rain::entryName(2, 1, 2)));
        const SxHeldImage<SxImageAlphaByte> b(loadResourceAlphaImage(rain::rainPack, rain::entryName(2, 3, 2)));
        const auto stored = rain::buildRainLayerImage(*a, *b);
        auto picture = bench::photoLikePicture(width, height);
        const RainSettings look;
        for (auto _ : state)
        {
            SxImageRgbaBytes layer(width, height);
            layer.drawImage(*stored, rain::storedCut(stored->width, stored->height, width, height),
                            SxRectF::ofImage(width, height), 1);
            rain::compositeRainLayer(*picture, layer, look.rainColor, rain::opacityOf(look), rain::reachOf(look));
        }
        bench::reportMegapixelsPerSecond(state, *picture);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    // A dab of the diameter: only its rectangle is recomposed from the two stored pictures.
    template <typename Style>
    void dabRecompose(benchmark::State& state)
    {
        bench::dabRecompose<Style>(state, RainScreen::family());
    }
}

BENCHMARK_TEMPLATE(renderStyle, RainScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(renderStyle, DreamRain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(renderStyle, VintageRain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RainStoredDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RainComposite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(dabRecompose, RainScreen)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_TEMPLATE(dabRecompose, VintageRain)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
