// Handing a 4000 × 3000 result to another of the maker's programs: the numbered PNG written into
// the pictures folder and the program started with it (the render excluded), with peak memory.
// The program is a link to /bin/true, so the start costs what a real one does up to its exec.
#include "BenchSupport.h"
#include "BenchToolkitMain.h"
#include "SxProShareSendToAppController.h"

#include "platform/SxMakerPrograms.h"

namespace
{
    constexpr int width = 4000, height = 3000;

    struct NoOwner : SxSendToAppOwner
    {
        SxImageRgbaBytes* renderImageToSend() override { return nullptr; }
        juce::File getImageFileToSend() override { return {}; }
        juce::Component* getActivityParent() override { return nullptr; }
        void showSendToActivity(juce::Component&, bool) override {}
        void reportSendToFailure(const juce::String&, const juce::String&) override {}
    };

    void writeAndStart(benchmark::State& state)
    {
        const auto scratch = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("corvella-bench-send-to");
        scratch.deleteRecursively();
        const auto maker = scratch.getChildFile("Corvane Software");
        maker.createDirectory();
        const auto program = maker.getChildFile("Receiver");
        juce::File("/bin/true").createSymbolicLink(program, true);
        SxPlatform::setMakerProgramsFolder(maker);
        SxPlatform::setUserPicturesFolder(scratch.getChildFile("Pictures"));

        SxHeldImage<SxImageRgbaBytes> result(new SxImageRgbaBytes(width, height));
        bench::fillPhotoLike(*result, 5, true);
        NoOwner owner;
        SxProShareSendToAppController controller(&owner);
        controller.waitForScan();

        for (auto _ : state)
        {
            const auto outcome = controller.saveImageAndLaunch("result", program, *result);
            if (! outcome.written || ! outcome.started)
            {
                state.SkipWithError(outcome.error.toRawUTF8());
                break;
            }
            state.PauseTiming();
            outcome.picture.deleteFile();
            state.ResumeTiming();
        }
        state.counters["peak_MB"] = bench::peakResidentMegabytes();
        bench::reportMegapixelsPerSecond(state, width, height);
        SxPlatform::setMakerProgramsFolder({});
        SxPlatform::setUserPicturesFolder({});
        scratch.deleteRecursively();
    }
}

BENCHMARK(writeAndStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
