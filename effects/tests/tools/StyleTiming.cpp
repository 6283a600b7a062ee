#include "StyleTiming.h"

#include "BrushedSample.h"
#include "ComicSampleItems.h"

#include "PassThroughEffect.h"
#include "app/EffectRegistration.h"
#include "app/Layer.h"
#include "app/LayerCallback.h"
#include "app/RenderRequest.h"
#include "effects/stylized_watercolour/StylizedWatercolor.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxSystemRandom.h"

#include "foundation/SxImageWriter.h"
#include "foundation/SxPropertySet.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace styletiming
{
    namespace
    {
        // Gradients, a dark disc and position-hashed noise: edges and texture for the paint
        // filters to work on, the same at every run.
        SxHeldImage<SxImageRgbaBytes> makePhotoLike(int width, int height)
        {
            SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(width, height));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const uint32_t hash = ((uint32_t) x * 73856093u) ^ ((uint32_t) y * 19349663u);
                    const int noise = (int) ((hash * 2654435761u) >> 28) - 8;
                    const int64_t dx = x - width / 2, dy = y - height / 3;
                    const bool inDisc = dx * dx + dy * dy < (int64_t) width * height / 20;
                    const auto channel = [noise](int v) { return (uint8_t) std::clamp(v + noise, 0, 255); };
                    image->setPixel(packed::make(255, channel(inDisc ? 40 : 255 * x / width),
                                                 channel(255 * y / height), channel(inDisc ? 30 : 180)),
                                    x, y);
                }
            return image;
        }

        SxHeldImage<SxImageRgbaBytes> pictureOfSize(const SxImageRgbaBytes* photo, int width, int height)
        {
            if (photo == nullptr)
                return makePhotoLike(width, height);
            SxHeldImage<SxImageRgbaBytes> picture(photo->clone());
            picture->resize(width, height, ResampleQuality::automatic);
            return picture;
        }

        RenderRequest requestFor(SxImageRgbaBytes& input, bool fullSize)
        {
            RenderRequest request;
            request.input = &input;
            request.base = &input;
            request.fullSize = fullSize ? 1 : 0;
            request.scale = (float) std::max(input.width, input.height) / 1024.0f;
            return request;
        }

        std::unique_ptr<Layer> makeStyle(const juce::String& name, int64_t seed, SxImageRgbaBytes& input,
                                         LayerCallback* callback = nullptr)
        {
            setSystemRandomSeed(seed);
            std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(name));
            if (style == nullptr)
                return style;
            if (callback != nullptr)
                style->setLayerCallback(callback);
            style->setSourceImage(&input, false);
            return style;
        }

        template <typename Work>
        double millisecondsOf(Work&& work)
        {
            const auto start = std::chrono::steady_clock::now();
            work();
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }

        // Freed blocks the allocator keeps count as resident: they are handed back first. Then
        // the kernel resets the high-water mark to what is resident now when "5" is written to
        // clear_refs, so what a render adds to it is that render's own.
        void resetPeakResident()
        {
            malloc_trim(0);
            std::ofstream("/proc/self/clear_refs") << "5";
        }

        // A "Vm…:" line of the process's status in megabytes.
        double statusMegabytes(const char* field)
        {
            std::ifstream status("/proc/self/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind(field, 0) == 0)
                    return std::stod(line.substr(std::strlen(field))) / 1024.0; // kilobytes
            return 0.0;
        }

        // Between slider moves the caches stay; a changed setting marks the render needed.
        // Decorations a user adds, placed on a style once it is made (its construction may clear
        // them) and removed after the run; none for a plain row.
        struct Decoration
        {
            void (*place)(int width, int height) = nullptr;
            void (*clear)() = nullptr;
        };

        // Styles timed a second time with what the user places on them.
        struct DecoratedRow
        {
            const char* className;
            const char* rowName;
            Decoration decoration;
        };
        const DecoratedRow decoratedRows[] = {
            { "Comic", "Comic + 10 items", { comicsample::placeTenItems, comicsample::clearItems } },
            { "Halftone", "Halftone + 10 items", { comicsample::placeTenItems, comicsample::clearItems } },
            { "SingleHDR", "SingleHDR brushed", { brushedsample::brushHdr, brushedsample::clearHdr } },
            { "Soft_Glow", "Soft_Glow brushed", { brushedsample::brushSoftGlow, brushedsample::clearSoftGlow } },
        };

        std::unique_ptr<Layer> makeDecoratedStyle(const juce::String& name, int64_t seed, SxImageRgbaBytes& input,
                                                  const Decoration& decoration, LayerCallback* callback = nullptr)
        {
            std::unique_ptr<Layer> style = makeStyle(name, seed, input, callback);
            if (decoration.place != nullptr)
                decoration.place(input.width, input.height);
            return style;
        }

        // A stored number a control moves: its key and the text it holds before the move.
        struct MovableKey
        {
            juce::String key;
            juce::String value;
        };

        bool isNumber(const juce::String& text)
        {
            return text.isNotEmpty() && text.containsOnly("0123456789.-+eE");
        }

        std::vector<MovableKey> storedNumbers(const Layer& style)
        {
            SxPropertySet set;
            style.saveProperties(set, nullptr);
            std::vector<MovableKey> keys;
            const auto& pairs = set.getAllProperties();
            for (int i = 0; i < pairs.size(); ++i)
                if (isNumber(pairs.getAllValues()[i]))
                    keys.push_back({ pairs.getAllKeys()[i], pairs.getAllValues()[i] });
            return keys;
        }

        void loadStoredNumber(Layer& style, const juce::String& key, const juce::String& value)
        {
            SxPropertySet set;
            style.saveProperties(set, nullptr);
            set.setStringValue(key, value);
            style.loadProperties(set, nullptr);
        }

        // Moves one stored number as its control would: a tenth of its value up, else down, else
        // by one (whole numbers and flags), keeping the first move that the style's load keeps
        // inside its range. False when no move holds (a number no control changes).
        bool moveStoredNumber(Layer& style, const MovableKey& moved)
        {
            const double value = moved.value.getDoubleValue();
            const double tenth = std::abs(value) * 0.1;
            for (const double candidate : { value + tenth, value - tenth, value + 1.0, value - 1.0 })
            {
                if (candidate == value)
                    continue;
                loadStoredNumber(style, moved.key, juce::String(candidate));
                SxPropertySet after;
                style.saveProperties(after, nullptr);
                if (after.getValue(moved.key, {}) != moved.value)
                    return true;
            }
            return false;
        }

        struct ChangeTimes
        {
            double median = 0.0, worst = 0.0;
            int controls = 0;
        };

        double medianOf(std::vector<double> times)
        {
            std::nth_element(times.begin(), times.begin() + (long) (times.size() / 2), times.end());
            return times[times.size() / 2];
        }

        // The preview render after a control moves, caches warm: each stored number of the style
        // moved once (then put back and rendered again before the next), the render after each
        // move timed. What a move does not invalidate stays cached, as between a user's slider
        // moves. A style with no number that moves is timed on a plain re-render.
        ChangeTimes changePreviewMilliseconds(const juce::String& name, SxImageRgbaBytes& input,
                                              SxImageRgbaBytes& fullSize, int64_t seed, const Decoration& decoration)
        {
            // What the window gives a style while its controls move: the preview's picture as the
            // work image, and the photo it shows at full size, which a style may trace or sample
            // instead of the preview (an outline, a palette).
            PresetRenderingLayerCallback window(&input, &fullSize, requestFor(input, false).scale);
            const std::unique_ptr<Layer> style = makeDecoratedStyle(name, seed, input, decoration, &window);
            RenderRequest request = requestFor(input, false);
            style->getResult(request);
            std::vector<double> times;
            for (const MovableKey& key : storedNumbers(*style))
            {
                if (! moveStoredNumber(*style, key))
                    continue;
                style->setNeedsRender(true);
                times.push_back(millisecondsOf([&] { style->getResult(request); }));
                loadStoredNumber(*style, key.key, key.value);
                style->setNeedsRender(true);
                style->getResult(request);
            }
            ChangeTimes result;
            result.controls = (int) times.size();
            if (times.empty())
            {
                style->setNeedsRender(true);
                times.push_back(millisecondsOf([&] { style->getResult(request); }));
            }
            result.worst = *std::max_element(times.begin(), times.end());
            result.median = medianOf(times);
            return result;
        }

        struct FullSizeRun
        {
            double milliseconds = 0.0, peakMegabytes = 0.0;
        };

        // A save renders once on a fresh copy of the style: nothing is cached at that size. Its
        // peak is what it added to the memory resident before it (what earlier styles keep in
        // the process's caches is not its own).
        FullSizeRun fullSizeRun(const juce::String& name, SxImageRgbaBytes& input, int64_t seed,
                                const Decoration& decoration)
        {
            resetPeakResident();
            FullSizeRun run;
            const double residentBefore = statusMegabytes("VmRSS:");
            {
                const std::unique_ptr<Layer> style = makeDecoratedStyle(name, seed, input, decoration);
                RenderRequest request = requestFor(input, true);
                run.milliseconds = millisecondsOf([&] {
                    style->beginFullSizeRender(&input, &input);
                    style->getResult(request);
                    style->endFullSizeRender(&input, &input);
                });
            }
            run.peakMegabytes = std::max(0.0, statusMegabytes("VmHWM:") - residentBefore);
            return run;
        }

        struct WholeProcessRun
        {
            double milliseconds = 0.0, peakMegabytes = 0.0;
            bool ok = false;
        };

        std::vector<std::string> wholeProcessArguments(const WholeProcessInput& whole, const juce::String& name,
                                                       int64_t seed, const juce::File& out, const juce::File& peakReport)
        {
            std::vector<std::string> args { whole.executable.toStdString(), "--style", name.toStdString(), "--full",
                                            "--in", whole.photo.toStdString(), "--out",
                                            out.getFullPathName().toStdString(), "--seed", std::to_string(seed) };
            if (whole.pack.isNotEmpty())
                args.insert(args.end(), { "--pack", whole.pack.toStdString() });
            args.insert(args.end(), { "--peak-report", peakReport.getFullPathName().toStdString() });
            return args;
        }

        // What a user's save from the command line costs: a process of its own (the harness as
        // `--style S --full`) that decodes the JPEG, renders at full size and encodes a JPEG,
        // timed from its start to its end. Its peak is the one the child reads from the kernel
        // at its end: the peak the kernel reports for a child started by exec starts from the
        // high-water mark of the process that started it, which here holds every earlier
        // style's previews and caches, so it would say more about this table than the style.
        WholeProcessRun wholeProcessRun(const WholeProcessInput& whole, const juce::String& name, int64_t seed)
        {
            WholeProcessRun run;
            if (whole.photo.isEmpty() || whole.executable.isEmpty())
                return run;
            const juce::TemporaryFile out(".jpg"), peakReport(".txt");
            std::vector<std::string> args = wholeProcessArguments(whole, name, seed, out.getFile(), peakReport.getFile());
            std::vector<char*> argv;
            for (auto& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);

            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            pid_t child = 0;
            const auto start = std::chrono::steady_clock::now();
            const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (spawned != 0)
                return run;
            int status = 0;
            if (waitpid(child, &status, 0) != child)
                return run;
            run.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            run.peakMegabytes = peakReport.getFile().loadFileAsString().getDoubleValue() / 1024.0; // kilobytes
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.peakMegabytes > 0.0;
            return run;
        }

        double megapixelsPerSecond(const SxImageRgbaBytes& image, double milliseconds)
        {
            return milliseconds > 0.0 ? (double) image.width * image.height / 1.0e3 / milliseconds : 0.0;
        }

        // The stylized watercolours' dab layer alone, drawn by one road: the median of the
        // preview runs after a first one, then one full-size run with its peak. Negative when
        // the road could not draw (the GPU road without GL).
        constexpr int dabLayerPreviewRuns = 5;

        double dabLayerMilliseconds(SxImageRgbaBytes& layer, sumivo::DabRoad road, int runs)
        {
            const StylizedWatercolorSettings look;
            const float scale = (float) std::max(layer.width, layer.height) / 1024.0f;
            std::vector<double> times;
            for (int i = 0; i < runs; ++i)
            {
                bool drawn = false;
                times.push_back(millisecondsOf([&] { drawn = sumivo::paintDabs(layer, look, scale, road); }));
                if (! drawn)
                    return -1.0;
            }
            std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
            return times[(size_t) runs / 2];
        }

        void printDabLayerRow(const char* rowName, sumivo::DabRoad road, const SxImageRgbaBytes& preview,
                              const SxImageRgbaBytes& full)
        {
            SxImageRgbaBytes previewLayer(preview.width, preview.height);
            const double previewMs = dabLayerMilliseconds(previewLayer, road, dabLayerPreviewRuns);
            resetPeakResident();
            const double residentBefore = statusMegabytes("VmRSS:");
            double fullMs = -1.0;
            {
                SxImageRgbaBytes fullLayer(full.width, full.height);
                fullMs = dabLayerMilliseconds(fullLayer, road, 1);
            }
            const double renderMegabytes = std::max(0.0, statusMegabytes("VmHWM:") - residentBefore);
            if (previewMs < 0.0 || fullMs < 0.0)
            {
                std::printf("%-28s %10s\n", rowName, "cannot draw");
                return;
            }
            // The preview figure stands under "change ms": the layer has no controls of its own.
            std::printf("%-28s %10.1f %10s %8s %10.1f %9.1f %9.0f %10s %9s\n", rowName, previewMs, "-", "-", fullMs,
                        megapixelsPerSecond(full, fullMs), renderMegabytes, "-", "-");
            std::fflush(stdout);
        }

        // A decorated row has no whole-process figures: the harness's own run places nothing.
        void printRow(const char* rowName, const juce::String& name, SxImageRgbaBytes& preview, SxImageRgbaBytes& full,
                      int64_t seed, const Decoration& decoration, const WholeProcessInput* whole)
        {
            const ChangeTimes change = changePreviewMilliseconds(name, preview, full, seed, decoration);
            if (decoration.clear != nullptr)
                decoration.clear();
            const FullSizeRun fullRun = fullSizeRun(name, full, seed, decoration);
            if (decoration.clear != nullptr)
                decoration.clear();
            const WholeProcessRun wholeRun = whole != nullptr ? wholeProcessRun(*whole, name, seed) : WholeProcessRun {};
            std::printf("%-28s %10.1f %10.1f %8d %10.1f %9.1f %9.0f", rowName, change.median, change.worst,
                        change.controls, fullRun.milliseconds, megapixelsPerSecond(full, fullRun.milliseconds),
                        fullRun.peakMegabytes);
            if (wholeRun.ok)
                std::printf(" %10.1f %9.0f\n", wholeRun.milliseconds, wholeRun.peakMegabytes);
            else
                std::printf(" %10s %9s\n", "-", "-");
            std::fflush(stdout);
        }
    }

    bool writeResidentPeak(const juce::File& file)
    {
        const double kilobytes = statusMegabytes("VmHWM:") * 1024.0;
        return kilobytes > 0.0 && file.replaceWithText(juce::String(juce::roundToInt(kilobytes)));
    }

    juce::StringArray timedStyleNames(const juce::String& onlyStyle)
    {
        juce::StringArray names;
        for (const auto& row : EffectRegistration::getCategoryTable())
            for (const char* className : row.classNames)
            {
                const std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(className));
                if (style != nullptr && ! isPassThroughStyle(*style) && (onlyStyle.isEmpty() || onlyStyle == className))
                    names.add(className);
            }
        return names;
    }

    int printStyleTimingTable(SxHeldImage<SxImageRgbaBytes> photo, const juce::String& onlyStyle, int64_t seed,
                              WholeProcessInput whole)
    {
        const juce::StringArray names = timedStyleNames(onlyStyle);
        if (names.isEmpty())
        {
            std::fprintf(stderr, "corvella_render_style: no rendering style named %s\n", onlyStyle.toRawUTF8());
            return 2;
        }
        const SxHeldImage<SxImageRgbaBytes> preview = pictureOfSize(photo.get(), previewWidth, previewHeight);
        const SxHeldImage<SxImageRgbaBytes> full = pictureOfSize(photo.get(), fullWidth, fullHeight);
        const bool photoIsFullSize = photo != nullptr && photo->width == fullWidth && photo->height == fullHeight;
        photo.reset();

        // The whole process reads a JPEG of the full size: the photo itself when it has that
        // size, else the full-size picture saved once for the table.
        std::unique_ptr<juce::TemporaryFile> savedFull;
        if (! photoIsFullSize || whole.photo.isEmpty())
        {
            savedFull = std::make_unique<juce::TemporaryFile>(".jpg");
            const bool saved = SxImageWriter::saveImageFile(*full, savedFull->getFile(), {}).ok;
            whole.photo = saved ? savedFull->getFile().getFullPathName() : juce::String();
        }

        std::printf("%-28s %10s %10s %8s %10s %9s %9s %10s %9s\n", "style", "change ms", "worst ms", "controls",
                    "full ms", "full MP/s", "render MB", "whole ms", "whole MB");
        for (const juce::String& name : names)
        {
            printRow(name.toRawUTF8(), name, *preview, *full, seed, {}, &whole);
            for (const auto& row : decoratedRows)
                if (name == row.className)
                    printRow(row.rowName, name, *preview, *full, seed, row.decoration, nullptr);
            // Both stylized watercolours paint the same dab layer: its two roads, once.
            if (name == "StylizedWatercolor")
            {
                printDabLayerRow("Sumivo dab layer, GPU road", sumivo::DabRoad::gpu, *preview, *full);
                printDabLayerRow("Sumivo dab layer, CPU road", sumivo::DabRoad::cpu, *preview, *full);
            }
        }
        return 0;
    }
}
