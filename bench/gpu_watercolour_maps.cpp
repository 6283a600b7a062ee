// The GPU watercolour road (infuse maps, wet accumulation, noise-map mask roughening) and the
// roughen noise it is made of, at the preview (1500 × 1000, range 0) and full (4000 × 3000,
// range 1) sizes with a 12-colour palette, beside the CPU road that paints watercolour areas
// and wet edges today (renderWatercolorBase).
#include "BenchSupport.h"
#include "GPUImageOpenGLESContext.h"
#include "GPUNoiseRoughenMask.h"
#include "GPUWatercolorInfuse.h"
#include "GPUWetAccumulate.h"
#include "GenerateRoughenImageThread.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxWatercolorBase.h"
#include <cmath>
#include <cstring>

namespace
{
    constexpr int paletteSize = 12;

    // Built once on first use and returned by reference, so the runs share one palette. The steps
    // keep each channel inside a byte: the last colour, j = 11, is red 227, green 57, blue 211.
    const std::vector<PackedColor>& palette()
    {
        static const std::vector<PackedColor> colours = [] {
            std::vector<PackedColor> made;
            for (int j = 0; j < paletteSize; ++j)
                made.push_back(packed::make(255, (uint8_t) (40 + j * 17), (uint8_t) (200 - j * 13), (uint8_t) (90 + j * 11)));
            return made;
        }();
        return colours;
    }

    // The photo's brightness cut into the palette's 12 indices (alpha byte, 1-based).
    SxHeldImage<SxImageRgbaBytes> indexImageOf(const SxImageRgbaBytes& photo)
    {
        // Only the first byte of each pixel is written below; the index travels there and the
        // colour bytes carry nothing.
        SxHeldImage<SxImageRgbaBytes> index(new SxImageRgbaBytes(photo.width, photo.height));
        for (size_t i = 0; i < (size_t) photo.width * (size_t) photo.height; ++i)
        {
            const uint8_t* p = photo.data + i * 4;
            // The mean of the three colour bytes, 0 to 255, becomes an index from 1 to 12: a mean
            // of 128 gives 1 + 1536 / 256 = 7, and 255 gives 1 + 3060 / 256 = 12. Dividing by 256
            // rather than 255 keeps white from reaching 13, and the added 1 means that index 0
            // does not occur.
            index->data[i * 4] = (uint8_t) (1 + ((p[1] + p[2] + p[3]) / 3) * paletteSize / 256);
        }
        return index;
    }

    // A tensor field at half the size whose flow turns across the image.
    SxHeldImage<SxImageRgbaBytes> tensorFor(int width, int height)
    {
        SxHeldImage<SxImageRgbaBytes> tensor(new SxImageRgbaBytes(width / 2, height / 2));
        for (int y = 0; y < tensor->height; ++y)
            for (int x = 0; x < tensor->width; ++x)
            {
                uint8_t* p = tensor->getLinePointer(y) + (size_t) x * 4;
                // The angle grows with x + y, so it is constant along one set of diagonals and
                // makes nearly one full turn from the top left corner to the bottom right.
                const double angle = 6.28 * (x + y) / (tensor->width + tensor->height);
                // Sine and cosine are stored around 128 with a reach of 120, so they stay between
                // 8 and 248 and fit a byte without wrapping.
                p[0] = 255, p[1] = (uint8_t) (128 + 120 * std::cos(angle)), p[2] = (uint8_t) (128 + 120 * std::sin(angle)), p[3] = 200;
            }
        return tensor;
    }

    // On true the caller holds the context and must release it after its last GPU call. On false
    // the run is already marked as skipped, but SkipWithError does not leave the calling function,
    // so the caller has to return by itself before it touches the GPU.
    bool haveContext(benchmark::State& state)
    {
        if (GPUImageOpenGLESContext::acquire())
            return true;
        state.SkipWithError("no GL context");
        return false;
    }
}

static void GenerateRoughenImage(benchmark::State& state)
{
    const auto& photo = bench::previewOrFullPhoto(state);
    SxImageAlphaByte noise(photo.width, photo.height);
    // The noise scale follows the longer side relative to 1024 pixels: about 1.46 for the
    // 1500-pixel preview and 3.9 for the 4000-pixel photo.
    const float scale = (float) std::max(photo.width, photo.height) / 1024.0f;
    for (auto _ : state)
        generateRoughenImage(noise, 30.0f, scale, 0);
    bench::reportSizesAndPeak(state, photo);
}
// Wall-clock time is reported, because the CPU time of the calling thread would leave out work
// done on other threads. The GPU runs below need it too, since waiting for the GPU costs little
// CPU time.
BENCHMARK(GenerateRoughenImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void GpuWatercolorInfuse(benchmark::State& state)
{
    if (! haveContext(state))
        return;
    const auto& photo = bench::previewOrFullPhoto(state);
    // Made before the loop, so that cutting the photo into indices is not part of the infuse time.
    const auto index = indexImageOf(photo);
    WatercolorInfuseMaps maps;
    for (auto _ : state)
        if (! gpuWatercolorInfuse(maps, *index, palette(), 3.0f, 0.5f, 1.0f, false, 1.0f))
            state.SkipWithError("the infuse pass did not run");
    GPUImageOpenGLESContext::release();
    bench::reportSizesAndPeak(state, photo);
}
BENCHMARK(GpuWatercolorInfuse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void GpuWetAccumulate(benchmark::State& state)
{
    if (! haveContext(state))
        return;
    const auto& photo = bench::previewOrFullPhoto(state);
    WatercolorInfuseMaps maps;
    // The infuse pass runs once, untimed, to make the three maps that the wet pass reads. It must
    // come before the loop, which dereferences all three.
    if (! gpuWatercolorInfuse(maps, *indexImageOf(photo), palette(), 3.0f, 0.5f, 1.0f, false, 1.0f))
        state.SkipWithError("the infuse pass did not run");
    const auto tensor = tensorFor(photo.width, photo.height);
    SxImageRgbaBytes result(photo.width, photo.height);
    for (auto _ : state)
        if (! gpuWetAccumulate(result, *tensor, *maps.lightness, *maps.colourIndex, *maps.edgeLightness, palette(), 0.5f,
                               0.5f, 0.5f, 0, 1.0f))
            state.SkipWithError("the wet pass did not run");
    GPUImageOpenGLESContext::release();
    bench::reportSizesAndPeak(state, photo);
}
BENCHMARK(GpuWetAccumulate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void GpuNoiseRoughenMask(benchmark::State& state)
{
    if (! haveContext(state))
        return;
    const auto& photo = bench::previewOrFullPhoto(state);
    SxImageAlphaByte noise(photo.width, photo.height), mask(photo.width, photo.height), source(photo);
    // Dividing the width alone gives the same scale as the longer side, as both photo sizes are
    // wider than they are high. This noise then serves as both noise maps of the two-stage call.
    generateRoughenImage(noise, 30.0f, (float) photo.width / 1024.0f, 0);
    for (auto _ : state)
    {
        state.PauseTiming();
        // The roughening changes the mask in place, so each iteration starts from the untouched
        // source; otherwise it would roughen its own last result. The copy is one byte per pixel
        // and happens while the clock is stopped.
        std::memcpy(mask.data, source.data, (size_t) mask.width * (size_t) mask.height);
        state.ResumeTiming();
        if (! gpuNoiseRoughenMaskTwoStage(mask, noise, noise, 1.0f, 4.0f, 2.0f))
            state.SkipWithError("the roughening did not run");
    }
    GPUImageOpenGLESContext::release();
    bench::reportSizesAndPeak(state, photo);
}
BENCHMARK(GpuNoiseRoughenMask)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU road: paint areas and wet edges of the watercolour effect, full quality.
static void CpuWatercolorBase(benchmark::State& state)
{
    const auto& photo = bench::previewOrFullPhoto(state);
    // A hard round brush tip. The centre lies at 15.5, between the middle pixels of 0 to 31, which
    // makes the disc symmetrical. With a radius of 15 the outermost rows and columns stay empty:
    // pixel (0, 15) is 15.5 away and gets 0, pixel (1, 15) is 14.5 away and gets 255.
    SxImageAlphaByte tip(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            tip.getLinePointer(y)[x] = std::hypot(x - 15.5, y - 15.5) < 15 ? 255 : 0;
    SxImageRgbaBytes image(photo.width, photo.height);
    SxHeldImage<SxImageAlphaByte> edges;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The effect paints over the image it is given, so the photo is put back before each
        // iteration, outside the measured time.
        std::memcpy(image.data, photo.data, photo.getNumBytes());
        state.ResumeTiming();
        renderWatercolorBase(image, edges, tip, 0.5f, 0.5f, 0.5f, 1.0f, false);
    }
    bench::reportSizesAndPeak(state, photo);
}
BENCHMARK(CpuWatercolorBase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
