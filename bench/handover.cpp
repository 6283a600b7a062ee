// A host's hand-over end to end at 8000 × 6000 in 16-bit RGB: the plug-in writes the request,
// the application reads and decodes it, encodes the finished image and hands it back with the
// done file, and the plug-in reads the result. Reports time and the process's peak memory.
#include "BenchSupport.h"

#include "app/HostImageExchange.h"
#include "plugin/testhost/HandOverTestHost.h"

namespace
{
    constexpr int width = 8000, height = 6000;

    void handOverEndToEnd(benchmark::State& state)
    {
        const juce::File folder = juce::File::createTempFile("handover-bench");
        folder.createDirectory();
        HandOverTestHost host(folder);
        const auto request = makeGradientRequest("Starkmono", HostExchangeMode::rgb16, 3, width, height, 0);

        for (auto _ : state)
        {
            if (host.start(request).failed())
                state.SkipWithError("the request could not be written");

            // The application's side.
            auto read = readHostExchangeRequest(host.getImageFile());
            if (! read)
                state.SkipWithError(read.error.toRawUTF8());
            const auto info = read->imageInfo;
            auto decoded = decodeHostImage(info, read->pixelData, read->maskData);
            read.record.reset();
            HostExchangeResult result { "Corvella", "<plist/>", encodeHostPixels(*decoded.image, *decoded.hostSelectionMask, info) };
            decoded = {};
            if (handBackHostExchangeResult(host.getImageFile(), host.getDoneFile(), result).failed())
                state.SkipWithError("the result could not be written");
            result.pixelData.reset();

            // The plug-in's Continue and Finish.
            const auto back = host.readResult();
            benchmark::DoNotOptimize(back->pixelData.getData());
            host.finish();
        }
        folder.deleteRecursively();
        bench::reportMegapixelsPerSecond(state, width, height);
        state.counters["peakMB"] = bench::peakResidentMegabytes();
    }
}

BENCHMARK(handOverEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
