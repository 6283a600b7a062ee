// A full relayout of an effect panel's stack of 60 captioned slider rows, as after a preset
// change rebuilds the panel.
#include <benchmark/benchmark.h>

#include "SxLabelSliders.h"
#include "SxLayoutComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace
{
    constexpr int rowCount = 60;
}

static void RelayoutSixtyRows(benchmark::State& state)
{
    // Starts JUCE before the first component is made; declared first, it is also torn down last,
    // after the panel.
    juce::ScopedJuceInitialiser_GUI gui;
    // Sized once and never grown, so the addresses given to the rows below stay valid; it also
    // outlives the panel.
    std::vector<float> values(rowCount, 0.5f);
    SxLayoutComponent panel(false, true);
    panel.setSize(256, 1000);

    for (int i = 0; i < rowCount; ++i)
    {
        auto* row = new SxLabelSlider("row" + juce::String(i), nullptr, "Setting " + juce::String(i + 1));
        row->setValuePointer(&values[(size_t) i]);
        panel.addControl(row, false);
    }

    for (auto _ : state)
    {
        panel.relayout();
        benchmark::DoNotOptimize(panel.getController().getContentHeight());
    }

    // The counter multiplies by the iteration count itself: 1000 relayouts in half a second read
    // as 120,000 rows/s.
    state.counters["rows/s"] = benchmark::Counter((double) rowCount, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(RelayoutSixtyRows)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
