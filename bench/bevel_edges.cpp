// The paper frames cut out of a shape and the capsule scatter, at the preview size (Arg 0) and at
// a 4000 × 3000 full-size save (Arg 1), with peak memory: the lit torn frame (style 0 with a
// shading and its newsprint relief), the torn border (style 2) and capsules over the border.
#include "StyleBench.h"

#include <cstring>
#include "SxBevelEdges.h"
#include "SxImageAlphaByte.h"
#include "SxShading.h"

namespace
{
    struct Frame
    {
        int width, height;
        float scale;
        SxHeldImage<SxImageRgbaBytes> photo;
        SxImageAlphaByte shape, border;
        SxImageRgbaBytes target;

        explicit Frame(const benchmark::State& state)
            : width(state.range(0) != 0 ? bench::fullWidth : bench::previewWidth),
              height(state.range(0) != 0 ? bench::fullHeight : bench::previewHeight),
              scale((float) std::max(width, height) / 1024.0f), photo(bench::photoLikePicture(width, height)),
              shape(width, height), border(width, height), target(width, height)
        {
            bench::useBuildResources();
        }

        // An inset rectangle, as a frame look would cut it; refilled untimed before each run.
        void reset()
        {
            shape.fillRect(SxRectF::ofImage(width, height), 0);
            shape.fillRect(SxRectF(width / 8.0f, height / 8.0f, width * 7.0f / 8.0f, height * 7.0f / 8.0f), 255);
            std::memcpy(target.data, photo->data, target.getNumBytes());
        }

        SxBevelEdgeOptions options(int style) const
        {
            SxBevelEdgeOptions o;
            o.style = style;
            o.scale = scale;
            o.heightScale = 30.0f;
            o.reliefDepth = 2.0f;
            return o;
        }
    };

    template <typename Pass>
    void timeFrame(benchmark::State& state, Pass pass)
    {
        Frame frame(state);
        for (auto _ : state)
        {
            state.PauseTiming();
            frame.reset();
            state.ResumeTiming();
            pass(frame);
            benchmark::ClobberMemory();
        }
        bench::reportMegapixelsPerSecond(state, frame.width, frame.height);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }
}

static void LitRippedFrame(benchmark::State& state)
{
    timeFrame(state, [](Frame& f) {
        SxShading shading;
        drawBevelEdge(f.target, *f.photo, f.shape, nullptr, &f.border, f.options(bevelRippedPaperFrame), &shading);
    });
}
BENCHMARK(LitRippedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void RippedBorder(benchmark::State& state)
{
    timeFrame(state, [](Frame& f) {
        drawBevelEdge(f.target, *f.photo, f.shape, nullptr, &f.border, f.options(bevelRippedBorder), nullptr);
    });
}
BENCHMARK(RippedBorder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Fibres over the border band of a torn frame: the mask a frame look would scatter them on.
static void CapsuleScatter(benchmark::State& state)
{
    Frame frame(state);
    frame.reset();
    drawBevelEdge(frame.target, *frame.photo, frame.shape, nullptr, &frame.border, frame.options(bevelRippedBorder),
                  nullptr);
    SxCapsuleScatterOptions options;
    options.scale = frame.scale;
    options.spacing = 3.0f;
    options.length = 8.0f;
    options.width = 0.8f;
    options.sampleColour = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::memcpy(frame.target.data, frame.photo->data, frame.target.getNumBytes());
        state.ResumeTiming();
        scatterCapsules(frame.target, frame.photo.get(), frame.border, options);
        benchmark::ClobberMemory();
    }
    bench::reportMegapixelsPerSecond(state, frame.width, frame.height);
    state.counters["peak MB"] = bench::peakResidentMegabytes();
}
BENCHMARK(CapsuleScatter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
