// Project files of a camera-sized document (6000 × 4000): building the set with the layer stack
// and the compressed source image, writing it with its thumbnail through a temporary file, and
// reading it back whole. Then the first start's install of every style's built-in presets into
// an empty application folder. Files live in the temporary folder.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include "BenchSupport.h"
#include "EffectRegistration.h"
#include "Layer.h"
#include "LayerManager.h"
#include "ProjectFileLayout.h"
#include "ProjectFiles.h"
#include "SxAppDataFolder.h"
#include "SxImageRgbaBytes.h"
#include "effects/EffectClasses.h"

namespace
{
    constexpr int photoWidth = 6000, photoHeight = 4000;

    juce::File scratchFolder()
    {
        // The name is fixed, so each call returns the same folder and a later run writes over the
        // files of an earlier one.
        auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("corvella-bench-projects");
        folder.createDirectory();
        return folder;
    }

    const SxImageRgbaBytes& photo()
    {
        // Built on the first call and kept until the process ends, so every save shares one
        // picture and the reference returned stays valid. At 4 bytes a pixel it holds 96 MB, which
        // counts towards the process's peak memory.
        static const SxHeldImage<SxImageRgbaBytes> image = [] {
            SxHeldImage<SxImageRgbaBytes> made(new SxImageRgbaBytes(photoWidth, photoHeight));
            bench::fillPhotoLike(*made, 7, true);
            return made;
        }();
        return *image;
    }

    // What writeProject does, without the window: the stack, the document keys, the thumbnail
    // from a work-size render, the file.
    bool saveProject(const juce::File& target)
    {
        const SxImageRgbaBytes& source = photo();
        // Both sides shrink by the same factor (6000 / 1425 = 4000 / 950 ≈ 4.21), so the picture
        // keeps its 3:2 shape.
        SxHeldImage<SxImageRgbaBytes> work(new SxImageRgbaBytes(1425, 950));
        work->drawImage(source, SxRectF::ofImage(photoWidth, photoHeight), SxRectF::ofImage(work->width, work->height),
                        ResampleQuality::bilinear);

        // Declared after the work image and so destroyed before it: the layer's image pointer
        // never outlives the picture it points to.
        LayerManager stack;
        auto* sourceLayer = new StaticImageLayer();
        sourceLayer->image = work.get();
        stack.addLayer(sourceLayer);

        SxPropertySet project;
        stack.saveDocument(project, nullptr);
        // Goes into the same set as the stack, but takes the full-size source, not the work image
        // the layer shows.
        ProjectFiles::writeDocumentProperties(project, source, 300.0, 300.0);
        const SxImageRgbaBytes* render = stack.render(nullptr, 0, false);
        const auto thumbnail = ProjectFileLayout::makeThumbnail(*render);
        return ProjectFileLayout::writeFile(target, project, false, thumbnail.get());
    }

    void projectSave(benchmark::State& state)
    {
        const auto target = scratchFolder().getChildFile("camera.qhp");
        for (auto _ : state)
            if (! saveProject(target))
            {
                // SkipWithError only marks the run as failed. It does not leave the loop, hence
                // the break.
                state.SkipWithError("the project could not be written");
                break;
            }
        state.counters["file_MB"] = (double) target.getSize() / 1.0e6;
        state.counters["peak_MB"] = bench::peakResidentMegabytes();
        bench::reportMegapixelsPerSecond(state, photoWidth, photoHeight);
    }

    void projectLoad(benchmark::State& state)
    {
        // Has its own file, written before the timed loop, so this case also works when it is run
        // alone through a filter.
        const auto file = scratchFolder().getChildFile("camera-load.qhp");
        if (! saveProject(file))
        {
            state.SkipWithError("the project could not be written");
            return;
        }
        for (auto _ : state)
        {
            // Declared inside the loop, so freeing the loaded document is part of the time too.
            // The source may be touched only after isUsable has passed.
            ProjectContent content = ProjectFiles::readProjectFile(file);
            if (! content.isUsable())
            {
                state.SkipWithError("the project could not be read");
                break;
            }
            benchmark::DoNotOptimize(content.source->data);
        }
        state.counters["file_MB"] = (double) file.getSize() / 1.0e6;
        state.counters["peak_MB"] = bench::peakResidentMegabytes();
        bench::reportMegapixelsPerSecond(state, photoWidth, photoHeight);
    }

    // Each iteration starts from an empty application folder, as the first start does.
    void firstStartPresetInstall(benchmark::State& state)
    {
        const auto home = scratchFolder().getChildFile("home");
        // Must come before the first getFolder call: the loop deletes the application folder
        // recursively, and that has to be the one under the scratch home. The change lasts for the
        // rest of the process.
        setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
        registerEffectClasses();

        int styles = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            // Emptying the folder happens with the clock stopped, so only the installation is
            // measured.
            SxAppDataFolder::getFolder().deleteRecursively();
            SxAppDataFolder::getFolder().createDirectory();
            state.ResumeTiming();

            // Reset in each iteration, so the counter gives the styles of one install and not the
            // sum over all iterations.
            styles = 0;
            for (const auto& row : EffectRegistration::getCategoryTable())
                for (const char* className : row.classNames)
                    if (std::unique_ptr<Layer> style { EffectRegistration::createLayerOfClass(className) })
                    {
                        style->installBuiltInPresets();
                        ++styles;
                    }
        }
        state.counters["styles"] = styles;
        state.counters["peak_MB"] = bench::peakResidentMegabytes();
        home.deleteRecursively();
    }
}

BENCHMARK(projectSave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(projectLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
// Without a fixed iteration count the library may call the function several times while it looks
// for one, so each call sets up its home folder and removes it again.
BENCHMARK(firstStartPresetInstall)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
