// Building the grid of a 200-item image list from encoded pictures, cold (every thumbnail
// decoded) and again with the toolkit's image cache warm, as when a panel opens a second time.
#include <benchmark/benchmark.h>

#include "GenericImageList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace
{
    constexpr int itemCount = 200;

    // Owns the encoded pictures together with the pointer and size arrays that describe them. The
    // three vectors run in parallel: entry i of each belongs to item i.
    struct EncodedItems
    {
        EncodedItems()
        {
            for (int i = 0; i < itemCount; ++i)
            {
                juce::Image image(juce::Image::ARGB, 128, 128, true);
                juce::Graphics g(image);
                // The hue moves on by 1/200 per item, item 50 having 0.25, so no two items hold
                // the same picture and the cache cannot answer one item with the thumbnail of
                // another.
                g.setGradientFill(juce::ColourGradient(juce::Colour::fromHSV((float) i / itemCount, 0.7f, 0.9f, 1.0f),
                                                       0, 0, juce::Colours::black, 128, 128, false));
                g.fillAll();
                juce::MemoryOutputStream out;
                juce::PNGImageFormat().writeImageToStream(image, out);
                blocks.push_back(out.getMemoryBlock());
            }

            // The pointers are taken in a second pass, once the vector of blocks has stopped
            // growing, since growth may move or copy its elements.
            for (const auto& block : blocks)
            {
                data.push_back(static_cast<const uint8_t*>(block.getData()));
                sizes.push_back((int32_t) block.getSize());
            }
        }

        // The list receives bare pointers into this object, not ownership. The items must
        // therefore outlive the list, which is why both benchmarks declare them first.
        void applyTo(GenericImageList& list) const
        {
            list.itemData = data.data();
            list.itemDataSizes = sizes.data();
            list.itemCount = itemCount;
        }

        std::vector<juce::MemoryBlock> blocks;
        std::vector<const uint8_t*> data;
        std::vector<int32_t> sizes;
    };

    void makeGrid(GenericImageList& list, const EncodedItems& items)
    {
        items.applyTo(list);
        list.columnCount = 3;
        list.setSize(256, 600);
        // Comes last, because the grid is built from the items, column count and size set above.
        list.refreshPanel();
    }
}

static void BuildTwoHundredItemGrid(benchmark::State& state)
{
    // Declared before any other JUCE object here, so that it is also destroyed after them.
    juce::ScopedJuceInitialiser_GUI gui;
    const EncodedItems items;

    for (auto _ : state)
    {
        state.PauseTiming();
        // Nothing else holds the thumbnails, so every one is decoded again.
        juce::ImageCache::releaseUnusedImages();
        state.ResumeTiming();

        // Local to the iteration: the list is gone before the next release of unused images, and
        // its destruction falls into the measured time.
        GenericImageList list(false, false, "", false);
        makeGrid(list, items);
        benchmark::DoNotOptimize(list.itemButtons.size());
    }

    // The library multiplies this value by the number of iterations before dividing by the time,
    // so it is the item count of a single build.
    state.counters["items/s"] = benchmark::Counter((double) itemCount, benchmark::Counter::kIsIterationInvariantRate);
}

static void ReopenTwoHundredItemGridFromCache(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const EncodedItems items;
    GenericImageList first(false, false, "", false);
    // This untimed first build fills the cache. The pixel data noted after it is the reference for
    // telling a shared thumbnail from a newly decoded one.
    makeGrid(first, items);

    std::vector<const void*> firstPixels;
    for (int i = 0; i < itemCount; ++i)
        firstPixels.push_back(first.getThumbnail(i).getPixelData());

    int decoded = 0;

    for (auto _ : state)
    {
        first.destroyPanel();
        first.refreshPanel();

        state.PauseTiming();
        // A thumbnail with pixels of its own would have been decoded again.
        decoded = 0;
        for (int i = 0; i < itemCount; ++i)
            decoded += first.getThumbnail(i).getPixelData() != firstPixels[(size_t) i] ? 1 : 0;
        state.ResumeTiming();
    }

    state.counters["decoded"] = decoded;
    state.counters["items/s"] = benchmark::Counter((double) itemCount, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BuildTwoHundredItemGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(ReopenTwoHundredItemGridFromCache)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
