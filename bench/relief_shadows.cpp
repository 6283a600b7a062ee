// The relief and shadow passes the oil and soft-glow styles run inside their renders, at the
// preview size (Arg 0) and at a 4000 × 3000 full-size save (Arg 1), with peak memory.
#include "BenchSupport.h"

#include "SxDropShadows.h"
#include "SxImageAlphaByte.h"
#include "SxReliefLighting.h"

namespace
{
    constexpr int previewWidth = 1500, previewHeight = 1000, fullWidth = 4000, fullHeight = 3000;

    struct Sizes
    {
        int width, height;
        float documentScale;
    };

    Sizes sizesFor(const benchmark::State& state)
    {
        const bool full = state.range(0) != 0;
        const int w = full ? fullWidth : previewWidth, h = full ? fullHeight : previewHeight;
        return { w, h, (float) std::max(w, h) / 1024.0f };
    }

    // A texture-like height map of the picture's size, as the oil styles pass it.
    SxImageAlphaByte heightMapOf(int width, int height)
    {
        SxImageAlphaByte map(width, height);
        std::mt19937 random(11);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                map.getLinePointer(y)[x] = (uint8_t) (((x * 7) ^ (y * 5)) + (int) (random() % 24));
        return map;
    }

    void report(benchmark::State& state, const Sizes& sizes)
    {
        bench::reportMegapixelsPerSecond(state, sizes.width, sizes.height);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }
}

// A pass over a photo-like picture with a height map of its size, repeated in place.
template <typename Pass>
void lightPicture(benchmark::State& state, Pass pass)
{
    const Sizes sizes = sizesFor(state);
    SxImageRgbaBytes image(sizes.width, sizes.height);
    bench::fillPhotoLike(image, 3, true);
    const SxImageAlphaByte map = heightMapOf(sizes.width, sizes.height);
    for (auto _ : state)
    {
        pass(image, map);
        benchmark::ClobberMemory();
    }
    report(state, sizes);
}

static void ReliefLighting(benchmark::State& state)
{
    lightPicture(state, [](SxImageRgbaBytes& image, const SxImageAlphaByte& map) {
        applyReliefLighting(image, map, nullptr, 1.0f, -45.0f, 55.0f, 30.0f, 0.0f, 0.35f, nullptr);
    });
}
BENCHMARK(ReliefLighting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void EmbossShading(benchmark::State& state)
{
    lightPicture(state, [](SxImageRgbaBytes& image, const SxImageAlphaByte& map) {
        applyEmbossShading(image, map, 1.0f, 135.0f, 45.0f, 20.0f, 40.0f);
    });
}
BENCHMARK(EmbossShading)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The border shadow of the vintage base style: an inset rectangle of the picture's size, radius
// 14 × document scale, offset along 45 degrees.
static void BorderDropShadow(benchmark::State& state)
{
    const Sizes sizes = sizesFor(state);
    SxImageRgbaBytes image(sizes.width, sizes.height);
    bench::fillPhotoLike(image, 3, true);
    const float inset = 48.0f * sizes.documentScale;
    SxImageAlphaByte shape(sizes.width, sizes.height);
    shape.fillRect(SxRectF(inset, inset, (float) sizes.width - 1.0f - inset, (float) sizes.height - 1.0f - inset), 255);
    const float offset = 12.0f * sizes.documentScale * 0.7071f;
    for (auto _ : state)
    {
        drawDropShadow(image, shape, packed::make(120, 0, 0, 0), 14.0f * sizes.documentScale, offset, offset, nullptr);
        benchmark::ClobberMemory();
    }
    report(state, sizes);
}
BENCHMARK(BorderDropShadow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
