// Building the preset bar's thumbnail grid over 200 presets that carry their own JPEG thumbnail
// (no thumbnail files beside them), as when the user picks a style with many presets.
// Run under xvfb-run: the grid builds real components.
#include "BenchSupport.h"

#include "panels/PresetImageList.h"
#include "panels/PresetThumbnails.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr int presetCount = 200;

class FolderGrid : public PresetImageList
{
public:
    explicit FolderGrid(const juce::File& presetFolder) : PresetImageList("Bench", false), folder(presetFolder) {}
    // The style name is ignored, so whichever style the grid asks for, it finds the scratch
    // presets. The path ends in a separator, so a file name can be appended to it directly.
    juce::String getEffectPresetFolder(const juce::String&) override
    {
        return folder.getFullPathName() + juce::File::getSeparatorString();
    }

private:
    juce::File folder;
};

void writePresets(const juce::File& folder)
{
    for (int i = 0; i < presetCount; ++i)
    {
        juce::Image image(juce::Image::RGB, 256, 256, true);
        juce::Graphics g(image);
        // The cast comes before the division, so preset 50 gets hue 0.25. Integer division would
        // give hue 0 to all 200.
        g.setGradientFill(juce::ColourGradient(juce::Colour::fromHSV((float) i / presetCount, 0.7f, 0.9f, 1.0f), 0, 0,
                                               juce::Colours::black, 256, 256, false));
        g.fillAll();
        juce::MemoryOutputStream jpeg;
        juce::JPEGImageFormat().writeImageToStream(image, jpeg);
        juce::MemoryOutputStream out;
        // Three 32-bit ints go in front of the JPEG data, and the third must be its exact byte
        // count.
        out.writeInt((int) presetthumbnails::ver3Magic);
        out.writeInt(12);
        out.writeInt((int) jpeg.getDataSize());
        out << jpeg.getMemoryBlock();
        folder.getChildFile("Preset " + juce::String(i) + ".pre").replaceWithData(out.getData(), out.getDataSize());
    }
}

void BM_BuildGrid(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    // An unused name is picked, so the recursive delete at the end cannot take a folder that was
    // already there.
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("preset-grid-bench", "");
    folder.createDirectory();
    writePresets(folder);
    {
        // The inner scope destroys the grid before its folder is deleted and while the GUI toolkit
        // is still initialised.
        FolderGrid grid(folder);
        grid.setSize(1600, 160);
        for (auto _ : state)
        {
            grid.buildGrid();
            benchmark::DoNotOptimize(grid.itemButtons.data());
        }
        // Read from the grid rather than from presetCount, so it shows what the build really
        // produced.
        state.counters["presets"] = (double) grid.itemButtons.size();
    }
    state.counters["peak MB"] = bench::peakResidentMegabytes();
    folder.deleteRecursively();
}
BENCHMARK(BM_BuildGrid)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
