// The GPU relief lighting and shadow passes (under llvmpipe here) at a preview size (1500 × 1000)
// and full size (4000 × 3000), with the peak memory: the bump-map lighting beside the CPU relief
// (applyReliefLighting) for the same light, the drop shadows of two lights and the paper shadow.
#include "BenchSupport.h"
#include "GPUBumpMapLighting.h"
#include "GpuPassBench.h"
#include "GPUReliefShadowPasses.h"
#include "SxImageAlphaByte.h"
#include "SxReliefLighting.h"
#include "SxShading.h"
#include <functional>
#include <vector>

namespace
{
    // Argument 0: the preview size, 1: full size.
    int widthOf(const benchmark::State& state) { return state.range(0) == 0 ? 1500 : 4000; }
    int heightOf(const benchmark::State& state) { return state.range(0) == 0 ? 1000 : 3000; }

    // A relief of soft bumps, as a canvas grain or a paint relief gives it.
    const SxImageAlphaByte& bumpMap(const benchmark::State& state)
    {
        static const auto make = [](int w, int h) {
            SxImageAlphaByte m(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    m.getLinePointer(y)[x] = (uint8_t) (((x * 7) ^ (y * 5)) % 97 + (x / 13 + y / 11) % 5 * 30);
            return m;
        };
        static const SxImageAlphaByte preview = make(1500, 1000);
        static const SxImageAlphaByte full = make(4000, 3000);
        return state.range(0) == 0 ? preview : full;
    }

    // Heights of raised tiles and a ridge: shadows of every length the lights give.
    const std::vector<float>& heights(const benchmark::State& state)
    {
        static const auto make = [](int w, int h) {
            std::vector<float> v((size_t) w * (size_t) h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    v[(size_t) y * (size_t) w + (size_t) x] = (float) ((x / 200 + y / 150) % 3) * 40.0f;
            return v;
        };
        static const std::vector<float> preview = make(1500, 1000);
        static const std::vector<float> full = make(4000, 3000);
        return state.range(0) == 0 ? preview : full;
    }

    void report(benchmark::State& state)
    {
        bench::reportMegapixelsPerSecond(state, widthOf(state), heightOf(state));
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    void runOnCopies(benchmark::State& state, const std::function<bool(SxImageRgbaBytes&)>& pass)
    {
        bench::runGpuPassOnCopies(state, bench::previewOrFullPhoto(state), pass, report);
    }

    SxShading twoLights()
    {
        SxShading shading;
        shading.lights.push_back(std::make_unique<SxLight>(0.6f, 0.3f, packed::make(255, 255, 255, 255)));
        return shading;
    }
}

static void GpuBumpMapLighting(benchmark::State& state)
{
    runOnCopies(state, [&](SxImageRgbaBytes& i) { return gpuBumpMapLightingDefault(i, bumpMap(state), 1.0f, 2.0f, 1.0f, 1.0f); });
}
static void CpuApplyReliefLighting(benchmark::State& state)
{
    runOnCopies(state, [&](SxImageRgbaBytes& i) {
        applyReliefLighting(i, bumpMap(state), nullptr, 1.0f, -45.0f, 55.0f, 2.0f, 0.0f, 0.0f, nullptr);
        return true;
    });
}

static void GpuDropShadowsTwoLights(benchmark::State& state)
{
    const SxShading shading = twoLights();
    auto& values = const_cast<std::vector<float>&>(heights(state));
    const FloatPlane plane(values.data(), widthOf(state), heightOf(state));
    runOnCopies(state, [&](SxImageRgbaBytes& i) {
        return gpuDropShadows(i, plane, shading, 1.0f, (float) widthOf(state) / 1024.0f);
    });
}

static void GpuRenderShadowPaper(benchmark::State& state)
{
    const SxShading shading = twoLights();
    auto& values = const_cast<std::vector<float>&>(heights(state));
    const FloatPlane plane(values.data(), widthOf(state), heightOf(state));
    runOnCopies(state, [&](SxImageRgbaBytes& i) { return gpuRenderShadowPaper(i, plane, shading, 0, 1.0f); });
}

#define CORVELLA_SIZES(name) BENCHMARK(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
CORVELLA_SIZES(GpuBumpMapLighting);
CORVELLA_SIZES(CpuApplyReliefLighting);
CORVELLA_SIZES(GpuDropShadowsTwoLights);
CORVELLA_SIZES(GpuRenderShadowPaper);

BENCHMARK_MAIN();
