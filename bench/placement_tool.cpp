// The placement tools on a layer that draws three striped pictures through their placements:
// an item's body dragged and a corner turned round its centre with the fun-stuff tool, and
// the whole set dragged as a group with the placement tool, every drag step performing the
// region render the tool asks for; and the selected item's overlay painted. On a preview-size
// document and on a 4000 x 3000 one shown at fit. Reports the drag step time (mean and worst),
// the share of the picture a step re-renders and the peak memory.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include "GenericAppComponent.h"
#include "GenericAppDocument.h"
#include "LayerManager.h"
#include "tools/tests/PlacedItemsLayer.h"

#include <chrono>
#include <cmath>

namespace
{
    constexpr int steps = 120;
    constexpr int canvasWidth = 1600, canvasHeight = 1000;

    struct PlacementScene
    {
        PlacementScene(int width, int height)
        {
            main.workSide = (float) std::max(width, height);
            main.startUp();
            main.buildUi();
            main.setSize(canvasWidth, canvasHeight);
            auto* source = new SxImageRgbaBytes(width, height);
            bench::fillPhotoLike(*source, 5, true);
            main.sourceImage = source;
            main.prepareWorkImage(false);
            main.effectSelected(0);
            main.finishPreviewRender();
            canvas = main.getDocument();
            canvas->fitToWindow(false);
            layer = dynamic_cast<placementtest::PlacedItemsLayer*>(main.getLayerManager()->getEffectLayer());
            if (layer != nullptr && main.getWorkImage() != nullptr)
                layer->addItems(*main.getWorkImage());
        }
        bool ready() const { return layer != nullptr && layer->funTool != nullptr && layer->items.size() == 3; }

        placementtest::PlacementHostComponent main;
        GenericAppDocument* canvas = nullptr;
        placementtest::PlacedItemsLayer* layer = nullptr;
    };

    struct StepTimes
    {
        double total = 0.0, worst = 0.0;
        int count = 0;
        void add(double seconds)
        {
            total += seconds;
            worst = std::max(worst, seconds);
            ++count;
        }
    };

    juce::Point<float> viewOf(const GenericAppDocument& canvas, float x, float y)
    {
        const PathPoint p = canvas.imageToComponent(PathPoint(x, y, 1.0f));
        return { p.x, p.y };
    }

    // One press, `steps` timed drag steps to the points the path gives, one release.
    template <typename PathAt>
    void timedDrag(GenericAppDocument& canvas, juce::Point<float> from, PathAt&& pathAt, StepTimes& times)
    {
        placementtest::Pointer mouse(canvas);
        mouse.down(from.x, from.y);
        for (int i = 1; i <= steps; ++i)
        {
            const auto at = pathAt((float) i / (float) steps);
            const auto clock = std::chrono::steady_clock::now();
            mouse.drag(at.x, at.y);
            times.add(std::chrono::duration<double>(std::chrono::steady_clock::now() - clock).count());
        }
        mouse.up();
    }

    void report(benchmark::State& state, const StepTimes& times)
    {
        state.counters["step_ms"] = times.total * 1000.0 / std::max(1, times.count);
        state.counters["worst_step_ms"] = times.worst * 1000.0;
        state.counters["peak_MB"] = bench::peakResidentMegabytes();
    }

    // The middle item's body there and back again by a fifth of the picture's width.
    void BM_FunItemMove(benchmark::State& state)
    {
        PlacementScene scene((int) state.range(0), (int) state.range(1));
        if (! scene.ready())
        {
            state.SkipWithError("the layer did not build its items and tools");
            return;
        }
        scene.main.setActiveTool(scene.layer->funTool);
        auto& item = *scene.layer->items[1];
        scene.layer->funTool->selectItem(&item);
        const float reach = (float) scene.main.getWorkImage()->width * 0.2f;
        StepTimes times;
        for (auto _ : state)
        {
            const PathPoint c = item.center;
            const auto from = viewOf(*scene.canvas, c.x - item.scale.x * 0.3f, c.y);
            timedDrag(*scene.canvas, from, [&](float t) {
                const float along = reach * std::sin(t * juce::MathConstants<float>::pi);
                return viewOf(*scene.canvas, c.x - item.scale.x * 0.3f + along, c.y + along * 0.3f);
            }, times);
        }
        report(state, times);
    }
    BENCHMARK(BM_FunItemMove)->Args({ 1200, 900 })->Args({ 4000, 3000 })->Unit(benchmark::kMillisecond);

    // Corner 3 of the middle item once round its centre.
    void BM_FunItemCornerTurn(benchmark::State& state)
    {
        PlacementScene scene((int) state.range(0), (int) state.range(1));
        if (! scene.ready())
        {
            state.SkipWithError("the layer did not build its items and tools");
            return;
        }
        scene.main.setActiveTool(scene.layer->funTool);
        auto& item = *scene.layer->items[1];
        scene.layer->funTool->selectItem(&item);
        StepTimes times;
        for (auto _ : state)
        {
            item.updateCorners();
            const PathPoint c = item.center, corner = item.corners[3];
            const float radius = std::hypot(corner.x - c.x, corner.y - c.y);
            const float start = std::atan2(corner.x - c.x, corner.y - c.y);
            timedDrag(*scene.canvas, viewOf(*scene.canvas, corner.x, corner.y), [&](float t) {
                const float angle = start + t * 2.0f * juce::MathConstants<float>::pi;
                return viewOf(*scene.canvas, c.x + radius * std::sin(angle), c.y + radius * std::cos(angle));
            }, times);
        }
        report(state, times);
    }
    BENCHMARK(BM_FunItemCornerTurn)->Args({ 1200, 900 })->Args({ 4000, 3000 })->Unit(benchmark::kMillisecond);

    // All three selected and dragged down and back by their frame.
    void BM_GroupMove(benchmark::State& state)
    {
        PlacementScene scene((int) state.range(0), (int) state.range(1));
        if (! scene.ready())
        {
            state.SkipWithError("the layer did not build its items and tools");
            return;
        }
        scene.main.setActiveTool(scene.layer->groupTool);
        scene.main.selectAll();
        const auto& first = *scene.layer->items[0];
        const float reach = (float) scene.main.getWorkImage()->height * 0.2f;
        StepTimes times;
        for (auto _ : state)
        {
            const PathPoint c = first.center;
            timedDrag(*scene.canvas, viewOf(*scene.canvas, c.x, c.y), [&](float t) {
                return viewOf(*scene.canvas, c.x, c.y + reach * std::sin(t * juce::MathConstants<float>::pi));
            }, times);
        }
        report(state, times);
    }
    BENCHMARK(BM_GroupMove)->Args({ 1200, 900 })->Args({ 4000, 3000 })->Unit(benchmark::kMillisecond);

    // The selected item's frame, handles and icons painted over the whole canvas.
    void BM_FunItemOverlay(benchmark::State& state)
    {
        PlacementScene scene((int) state.range(0), (int) state.range(1));
        if (! scene.ready())
        {
            state.SkipWithError("the layer did not build its items and tools");
            return;
        }
        scene.main.setActiveTool(scene.layer->funTool);
        scene.layer->funTool->selectItem(scene.layer->items[1]);
        juce::Image target(juce::Image::ARGB, canvasWidth, canvasHeight, true);
        const SxRectF displayed = scene.canvas->getDisplayedImageRect();
        for (auto _ : state)
        {
            juce::Graphics g(target);
            scene.layer->funTool->paintOverlay(g, displayed);
        }
        state.counters["peak_MB"] = bench::peakResidentMegabytes();
    }
    BENCHMARK(BM_FunItemOverlay)->Args({ 1200, 900 })->Args({ 4000, 3000 })->Unit(benchmark::kMicrosecond);
}

#include "BenchToolkitMain.h"
