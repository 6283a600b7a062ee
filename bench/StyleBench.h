#pragma once
// What the effect-style benchmarks share: the build's resource pack and one style's render at
// a size, its caches warm as between two moves of a slider, with MP/s and peak memory.
#include "BenchSupport.h"

#include "app/RenderRequest.h"
#include "effects/BrushAwayState.h"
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

    // A style made from seed 3 on a photo-like picture with its source set, and the request for
    // it; setup sets the look before the source.
    template <typename Style>
    struct StyleOnPicture
    {
        template <typename Setup>
        StyleOnPicture(int width, int height, bool fullSize, Setup setup)
            : input((useBuildResources(), photoLikePicture(width, height)))
        {
            setup(style);
            style.setSourceImage(input.get(), false);
            request = requestFor(*input, fullSize);
        }

        const juce::ScopedJuceInitialiser_GUI toolkit;
        SxHeldImage<SxImageRgbaBytes> input;
        const bool seeded = (setSystemRandomSeed(3), true); // before the style draws its look
        Style style;
        RenderRequest request;
    };

    // Setup sets the look to time on the style made from the seed.
    template <typename Style, typename Setup = void (*)(Style&)>
    void renderStyleAt(benchmark::State& state, int width, int height, bool fullSize, Setup setup = [](Style&) {})
    {
        StyleOnPicture<Style> on(width, height, fullSize, setup);
        for (auto _ : state)
        {
            on.style.setNeedsRender(true); // the caches stay, as between two changes of a slider
            benchmark::DoNotOptimize(on.style.getResult(on.request));
        }
        reportMegapixelsPerSecond(state, *on.input);
        state.counters["peak MB"] = peakResidentMegabytes();
    }

    // Previews between moves of one slider, its caches warm first: each run calls
    // move(style, other) with other true and false in turn, then renders; with MP/s and peak
    // memory.
    template <typename Style, typename Move>
    void previewAfterMoves(benchmark::State& state, Move move)
    {
        StyleOnPicture<Style> on(previewWidth, previewHeight, false, [](Style&) {});
        on.style.getResult(on.request);
        bool other = false;
        for (auto _ : state)
        {
            other = ! other;
            move(on.style, other);
            on.style.setNeedsRender(true);
            benchmark::DoNotOptimize(on.style.getResult(on.request));
        }
        reportMegapixelsPerSecond(state, *on.input);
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

    // A brush dab of state.range(0) pixels in a brush-away family: only its rectangle is
    // recomposed from the two stored pictures, at the preview size.
    template <typename Style>
    void dabRecompose(benchmark::State& state, BrushAwayState& family)
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        useBuildResources();
        auto input = photoLikePicture(previewWidth, previewHeight);
        setSystemRandomSeed(3);
        Style style;
        style.setSourceImage(input.get(), false);
        RenderRequest request = requestFor(*input, false);
        style.getResult(request);
        const auto diameter = (float) state.range(0);
        request.region = { 400.0f, 300.0f, 400.0f + diameter - 1.0f, 300.0f + diameter - 1.0f };
        for (auto _ : state)
        {
            family.paint(style, [&](SxImageAlphaByte& mask) { mask.fillRect(request.region, 200); });
            benchmark::DoNotOptimize(style.getResult(request));
        }
    }
}
