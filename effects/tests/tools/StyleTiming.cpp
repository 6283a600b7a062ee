#include "StyleTiming.h"

#include "BrushedSample.h"
#include "ComicSampleItems.h"

#include "PassThroughEffect.h"
#include "app/EffectRegistration.h"
#include "app/Layer.h"
#include "app/RenderRequest.h"
#include "effects/stylized_watercolour/StylizedWatercolor.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxSystemRandom.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace styletiming
{
    namespace
    {
        constexpr int warmRenders = 5; // timed preview renders after the first; the median is shown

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

        std::unique_ptr<Layer> makeStyle(const juce::String& name, int64_t seed, SxImageRgbaBytes& input)
        {
            setSystemRandomSeed(seed);
            std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(name));
            if (style != nullptr)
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

        // Peak resident memory since the last reset; the kernel resets it when "5" is written
        // to clear_refs, so each full-size render reports its own peak.
        void resetPeakResident()
        {
            std::ofstream("/proc/self/clear_refs") << "5";
        }

        double peakResidentMegabytes()
        {
            std::ifstream status("/proc/self/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("VmHWM:", 0) == 0)
                    return std::stod(line.substr(6)) / 1024.0; // kilobytes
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
                                                  const Decoration& decoration)
        {
            std::unique_ptr<Layer> style = makeStyle(name, seed, input);
            if (decoration.place != nullptr)
                decoration.place(input.width, input.height);
            return style;
        }

        double warmPreviewMilliseconds(const juce::String& name, SxImageRgbaBytes& input, int64_t seed,
                                       const Decoration& decoration)
        {
            const std::unique_ptr<Layer> style = makeDecoratedStyle(name, seed, input, decoration);
            RenderRequest request = requestFor(input, false);
            style->getResult(request);
            std::vector<double> times;
            for (int i = 0; i < warmRenders; ++i)
            {
                style->setNeedsRender(true);
                times.push_back(millisecondsOf([&] { style->getResult(request); }));
            }
            std::nth_element(times.begin(), times.begin() + warmRenders / 2, times.end());
            return times[warmRenders / 2];
        }

        struct FullSizeRun
        {
            double milliseconds = 0.0, peakMegabytes = 0.0;
        };

        // A save renders once on a fresh copy of the style: nothing is cached at that size.
        FullSizeRun fullSizeRun(const juce::String& name, SxImageRgbaBytes& input, int64_t seed,
                                const Decoration& decoration)
        {
            resetPeakResident();
            FullSizeRun run;
            {
                const std::unique_ptr<Layer> style = makeDecoratedStyle(name, seed, input, decoration);
                RenderRequest request = requestFor(input, true);
                run.milliseconds = millisecondsOf([&] {
                    style->beginFullSizeRender(&input, &input);
                    style->getResult(request);
                    style->endFullSizeRender(&input, &input);
                });
            }
            run.peakMegabytes = peakResidentMegabytes();
            return run;
        }

        double megapixelsPerSecond(const SxImageRgbaBytes& image, double milliseconds);

        void printRow(const char* rowName, const juce::String& name, SxImageRgbaBytes& preview, SxImageRgbaBytes& full,
                      int64_t seed, const Decoration& decoration)
        {
            const double previewMs = warmPreviewMilliseconds(name, preview, seed, decoration);
            if (decoration.clear != nullptr)
                decoration.clear();
            const FullSizeRun fullRun = fullSizeRun(name, full, seed, decoration);
            if (decoration.clear != nullptr)
                decoration.clear();
            std::printf("%-28s %12.1f %12.1f %12.1f %12.1f %9.0f\n", rowName, previewMs,
                        megapixelsPerSecond(preview, previewMs), fullRun.milliseconds,
                        megapixelsPerSecond(full, fullRun.milliseconds), fullRun.peakMegabytes);
            std::fflush(stdout);
        }

        double megapixelsPerSecond(const SxImageRgbaBytes& image, double milliseconds)
        {
            return milliseconds > 0.0 ? (double) image.width * image.height / 1.0e3 / milliseconds : 0.0;
        }

        // The stylized watercolours' dab layer alone, drawn by one road: the median of the
        // preview runs after a first one, then one full-size run with its peak. Negative when
        // the road could not draw (the GPU road without GL).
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
            const double previewMs = dabLayerMilliseconds(previewLayer, road, warmRenders);
            resetPeakResident();
            double fullMs = -1.0;
            {
                SxImageRgbaBytes fullLayer(full.width, full.height);
                fullMs = dabLayerMilliseconds(fullLayer, road, 1);
            }
            if (previewMs < 0.0 || fullMs < 0.0)
            {
                std::printf("%-28s %12s\n", rowName, "cannot draw");
                return;
            }
            std::printf("%-28s %12.1f %12.1f %12.1f %12.1f %9.0f\n", rowName, previewMs,
                        megapixelsPerSecond(preview, previewMs), fullMs, megapixelsPerSecond(full, fullMs),
                        peakResidentMegabytes());
            std::fflush(stdout);
        }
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

    int printStyleTimingTable(SxHeldImage<SxImageRgbaBytes> photo, const juce::String& onlyStyle, int64_t seed)
    {
        const juce::StringArray names = timedStyleNames(onlyStyle);
        if (names.isEmpty())
        {
            std::fprintf(stderr, "corvella_render_style: no rendering style named %s\n", onlyStyle.toRawUTF8());
            return 2;
        }
        const SxHeldImage<SxImageRgbaBytes> preview = pictureOfSize(photo.get(), previewWidth, previewHeight);
        const SxHeldImage<SxImageRgbaBytes> full = pictureOfSize(photo.get(), fullWidth, fullHeight);
        photo.reset();

        std::printf("%-28s %12s %12s %12s %12s %9s\n", "style", "preview ms", "preview MP/s", "full ms", "full MP/s",
                    "peak MB");
        for (const juce::String& name : names)
        {
            printRow(name.toRawUTF8(), name, *preview, *full, seed, {});
            for (const auto& row : decoratedRows)
                if (name == row.className)
                    printRow(row.rowName, name, *preview, *full, seed, row.decoration);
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
