#pragma once
// What the effect-style benchmarks share: the build's resource pack and one style's render at
// a size, its caches warm as between two moves of a slider, with MP/s and peak memory.
#include "BenchSupport.h"

#include "app/RenderRequest.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "resources/EmbeddedResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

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

    // Setup sets the look to time on the style made from the seed.
    template <typename Style, typename Setup = void (*)(Style&)>
    void renderStyleAt(benchmark::State& state, int width, int height, bool fullSize, Setup setup = [](Style&) {})
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        useBuildResources();
        SxHeldImage<SxImageRgbaBytes> input(new SxImageRgbaBytes(width, height));
        fillPhotoLike(*input, 7, true);

        setSystemRandomSeed(3);
        Style style;
        setup(style);
        style.setSourceImage(input.get(), false);
        RenderRequest request;
        request.input = input.get();
        request.base = input.get();
        request.fullSize = fullSize ? 1 : 0;
        request.scale = (float) std::max(width, height) / 1024.0f;
        for (auto _ : state)
        {
            style.setNeedsRender(true); // the caches stay, as between two changes of a slider
            benchmark::DoNotOptimize(style.getResult(request));
        }
        reportMegapixelsPerSecond(state, *input);
        state.counters["peak MB"] = peakResidentMegabytes();
    }
}
