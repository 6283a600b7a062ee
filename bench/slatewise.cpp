// The chalk board style with the photograph and three decorations: a settings change at the
// preview size (board and items), a drag step's region composite over the kept board, and a
// 4000 × 3000 full-size save.
#include "StyleBench.h"

#include "effects/slatewise/SlatewiseEffect.h"
#include "effects/slatewise/SxSlatewiseFunItem.h"

namespace
{
    // The style and the request are given raw pointers to the input. Members are destroyed in
    // reverse order, so the input has to stay declared first to outlive them both.
    struct ChalkScene
    {
        ChalkScene(int width, int height) : input(new SxImageRgbaBytes(width, height))
        {
            bench::useBuildResources();
            bench::fillPhotoLike(*input, 7, true);
            // The fixed seed comes before the items draw their chalk, so runs can be compared.
            setSystemRandomSeed(3);
            style.setSourceImage(input.get(), false);
            for (int i = 0; i < 3; ++i)
            {
                auto item = std::make_unique<SxSlatewiseFunItem>();
                auto* picture = new SxImageRgbaBytes(400, 300);
                bench::fillPhotoLike(*picture, (unsigned) (11 + i), true);
                item->setImage(picture, true);
                // The items sit side by side at a quarter, a half and three quarters of the width.
                // On 1500 × 1125 the centres are x = 375, 750 and 1125 at y = 450, and each scale
                // is 300 × 225, the 4:3 shape of the 400 × 300 pictures.
                item->center = { (float) width * (0.25f + 0.25f * (float) i), (float) height * 0.4f };
                item->scale = { (float) width * 0.2f, (float) width * 0.15f };
                item->randomizeChalk();
                style.placedItems.push_back(std::move(item));
            }
            request.input = request.base = input.get();
            // The scale is the longer side over 1024: 1500 gives about 1.46, 4000 gives about
            // 3.91.
            request.scale = (float) std::max(width, height) / 1024.0f;
        }

        SxHeldImage<SxImageRgbaBytes> input;
        SlatewiseEffect style;
        RenderRequest request;
    };

    void BM_SlatewisePreviewChange(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        ChalkScene scene(1500, 1125);
        scene.style.getResult(scene.request); // the items are chalked once, not on a change of the board
        for (auto _ : state)
        {
            // No setting really changes between passes, so this flag is what asks for a new
            // render.
            scene.style.setNeedsRender(true);
            benchmark::DoNotOptimize(scene.style.getResult(scene.request));
        }
        bench::reportMegapixelsPerSecond(state, *scene.input);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    void BM_SlatewiseDragStep(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        ChalkScene scene(1500, 1125);
        scene.style.getResult(scene.request);
        // The region is set only after the whole render above, which leaves a board to composite
        // over.
        scene.request.region = SxRectF(300.0f, 200.0f, 799.0f, 599.0f);
        for (auto _ : state)
        {
            // The middle item starts at x = 750 and goes one pixel right each pass. setNeedsRender
            // is not called, so the step does not count as a change of the board.
            scene.style.placedItems[1]->center.x += 1.0f;
            benchmark::DoNotOptimize(scene.style.getResult(scene.request));
        }
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    void BM_SlatewiseFullSize(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        ChalkScene scene(4000, 3000);
        scene.request.fullSize = 1;
        for (auto _ : state)
        {
            // The begin and end calls are a pair around each render and stay inside the loop, so
            // their cost is part of the save's time.
            scene.style.beginFullSizeRender(scene.input.get(), scene.input.get());
            scene.style.setNeedsRender(true);
            benchmark::DoNotOptimize(scene.style.getResult(scene.request));
            scene.style.endFullSizeRender(scene.input.get(), scene.input.get());
        }
        bench::reportMegapixelsPerSecond(state, *scene.input);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }
}

BENCHMARK(BM_SlatewisePreviewChange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
// With no fixed count the library picks the number of passes itself, unlike the slower renders on
// either side.
BENCHMARK(BM_SlatewiseDragStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SlatewiseFullSize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
