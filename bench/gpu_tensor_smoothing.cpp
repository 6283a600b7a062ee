// The tensor-guided GPU smoothing passes (tiled, under llvmpipe here) at a preview size
// (1500 × 1000) and full size (4000 × 3000), with the peak memory: gpuAnisotropicDiffusion at
// the sketch's settings (amplitude 30.24, step 1.1, 60° apart, length scale max side / 1024)
// beside the CPU anisotropicSmoothColor on the same field, and each guided pass at 10 passes.
#include "SxCImgSupport.h"
#include "GpuPassBench.h"
#include "GPUStructureTensorPasses.h"
#include "GPUTensorSmoothingPasses.h"
#include "SxCImgBridge.h"
#include "SxImageAlphaByte.h"
#include <functional>

namespace
{
    constexpr float sketchAmplitude = 30.24f, sketchStep = 1.1f, sketchAngleStep = 60.0f;
    constexpr int guidedPasses = 10;

    const SxImageRgbaBytes& photo(benchmark::State& state) { return bench::previewOrFullPhoto(state); }
    // The longer side over 1024: 1500 / 1024 ≈ 1.46 at preview size and 4000 / 1024 ≈ 3.91 at full
    // size.
    float documentScale(benchmark::State& state)
    {
        return (float) std::max(photo(state).width, photo(state).height) / 1024.0f;
    }

    // The sketch's field: diffusion tensors of the colours at the working size.
    const cimg_library::CImg<float>& sketchField(benchmark::State& state)
    {
        // One slot per size, filled at the first call and kept until the program ends. Google
        // Benchmark may call a benchmark function several times while it settles the iteration
        // count, and the GPU and CPU runs share these slots, so both smooth along the very same
        // tensors and the field is computed once.
        static cimg_library::CImg<float> fields[2];
        auto& field = fields[state.range(0) != 0 ? 1 : 0];
        if (field.is_empty())
        {
            const auto& image = photo(state);
            diffusionTensorsFromColor(field, image, 1.75f, 1.0f, false,
                                      anisotropicSmoothAlphaAtFullSize(image.width, image.height));
        }
        return field;
    }

    const SxImageRgbaBytes& orientation(benchmark::State& state)
    {
        static SxHeldImage<SxImageRgbaBytes> fields[2];
        auto& field = fields[state.range(0) != 0 ? 1 : 0];
        if (field == nullptr)
        {
            // The tensor pass writes over the image it is given, so it gets a clone and the shared
            // photo stays as it was.
            field.reset(photo(state).clone());
            gpuStructureTensorField(*field, 0.0f, 6.0f, false);
        }
        return *field;
    }

    // The guide for the jitter and diffuse passes comes from the photo itself through
    // copyFromRgbaImage; no separate edge detector is run here. It is made once per size and then
    // reused.
    const SxImageAlphaByte& edges(benchmark::State& state)
    {
        static SxHeldImage<SxImageAlphaByte> maps[2];
        auto& map = maps[state.range(0) != 0 ? 1 : 0];
        if (map == nullptr)
        {
            map.reset(new SxImageAlphaByte(photo(state).width, photo(state).height));
            map->copyFromRgbaImage(photo(state));
        }
        return *map;
    }

    void report(benchmark::State& state) { bench::reportSizesAndPeak(state, photo(state)); }

    // Runs the pass on a fresh copy of the photo each time, on the GPU road when it needs one.
    void runPass(benchmark::State& state, bool needsGpu, const std::function<bool(SxImageRgbaBytes&)>& pass)
    {
        if (needsGpu)
            bench::runGpuPassOnCopies(state, photo(state), pass, report);
        else
            bench::runPassOnCopies(state, photo(state), pass, report);
    }
}

static void GpuAnisotropicDiffusionSketch(benchmark::State& state)
{
    // Fetched before runPass, so building the field stays out of the timed iterations.
    const auto& field = sketchField(state);
    runPass(state, true, [&](SxImageRgbaBytes& i) {
        return gpuAnisotropicDiffusion(i, sketchAmplitude, sketchStep, sketchAngleStep, documentScale(state), &field,
                                       nullptr);
    });
}
static void CpuAnisotropicSmoothColorSketch(benchmark::State& state)
{
    const auto& field = sketchField(state);
    runPass(state, false, [&](SxImageRgbaBytes& i) {
        // Takes the same arguments as the GPU run, so the two timings compare implementations and
        // not settings.
        return anisotropicSmoothColor(i, sketchAmplitude, sketchStep, sketchAngleStep, documentScale(state), &field,
                                      nullptr);
    });
}

static void GpuEdgeJitter10(benchmark::State& state)
{
    const auto& map = edges(state);
    runPass(state, true, [&](SxImageRgbaBytes& i) {
        // The third argument grows with the picture, 3 × 1.46 ≈ 4.4 and 3 × 3.91 ≈ 11.7, and so
        // keeps its proportion to the longer side.
        return gpuEdgeJitter(i, map, 3.0f * documentScale(state), 30.0f, 1.0f, guidedPasses);
    });
}
static void GpuEdgeDiffuse10(benchmark::State& state)
{
    const auto& map = edges(state);
    runPass(state, true,
            [&](SxImageRgbaBytes& i) { return gpuEdgeDiffuse(i, map, 3.0f * documentScale(state), 1.0f, guidedPasses); });
}
static void GpuTensorStrokes10(benchmark::State& state)
{
    const auto& field = orientation(state);
    runPass(state, true, [&](SxImageRgbaBytes& i) {
        // Here the scale goes in as its own argument, while 8 and 4 stay the same at both sizes.
        return gpuTensorStrokes(i, field, 8.0f, 4.0f, documentScale(state), 1.0f, guidedPasses);
    });
}
static void GpuEdgeFlow10(benchmark::State& state)
{
    const auto& field = orientation(state);
    // The pass count comes before the scale here, the other way round from gpuTensorStrokes. Both
    // are plain numbers that convert into each other implicitly, so a swap could still compile.
    runPass(state, true,
            [&](SxImageRgbaBytes& i) { return gpuEdgeFlow(i, field, 8.0f, guidedPasses, documentScale(state)); });
}

// Registers each benchmark twice: argument 0 picks the preview picture and its slot, 1 the
// full-size ones. UseRealTime measures wall-clock time, which also covers work done on threads
// other than the benchmark's own.
#define CORVELLA_SIZES(name) BENCHMARK(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
CORVELLA_SIZES(GpuAnisotropicDiffusionSketch);
CORVELLA_SIZES(CpuAnisotropicSmoothColorSketch);
CORVELLA_SIZES(GpuEdgeJitter10);
CORVELLA_SIZES(GpuEdgeDiffuse10);
CORVELLA_SIZES(GpuTensorStrokes10);
CORVELLA_SIZES(GpuEdgeFlow10);

BENCHMARK_MAIN();
