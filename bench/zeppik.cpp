// The vector cartoon styles' first preview at the size the canvas is capped to, a re-render after
// a colour or an outline slider, a 4000 × 3000 full-size save after a preview, and a brush
// stroke's re-composite of its rectangle.
#include "StyleBench.h"

#include "app/LayerCallback.h"
#include "effects/zeppik/ZeppikStyles.h"
#include "gpu/GPUFlowFieldPasses.h"
#include "imaging/SxCImgBridge.h"
#include "imaging/SxOutlines.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"

#include <cstring>
#include <memory>

namespace
{
    using bench::requestFor;

    template <typename Style>
    std::unique_ptr<Style> styleFor(SxImageRgbaBytes& input)
    {
        setSystemRandomSeed(3);
        auto style = std::make_unique<Style>();
        style->setSourceImage(&input, false);
        return style;
    }

    template <typename Style>
    void BM_FirstPreview(benchmark::State& state)
    {
        bench::firstPreview(state, styleFor<Style>);
    }

    // A move of a slider after the first preview: a colour slider smooths the halves again and
    // keeps the outline (0), an outline slider keeps the smoothing and traces again (1).
    template <typename Style>
    void BM_PreviewChange(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        bench::useBuildResources();
        const bool outlineChange = state.range(0) != 0;
        auto input = bench::photoLikePicture(bench::previewWidth, bench::previewHeight);
        auto style = styleFor<Style>(*input);
        RenderRequest request = requestFor(*input, false);
        style->getResult(request);
        int change = 0;
        for (auto _ : state)
        {
            {
                const juce::ScopedLock lock(style->settingsLock);
                float& slider = outlineChange ? style->settings.outlineWidth : style->settings.colorSmoothing;
                slider = 0.2f + 0.01f * (float) (++change % 50);
            }
            style->setNeedsRender(true);
            benchmark::DoNotOptimize(style->getResult(request));
        }
        bench::reportMegapixelsPerSecond(state, *input);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    template <typename Style>
    void BM_FullSize(benchmark::State& state)
    {
        bench::fullSizeAfterPreview(state, styleFor<Style>);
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

    // The colour smoothing of one preview half alone (Zavediz's six passes, a 1500 × 640 half),
    // on one thread or on all: the single-thread figure is the work, steady on a busy machine.
    void BM_HalfSmoothing(benchmark::State& state)
    {
        const int threads = (int) state.range(0);
        auto half = bench::photoLikePicture(bench::previewWidth, 640);
        SxImageRgbaBytes work(half->width, half->height);
        const float e = (0.45f * 0.65f + 0.35f) * 0.75f, scale = (float) bench::previewWidth / 1024.0f;
        for (auto _ : state)
        {
            work.copyPixelsFrom(*half);
            sx::runWithThreadLimit(threads, [&] {
                bilateralFilterColor(work, e * 12.0f * scale, e * 8.4f, (float) zeppik::bilateralGrid(work.width, work.height), 6);
            });
        }
        bench::reportMegapixelsPerSecond(state, *half);
    }

    BENCHMARK(BM_HalfSmoothing)->ArgName("threads")->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_FirstPreview, Vectorize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_FirstPreview, Cartoon)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_FirstPreview, GreyStepped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_FirstPreview, RezOruz)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_PreviewChange, Vectorize)->ArgName("outlineChange")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK_TEMPLATE(BM_PreviewChange, Cartoon)->ArgName("outlineChange")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK_TEMPLATE(BM_PreviewChange, GreyStepped)->ArgName("outlineChange")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK_TEMPLATE(BM_PreviewChange, RezOruz)->ArgName("outlineChange")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    BENCHMARK_TEMPLATE(BM_FullSize, Vectorize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_FullSize, Cartoon)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_FullSize, GreyStepped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    BENCHMARK_TEMPLATE(BM_FullSize, RezOruz)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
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
