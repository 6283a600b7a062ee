// The GPU two-image blend, the gradient noise and the repeated texture passes (tiled, under
// llvmpipe here) at a preview size (1500 × 1000) and full size (4000 × 3000), with the peak
// memory: gpuOverlayBlend beside the CPU's blendOverlay, gpuFractalNoiseMask beside
// generateGrainAlpha, and each repeated texture pass at 10 passes.
#include "GpuPassBench.h"
#include "GPUGradientNoisePasses.h"
#include "GPUMultiPassTexturePasses.h"
#include "GPUTwoImageBlendPasses.h"
#include "SxBlendModes.h"
#include "SxGrain.h"
#include "SxImageAlphaByte.h"

namespace
{
    constexpr int textureBenchPasses = 10;

    // A second picture for the blends: the photo turned around.
    const SxImageRgbaBytes& overlayPicture(benchmark::State& state)
    {
        static const SxImageRgbaBytes preview = [] { SxImageRgbaBytes i(1500, 1000); bench::fillPhotoLike(i, 11, true); return i; }();
        static const SxImageRgbaBytes full = [] { SxImageRgbaBytes i(4000, 3000); bench::fillPhotoLike(i, 11, true); return i; }();
        return state.range(0) != 0 ? full : preview;
    }

    // Each iteration works on a fresh copy of the photo (the copy is not timed).
    void timeOnCopies(benchmark::State& state, const std::function<bool(SxImageRgbaBytes&)>& pass)
    {
        const auto& photo = bench::previewOrFullPhoto(state);
        bench::runGpuPassOnCopies(state, photo, pass, [&](benchmark::State& s) { bench::reportSizesAndPeak(s, photo); });
    }
}

static void GpuOverlayBlend(benchmark::State& state)
{
    timeOnCopies(state, [&](SxImageRgbaBytes& i) { return gpuOverlayBlend(i, overlayPicture(state), 1.0f); });
}
static void CpuBlendOverlay(benchmark::State& state)
{
    const auto& photo = bench::previewOrFullPhoto(state);
    SxImageRgbaBytes destination(photo.width, photo.height);
    for (auto _ : state)
        blendOverlay(destination, photo, overlayPicture(state));
    bench::reportSizesAndPeak(state, photo);
}
static void GpuFractalNoiseMask(benchmark::State& state)
{
    timeOnCopies(state, [](SxImageRgbaBytes& i) {
        SxImageAlphaByte mask(i.width, i.height);
        return gpuFractalNoiseMask(mask, 1.0f, 0.5f, 3.0f);
    });
}
static void CpuGenerateGrainAlpha(benchmark::State& state)
{
    const auto& photo = bench::previewOrFullPhoto(state);
    SxImageAlphaByte mask(photo.width, photo.height);
    for (auto _ : state)
        generateGrainAlpha(mask, 60.0f, 1.0f, 3);
    bench::reportSizesAndPeak(state, photo);
}
static void GpuDiffuseImage(benchmark::State& state)
{
    timeOnCopies(state, [](SxImageRgbaBytes& i) { return gpuDiffuseImage(i, 2.0f, textureBenchPasses, 1.0f); });
}
static void GpuNeighbourhoodPasses(benchmark::State& state)
{
    timeOnCopies(state, [](SxImageRgbaBytes& i) { return gpuNeighbourhoodPassesImage(i, textureBenchPasses); });
}
static void GpuWidePasses(benchmark::State& state)
{
    timeOnCopies(state, [](SxImageRgbaBytes& i) { return gpuWidePassesImage(i, textureBenchPasses); });
}

#define CORVELLA_SIZES(name) BENCHMARK(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
CORVELLA_SIZES(GpuOverlayBlend);
CORVELLA_SIZES(CpuBlendOverlay);
CORVELLA_SIZES(GpuFractalNoiseMask);
CORVELLA_SIZES(CpuGenerateGrainAlpha);
CORVELLA_SIZES(GpuDiffuseImage);
CORVELLA_SIZES(GpuNeighbourhoodPasses);
CORVELLA_SIZES(GpuWidePasses);

BENCHMARK_MAIN();
