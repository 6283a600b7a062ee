// The brush tool: a 200-dab stroke dragged through the canvas onto the tool, which stamps into
// a mask of the picture's size (the region renders it asks for are counted, not performed:
// their cost is the renderer's), and the red mask overlay painted over the whole view, on a
// preview-size document and on a 4000 × 3000 one shown at fit. Reports the drag step time
// (mean and worst) and the peak memory.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include "GenericAppComponent.h"
#include "GenericAppDocument.h"
#include "SxBrushTool.h"
#include "foundation/SxImageAlphaByte.h"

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

    struct BrushScene
    {
        BrushScene(int imageWidth, int imageHeight)
            : picture(new SxImageRgbaBytes(imageWidth, imageHeight)), layer(imageWidth, imageHeight),
              tool("brushOnTool", {}, {}, {}, false), canvas(false)
        {
            bench::fillPhotoLike(*picture, 5, true);
            canvas.setSize(canvasWidth, canvasHeight);
            canvas.setImage(picture.get());
            canvas.fitToWindow(false);
            tool.brushCallback = &layer;
            tool.setView(&canvas);
            tool.setSelected(true);
            canvas.activeTool = &tool;
        }
        SxHeldImage<SxImageRgbaBytes> picture;
        RegionCounter main;
        MaskLayer layer;
        SxBrushTool tool;
        GenericAppDocument canvas;
    };

    void BM_BrushStroke(benchmark::State& state)
    {
        BrushScene scene((int) state.range(0), (int) state.range(1));
        // One spacing (an eighth of the 40-px tip) of image pixels per drag event: one dab each.
        const float step = 5.0f * scene.canvas.getZoom() + 1.0f;
        double total = 0.0, worst = 0.0;
        for (auto _ : state)
        {
            const juce::Point<float> start(100.0f, 500.0f);
            scene.canvas.mouseDown(eventAt(scene.canvas, start, start, false));
            for (int i = 1; i <= dabs; ++i)
            {
                const auto clock = std::chrono::steady_clock::now();
                scene.canvas.mouseDrag(eventAt(scene.canvas, start + juce::Point<float>(step * (float) i, 0.0f), start, true));
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - clock).count();
                total += seconds;
                worst = std::max(worst, seconds);
            }
            scene.canvas.mouseUp(eventAt(scene.canvas, start + juce::Point<float>(step * (float) dabs, 0.0f), start, true));
        }
        state.counters["step_ms"] = total * 1000.0 / ((double) dabs * (double) state.iterations());
        state.counters["worst_step_ms"] = worst * 1000.0;
        state.counters["regions/stroke"] = (double) scene.main.regions / (double) state.iterations();
        state.counters["peak_MB"] = bench::peakResidentMegabytes();
    }
    BENCHMARK(BM_BrushStroke)->Args({ 1200, 900 })->Args({ 4000, 3000 })->Unit(benchmark::kMillisecond);

    void BM_BrushMaskOverlay(benchmark::State& state)
    {
        BrushScene scene((int) state.range(0), (int) state.range(1));
        std::fill(scene.layer.mask.data, scene.layer.mask.data + (size_t) scene.layer.mask.width * (size_t) scene.layer.mask.height,
                  (uint8_t) 128);
        const juce::Point<float> at(400.0f, 400.0f);
        scene.canvas.mouseDown(eventAt(scene.canvas, at, at, false));   // the overlay shows while pressed
        juce::Image target(juce::Image::ARGB, canvasWidth, canvasHeight, true);
        const auto displayed = scene.canvas.getDisplayedImageRect();
        for (auto _ : state)
        {
            juce::Graphics g(target);
            scene.tool.paintOverlay(g, displayed);
        }
        scene.canvas.mouseUp(eventAt(scene.canvas, at, at, false));
        state.counters["peak_MB"] = bench::peakResidentMegabytes();
    }
    BENCHMARK(BM_BrushMaskOverlay)->Args({ 1200, 900 })->Args({ 4000, 3000 })->Unit(benchmark::kMillisecond);
}

#include "BenchToolkitMain.h"
