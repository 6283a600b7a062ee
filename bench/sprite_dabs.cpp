// The GPU dab pass as the stylized watercolour uses it: a white target that is also the
// background, grey-scale read-back, reset and released. 100,000 dabs of 40 px on 2000 × 2000,
// and 4000 × 3000 in one pass and in tiles under a 2048 texture limit, with peak memory; the
// plain pass and the multiply brush the watercolour paints with, side by side.
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>
#include <vector>
#include "BenchSupport.h"
#include "GPUImageOpenGLESContext.h"
#include "GPUTiles.h"
#include "Sprite.h"
#include "SpriteRenderer.h"
#include "SpriteRendererMultiplyBrush.h"
#include "SpriteSheet.h"
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"
#include "SxRowBands.h"

namespace
{
    // Read once, before main runs. Text that is not a number gives 0 and so no dabs. The value
    // must not be negative, since makeDabs casts it to size_t for its reserve.
    const int dabCount = (int) juce::SystemStats::getEnvironmentVariable("DABS", "100000").getIntValue();
    constexpr float dabSide = 40.0f;

    // One soft round tip of 64 × 64 in an atlas of its own.
    struct BenchSheet
    {
        // The list keeps the address of this sheet, so a BenchSheet must not be copied or moved,
        // and must outlive any renderer made from its list.
        SpriteSheet sheet;
        SpriteSheetList list;
        BenchSheet()
        {
            constexpr int edge = 64;
            auto* atlas = new SxImageRgbaBytes(edge, edge);
            for (int y = 0; y < edge; ++y)
                for (int x = 0; x < edge; ++x)
                {
                    // Distance of the pixel's centre from the tip's centre, as a share of the
                    // radius. Near the middle, at (32, 32), it is about 0.022 and byte 0 becomes
                    // 249. In the corner, at (0, 0), it is about 1.39, and the negative result is
                    // clamped to 0.
                    const float d = std::hypot(x + 0.5f - edge / 2.0f, y + 0.5f - edge / 2.0f) / (edge / 2.0f);
                    uint8_t* p = atlas->getLinePointer(y) + x * 4;
                    p[0] = (uint8_t) std::clamp(255.0f * (1.0f - d), 0.0f, 255.0f);
                    p[1] = p[2] = p[3] = 255;
                }
            SxPropertySet description;
            description.setIntValue("count", 1);
            description.setIntValue("1_width", edge);
            description.setIntValue("1_height", edge);
            sheet.loadAtlas(atlas, description.createPlistXml()->toString(), 1.0f);
            list.push_back(&sheet);
            // Called last, once the loaded sheet is in the list.
            list.matchSheetSizes();
        }
    };

    // Seeded dabs over the target, each centred on its point, turned at random, as the
    // watercolour makes them.
    std::vector<std::unique_ptr<Sprite>> makeDabs(const SpriteSheet& sheet, int width, int height)
    {
        // The generator restarts from the same seed on each call, so benchmarks of the same target
        // size paint the same dabs within one build.
        std::mt19937 random(17);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<std::unique_ptr<Sprite>> dabs;
        dabs.reserve((size_t) dabCount);
        const PathPoint size = sheet.getDabSize(0, PathPoint(dabSide, dabSide));
        for (int i = 0; i < dabCount; ++i)
        {
            auto dab = std::make_unique<Sprite>();
            dab->setValue(0.0f);
            dab->setCell(sheet, 0);
            dab->setSize(size.x, size.y);
            // The position is the box's top left corner, hence the half size taken off the random
            // point. With a 40 px box a point at x = 10 gives -10, so dabs near an edge hang over
            // it.
            dab->setPosition(unit(random) * (float) width - size.x / 2.0f, unit(random) * (float) height - size.y / 2.0f);
            dab->setRotation(unit(random) * 6.2831853f);
            dab->color = packed::make(255, (uint8_t) (unit(random) * 255), (uint8_t) (unit(random) * 255), 128);
            dab->setOpacity(1.0f);
            dabs.push_back(std::move(dab));
        }
        return dabs;
    }

    // Renderer can be any type that is built from a sheet list and has the same renderSprites
    // call, which lets both brushes run through identical code.
    template <typename Renderer = SpriteRenderer>
    void paintDabs(benchmark::State& state, int width, int height, int textureLimit)
    {
        if (! GPUImageOpenGLESContext::isAvailable())
        {
            state.SkipWithError("no GL context");
            return;
        }
        // The limit holds for as long as this object lives, so it has to be a named variable
        // declared ahead of the loop that makes the renderers.
        const ScopedReportedTextureLimit limit(textureLimit);
        BenchSheet sheet;
        const auto dabs = makeDabs(sheet.sheet, width, height);
        // Bare pointers for the renderer, in painting order; the sprites stay owned by dabs, which
        // must live until the loop ends.
        std::vector<Sprite*> pointers;
        for (const auto& d : dabs)
            pointers.push_back(d.get());
        SxImageRgbaBytes target(width, height);
        for (auto _ : state)
        {
            // The target is also the background, so without this fill each pass would paint over
            // the one before. The fill is part of the measured time.
            target.fill(0xffffffffu);
            // A new renderer for each pass, so its making and release are timed too.
            Renderer renderer(sheet.list);
            if (! renderer.renderSprites(target, pointers, true, &target, true, true, false))
                state.SkipWithError("the pass was refused");
            benchmark::ClobberMemory();
        }
        // A rate counter: the library divides the total by the measured time, so 100,000 dabs in 5
        // passes count as 500,000.
        state.counters["dabs/s"] = benchmark::Counter((double) dabCount * (double) state.iterations(), benchmark::Counter::kIsRate);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
        bench::reportMegapixelsPerSecond(state, width, height);
    }
}

namespace
{
    // What the same dabs cost drawn on the CPU, for the choice between the two paths on a
    // software GL: each band of rows draws, in order, the dabs whose box reaches it; a pixel
    // centre is turned back into the tip, its alpha read bilinearly and the tint blended as
    // the pass blends it. Not a renderer: no tiles, no read-back forms.
    void paintDabsOnCpu(SxImageRgbaBytes& target, const std::vector<std::unique_ptr<Sprite>>& dabs,
                        const SxImageRgbaBytes& tip)
    {
        const int bandRows = sx::rowBandHeight(target.width);
        // Rounded up, so the last band may be shorter: 2000 rows in bands of 64 would make 32
        // bands, the last with 16 rows.
        const int bands = (target.height + bandRows - 1) / bandRows;
        std::vector<std::vector<const Sprite*>> dabsOfBand((size_t) bands);
        for (const auto& dab : dabs)
        {
            // Half the diagonal covers the box at any rotation, and one pixel is added as a
            // margin. A 40 × 40 dab reaches about 29.3 px from its centre.
            const float reach = 0.5f * std::hypot(dab->width, dab->height) + 1.0f;
            const float centreY = dab->position.y + dab->height / 2.0f;
            // Clamped because a dab can hang over the top or bottom edge and would otherwise index
            // a band that does not exist.
            const int first = std::max(0, (int) (centreY - reach) / bandRows);
            const int last = std::min(bands - 1, (int) (centreY + reach) / bandRows);
            // A dab on a border is listed in each band it reaches. Filling the lists in dab order
            // keeps the painting order within every band, which the blending depends on.
            for (int b = first; b <= last; ++b)
                dabsOfBand[(size_t) b].push_back(dab.get());
        }
        const auto tipAlpha = [&tip](float u, float v) {
            // The half pixel moves from tip coordinates to pixel centres: u = 0.5 on a 64 px tip
            // gives 31.5, halfway between columns 31 and 32. The upper clamp, 62.999, keeps x0 + 1
            // at 63, inside the tip.
            const float x = std::clamp(u * (float) tip.width - 0.5f, 0.0f, (float) tip.width - 1.001f);
            const float y = std::clamp(v * (float) tip.height - 0.5f, 0.0f, (float) tip.height - 1.001f);
            const int x0 = (int) x, y0 = (int) y;
            const float fx = x - (float) x0, fy = y - (float) y0;
            const auto at = [&tip](int px, int py) { return (float) tip.getLinePointer(py)[px * 4 + 3]; };
            const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
            const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
            return (top + (bottom - top) * fy) / 255.0f;
        };
        sx::forEachRowBand(target.height, bandRows, [&](int firstRow, int endRow) {
            // The division finds the right list only if the bands start at multiples of bandRows,
            // so the height passed above must be the one used to fill dabsOfBand.
            for (const Sprite* dab : dabsOfBand[(size_t) (firstRow / bandRows)])
            {
                const float cx = dab->position.x + dab->width / 2.0f, cy = dab->position.y + dab->height / 2.0f;
                const float c = std::cos(dab->rotation), s = std::sin(dab->rotation);
                const float reach = 0.5f * std::hypot(dab->width, dab->height) + 1.0f;
                const int x0 = std::max(0, (int) (cx - reach)), x1 = std::min(target.width - 1, (int) (cx + reach));
                // Rows are clipped to the band, so no two bands write the same row. With bands of
                // 64, a dab centred at y = 64 with a reach of 29.3 gets rows 34 to 63 from the
                // first and 64 to 93 from the second.
                const int y0 = std::max(firstRow, (int) (cy - reach)), y1 = std::min(endRow - 1, (int) (cy + reach));
                float tint[4];
                colorToShaderVector(dab->color, tint);
                for (int y = y0; y <= y1; ++y)
                {
                    uint8_t* p = target.getLinePointer(y) + (size_t) x0 * 4;
                    for (int x = x0; x <= x1; ++x, p += 4)
                    {
                        const float dx = (float) x + 0.5f - cx, dy = (float) y + 0.5f - cy;
                        // The offset is turned back by the dab's rotation, then divided by its
                        // size so that the box spans 0 to 1. For a 40 px dab at a quarter turn, a
                        // pixel 10 px below the centre lands at u = 0.75, v = 0.5.
                        const float u = (c * dx + s * dy) / dab->width + 0.5f, v = (c * dy - s * dx) / dab->height + 0.5f;
                        // The loops cover the upright square around the turned box, so its corners
                        // fall outside the tip and are skipped.
                        if (u < 0.0f || u >= 1.0f || v < 0.0f || v >= 1.0f)
                            continue;
                        const float a = tint[3] * dab->opacity * tipAlpha(u, v), keep = 1.0f - a;
                        const float da = (float) p[0] / 255.0f;
                        // Coverage adds up in byte 0 and can only grow; over the opaque white fill
                        // it stays 255. The added half rounds to the nearest value.
                        p[0] = (uint8_t) ((a * (1.0f - da) + da) * 255.0f + 0.5f);
                        // The tint is weighted by a and the old colour by the rest: a zero tint
                        // component at a = 0.5 over 255 gives 128.
                        for (int k = 0; k < 3; ++k)
                            p[1 + k] = (uint8_t) (tint[k] * a * 255.0f + (float) p[1 + k] * keep + 0.5f);
                    }
                }
            }
        });
    }
}

static void SpriteDabs2000OnCpuForComparison(benchmark::State& state)
{
    BenchSheet sheet;
    const auto dabs = makeDabs(sheet.sheet, 2000, 2000);
    SxImageRgbaBytes target(2000, 2000);
    for (auto _ : state)
    {
        target.fill(0xffffffffu);
        // The atlas holds a single cell, so the whole image serves as the tip.
        paintDabsOnCpu(target, dabs, *sheet.sheet.atlas);
        benchmark::ClobberMemory();
    }
    state.counters["dabs/s"] = benchmark::Counter((double) dabCount * (double) state.iterations(), benchmark::Counter::kIsRate);
    bench::reportMegapixelsPerSecond(state, 2000, 2000);
}
BENCHMARK(SpriteDabs2000OnCpuForComparison)->Unit(benchmark::kMillisecond)->Iterations(5);

static void SpriteDabs2000OnePass(benchmark::State& state)
{
    // The limit is far above 2000, so it does not force tiles.
    paintDabs(state, 2000, 2000, 16384);
}
BENCHMARK(SpriteDabs2000OnePass)->Unit(benchmark::kMillisecond)->Iterations(5);

static void SpriteDabs4000x3000OnePass(benchmark::State& state)
{
    paintDabs(state, 4000, 3000, 16384);
}
BENCHMARK(SpriteDabs4000x3000OnePass)->Unit(benchmark::kMillisecond)->Iterations(3);

static void SpriteDabs4000x3000TilesUnder2048(benchmark::State& state)
{
    // A side of 4000 and one of 3000 each need at least two tiles under 2048, so the target takes
    // four or more.
    paintDabs(state, 4000, 3000, 2048);
}
BENCHMARK(SpriteDabs4000x3000TilesUnder2048)->Unit(benchmark::kMillisecond)->Iterations(3);

static void MultiplyBrush2000OnePass(benchmark::State& state)
{
    // Same seed, size and limit as SpriteDabs2000OnePass, so only the renderer differs between the
    // two.
    paintDabs<SpriteRendererMultiplyBrush>(state, 2000, 2000, 16384);
}
BENCHMARK(MultiplyBrush2000OnePass)->Unit(benchmark::kMillisecond)->Iterations(5);

static void MultiplyBrush4000x3000OnePass(benchmark::State& state)
{
    paintDabs<SpriteRendererMultiplyBrush>(state, 4000, 3000, 16384);
}
BENCHMARK(MultiplyBrush4000x3000OnePass)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
