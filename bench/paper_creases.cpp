// The paper crease renderers at the preview size (first argument 0) and at a 4000 × 3000
// full-size save (1), with peak memory: eight creases of every kind on all cores (second
// argument 0) and on one, and a fold-over.
#include "BenchSupport.h"

#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxPaperCreases.h"
#include "SxRowBands.h"
#include "tools/tests/PaperPlanes.h"

#include <cstring>
#include <vector>

namespace
{
    constexpr int previewWidth = 1500, previewHeight = 1000, fullWidth = 4000, fullHeight = 3000;

    SxSegment line(float x1, float y1, float x2, float y2) { return { { x1, y1, 1.0f }, { x2, y2, 1.0f } }; }

    struct Scene
    {
        // These stay declared ahead of the planes: members are initialised in declaration order,
        // and the planes take their size from width and height.
        int width, height;
        OwnedPlane plane, second;
        SxImageAlphaByte texture { 512, 512 };
        std::vector<SxSegment> segments;
        std::vector<SxCreaseData> creases;

        explicit Scene(const benchmark::State& state)
            : width(state.range(0) != 0 ? fullWidth : previewWidth),
              height(state.range(0) != 0 ? fullHeight : previewHeight), plane(width, height), second(width, height)
        {
            // A repeatable pattern in place of a loaded texture: x = 10, y = 2 gives 370 + 182 +
            // 20 = 572, which wraps to 60.
            for (int y = 0; y < texture.height; ++y)
                for (int x = 0; x < texture.width; ++x)
                    texture.data[y * texture.width + x] = (uint8_t) ((x * 37 + y * 91 + x * y) % 256);
            const float w = (float) width, h = (float) height;
            // Type 3, the fold, is left out here because FoldOver renders it through another call.
            const int types[] = { 0, 1, 2, 9, 1, 0, 9, 1 };
            for (int i = 0; i < 8; ++i)
            {
                const float t = (float) i / 8.0f;
                // All the lines stay inside the picture at either size. For i = 4, t is 0.5, and
                // at 4000 × 3000 the line runs from (400, 1500) to (3200, 1650).
                segments.push_back(line(w * (0.05f + 0.1f * t), h * (0.1f + 0.8f * t), w * (0.95f - 0.3f * t), h * (0.9f - 0.7f * t)));
                // The pixel widths follow the picture's width, 40 at full size and 15 at the
                // preview's 1500, so a crease covers the same share of both pictures.
                SxCreaseData record;
                record.mCreaseType = types[i];
                // Soft creases a share of the larger side; steps and grooves in pixels.
                record.mWidth = types[i] <= 1 ? 0.2f : 40.0f * w / (float) fullWidth;
                record.mWayup = i % 2;
                record.mSeed = 5 + i;
                // One record goes in for each segment, so that segments[i] and creases[i] describe
                // the same crease.
                creases.push_back(record);
            }
        }

        // All-zero bytes read as 0.0f, so this flattens both planes. Without it a run would start
        // from the relief the last one left.
        void clearPlanes()
        {
            std::memset(plane.values.data(), 0, plane.values.size() * sizeof(float));
            std::memset(second.values.data(), 0, second.values.size() * sizeof(float));
        }
    };

    // 0 runs on every core of the shared scheduler.
    template <typename Work>
    void onThreads(const benchmark::State& state, Work&& work)
    {
        if (state.range(1) == 0)
            work();
        else
            sx::runWithThreadLimit((int) state.range(1), work);
    }
}

static void EightCreases(benchmark::State& state)
{
    Scene scene(state);
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.clearPlanes();
        state.ResumeTiming();
        onThreads(state, [&] {
            renderPaperCreases(scene.plane.plane, &scene.second.plane, scene.segments, scene.creases, &scene.texture);
        });
        // Makes the compiler treat the planes as read here, so the writes to them can't be dropped
        // as unused.
        benchmark::ClobberMemory();
    }
    bench::reportMegapixelsPerSecond(state, scene.width, scene.height);
    state.counters["peak MB"] = bench::peakResidentMegabytes();
}
// Wall-clock time is needed because the calling thread's CPU time would miss the work done on
// other cores.
BENCHMARK(EightCreases)->Args({ 0, 0 })->Args({ 0, 1 })->Args({ 1, 0 })->Args({ 1, 1 })->Unit(benchmark::kMillisecond)->UseRealTime();

// Only the scene's planes, texture and size are used here; its eight creases are not rendered.
static void FoldOver(benchmark::State& state)
{
    Scene scene(state);
    SxImageRgbaBytes photo(scene.width, scene.height), picture(scene.width, scene.height), marks(scene.width, scene.height);
    bench::fillPhotoLike(photo, 7, true);
    SxCreaseData fold;
    fold.mCreaseType = 3;
    // The line cuts off the top left corner: at 4000 × 3000 it runs from (2200, 0) to (0, 1800).
    const std::vector<SxSegment> folds { line(0.55f * (float) scene.width, 0.0f, 0.0f, 0.6f * (float) scene.height) };
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.clearPlanes();
        // The fold changes the picture, the marks and the plane, so all three are reset, untimed,
        // before each run. photo itself is never passed to the renderer and stays intact as the
        // source.
        std::memcpy(picture.data, photo.data, picture.getNumBytes());
        std::memset(marks.data, 0, marks.getNumBytes());
        state.ResumeTiming();
        onThreads(state, [&] {
            renderCreaseFolds(picture, marks, scene.plane.plane, folds, { fold }, &scene.texture, 0.8f);
        });
        benchmark::ClobberMemory();
    }
    bench::reportMegapixelsPerSecond(state, scene.width, scene.height);
    state.counters["peak MB"] = bench::peakResidentMegabytes();
}
// The single-thread run is made at full size only, unlike the creases, which have it at both
// sizes.
BENCHMARK(FoldOver)->Args({ 0, 0 })->Args({ 1, 0 })->Args({ 1, 1 })->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
