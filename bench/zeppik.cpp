// The vector cartoon styles' whole render at the preview size the canvas is capped to and at a
// 4000 × 3000 full-size save, and a brush stroke's re-composite of its rectangle.
#include "StyleBench.h"

#include "app/LayerCallback.h"
#include "effects/zeppik/ZeppikStyles.h"
#include "gpu/GPUFlowFieldPasses.h"
#include "imaging/SxOutlines.h"
#include "foundation/SxSystemRandom.h"

#include <cstring>
#include <memory>

namespace
{
    using bench::requestFor;

    template <typename Style>
    void renderStyle(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        const bool fullSize = state.range(0) != 0;
        const int width = fullSize ? 4000 : 1500, height = fullSize ? 3000 : 1000;
        SxHeldImage<SxImageRgbaBytes> input(new SxImageRgbaBytes(width, height));
        bench::fillPhotoLike(*input, 7, true);

        setSystemRandomSeed(3);
        Style style;
        RenderRequest request = requestFor(*input, fullSize);
        for (auto _ : state)
        {
            style.setNeedsRender(true); // the caches stay, as between two changes of a slider
            benchmark::DoNotOptimize(style.getResult(request));
        }
        bench::reportMegapixelsPerSecond(state, *input);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    // One dab of a 50-pixel brush: the stroke re-composites only its rectangle from the cached
    // colours and outline.
    void BM_VectorizeStrokeRecomposite(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        SxHeldImage<SxImageRgbaBytes> input(new SxImageRgbaBytes(1500, 1000));
        bench::fillPhotoLike(*input, 7, true);
        setSystemRandomSeed(3);
        Vectorize style;
        style.setSourceImage(input.get(), false);
        RenderRequest request = requestFor(*input, false);
        style.getResult(request);
        SxImageAlphaByte* mask = style.getBrushMask();
        int dab = 0;
        for (auto _ : state)
        {
            const float x = (float) (100 + (dab * 37) % 1300), y = (float) (100 + (dab * 23) % 800);
            ++dab;
            request.region = SxRectF(x - 25.0f, y - 25.0f, x + 25.0f, y + 25.0f);
            mask->fillRect(request.region, 255);
            benchmark::DoNotOptimize(style.getResult(request));
        }
        state.counters["dabs/s"] = benchmark::Counter((double) state.iterations(), benchmark::Counter::kIsRate);
    }

    // The "Smooth" outline as the application draws it: traced along the flow field of the GPU
    // filter graph's passes (llvmpipe here) from the full-size source. A colour slider keeps the
    // traced outline (outlineChange 0); an outline slider traces it again (1).
    void BM_VectorizeSmoothOutlineOnTheGpu(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        installGpuFlowFieldPasses();
        const bool fullSize = state.range(0) != 0, outlineChange = state.range(1) != 0;
        const int width = fullSize ? 4000 : 1500, height = fullSize ? 3000 : 1000;
        SxHeldImage<SxImageRgbaBytes> input(new SxImageRgbaBytes(width, height));
        bench::fillPhotoLike(*input, 7, true);
        PresetRenderingLayerCallback callback(input.get(), (float) width / 1024.0f);
        setSystemRandomSeed(3);
        Vectorize style;
        style.settings.outlineStyle = 0;
        style.setLayerCallback(&callback);
        RenderRequest request = requestFor(*input, false);
        style.getResult(request); // caches warm, as after the first render
        int change = 0;
        for (auto _ : state)
        {
            {
                const juce::ScopedLock lock(style.settingsLock);
                float& slider = outlineChange ? style.settings.outlineWidth : style.settings.colorSmoothing;
                slider = 0.2f + 0.01f * (float) (++change % 50);
            }
            style.setNeedsRender(true);
            benchmark::DoNotOptimize(style.getResult(request));
        }
        style.setLayerCallback(nullptr);
        installFlowFieldPasses(nullptr);
        bench::reportMegapixelsPerSecond(state, *input);
    }

    void BM_VectorizeRender(benchmark::State& state) { renderStyle<Vectorize>(state); }
    void BM_CartoonRender(benchmark::State& state) { renderStyle<Cartoon>(state); }
    void BM_RezOruzRender(benchmark::State& state) { renderStyle<RezOruz>(state); }
    void BM_GreySteppedRender(benchmark::State& state) { renderStyle<GreyStepped>(state); }

    BENCHMARK(BM_VectorizeRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_CartoonRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_RezOruzRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_GreySteppedRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK(BM_VectorizeSmoothOutlineOnTheGpu)
        ->ArgNames({ "fullSize", "outlineChange" })
        ->Args({ 0, 0 })
        ->Args({ 0, 1 })
        ->Args({ 1, 0 })
        ->Args({ 1, 1 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    BENCHMARK(BM_VectorizeStrokeRecomposite)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK_MAIN();
