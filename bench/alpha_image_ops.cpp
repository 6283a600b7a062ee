// Hot paths of the mask and toolkit-bridge operations at the canvas's working size.
#include <benchmark/benchmark.h>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxJuce.h"

namespace
{
    constexpr int workWidth = 1425, workHeight = 1068;

    void reportMegapixels(benchmark::State& state, double pixelsPerIteration)
    {
        // The library multiplies this value by the iteration count before dividing by time, so
        // callers pass the pixels of one iteration, not the run's total.
        state.counters["MP/s"] = benchmark::Counter(pixelsPerIteration / 1.0e6, benchmark::Counter::kIsIterationInvariantRate);
    }

    SxImageRgbaBytes makeColourImage()
    {
        SxImageRgbaBytes image(workWidth, workHeight);
        // The fixed seed gives the same pixels in each run, so timings compare like with like.
        juce::Random random(1);
        for (int y = 0; y < workHeight; ++y)
            for (int x = 0; x < workWidth; ++x)
                image.setPixel((PackedColor) random.nextInt(), x, y);
        return image;
    }

    SxImageAlphaByte makeMask()
    {
        SxImageAlphaByte mask(workWidth, workHeight);
        juce::Random random(2);
        // One index runs over the whole mask, which relies on rows lying end to end without
        // padding.
        for (int i = 0; i < workWidth * workHeight; ++i)
            mask.data[i] = (uint8_t) random.nextInt(256);
        return mask;
    }
}

static void CopyToJuceImage(benchmark::State& state)
{
    const SxImageRgbaBytes image = makeColourImage();
    juce::Image canvas(juce::Image::ARGB, workWidth, workHeight, true);
    for (auto _ : state)
    {
        SxRectF whole;
        image.copyToJuceImage(canvas, whole, false);
        // Makes the compiler treat the canvas's pixels as read, so the copy can't be dropped as
        // unused work.
        benchmark::ClobberMemory();
    }
    reportMegapixels(state, (double) workWidth * workHeight);
}
BENCHMARK(CopyToJuceImage)->Unit(benchmark::kMillisecond);

// quality 4 doubling: bilinear in 8-bit fixed point; megapixels are destination pixels.
static void MaskResizeDouble(benchmark::State& state)
{
    const SxImageAlphaByte source = makeMask();
    for (auto _ : state)
    {
        // The resize changes the mask in place, so each iteration needs a fresh copy; making that
        // copy is part of the measured time.
        SxImageAlphaByte mask(source);
        mask.resize(workWidth * 2, workHeight * 2, ResampleQuality::automatic);
        benchmark::DoNotOptimize(mask.data);
    }
    // Doubling both sides gives 2850 × 2136, or 6,087,600 pixels: four times the source's
    // 1,521,900.
    reportMegapixels(state, 4.0 * workWidth * workHeight);
}
BENCHMARK(MaskResizeDouble)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
