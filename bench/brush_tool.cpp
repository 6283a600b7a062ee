// The brush tool: a 200-dab stroke dragged through the canvas onto the tool, which stamps into
// a mask of the picture's size, first with the region renders it asks for only counted, then
// with each of them performed by the main component on a layer that renders through the mask
// and updates the canvas; and the red mask overlay painted over the whole view. On a
// preview-size document and on a 4000 × 3000 one shown at fit. Reports the drag step time
// (mean and worst) and the peak memory. The colour brush runs the same stroke into a colour
// picture and paints the same overlay, its picture over the view.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include "GenericAppComponent.h"
#include "GenericAppDocument.h"
#include "LayerManager.h"
#include "SxBrushTool.h"
#include "SxColorBrushTool.h"
#include "foundation/SxImageAlphaByte.h"
#include "tools/tests/MaskedTintLayer.h"

#include <chrono>

namespace
{
    constexpr int dabs = 200;
    constexpr int canvasWidth = 1600, canvasHeight = 1000;

    juce::MouseEvent eventAt(juce::Component& target, juce::Point<float> position, juce::Point<float> downAt, bool dragged)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier,
                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, downAt, now, 1, dragged };
    }

    struct MaskLayer final : SxBrushToolCallback
    {
        MaskLayer(int width, int height) : mask(width, height) {}
        SxImageAlphaByte* getBrushMask() override { return &mask; }
        SxImageAlphaByte mask;
    };

    struct RegionCounter : GenericAppComponent
    {
        void renderRegion(const SxRectF&, int) override { ++regions; }
        int regions = 0;
    };

    struct ColourLayer final : SxColorBrushToolCallback
    {
        ColourLayer(int width, int height) : picture(new SxImageRgbaBytes(width, height)) { picture->clear(); }
        SxImageRgbaBytes* getColorImage() override { return picture.get(); }
        SxHeldImage<SxImageRgbaBytes> picture;
    };

    void attach(SxBrushTool& tool, MaskLayer& layer) { tool.brushCallback = &layer; }
    void attach(SxColorBrushTool& tool, ColourLayer& layer) { tool.colorCallback = &layer; }

    // A photo-like picture at fit on the canvas, with the tool selected on it.
    template <typename Tool, typename Owner>
    struct ToolScene
    {
        ToolScene(int imageWidth, int imageHeight)
            : picture(new SxImageRgbaBytes(imageWidth, imageHeight)), layer(imageWidth, imageHeight),
              tool("brushOnTool", {}, {}, {}, false), canvas(false)
        {
            bench::fillPhotoLike(*picture, 5, true);
            canvas.setSize(canvasWidth, canvasHeight);
            canvas.setImage(picture.get());
            canvas.fitToWindow(false);
            attach(tool, layer);
            tool.setView(&canvas);
            tool.setSelected(true);
            canvas.activeTool = &tool;
        }
        SxHeldImage<SxImageRgbaBytes> picture;
        RegionCounter main;
        Owner layer;
        Tool tool;
        GenericAppDocument canvas;
    };
    using BrushScene = ToolScene<SxBrushTool, MaskLayer>;
    using ColourBrushScene = ToolScene<SxColorBrushTool, ColourLayer>;

    // Drags a 200-dab stroke across the canvas, one spacing of image pixels per event, and
    // reports the drag step times.
    struct StepTimes
    {
        double total = 0.0, worst = 0.0;
        int steps = 0;
    };

    void dragStroke(GenericAppDocument& canvas, StepTimes& times)
    {
        // One spacing (an eighth of the 40-px tip) of image pixels per drag event: one dab each.
        const float step = 5.0f * canvas.getZoom() + 1.0f;
        const juce::Point<float> start(100.0f, 500.0f);
        canvas.mouseDown(eventAt(canvas, start, start, false));
        for (int i = 1; i <= dabs; ++i)
        {
            const auto clock = std::chrono::steady_clock::now();
            canvas.mouseDrag(eventAt(canvas, start + juce::Point<float>(step * (float) i, 0.0f), start, true));
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - clock).count();
            times.total += seconds;
            times.worst = std::max(times.worst, seconds);
            ++times.steps;
        }
        canvas.mouseUp(eventAt(canvas, start + juce::Point<float>(step * (float) dabs, 0.0f), start, true));
    }

    void reportSteps(benchmark::State& state, const StepTimes& times)
    {
        state.counters["step_ms"] = times.total * 1000.0 / std::max(1, times.steps);
        state.counters["worst_step_ms"] = times.worst * 1000.0;
        state.counters["peak_MB"] = bench::peakResidentMegabytes();
    }

    template <typename Scene>
    void strokeOnScene(benchmark::State& state)
    {
        Scene scene((int) state.range(0), (int) state.range(1));
        StepTimes times;
        for (auto _ : state)
            dragStroke(scene.canvas, times);
        reportSteps(state, times);
        state.counters["regions/stroke"] = (double) scene.main.regions / (double) state.iterations();
    }

    void BM_BrushStroke(benchmark::State& state) { strokeOnScene<BrushScene>(state); }
    BENCHMARK(BM_BrushStroke)->Args({ 1200, 900 })->Args({ 4000, 3000 })->Unit(benchmark::kMillisecond);

    void BM_ColourBrushStroke(benchmark::State& state) { strokeOnScene<ColourBrushScene>(state); }
    BENCHMARK(BM_ColourBrushStroke)->Args({ 1200, 900 })->Args({ 4000, 3000 })->Unit(benchmark::kMillisecond);

    // The same stroke in a main component: every drag step renders its region through the
    // layer stack and updates the canvas there.
    void BM_BrushStrokeWithRegionRenders(benchmark::State& state)
    {
        const int width = (int) state.range(0), height = (int) state.range(1);
        MaskedTintComponent main;
        main.workSide = (float) std::max(width, height);
        main.startUp();
        main.buildUi();   // the tool panel, where the layer makes its brush
        main.setSize(canvasWidth, canvasHeight);
        auto* canvas = main.getDocument();
        auto* source = new SxImageRgbaBytes(width, height);
        bench::fillPhotoLike(*source, 5, true);
        main.sourceImage = source;
        main.prepareWorkImage(false);
        main.effectSelected(0);
        main.finishPreviewRender();
        canvas->fitToWindow(false);
        auto* layer = dynamic_cast<MaskedTintLayer*>(main.getLayerManager()->getEffectLayer());
        if (layer == nullptr || layer->brushTool == nullptr)
        {
            state.SkipWithError("the masked layer did not build its brush");
            return;
        }
        main.setActiveTool(layer->brushTool);

        StepTimes times;
        for (auto _ : state)
            dragStroke(*canvas, times);
        reportSteps(state, times);
        state.counters["regions/stroke"] = (double) layer->takeRegions().size() / (double) state.iterations();
    }
    BENCHMARK(BM_BrushStrokeWithRegionRenders)->Args({ 1200, 900 })->Args({ 4000, 3000 })->Unit(benchmark::kMillisecond);

    // The overlay each repaint draws while the pointer is down. A side of 0 repaints the whole
    // view; otherwise a box of that side, as a drag step does.
    template <typename Scene>
    void paintOverlays(benchmark::State& state, Scene& scene)
    {
        const juce::Point<float> at(400.0f, 400.0f);
        scene.canvas.mouseDown(eventAt(scene.canvas, at, at, false));   // the overlay shows while pressed
        juce::Image target(juce::Image::ARGB, canvasWidth, canvasHeight, true);
        const auto displayed = scene.canvas.getDisplayedImageRect();
        const int side = (int) state.range(2);
        for (auto _ : state)
        {
            juce::Graphics g(target);
            if (side > 0)
                g.reduceClipRegion(400 - side / 2, 400 - side / 2, side, side);
            scene.tool.paintOverlay(g, displayed);
        }
        scene.canvas.mouseUp(eventAt(scene.canvas, at, at, false));
        state.counters["peak_MB"] = bench::peakResidentMegabytes();
    }

    // Preview and full size, the whole view and a drag step's box.
    void overlaySizes(benchmark::internal::Benchmark* b)
    {
        for (const int side : { 0, 100 })
            for (const auto& size : { std::pair { 1200, 900 }, std::pair { 4000, 3000 } })
                b->Args({ size.first, size.second, side });
    }

    void BM_BrushMaskOverlay(benchmark::State& state)
    {
        BrushScene scene((int) state.range(0), (int) state.range(1));
        std::fill(scene.layer.mask.data, scene.layer.mask.data + (size_t) scene.layer.mask.width * (size_t) scene.layer.mask.height,
                  (uint8_t) 128);
        paintOverlays(state, scene);
    }
    BENCHMARK(BM_BrushMaskOverlay)->Apply(overlaySizes)->Unit(benchmark::kMillisecond);

    void BM_ColourBrushOverlay(benchmark::State& state)
    {
        ColourBrushScene scene((int) state.range(0), (int) state.range(1));
        scene.layer.picture->fill(packed::make(128, 255, 0, 0));
        paintOverlays(state, scene);
    }
    BENCHMARK(BM_ColourBrushOverlay)->Apply(overlaySizes)->Unit(benchmark::kMillisecond);
}

#include "BenchToolkitMain.h"
