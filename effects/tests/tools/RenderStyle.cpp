// Renders one effect style on a picture, for tests, benchmarks and looking at a style's output:
//
//   corvella_render_style --style Watercolor [--preset file.pre] [--set key=value ...]
//                         --in in.jpg --out out.png [--full] [--seed N] [--pack Fullkit.bin]
//   corvella_render_style --time [--style CLASS] [--in photo.jpg] [--seed N] [--pack Fullkit.bin]
//   corvella_render_style --style Watercolor --list-presets
//   corvella_render_style --list-styles
//
// The style is made with the process's random generator seeded (default 1), so a run repeats
// exactly. As in the program's window, the style is given the picture first and then a preset,
// then each --set, is loaded over that look, so the spotlights, clicks and placed items a preset
// holds are the ones rendered. Without --full the picture is first fitted into the preview size,
// as the program's canvas shows it.
//
// --list-presets installs the style's built-in presets where the window keeps them (under $HOME)
// and prints their files, sorted, one a line, for --preset. --list-styles prints each effect
// app's key and its styles' class names, an app a line, in the window's order.
//
// --time prints the style timing table (StyleTiming.h) of every rendering style, or of the one
// named, on the photo scaled to each size or on a generated picture.
//
// The GPU passes are those the program installs at start-up. A render that fails (a GPU pass
// that cannot run, a missing resource) writes nothing and exits with 1 and one message, which
// carries what the toolkit's log said meanwhile.
#include "EffectClasses.h"
#include "StyleTiming.h"

#include "app/EffectRegistration.h"
#include "app/Layer.h"
#include "app/LayerCallback.h"
#include "app/PresetFiles.h"
#include "foundation/SxImageFileReader.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxImageWriter.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "gpu/GPUFlowFieldPasses.h"
#include "platform/SxProcesses.h"
#include "resources/EmbeddedResources.h"

#include <tbb/task_group.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace
{
    constexpr int previewSide = 1500;
    constexpr int renderFailedExitCode = 1;

    // Keeps the toolkit's log for the run: a failed render tells it in its one message, and a
    // good one passes it on to the error stream as the toolkit would.
    class HeldLog : public juce::Logger
    {
    public:
        HeldLog() { juce::Logger::setCurrentLogger(this); }
        ~HeldLog() override { juce::Logger::setCurrentLogger(nullptr); }
        void logMessage(const juce::String& message) override { lines.add(message); }
        void passOn() const
        {
            for (const auto& line : lines)
                std::fprintf(stderr, "%s\n", line.toRawUTF8());
        }
        juce::String asNote() const { return lines.isEmpty() ? juce::String() : " (" + lines.joinIntoString("; ") + ")"; }

    private:
        juce::StringArray lines;
    };

    struct Options
    {
        juce::String style, preset, in, out, pack, peakReport;
        juce::StringPairArray settings;
        bool fullSize = false, timing = false, listPresets = false, listStyles = false;
        int64_t seed = 1;
    };

    int usage(const char* message)
    {
        std::fprintf(stderr, "corvella_render_style: %s\n"
                             "usage: corvella_render_style --style CLASS [--preset FILE] [--set KEY=VALUE ...]\n"
                             "       --in IMAGE --out IMAGE [--full] [--seed N] [--pack FILE] [--peak-report FILE]\n"
                             "       corvella_render_style --time [--style CLASS] [--in PHOTO] [--seed N] [--pack FILE]\n"
                             "       corvella_render_style --style CLASS --list-presets | --list-styles\n",
                     message);
        return 2;
    }

    // False with a message on a malformed command line.
    bool parse(int argc, char** argv, Options& options, juce::String& error)
    {
        for (int i = 1; i < argc; ++i)
        {
            const juce::String arg(argv[i]);
            if (bool* flag = arg == "--full"           ? &options.fullSize
                             : arg == "--time"         ? &options.timing
                             : arg == "--list-presets" ? &options.listPresets
                             : arg == "--list-styles"  ? &options.listStyles
                                                       : nullptr)
            {
                *flag = true;
                continue;
            }
            if (i + 1 >= argc)
            {
                error = arg + " needs a value";
                return false;
            }
            const juce::String value = juce::String::fromUTF8(argv[++i]);
            if (arg == "--style") options.style = value;
            else if (arg == "--preset") options.preset = value;
            else if (arg == "--in") options.in = value;
            else if (arg == "--out") options.out = value;
            else if (arg == "--pack") options.pack = value;
            else if (arg == "--peak-report") options.peakReport = value;
            else if (arg == "--seed") options.seed = value.getLargeIntValue();
            else if (arg == "--set" && value.containsChar('='))
                options.settings.set(value.upToFirstOccurrenceOf("=", false, false),
                                     value.fromFirstOccurrenceOf("=", false, false));
            else
            {
                error = "unknown or malformed option " + arg;
                return false;
            }
        }
        if (options.listPresets && options.style.isEmpty())
            error = "--list-presets needs --style";
        else if (! options.timing && ! options.listPresets && ! options.listStyles
                 && (options.style.isEmpty() || options.in.isEmpty() || options.out.isEmpty()))
            error = "--style, --in and --out are required";
        return error.isEmpty();
    }

    juce::File absolute(const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile(path);
    }

    void useResourcePack(const juce::String& path)
    {
        const juce::File pack = path.isNotEmpty() ? absolute(path)
                                                  : juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                                                        .getSiblingFile("Fullkit.bin");
        const juce::File chosen = pack.existsAsFile() ? pack : juce::File(CORVELLA_RESOURCE_PACK_PATH);
        setResourcePackStreamSource([chosen] { return std::unique_ptr<juce::InputStream>(chosen.createInputStream()); });
    }

    // The preset, then the single settings, over the style's current look.
    bool applySettings(Layer& style, const Options& options, juce::String& error)
    {
        if (options.preset.isNotEmpty())
        {
            const PresetContent content = PresetFiles::readPresetFile(absolute(options.preset));
            if (! PresetFiles::applyToLayer(content, style))
            {
                error = "cannot read the preset " + options.preset;
                return false;
            }
        }
        if (options.settings.size() > 0)
        {
            SxPropertySet set;
            style.saveProperties(set, nullptr);
            for (const auto& key : options.settings.getAllKeys())
                set.setStringValue(key, options.settings[key]);
            style.loadProperties(set, nullptr);
        }
        return true;
    }

    int printStyleTable()
    {
        for (const auto& category : EffectRegistration::getCategoryTable())
        {
            std::printf("%s", category.key);
            for (const char* name : category.classNames)
                std::printf(" %s", name);
            std::printf("\n");
        }
        return 0;
    }

    int printBuiltInPresets(Layer& style)
    {
        style.installBuiltInPresets();
        juce::Array<juce::File> files = style.getPresetFolder({}).findChildFiles(
            juce::File::findFiles, true, juce::String("*") + PresetFiles::effectExtension);
        files.sort();
        for (const juce::File& file : files)
            std::printf("%s\n", file.getFullPathName().toRawUTF8());
        return 0;
    }

    int printTimingTable(const Options& options)
    {
        SxOpenedImageFile opened;
        if (options.in.isNotEmpty())
        {
            opened = openImageFileForDocument(absolute(options.in));
            if (! opened.isOk())
                return usage(("cannot open " + options.in + ": " + opened.message).toRawUTF8());
        }
        const styletiming::WholeProcessInput whole {
            juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName(),
            options.in.isNotEmpty() ? absolute(options.in).getFullPathName() : juce::String(),
            options.pack.isNotEmpty() ? absolute(options.pack).getFullPathName() : juce::String()
        };
        return styletiming::printStyleTimingTable(std::move(opened.image), options.style, options.seed, whole);
    }

    // Last, so the peak covers the encode too; the timing table reads it.
    void reportPeak(const Options& options)
    {
        if (options.peakReport.isNotEmpty() && ! styletiming::writeResidentPeak(absolute(options.peakReport)))
            std::fprintf(stderr, "corvella_render_style: cannot write %s\n", options.peakReport.toRawUTF8());
    }

    int run(const Options& options)
    {
        // No toolkit start-up: the harness shows nothing, so it never opens the display.
        installEmbeddedResources();
        useResourcePack(options.pack);
        registerEffectClasses();
        installGpuFlowFieldPasses();
        if (options.timing)
            return printTimingTable(options);
        if (options.listStyles)
            return printStyleTable();
        setSystemRandomSeed(options.seed);

        // Making a style reads the resource pack's index, which needs no photo: the photo
        // decodes meanwhile, and the style is still made on this thread, as the window makes it.
        SxOpenedImageFile opened;
        tbb::task_group decoding;
        if (! options.listPresets)
            decoding.run([&opened, &options] { opened = openImageFileForDocument(absolute(options.in)); });
        // The picture stands in for the window's work image: the styles place what a preset
        // stores (spotlights, clicks, items) on it. It outlives the style.
        std::unique_ptr<PresetRenderingLayerCallback> window;
        std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(options.style.toRawUTF8()));
        decoding.wait();
        if (style == nullptr)
            return usage(("no style named " + options.style).toRawUTF8());
        if (options.listPresets)
            return printBuiltInPresets(*style);

        if (! opened.isOk())
            return usage(("cannot open " + options.in + ": " + opened.message).toRawUTF8());
        SxImageRgbaBytes& input = *opened.image;
        if (! options.fullSize && (input.width > previewSide || input.height > previewSide))
            input.resizeToFit(SxRectF { 0.0f, 0.0f, (float) previewSide - 1.0f, (float) previewSide - 1.0f });

        const HeldLog log;
        RenderRequest request;
        request.input = &input;
        request.base = &input;
        request.fullSize = options.fullSize ? 1 : 0;
        request.scale = (float) juce::jmax(input.width, input.height) / 1024.0f;
        window = std::make_unique<PresetRenderingLayerCallback>(&input, request.scale);
        style->setLayerCallback(window.get());
        style->setSourceImage(&input, false);
        juce::String error;
        if (! applySettings(*style, options, error))
            return usage(error.toRawUTF8());
        if (options.fullSize)
            style->beginFullSizeRender(&input, &input);
        const SxImageRgbaBytes* result = style->getResult(request);
        if (options.fullSize)
            style->endFullSizeRender(&input, &input);
        if (const juce::String failure = style->getRenderFailure(); failure.isNotEmpty())
        {
            std::fprintf(stderr, "corvella_render_style: the render failed: %s%s\n", failure.toRawUTF8(),
                         log.asNote().toRawUTF8());
            return renderFailedExitCode;
        }
        log.passOn();
        if (result == nullptr)
            return usage("the style rendered nothing");

        // The heaps' free pages go back beside the encode, on another core: the exit, which
        // takes back all the rest on one, then has fewer to take.
        tbb::task_group trimming;
#if defined(__GLIBC__)
        trimming.run([] { malloc_trim(0); });
#endif
        const auto saved = SxImageWriter::saveImageFile(*result, absolute(options.out), {});
        trimming.wait();
        if (! saved.ok)
            return usage(("cannot write " + options.out + ": " + saved.message).toRawUTF8());
        reportPeak(options);
        // The file is complete and closed: the process ends here, and the system takes back its
        // pictures and buffers at once instead of each being freed and the thread pool wound down.
        std::fflush(nullptr);
        std::_Exit(0);
    }
}

int main(int argc, char** argv)
{
    SxPlatform::returnLargeBlocksWhenFreed();
    Options options;
    juce::String error;
    if (! parse(argc, argv, options, error))
        return usage(error.toRawUTF8());
    return run(options);
}
