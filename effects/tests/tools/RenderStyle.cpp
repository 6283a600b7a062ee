// Renders one effect style on a picture, for tests, benchmarks and looking at a style's output:
//
//   corvella_render_style --style Watercolor [--preset file.pre] [--set key=value ...]
//                         --in in.jpg --out out.png [--full] [--seed N] [--pack Fullkit.bin]
//   corvella_render_style --time [--style CLASS] [--in photo.jpg] [--seed N] [--pack Fullkit.bin]
//
// The style is made with the process's random generator seeded (default 1), so a run repeats
// exactly. As in the program's window, the style is given the picture first and then a preset,
// then each --set, is loaded over that look, so the spotlights, clicks and placed items a preset
// holds are the ones rendered. Without --full the picture is first fitted into the preview size,
// as the program's canvas shows it.
//
// --time prints the style timing table (StyleTiming.h) of every rendering style, or of the one
// named, on the photo scaled to each size or on a generated picture.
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
#include "resources/EmbeddedResources.h"

#include <cstdio>
#include <memory>
#include <utility>

namespace
{
    constexpr int previewSide = 1500;

    struct Options
    {
        juce::String style, preset, in, out, pack;
        juce::StringPairArray settings;
        bool fullSize = false, timing = false;
        int64_t seed = 1;
    };

    int usage(const char* message)
    {
        std::fprintf(stderr, "corvella_render_style: %s\n"
                             "usage: corvella_render_style --style CLASS [--preset FILE] [--set KEY=VALUE ...]\n"
                             "       --in IMAGE --out IMAGE [--full] [--seed N] [--pack FILE]\n"
                             "       corvella_render_style --time [--style CLASS] [--in PHOTO] [--seed N] [--pack FILE]\n",
                     message);
        return 2;
    }

    // False with a message on a malformed command line.
    bool parse(int argc, char** argv, Options& options, juce::String& error)
    {
        for (int i = 1; i < argc; ++i)
        {
            const juce::String arg(argv[i]);
            if (arg == "--full" || arg == "--time")
            {
                (arg == "--full" ? options.fullSize : options.timing) = true;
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
        if (! options.timing && (options.style.isEmpty() || options.in.isEmpty() || options.out.isEmpty()))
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

    int printTimingTable(const Options& options)
    {
        SxOpenedImageFile opened;
        if (options.in.isNotEmpty())
        {
            opened = openImageFileForDocument(absolute(options.in));
            if (! opened.isOk())
                return usage(("cannot open " + options.in + ": " + opened.message).toRawUTF8());
        }
        return styletiming::printStyleTimingTable(std::move(opened.image), options.style, options.seed);
    }

    int run(const Options& options)
    {
        // No toolkit start-up: the harness shows nothing, so it never opens the display.
        installEmbeddedResources();
        useResourcePack(options.pack);
        registerEffectClasses();
        if (options.timing)
            return printTimingTable(options);
        setSystemRandomSeed(options.seed);

        // The picture stands in for the window's work image: the styles place what a preset
        // stores (spotlights, clicks, items) on it. It outlives the style.
        std::unique_ptr<PresetRenderingLayerCallback> window;
        std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(options.style.toRawUTF8()));
        if (style == nullptr)
            return usage(("no style named " + options.style).toRawUTF8());

        SxOpenedImageFile opened = openImageFileForDocument(absolute(options.in));
        if (! opened.isOk())
            return usage(("cannot open " + options.in + ": " + opened.message).toRawUTF8());
        SxImageRgbaBytes& input = *opened.image;
        if (! options.fullSize && (input.width > previewSide || input.height > previewSide))
            input.resizeToFit(SxRectF { 0.0f, 0.0f, (float) previewSide - 1.0f, (float) previewSide - 1.0f });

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
        if (result == nullptr)
            return usage("the style rendered nothing");

        const auto saved = SxImageWriter::saveImageFile(*result, absolute(options.out), {});
        if (! saved.ok)
            return usage(("cannot write " + options.out + ": " + saved.message).toRawUTF8());
        return 0;
    }
}

int main(int argc, char** argv)
{
    Options options;
    juce::String error;
    if (! parse(argc, argv, options, error))
        return usage(error.toRawUTF8());
    return run(options);
}
