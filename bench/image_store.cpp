// The thumbnail lists' road through an image store: list the keys of a table, then load every
// thumbnail by its key, each call on its own connection as the lists make them.
#include <memory>
#include "BenchSupport.h"
#include "SxImageStore.h"

namespace
{
    constexpr int thumbnailCount = 500;
    constexpr int thumbnailSize = 128;

    // One store of photo-like thumbnails in a temporary folder, made once for all runs.
    class ThumbnailStore
    {
    public:
        ThumbnailStore() : folder(juce::File::createTempFile("bench_image_store"))
        {
            folder.createDirectory();
            SxImageRgbaBytes thumbnail(thumbnailSize, thumbnailSize);
            for (int i = 0; i < thumbnailCount; ++i)
            {
                bench::fillPhotoLike(thumbnail, (unsigned) i, true);
                store.storeColourImage(thumbnail, "preset " + juce::String(i));
            }
        }
        ~ThumbnailStore() { folder.deleteRecursively(); }

        const SxImageStore& get() const noexcept { return store; }

    private:
        juce::File folder;
        SxImageStore store { folder.getChildFile("thumbnails.db"), "thumbnails" };
    };

    const SxImageStore& thumbnails()
    {
        static const ThumbnailStore shared;
        return shared.get();
    }
}

static void BM_ImageStoreListKeys(benchmark::State& state)
{
    const auto& store = thumbnails();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.getKeys());
    state.counters["keys"] = (double) store.getKeyCount();
}
BENCHMARK(BM_ImageStoreListKeys)->Unit(benchmark::kMillisecond);

static void BM_ImageStoreListAndLoadThumbnails(benchmark::State& state)
{
    const auto& store = thumbnails();
    for (auto _ : state)
    {
        int loaded = 0;
        for (const auto& key : store.getKeys())
        {
            const SxHeldImage<SxImageRgbaBytes> image(store.loadColourImage(key));
            loaded += image != nullptr;
        }
        if (loaded != thumbnailCount)
            state.SkipWithError("a thumbnail did not load");
    }
    state.counters["thumbnails/s"] = benchmark::Counter((double) thumbnailCount * (double) state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImageStoreListAndLoadThumbnails)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
