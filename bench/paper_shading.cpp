// The paper shading model, its four shadow renderers and the bulge pass at the preview size
// (Arg 0) and at a 4000 × 3000 full-size save (Arg 1), with peak memory. The blurred shadows run
// once on the road the renderer policy picks (the CPU's on llvmpipe) and once on the GPU's.
#include "BenchSupport.h"

#include <cmath>
#include <cstring>
#include <vector>
#include "GPUImageOpenGLESContext.h"
#include "tools/tests/PaperPlanes.h"
#include "GPURendererPolicy.h"
#include "SxImageRgbaBytes.h"
#include "SxMaterial.h"
#include "SxPaperThreads.h"
#include "SxShading.h"

namespace
{
    constexpr int previewWidth = 1500, previewHeight = 1000, fullWidth = 4000, fullHeight = 3000;

    struct Scene
    {
        // width and height must stay declared before photo and relief, whose constructors read
        // them.
        int width, height;
        SxImageRgbaBytes photo;
        PaperRelief relief;
        SxShading shading;
        SxMaterial material;

        explicit Scene(const benchmark::State& state)
            : width(state.range(0) != 0 ? fullWidth : previewWidth),
              height(state.range(0) != 0 ? fullHeight : previewHeight), photo(width, height), relief(width, height)
        {
            bench::fillPhotoLike(photo, 5, true);
            // The order matters: the photo is filled and the material set up, with its bulge,
            // before prepare is handed both.
            material.setup(&relief.plane, false);
            material.bulge = 2.0f;
            shading.prepare(photo, &material, true);
        }
    };

    // Times the pass on a fresh copy of the photo each iteration (the copy untimed).
    template <typename Pass>
    void timePass(benchmark::State& state, Pass pass)
    {
        // The scene is built once, before the loop, so filling the photo and preparing the shading
        // are not timed. The passes get it by reference, so whatever the shading keeps between
        // calls carries over from one run to the next.
        Scene scene(state);
        SxImageRgbaBytes image(scene.width, scene.height);
        for (auto _ : state)
        {
            state.PauseTiming();
            // A whole-buffer copy works because image is made with the photo's dimensions. It
            // gives each pass the unshaded photo again instead of its own last result.
            std::memcpy(image.data, scene.photo.data, image.getNumBytes());
            state.ResumeTiming();
            pass(scene, image);
            benchmark::ClobberMemory();
        }
        bench::reportMegapixelsPerSecond(state, scene.width, scene.height);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }
}

static void ShadingRender(benchmark::State& state)
{
    timePass(state, [](Scene& s, SxImageRgbaBytes& image) {
        s.shading.render(&s.photo, image, nullptr, s.relief.plane, s.material, 1.0f, nullptr);
    });
}
BENCHMARK(ShadingRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void ProjectedShadows(benchmark::State& state)
{
    timePass(state, [](Scene& s, SxImageRgbaBytes& image) {
        // The middle two thirds in each direction: at 4000 × 3000, about (667, 500) to (3333,
        // 2500).
        SxRectF inner(image.width / 6.0f, image.height / 6.0f, image.width * 5.0f / 6.0f, image.height * 5.0f / 6.0f);
        SxRectF outside = SxRectF::ofImage(image.width, image.height);
        // The photo's middle is put back on a picture filled with 0, leaving a border a sixth of
        // each side wide around it. The fill and the copy run inside the timed pass, so they count
        // in this benchmark's figure.
        image.fillRect(outside, 0);
        // The destination is the region's own corner, so the pixels land where they came from.
        image.copyRegion(s.photo, inner, PathPoint { inner.left, inner.top });
        s.shading.castImageShadows(image, s.relief.plane, nullptr, s.shading.scale, 1.0f);
    });
}
BENCHMARK(ProjectedShadows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BlurredShadows(benchmark::State& state)
{
    // The call is the same as in the GPU variant below, so a difference between the two figures
    // comes from the road taken.
    timePass(state, [](Scene& s, SxImageRgbaBytes& image) { s.shading.castBlurredShadows(image, nullptr, s.relief.plane, 1.0f); });
}
BENCHMARK(BlurredShadows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BlurredShadowsOnTheGpuRoad(benchmark::State& state)
{
    // A failed acquire returns before the release at the end, so release is called only after an
    // acquire that succeeded.
    if (!GPUImageOpenGLESContext::acquire())
    {
        state.SkipWithError("no GL context");
        return;
    }
    {
        // The inner block ends the renderer override, and timePass has already destroyed its
        // scene, before the context is released.
        const ScopedReportedRenderer gpuRoad("the GPU road");
        timePass(state, [](Scene& s, SxImageRgbaBytes& image) { s.shading.castBlurredShadows(image, nullptr, s.relief.plane, 1.0f); });
    }
    GPUImageOpenGLESContext::release();
}
// Real time also covers the waits for the GPU, which the calling thread's CPU time can leave out.
BENCHMARK(BlurredShadowsOnTheGpuRoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void MarchedShadows(benchmark::State& state)
{
    // Takes the same arguments as castBlurredShadows, so the two methods can be compared directly.
    timePass(state, [](Scene& s, SxImageRgbaBytes& image) { s.shading.castMarchedShadows(image, nullptr, s.relief.plane, 1.0f); });
}
BENCHMARK(MarchedShadows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void RowBandedShadows(benchmark::State& state)
{
    timePass(state, [](Scene& s, SxImageRgbaBytes& image) {
        // The one relief plane serves as both plane arguments.
        s.shading.renderShadows(image, nullptr, s.relief.plane, s.relief.plane, 1.0f);
    });
}
BENCHMARK(RowBandedShadows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void PerspectiveBulge(benchmark::State& state)
{
    timePass(state, [](Scene& s, SxImageRgbaBytes& image) {
        SxPerspectiveCentre centre;
        // The centre lies off the middle of the picture, at (2400, 1350) for 4000 × 3000 and (900,
        // 450) for the preview. The bulge strength is the 2.0 that Scene sets on the material.
        centre.x = image.width * 0.6f, centre.y = image.height * 0.45f;
        renderPerspective(image, s.relief.plane, s.material, centre);
    });
}
BENCHMARK(PerspectiveBulge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
