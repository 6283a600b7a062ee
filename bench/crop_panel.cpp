// Opening the crop panel (the picture converted and fitted once into the view) and applying
// its crop, at preview size and on a 4000 × 3000 source, with peak memory.
#include "BenchSupport.h"

#include "app/CropController.h"
#include "app/GenericAppComponentLayout.h"
#include "foundation/SxImageRgbaBytes.h"

namespace
{
    // The panel as the main component sizes it in a 1920 × 1080 window.
    constexpr int panelSide = 720;
    // 1.5 and 12 megapixels, so the full-size runs handle eight times as many pixels as the
    // preview ones.
    constexpr int previewWidth = 1500, previewHeight = 1000, fullWidth = 4000, fullHeight = 3000;

    // Fills the source once, outside the timed loop, then makes a new CropController on each
    // iteration. Its construction, the building of the panel and its destruction at the end of the
    // loop body are all timed, so an iteration never starts from an already built panel.
    void openCropPanel(benchmark::State& state, int width, int height)
    {
        SxHeldImage<SxImageRgbaBytes> source(new SxImageRgbaBytes(width, height));
        bench::fillPhotoLike(*source, 5, true);
        for (auto _ : state)
        {
            CropController panel;
            panel.image = source.get();
            // The size is set before buildPanel, so the panel already has its 720 × 720 bounds
            // when it is built.
            panel.setSize(panelSide, panelSide);
            panel.buildPanel();
            benchmark::DoNotOptimize(panel.getInsideComponent()->getDisplayImage().getPixelData());
        }
        // The rate counts the source's pixels, 12 MP at full size, although the panel itself
        // covers only about 0.52 MP.
        bench::reportMegapixelsPerSecond(state, *source);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    void applyCrop(benchmark::State& state, int width, int height)
    {
        SxHeldImage<SxImageRgbaBytes> source(new SxImageRgbaBytes(width, height));
        bench::fillPhotoLike(*source, 5, true);
        for (auto _ : state)
        {
            auto cropped = cropImage(source.get(), 0.1f, 0.1f, 0.9f, 0.9f);
            // Reading a pixel gives the result a use, so the compiler cannot treat the crop as
            // dead work.
            benchmark::DoNotOptimize(cropped->getPixel(0, 0));
        }
        bench::reportMegapixelsPerSecond(state, *source);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }
}

static void OpenCropPanelPreview(benchmark::State& state)
{
    openCropPanel(state, previewWidth, previewHeight);
}
static void OpenCropPanelFullSize(benchmark::State& state)
{
    openCropPanel(state, fullWidth, fullHeight);
}
static void ApplyCropPreview(benchmark::State& state)
{
    applyCrop(state, previewWidth, previewHeight);
}
static void ApplyCropFullSize(benchmark::State& state)
{
    applyCrop(state, fullWidth, fullHeight);
}

BENCHMARK(OpenCropPanelPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCropPanelFullSize)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyCropPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyCropFullSize)->Unit(benchmark::kMillisecond);

#include "BenchToolkitMain.h"
