// The later members of four kernel families at 4000 × 3000, one row per member, megapixels per
// second: the further blend variants, the HDR tone family, the soft glow and the mosaic grids.
// Every member but the mosaic runs its rows in bands on all cores; the mosaic reads the tiles
// it has filled, so it runs tile after tile.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include <functional>
#include <string>
#include <vector>
#include "SxBlendModes.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxMosaicTiles.h"
#include "SxShadowsHighlights.h"
#include "SxToneTint.h"

namespace
{
    constexpr int benchWidth = 4000, benchHeight = 3000;

    // The pictures and masks that all the benchmarks here share. Members are initialised in the
    // order of their declaration, and the masks must stay below the pictures they are made from.
    struct Images
    {
        SxImageRgbaBytes base { benchWidth, benchHeight }, top { benchWidth, benchHeight };
        SxImageRgbaBytes destination { benchWidth, benchHeight };
        // These initialisers do two jobs: filled() first paints the photo-like picture into top or
        // base, then the mask is made from it. Without the masks, both pictures would stay
        // unfilled. The destination gets no content here, as the kernels write it or the base is
        // copied into it.
        SxImageAlphaByte mask { filled(top, 2, false) }, otherMask { filled(base, 1, true) };

        // The picture filled, as a grey mask for the masks the blends take.
        static SxImageRgbaBytes& filled(SxImageRgbaBytes& image, unsigned seed, bool opaque)
        {
            bench::fillPhotoLike(image, seed, opaque);
            return image;
        }
    };

    // Made at the first call and kept until the process ends, which saves filling the pictures
    // again for each row. The callers fetch it before their timed loop. The three pictures take 48
    // MB each at four bytes per pixel.
    Images& images()
    {
        static Images shared;
        return shared;
    }

    // One row of a family: the label shown in the report and the call to time. The call goes
    // through std::function once per iteration, a cost that vanishes beside twelve million pixels.
    struct Member
    {
        const char* name;
        std::function<void(Images&)> run;
    };

    void runMember(benchmark::State& state, const std::vector<Member>& members)
    {
        Images& i = images();
        // The benchmark argument is the index into the list and is not checked here, so the
        // registrations below must stay within the list's size.
        const Member& m = members[(size_t) state.range(0)];
        state.SetLabel(m.name);
        for (auto _ : state)
        {
            m.run(i);
            // Makes the compiler treat the written pixels as read, so that the kernel's stores
            // cannot be dropped.
            benchmark::ClobberMemory();
        }
        bench::reportMegapixelsPerSecond(state, benchWidth, benchHeight);
    }

    const std::vector<Member> blendVariants {
        { "screen masks", [](Images& i) { blendScreenAlpha(i.mask, i.otherMask, i.mask); } },
        { "lighten masks", [](Images& i) { blendLightenAlpha(i.mask, i.otherMask, i.mask, 0.8f); } },
        { "linear burn", [](Images& i) { blendLinearBurn(i.destination, i.base, i.top); } },
        { "alpha weighted", [](Images& i) { blendAlphaWeighted(i.destination, i.base, i.top); } },
        { "soft dodge", [](Images& i) { blendSoftDodge(i.destination, i.base, i.top); } },
        { "colour burn through a mask", [](Images& i) { blendColorBurnThroughMask(i.destination, i.base, i.mask, 0.7f); } },
        { "multiply by grey, restricted", [](Images& i) {
             blendMultiplyByGrayMasked(i.destination, i.base, i.mask, &i.otherMask, 0.8f);
         } },
        { "overlay with opacity", [](Images& i) { blendOverlayWithOpacity(i.destination, i.base, i.top, 0.7f); } },
        { "linear light by grey", [](Images& i) { blendLinearLightGray(i.destination, i.base, i.top, 0.8f); } },
        { "overlay by grey distance", [](Images& i) { blendOverlayByGrayDistance(i.destination, i.base, i.top, 1.0f, 128.0f); } },
        { "darken mix", [](Images& i) { blendDarkenMix(i.destination, i.base, i.top, 0.5f); } },
        { "reflect", [](Images& i) { blendReflect(i.destination, i.top, i.base); } },
    };

    const std::vector<Member> hdrTone {
        { "grey-overlay shadows", [](Images& i) { shadowsOverlayGrayColor(i.destination, i.base, 0.8f); } },
        { "shadows and highlights with bands", [](Images& i) {
             hdrShadowsHighlightsBands(i.destination, i.base, 0.6f, 0.4f, 1.1f);
         } },
        { "tone blend", [](Images& i) { hdrToneBlend(i.destination, i.base, i.top, 0.7f); } },
        { "linear light through a mask", [](Images& i) { linearLightThroughMask(i.destination, i.base, i.top, i.mask); } },
        { "lightness linear light", [](Images& i) {
             lightnessLinearLightThroughMask(i.destination, i.base, i.top, i.mask);
         } },
        { "soft light grey through a mask", [](Images& i) { softLightGrayThroughMask(i.destination, i.base, i.top, i.mask); } },
        { "multiply squared through a mask", [](Images& i) {
             multiplySquaredThroughMask(i.destination, i.base, i.top, i.mask, 1.0f);
         } },
    };

    const std::vector<Member> softGlow {
        { "soft glow, radius 20", [](Images& i) {
             // The glow works in place, so the base is copied in first to give each iteration the
             // same input. The copy is inside the measured time and counts towards this row.
             i.destination.copyPixelsFrom(i.base);
             softGlowColor(i.destination, packed::make(200, 250, 200, 150), 0.4f, 20.0f, 0.7f, 0.3f);
         } },
    };

    const std::vector<Member> mosaicGrids {
        { "squares, shaded", [](Images& i) {
             MosaicParameters p = mosaicParametersFor(15, 1, 0.65f, false);
             p.colorAveraging = 0;
             // The mosaic replaces the picture it reads, so it also starts from a fresh copy,
             // timed along with it.
             i.destination.copyPixelsFrom(i.base);
             mosaicTilesColor(i.destination, nullptr, p);
         } },
    };

    // The same base parameters as the shaded entry above, but with the grid type chosen,
    // antialiasing on and the colour averaging left as mosaicParametersFor set it.
    MosaicParameters gridOf(int32_t type)
    {
        MosaicParameters p = mosaicParametersFor(15, 1, 0.65f, false);
        p.tileType = type;
        p.antialiasing = true;
        return p;
    }

    void blendVariant(benchmark::State& state) { runMember(state, blendVariants); }
    void hdrToneMember(benchmark::State& state) { runMember(state, hdrTone); }
    void softGlowMember(benchmark::State& state) { runMember(state, softGlow); }
    void shadedMosaic(benchmark::State& state) { runMember(state, mosaicGrids); }

    void mosaicGrid(benchmark::State& state)
    {
        // Indexed by the same number that is passed on as the tile type, so the order of the names
        // must follow the type numbers. The four names match the registered range of 0 to 3; a
        // wider range needs a name for each new type.
        static const char* names[] = { "squares", "hexagons", "octagons", "triangles" };
        Images& i = images();
        const MosaicParameters p = gridOf((int32_t) state.range(0));
        state.SetLabel(std::string(names[state.range(0)]) + ", antialiased");
        for (auto _ : state)
        {
            i.destination.copyPixelsFrom(i.base);
            mosaicTilesColor(i.destination, nullptr, p);
            benchmark::ClobberMemory();
        }
        bench::reportMegapixelsPerSecond(state, benchWidth, benchHeight);
    }
}

// DenseRange includes its upper end, hence the minus one: twelve blend variants give the arguments
// 0 to 11, and a new entry gets its row without a change here. The size is read during static
// initialisation, which works because the lists are defined earlier in the same file.
BENCHMARK(blendVariant)->DenseRange(0, (int) blendVariants.size() - 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(hdrToneMember)->DenseRange(0, (int) hdrTone.size() - 1)->Unit(benchmark::kMillisecond)->UseRealTime();
// A fixed argument, as the list has one entry; a second one would not run until its index is added
// here. The same holds for the shaded mosaic.
BENCHMARK(softGlowMember)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(mosaicGrid)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(shadedMosaic)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
