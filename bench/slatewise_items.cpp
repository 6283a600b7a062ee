// The chalk items' renderChalk, what one change to an item costs before the chalk effect
// composites it: the photograph item on a 1501 px picture (the size the effect gives it), and
// a decoration and a text item at the preview scale (1024 px working image) and at a
// 4000 × 3000 full-size scale. The photograph is the real one when installed.
#include "StyleBench.h"
#include "BenchToolkitMain.h"

#include "effects/slatewise/SxSlatewiseBubbleItem.h"

#include "app/RenderRequest.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxSystemRandom.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    constexpr float fullSizeScale = 4000.0f / 1024.0f;


    SxImageRgbaBytes* photograph(int longSide)
    {
        const auto photo = juce::ImageFileFormat::loadFrom(juce::File("/usr/share/backgrounds/mate/nature/LadyBird.jpg"));
        if (! photo.isValid())
        {
            auto* stand = new SxImageRgbaBytes(longSide, longSide * 2 / 3);
            bench::fillPhotoLike(*stand, 11, true);
            return stand;
        }
        const double k = (double) longSide / juce::jmax(photo.getWidth(), photo.getHeight());
        return new SxImageRgbaBytes(photo.rescaled(juce::roundToInt(photo.getWidth() * k),
                                                   juce::roundToInt(photo.getHeight() * k),
                                                   juce::Graphics::highResamplingQuality));
    }

    void placeAt(SxSlatewiseFunItem& item, float width, float height)
    {
        item.center = { width, height, 1.0f };
        item.scale = { width, height, 1.0f };
        item.updateCorners();
    }

    RenderRequest atScale(float scale)
    {
        RenderRequest request;
        request.scale = scale;
        return request;
    }

    void reportMemory(benchmark::State& state) { state.counters["peak MB"] = bench::peakResidentMegabytes(); }

    void BM_PhotographItemChalk(benchmark::State& state)
    {
        bench::useBuildResources();
        setSystemRandomSeed(4);
        SxSlatewiseImageItem item;
        item.setImage(photograph(1501), true);
        placeAt(item, 600.0f, 400.0f);
        item.edgeStyle = SxSlatewiseImageItem::roundEdge;
        for (auto _ : state)
            item.renderChalk(atScale(1.0f));
        bench::reportMegapixelsPerSecond(state, *item.getImage());
        reportMemory(state);
    }
    BENCHMARK(BM_PhotographItemChalk)->Unit(benchmark::kMillisecond);

    // A 300 × 300 decoration on the preview (the item's size follows the image at full size).
    void BM_DecorationChalk(benchmark::State& state)
    {
        bench::useBuildResources();
        setSystemRandomSeed(4);
        const bool fullSize = state.range(0) != 0;
        const float scale = fullSize ? fullSizeScale : 1.0f;
        SxSlatewiseFunItem item;
        item.setImage(photograph(400), true);
        placeAt(item, 300.0f * scale, 300.0f * scale);
        for (auto _ : state)
            item.renderChalk(atScale(scale));
        bench::reportMegapixelsPerSecond(state, item.getChalkAlpha()->width, item.getChalkAlpha()->height);
        reportMemory(state);
    }
    BENCHMARK(BM_DecorationChalk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

    // A text item's one change (a font, a committed text): the picture drawn, then chalked.
    void BM_TextItemChalk(benchmark::State& state)
    {
        bench::useBuildResources();
        setSystemRandomSeed(4);
        const bool fullSize = state.range(0) != 0;
        const float scale = fullSize ? fullSizeScale : 1.0f;
        SxSlatewiseBubbleItem item;
        item.text = "Dinner Is In The Oven, back soon";
        item.fontNumber = 1;
        item.editorStyle = (int) state.range(1);
        placeAt(item, 625.0f * scale, 625.0f * scale * (item.editorStyle == SxSlatewiseBubbleItem::singleLine ? 0.25f : 0.5f));
        for (auto _ : state)
            item.renderChalk(atScale(scale));
        bench::reportMegapixelsPerSecond(state, *item.getImage());
        reportMemory(state);
    }
    BENCHMARK(BM_TextItemChalk)->Args({ 0, 0 })->Args({ 0, 1 })->Args({ 1, 0 })->Args({ 1, 1 })->Unit(benchmark::kMillisecond);
}
