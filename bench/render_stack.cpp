// The layer stack's render: the preview latency of a 1425 × 1068 document after one parameter
// change, and the peak memory of an 8000 × 6000 full-size render of a four-effect stack.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include <sys/resource.h>
#include "LayerManager.h"
#include "app/tests/TestTintLayer.h"

namespace
{
    // Watches how many bytes of layer results are alive while the stack renders.
    class MeasuringTintLayer : public TestTintLayer
    {
    public:
        void renderEffect(RenderRequest& renderRequest) override
        {
            TestTintLayer::renderEffect(renderRequest);
            size_t alive = 0;
            for (auto* layer : getLayerManager()->getLayers())
                if (const auto* image = layer->getResultImage())
                    alive += image->getNumBytes();
            peakResultBytes = std::max(peakResultBytes, alive);
        }
        static inline size_t peakResultBytes = 0;
    };

    struct Document
    {
        LayerManager manager;
        SxImageRgbaBytes* source;
        std::vector<MeasuringTintLayer*> effects;

        Document(int w, int h, int effectCount) : source(makeSolidImage(w, h, packed::make(255, 90, 120, 150)))
        {
            auto* base = new StaticImageLayer();
            base->image = source;
            manager.addLayer(base);
            for (int i = 0; i < effectCount; ++i)
            {
                effects.push_back(new MeasuringTintLayer());
                manager.addLayer(effects.back());
            }
        }
        ~Document()
        {
            manager.removeLayers(true, true);
            source->release();
        }
    };

}

// One parameter change of the top layer: only it renders again, the layers below answer from caches.
static void BM_PreviewAfterChange(benchmark::State& state)
{
    Document document(1425, 1068, (int) state.range(0));
    document.manager.render(nullptr, 0, false);
    for (auto _ : state)
    {
        document.manager.layerChanged(document.effects.back(), false);
        benchmark::DoNotOptimize(document.manager.render(nullptr, 0, false));
    }
    state.SetLabel("1425x1068, effects=" + std::to_string(state.range(0)));
}
BENCHMARK(BM_PreviewAfterChange)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// Full-size render: the stack drops lower results as soon as the next layer holds its own.
static void BM_FullSizeRenderPeakMemory(benchmark::State& state)
{
    for (auto _ : state)
    {
        Document document(8000, 6000, 4);
        MeasuringTintLayer::peakResultBytes = 0;
        const double rssBefore = bench::peakResidentMegabytes();
        document.manager.fullSize = true;
        SxImageRgbaBytes* image = document.manager.render(nullptr, 0, true);
        state.counters["peakResultMB"] = (double) MeasuringTintLayer::peakResultBytes / (1024.0 * 1024.0);
        state.counters["maxRssGrowthMB"] = bench::peakResidentMegabytes() - rssBefore;
        state.counters["imageMB"] = (double) image->getNumBytes() / (1024.0 * 1024.0);
        image->release();
    }
}
BENCHMARK(BM_FullSizeRenderPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
