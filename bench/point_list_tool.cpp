// The point-list line tool: a 2,000-event drag replayed through the canvas onto the tool, with
// the overlay painted after every event into the area that event dirtied (as the canvas's
// repaint would be clipped), on a preview-size document and on a 4000 × 3000 one shown at fit.
// Reports the overlay paint time per drag event (mean and worst) and the peak memory.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include "GenericAppDocument.h"
#include "SxPointListLineTool.h"

#include <chrono>
#include <cmath>

namespace
{
    constexpr int dragEvents = 2000;
    constexpr int canvasWidth = 1600, canvasHeight = 1000;

    // A wandering line across the canvas, about 3 canvas pixels per event.
    juce::Point<float> dragPosition(int i)
    {
        const float t = (float) i / (float) dragEvents;
        return { 100.0f + 1400.0f * t, 500.0f + 300.0f * std::sin(t * 12.0f) + 40.0f * std::sin(t * 97.0f) };
    }

    juce::MouseEvent eventAt(juce::Component& target, juce::Point<float> position, juce::Point<float> downAt, bool dragged)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier,
                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, downAt, now, 1, dragged };
    }

    void BM_PointListToolDrag(benchmark::State& state)
    {
        const int imageWidth = (int) state.range(0), imageHeight = (int) state.range(1);
        SxHeldImage<SxImageRgbaBytes> picture(new SxImageRgbaBytes(imageWidth, imageHeight));
        bench::fillPhotoLike(*picture, 11, true);
        GenericAppDocument canvas(false);
        canvas.setSize(canvasWidth, canvasHeight);
        canvas.setImage(picture.get());
        canvas.fitToWindow(false);

        SxPointListLineToolCallback discard;
        SxPointListLineTool tool("pointListTool", {}, {}, {}, 1);
        tool.pointListCallback = &discard;
        tool.setView(&canvas);
        tool.setSelected(true);
        canvas.activeTool = &tool;
        juce::Image target(juce::Image::ARGB, canvasWidth, canvasHeight, true);
        const auto displayed = canvas.getDisplayedImageRect();

        double totalPaintSeconds = 0.0, worstPaintSeconds = 0.0;
        for (auto _ : state)
        {
            const auto start = dragPosition(0);
            canvas.mouseDown(eventAt(canvas, start, start, false));
            for (int i = 1; i <= dragEvents; ++i)
            {
                const auto previous = dragPosition(i - 1), position = dragPosition(i);
                canvas.mouseDrag(eventAt(canvas, position, start, true));

                const auto clock = std::chrono::steady_clock::now();
                juce::Graphics g(target);
                g.reduceClipRegion(juce::Rectangle<float>(previous, position).expanded(10.0f).getSmallestIntegerContainer());
                tool.paintOverlay(g, displayed);
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - clock).count();
                totalPaintSeconds += seconds;
                worstPaintSeconds = std::max(worstPaintSeconds, seconds);
            }
            canvas.mouseUp(eventAt(canvas, dragPosition(dragEvents), start, true));
        }
        const double events = (double) dragEvents * (double) state.iterations();
        state.counters["paint_ms/event"] = totalPaintSeconds * 1000.0 / events;
        state.counters["worst_paint_ms"] = worstPaintSeconds * 1000.0;
        state.counters["peak_MB"] = bench::peakResidentMegabytes();
    }
    BENCHMARK(BM_PointListToolDrag)->Args({ 1200, 900 })->Args({ 4000, 3000 })->Unit(benchmark::kMillisecond);
}

#include "BenchToolkitMain.h"
