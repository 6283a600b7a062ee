// The document canvas: 200 brush-sized region updates of 64 × 64 pixels sent from a worker
// thread (each takes the message-manager lock and refreshes only its part of the display
// copy), and a full repaint of a 2000 × 1500 picture at zoom 0.5, 1 and 2.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include "GenericAppDocument.h"

#include <atomic>
#include <memory>
#include <thread>

namespace
{
    constexpr int pictureWidth = 2000, pictureHeight = 1500;

    // The document gets a plain pointer to the picture. Members are destroyed in reverse order, so
    // the picture must stay declared first to outlive the document.
    struct BenchCanvas
    {
        BenchCanvas()
        {
            bench::fillPhotoLike(*picture, 7, true);
            document.setSize(1600, 1000);
            document.setImage(picture.get());
        }

        SxHeldImage<SxImageRgbaBytes> picture { new SxImageRgbaBytes(pictureWidth, pictureHeight) };
        GenericAppDocument document { false };
    };

    void BM_CanvasRegionUpdatesFromWorker(benchmark::State& state)
    {
        BenchCanvas canvas;
        constexpr int updates = 200, side = 64;
        for (auto _ : state)
        {
            // Made anew for each iteration, since the previous one left its flag set.
            std::atomic<bool> done { false };
            std::thread worker([&] {
                for (int i = 0; i < updates; ++i)
                {
                    // The strides scatter the boxes, and the modulo keeps them inside the picture:
                    // x is at most 1935, so a box ends at 1998 or before. Update 20 wraps, 1940 %
                    // 1936 = 4.
                    const float x = (float) ((i * 97) % (pictureWidth - side));
                    const float y = (float) ((i * 61) % (pictureHeight - side));
                    canvas.document.updateImageRegion(SxRectF(x, y, x + side - 1, y + side - 1));
                }
                done = true;
            });
            // The message thread must keep turning for the worker's lock requests.
            while (! done)
                juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
            // Joining must wait until the dispatch loop has seen the flag. Joined earlier, this
            // thread would block while the worker waits for the message lock, and neither could go
            // on.
            worker.join();
        }
        state.counters["updates/s"] = benchmark::Counter((double) updates * (double) state.iterations(),
                                                         benchmark::Counter::kIsRate);
    }
    BENCHMARK(BM_CanvasRegionUpdatesFromWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

    void BM_CanvasFullRepaint(benchmark::State& state)
    {
        BenchCanvas canvas;
        // The argument is the zoom in percent, as benchmark arguments are integers: 50 becomes
        // 0.5.
        canvas.document.zoom = (float) state.range(0) / 100.0f;
        canvas.document.offsetX = 20.0f;
        canvas.document.offsetY = 20.0f;
        juce::Image target(juce::Image::ARGB, canvas.document.getWidth(), canvas.document.getHeight(), true);
        for (auto _ : state)
        {
            juce::Graphics g(target);
            canvas.document.paintEntireComponent(g, false);
        }
        // Counts the pixels of the view, 1600 × 1000, at every zoom, not those of the picture.
        bench::reportMegapixelsPerSecond(state, target.getWidth(), target.getHeight());
    }
    BENCHMARK(BM_CanvasFullRepaint)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
}

#include "BenchToolkitMain.h"
