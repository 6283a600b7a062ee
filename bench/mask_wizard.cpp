// The selective mask wizard at the preview work size: the render that follows one painted
// stroke (marks rebuilt, GrabCut from a fresh state, the outline traced, the tinted preview and
// its picture), and one dab of a stroke in progress (stamping and the overlay picture's update).
#include "BenchSupport.h"

#include "masks/SelectiveMaskWizard.h"
#include "masks/tests/MaskTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    constexpr int width = 1500, height = 1000;

    SxHeldImage<SxImageRgbaBytes> subject()
    {
        return masktest::subjectPicture(width, height, width * 0.5f, height * 0.5f, width * 0.26f, height * 0.24f);
    }

    // A stroke across the subject, as the wizard records it when the pointer goes up.
    SelectMaskData oneStroke()
    {
        Path points;
        for (float x = width * 0.35f; x <= width * 0.65f; x += 6.0f)
            points.add(PathPoint(x, height * 0.5f));
        SelectMaskData data;
        data.strokes.emplace_back(points, packed::make(255, 255, 255, 255), 1.0f);
        data.strokes.back().diameter = SelectiveMaskWizard::defaultBrushSize;
        return data;
    }

    void renderAfterOneStroke(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        auto photo = subject();
        const SelectMaskData data = oneStroke();
        for (auto _ : state)
        {
            // A new wizard each time: its first render starts GrabCut over.
            SelectiveMaskWizard wizard(nullptr);
            wizard.loadMask(photo.get(), data, nullptr);
            wizard.renderMask();
            wizard.adoptRenderedPictures();
            benchmark::DoNotOptimize(wizard.getPreviewImage().getWidth());
        }
        bench::reportMegapixelsPerSecond(state, width, height);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    void oneDab(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        auto photo = subject();
        SelectiveMaskWizard wizard(nullptr);
        wizard.loadMask(photo.get(), {}, nullptr);
        wizard.renderMask();
        wizard.adoptRenderedPictures();
        float x = width * 0.3f;
        for (auto _ : state)
        {
            wizard.strokeMoved(nullptr, PathPoint(x, height * 0.5f), PathPoint(x, height * 0.5f), nullptr, false);
            x = x < width * 0.7f ? x + 6.0f : width * 0.3f;
        }
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }
}

BENCHMARK(renderAfterOneStroke)->Name("RenderAfterOneStroke")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(oneDab)->Name("OneDab")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
