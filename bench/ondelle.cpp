// The watercolour styles' whole render (paint areas, paper, wash, bloom) at the preview size
// the canvas is capped to and at a 24-megapixel full-size save.
#include "StyleBench.h"

#include "app/RenderPresetImagePreviewsThread.h"
#include "app/UnihostComponent.h"
#include "effects/ondelle/OndelleStyles.h"
#include "foundation/SxAppDataFolder.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "resources/EmbeddedResources.h"

#include <fstream>
#include <unistd.h>
#include <memory>

namespace
{
    // The styles read their papers from the build's resource pack, beside the bench folder.
    void setUp()
    {
        bench::useBuildResources();
        // A static initialiser runs once per process, so the bundles are installed on the first
        // call only, however many benchmarks call setUp.
        static const bool ready = [] {
            installOndellePresetBundles();
            return true;
        }();
        (void) ready;
    }

    // Turns the benchmark's argument into a size: 0 renders 1500 × 1000 as a preview, any other
    // value 6000 × 4000 as a full-size save.
    template <typename Style>
    void renderStyle(benchmark::State& state)
    {
        const bool fullSize = state.range(0) != 0;
        bench::renderStyleAt<Style>(state, fullSize ? 6000 : 1500, fullSize ? 4000 : 1000, fullSize);
    }

    // What the process holds now, not at its peak.
    double residentMegabytes()
    {
        // Linux gives these counts in pages, total size first and resident second. With 4096-byte
        // pages, 256,000 resident pages come to 1000 MB. If the file can't be read, the result is
        // 0.
        std::ifstream statm("/proc/self/statm");
        long pages = 0, resident = 0;
        statm >> pages >> resident;
        return (double) resident * (double) sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
    }

    // A 6000 × 4000 save, then the layer lets go of its images: the memory comes back.
    void BM_WatercolorFullSizeSaveMemory(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        setUp();
        SxHeldImage<SxImageRgbaBytes> input(new SxImageRgbaBytes(6000, 4000));
        bench::fillPhotoLike(*input, 7, true);
        setSystemRandomSeed(3);
        Watercolor style;
        // Taken after the input is filled, so its 96 million bytes of pixels are already counted
        // and the later figures show what the render adds.
        const double before = residentMegabytes();
        double rendered = 0.0, released = 0.0;
        for (auto _ : state)
        {
            RenderRequest request;
            request.input = request.base = input.get();
            request.fullSize = 1;
            // The scale is the picture's width over 1024, here about 5.86; it has to change
            // together with the input size.
            request.scale = 6000.0f / 1024.0f;
            // The begin and end calls bracket the render and take the same pictures. The style is
            // marked as needing a render before getResult is asked for one.
            style.beginFullSizeRender(input.get(), input.get());
            style.setNeedsRender(true);
            benchmark::DoNotOptimize(style.getResult(request));
            style.endFullSizeRender(input.get(), input.get());
            // Read before the release, so the gap between this figure and the next is what
            // releaseImageData gave back. The input stays alive through both readings.
            rendered = residentMegabytes();
            style.releaseImageData();
            released = residentMegabytes();
        }
        state.counters["RSS before MB"] = before;
        state.counters["RSS after save MB"] = rendered;
        state.counters["RSS after release MB"] = released;
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    // The preset bar of the watercolour: all 32 thumbnails, as the preview thread renders them.
    void BM_WatercolorPresetBarFill(benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        setUp();
        const juce::String previousName = SxAppDataFolder::getApplicationName();
        // A name made from the current time keeps the presets installed here apart from those of
        // the real application and of other runs. The old name is saved first so that it can be
        // put back.
        SxAppDataFolder::setApplicationName("CorvellaPresetBarBench-" + juce::String(juce::Time::currentTimeMillis()));
        Watercolor prototype;
        prototype.installBuiltInPresets();
        // Listed after the install, which is what puts the preset files there.
        const auto presets = prototype.getPresetFolder({}).findChildFiles(juce::File::findFiles, false, "*.pre");
        SxHeldImage<SxImageRgbaBytes> work(new SxImageRgbaBytes(1500, 1000));
        bench::fillPhotoLike(*work, 7, true);
        UnihostComponent owner;
        for (auto _ : state)
        {
            RenderPresetImagePreviewsThread thread(owner, *work, prototype, presets, {});
            // Calling run directly keeps the work on the benchmark's own thread, so an iteration
            // ends only when run has returned. A new object each time starts with no finished
            // previews.
            thread.run();
            benchmark::DoNotOptimize(thread.takeFinishedPreviews());
        }
        state.counters["thumbnails"] = (double) presets.size();
        // The folder must go while the benchmark's name is still set; with the previous name
        // restored first, getFolder would point at that application's data.
        SxAppDataFolder::getFolder().deleteRecursively();
        SxAppDataFolder::setApplicationName(previousName);
    }

    void BM_WatercolorRender(benchmark::State& state) { renderStyle<Watercolor>(state); }
    void BM_TwoToneRender(benchmark::State& state) { renderStyle<TwoTone>(state); }

    BENCHMARK(BM_WatercolorRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
    BENCHMARK(BM_TwoToneRender)->ArgName("fullSize")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

    // One iteration, because the "before" figure is taken once, ahead of the loop, and a second
    // pass would overwrite the other two.
    BENCHMARK(BM_WatercolorFullSizeSaveMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    BENCHMARK(BM_WatercolorPresetBarFill)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK_MAIN();
