#pragma once
// What the effect-style benchmarks share: the build's resource pack and one style's render at
// a size, its caches warm as between two moves of a slider, with MP/s and peak memory.
#include "BenchSupport.h"

#include "app/RenderRequest.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "resources/EmbeddedResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <memory>

namespace bench
{
    // The embedded bundles, and the resource pack beside the bench folder; once a process.
    inline void useBuildResources()
    {
        static const bool ready = [] {
            installEmbeddedResources();
            const juce::File pack = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                                        .getParentDirectory().getSiblingFile("resources/generated/Fullkit.bin");
            setResourcePackStreamSource([pack] { return std::unique_ptr<juce::InputStream>(pack.createInputStream()); });
            return true;
        }();
        (void) ready;
    }

    constexpr int previewWidth = 1500, previewHeight = 1000, fullWidth = 4000, fullHeight = 3000;

    inline SxHeldImage<SxImageRgbaBytes> photoLikePicture(int width, int height)
    {
        SxHeldImage<SxImageRgbaBytes> input(new SxImageRgbaBytes(width, height));
        fillPhotoLike(*input, 7, true);
        return input;
    }

    // A request as the preview road or a save makes it for this picture.
    inline RenderRequest requestFor(SxImageRgbaBytes& input, bool fullSize)
    {
        RenderRequest request;
        request.input = &input;
        request.base = &input;
        request.fullSize = fullSize ? 1 : 0;
        request.scale = (float) std::max(input.width, input.height) / 1024.0f;
        return request;
    }

    template <typename Style>
    void renderStyleAt(benchmark::State& state, int width, int height, bool fullSize)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        useBuildResources();
        auto input = photoLikePicture(width, height);

        setSystemRandomSeed(3);
        Style style;
        style.setSourceImage(input.get(), false);
        RenderRequest request = requestFor(*input, fullSize);
        for (auto _ : state)
        {
            style.setNeedsRender(true); // the caches stay, as between two changes of a slider
            benchmark::DoNotOptimize(style.getResult(request));
        }
        reportMegapixelsPerSecond(state, *input);
        state.counters["peak MB"] = peakResidentMegabytes();
    }

    // A style made from nothing for each run, as when a photograph is opened: makeStyle(input)
    // returns it with its source set. Its first preview renders every cache anew.
    template <typename MakeStyle>
    void firstPreview(benchmark::State& state, MakeStyle makeStyle)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        useBuildResources();
        auto input = photoLikePicture(previewWidth, previewHeight);
        RenderRequest request = requestFor(*input, false);
        for (auto _ : state)
        {
            state.PauseTiming();
            auto style = makeStyle(*input);
            state.ResumeTiming();
            benchmark::DoNotOptimize(style->getResult(request));
        }
        reportMegapixelsPerSecond(state, *input);
        state.counters["peak MB"] = peakResidentMegabytes();
    }

    // A save after a preview: what the preview keeps (traced strokes, outlines) is there, and
    // the 4000 × 3000 render runs between beginFullSizeRender and endFullSizeRender.
    template <typename MakeStyle>
    void fullSizeAfterPreview(benchmark::State& state, MakeStyle makeStyle)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        useBuildResources();
        auto preview = photoLikePicture(previewWidth, previewHeight);
        auto full = photoLikePicture(fullWidth, fullHeight);
        auto style = makeStyle(*preview);
        RenderRequest previewRequest = requestFor(*preview, false);
        style->getResult(previewRequest);
        RenderRequest request = requestFor(*full, true);
        for (auto _ : state)
        {
            style->setNeedsRender(true);
            style->beginFullSizeRender(preview.get(), full.get());
            benchmark::DoNotOptimize(style->getResult(request));
            style->endFullSizeRender(preview.get(), full.get());
        }
        reportMegapixelsPerSecond(state, *full);
        state.counters["peak MB"] = peakResidentMegabytes();
    }
}
