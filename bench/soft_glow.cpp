// Each soft glow style's whole render (colour enhance, soft focus around four ellipses, the
// look, vignette, border and shadow on both pictures) at the preview size and at 4000 × 3000,
// and the region recompose a brush dab asks for.
#include "StyleBench.h"

#include "effects/soft_glow/SoftGlowStyles.h"

namespace
{
    // Four ellipses in the stored frame, as a user who placed them all would have them.
    void placeFourEllipses(Sepia_Overlay& style)
    {
        style.getEllipses().edit([](spotlights::SpotlightSet& set) {
            set.frameWidth = set.frameHeight = spotlights::savedFrameSide;
            set.ellipses.clear();
            for (const float x : { 300.0f, 700.0f })
                for (const float y : { 300.0f, 700.0f })
                {
                    EllipseShape e;
                    e.centre = { x, y };
                    e.radii = { 120.0f, 90.0f };
                    e.update();
                    set.ellipses.push_back(e);
                }
        });
        const juce::ScopedLock lock(style.settingsLock);
        style.settings.focusStrength = 0.4f;
        style.settings.vignetteStrength = 0.5f;
        style.settings.borderStrength = 0.2f;
        style.settings.shadowStrength = 0.6f;
    }

    template <typename Style>
    void BM_SoftGlowRender(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        auto input = bench::photoLikePicture(fullSize ? bench::fullWidth : bench::previewWidth,
                                             fullSize ? bench::fullHeight : bench::previewHeight);
        setSystemRandomSeed(3);
        Style style;
        style.setSourceImage(input.get(), false);
        placeFourEllipses(style);
        RenderRequest request = bench::requestFor(*input, fullSize);
        for (auto _ : state)
        {
            style.setNeedsRender(true);
            benchmark::DoNotOptimize(style.getResult(request));
        }
        bench::reportMegapixelsPerSecond(state, *input);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    void BM_SoftGlowDabRecompose(benchmark::State& state)
    {
        bench::dabRecompose<Soft_Glow>(state, Sepia_Overlay::family());
    }
}

#define SOFT_GLOW_BENCH(Style) \
    BENCHMARK_TEMPLATE(BM_SoftGlowRender, Style)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
SOFT_GLOW_BENCH(CM_BLUR_OVERLAY);
SOFT_GLOW_BENCH(CM_UM_BLUR_OVERLAY);
SOFT_GLOW_BENCH(Color_Filter);
SOFT_GLOW_BENCH(Color_Glow);
SOFT_GLOW_BENCH(Hard_Glow);
SOFT_GLOW_BENCH(Hard_Light);
SOFT_GLOW_BENCH(HDR_Tint);
SOFT_GLOW_BENCH(Shadow_Medium_Hardlight);
SOFT_GLOW_BENCH(Shadow_Medium_SoftLight);
SOFT_GLOW_BENCH(Soft_Glow);
SOFT_GLOW_BENCH(Soft_Vibrancy);
BENCHMARK(BM_SoftGlowDabRecompose)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
