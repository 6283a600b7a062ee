// A host's hand-over run end to end: the test host writes the request and the flag as a
// plug-in does, starts the program with the host argument in a home folder of its own, waits
// and reads the result.
#include "LaunchTestSupport.h"
#include "plugin/testhost/HandOverTestHost.h"

#include <gtest/gtest.h>

using namespace launchtest;
using SxPlatform::ProcessExit;

namespace
{
    // Two minutes for one run of a program; a test that starts several programs can take a
    // multiple of it.
    constexpr int runTimeoutMs = 120000;
    const juce::String appKey { "Starkmono" };

    // The path is a compile-time macro, so the build has to define it for this target. The program
    // behind it applies a look without a user, which makes the interactive runs repeatable.
    juce::File hostApplyProbeProgram()
    {
        return juce::File(CORVELLA_HOST_APPLY_PROBE_PATH);
    }

    // The members are built in this order and destroyed in reverse. The host keeps its files under
    // the home folder, so `home` must be declared before `host`: it then exists when the host is
    // built and outlasts it.
    class HostHandOver : public ::testing::Test
    {
    protected:
        VirtualScreen screen { 1280, 800 };
        TemporaryFolder home;
        HandOverTestHost host { home.getFolder() };

        // The single argument ends in a space that belongs to it; launchCapturing has to pass the
        // same ten characters.
        SxPlatform::ProcessLaunch launchOf(const juce::File& program) const
        {
            return launchIn(program, { "photoshop " }, home.getFolder(), screen.getDisplayName());
        }

        // The program's error stream and output together in `output`.
        SxPlatform::ProcessLaunch launchCapturing(const juce::File& program, const juce::File& output) const
        {
            // The words after the -c script become $0 and $1, so the program's path and argument
            // reach it without being parsed as shell text, and the quotes keep the argument's
            // trailing space. With exec the program replaces the shell, so the exit code that the
            // tests compare is its own. The home folder and display set by launchOf stay in force.
            auto launch = launchOf(juce::File("/bin/sh"));
            launch.arguments = { "-c", "exec \"$0\" \"$1\" 2>&1", program.getFullPathName(), "photoshop " };
            launch.standardOutput = output;
            return launch;
        }

        // The interactive run through the applying program; its result.
        HostExchangeResult applyInteractively(const HostExchangeRequest& request)
        {
            // This helper returns a value, so it cannot use the ASSERT macros, which return from a
            // void function. After a failure it goes on and hands back an empty result, and the
            // caller has to check that before relying on it.
            EXPECT_TRUE(host.start(request).wasOk());
            const auto exit = host.runApplication(launchOf(hostApplyProbeProgram()), runTimeoutMs);
            EXPECT_TRUE(exit.exitedWith(0)) << "ended " << (int) exit.kind << " with " << exit.code;
            // Read before finish(), which removes the exchange files.
            const auto result = host.readResult();
            EXPECT_TRUE(result) << result.error;
            host.finish();
            return result ? *result : HostExchangeResult {};
        }
    };
}

TEST_F(HostHandOver, AnAppliedInteractiveRunReturnsTheRenderedImageAndTheDoneFileLast)
{
    // Without a display the program could not open its window, so the test ends here rather than
    // after a misleading time-out.
    ASSERT_TRUE(screen.isReady());
    const auto request = makeGradientRequest(appKey, HostExchangeMode::rgb8, 4, 64, 48, 5);
    ASSERT_TRUE(host.start(request).wasOk());

    // A look drawn from a known seed: some random looks (an infrared mix, a dark vignette)
    // leave the gradient's red flat or reversed on so small a picture.
    auto launch = launchOf(hostApplyProbeProgram());
    // This goes into the launch's own environment, so the other runs of the fixture are not seeded
    // by it.
    launch.environment.set("CORVELLA_PROBE_SEED", "1");
    const auto exit = host.runApplication(launch, runTimeoutMs);
    ASSERT_TRUE(exit.exitedWith(0)) << "ended " << (int) exit.kind << " with " << exit.code;
    EXPECT_TRUE(host.sawDoneFile());
    EXPECT_TRUE(host.resultWasCompleteWhenDoneAppeared()) << "the done file appeared before the whole result";

    const auto result = host.readResult();
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result->name, "Corvella");
    EXPECT_TRUE(result->actionText.contains("EffectName"));
    // This has to stop the test on a mismatch, because the loops below index the raw bytes. A row
    // is 64 * 4 + 5 = 261 bytes, so 48 rows make 12528, and the last byte read is 47 * 261 + 260 =
    // 12527.
    ASSERT_EQ(result->pixelData.getSize(), request.pixelData.getSize()) << "the request's own layout comes back";
    // Rows of 64 RGBA pixels and 5 bytes of padding: the rendered picture is opaque like the
    // host's, its red runs across like the gradient's, and the padding is zero.
    const auto* rows = static_cast<const uint8_t*>(result->pixelData.getData());
    const int rowBytes = request.imageInfo.inRowBytes;
    int opaque = 0, padding = 0;
    for (int y = 0; y < 48; ++y)
    {
        for (int x = 0; x < 64; ++x)
            opaque += rows[y * rowBytes + 4 * x + 3] == 255 ? 1 : 0;
        for (int i = 64 * 4; i < rowBytes; ++i)
            padding += rows[y * rowBytes + i];
    }
    EXPECT_EQ(opaque, 64 * 48);
    EXPECT_EQ(padding, 0);
    // Both samples are red values of the top row: byte 0 belongs to column 0 and byte 252 to
    // column 63.
    EXPECT_LT(rows[0], rows[63 * 4]) << "left is darker than right in red";

    host.finish();
    EXPECT_FALSE(host.getImageFile().exists());
    EXPECT_FALSE(host.getDoneFile().exists());
}

TEST_F(HostHandOver, AReplayedActionFinishesWithoutInput)
{
    ASSERT_TRUE(screen.isReady());
    const auto request = makeGradientRequest(appKey, HostExchangeMode::rgb16, 3, 40, 30, 0);
    // The first run supplies genuine recorded text, so the replay is tested with what the program
    // itself writes.
    const auto recorded = applyInteractively(request);
    ASSERT_TRUE(recorded.actionText.isNotEmpty());

    // The plug-in hands the recorded text back on replay; the real program gets no input at all.
    ASSERT_TRUE(host.start(request, recorded.actionText).wasOk());
    const auto output = home.getFolder().getChildFile("replay-output.txt");
    const auto exit = host.runApplication(launchCapturing(corvellaProgram(), output), runTimeoutMs);
    ASSERT_TRUE(exit.exitedWith(0)) << "ended " << (int) exit.kind << " with " << exit.code;
    // One render, at full size: choosing the recorded style starts no preview.
    const auto told = output.loadFileAsString();
    // The search resumes one character after the last match, so a message is counted once, and the
    // loop ends when indexOf returns -1. A preview render would raise the count to 2.
    int renders = 0;
    for (int at = told.indexOf("Render Complete"); at >= 0; at = told.indexOf(at + 1, "Render Complete"))
        ++renders;
    EXPECT_EQ(renders, 1) << told;
    const auto replayed = host.readResult();
    ASSERT_TRUE(replayed) << replayed.error;
    EXPECT_EQ(replayed->pixelData.getSize(), request.pixelData.getSize());
    // The comparison covers just the recorded style entry, from its key to the closing tag of its
    // value. Other parts of the action text may differ between the two runs.
    EXPECT_TRUE(replayed->actionText.contains(recorded.actionText.fromFirstOccurrenceOf("EffectName", true, false)
                                                  .upToFirstOccurrenceOf("</string>", true, false)));
    host.finish();
    EXPECT_TRUE(host.getActionDataFile().existsAsFile()) << "the action-data file stays for the next replay";
}

TEST_F(HostHandOver, AMissingFlagFileEndsWith174AndWritesNothing)
{
    ASSERT_TRUE(screen.isReady());
    ASSERT_TRUE(host.start(makeGradientRequest(appKey, HostExchangeMode::rgb8, 3, 8, 8, 0)).wasOk());
    // start() has written both the request and the flag, so removing the flag leaves a complete
    // request that nobody has announced.
    host.getFlagFile().deleteFile();

    const auto exit = host.runApplication(launchOf(corvellaProgram()), runTimeoutMs);
    EXPECT_TRUE(exit.exitedWith(174)) << "ended " << (int) exit.kind << " with " << exit.code;
    EXPECT_FALSE(host.sawDoneFile());
    // With no done file there is no result to read, which the host reports as a cancelled run.
    EXPECT_EQ(host.readResult().error, "cancelled");
}

TEST_F(HostHandOver, ASixteenBitSampleOf32768ReadsAsWhite)
{
    ASSERT_TRUE(screen.isReady());
    auto request = makeGradientRequest(appKey, HostExchangeMode::grey16, 1, 8, 4, 0);
    auto* samples = static_cast<uint8_t*>(request.pixelData.getData());
    // Samples are stored low byte first, so 0x00, 0x80 is 0x8000 = 32768. A reader that took 65535
    // as full intensity would see a mid grey of about 128 here.
    for (size_t i = 0; i < request.pixelData.getSize(); i += 2)
        samples[i] = 0x00, samples[i + 1] = 0x80;   // 32768, full intensity

    const juce::File report = home.getFolder().getChildFile("report.txt");
    ASSERT_TRUE(host.start(request).wasOk());
    auto launch = launchOf(hostApplyProbeProgram());
    // The probe writes the source pixel it received to this file, which lets the test see the
    // decoded value before an effect alters it.
    launch.environment.set("CORVELLA_PROBE_REPORT", report.getFullPathName());
    const auto exit = host.runApplication(launch, runTimeoutMs);
    ASSERT_TRUE(exit.exitedWith(0)) << "ended " << (int) exit.kind << " with " << exit.code;
    EXPECT_EQ(report.loadFileAsString().trim(), "sourcePixel=255 255 255 255");
}

TEST_F(HostHandOver, DamagedHandOverFilesEndWith174AndAMessage)
{
    ASSERT_TRUE(screen.isReady());
    const auto good = makeGradientRequest(appKey, HostExchangeMode::rgb8, 3, 16, 8, 0);
    // Works on a copy of the good request, so a case carries one fault and cannot pass because of
    // another.
    const auto damaged = [&good](auto change)
    {
        auto request = good;
        change(request);
        return request;
    };

    // A case can do its damage at three points: in the request before the host writes it, in the
    // written image file, or in the action text. A null actionText stands for a first run without
    // recorded settings.
    struct Case
    {
        const char* what;
        HostExchangeRequest request;
        std::function<void(const juce::File& imageFile)> afterWriting;
        const char* actionText;
    };
    // The smaller of the two sizes is kept, so the file is never lengthened. The good request's
    // pixels alone take 16 * 3 * 8 = 384 bytes, so 200 bytes cannot hold the image.
    const auto truncateTo = [](int64_t keep)
    {
        return [keep](const juce::File& file)
        {
            juce::MemoryBlock whole;
            file.loadFileAsData(whole);
            whole.setSize((size_t) juce::jmin<int64_t>(keep, (int64_t) whole.getSize()));
            file.replaceWithData(whole.getData(), whole.getSize());
        };
    };
    const std::function<void(const juce::File&)> unchanged = [](const juce::File&) {};

    // The rejected stride is 16 where a row needs 16 * 3 = 48 bytes, and the huge height asks for
    // 48 * 2^30 bytes, which overflows 32 bits. The 300 zero bytes have a correct length but are
    // no profile, and the last case pairs an intact image with unusable action text.
    const Case cases[] = {
        { "a truncated file", good, truncateTo(200), nullptr },
        { "a profile length past the end",
          damaged([](HostExchangeRequest& r) { r.iccProfile.setSize(40, true); }),
          [](const juce::File& file)
          {
              juce::MemoryBlock whole;
              file.loadFileAsData(whole);
              // The profile length starts at byte 74. It is 40, stored low byte first, so setting
              // the next byte to 0x7f turns it into 0x7f28 = 32552.
              const size_t profileAt = 4 + 10 + 4 + 14 * 4;
              whole[profileAt + 1] = 0x7f;   // 32552 + 40 bytes, far beyond the file
              file.replaceWithData(whole.getData(), whole.getSize());
          },
          nullptr },
        { "a negative width", damaged([](HostExchangeRequest& r) { r.imageInfo.inRectRight = -16; }), unchanged, nullptr },
        { "a huge height", damaged([](HostExchangeRequest& r) { r.imageInfo.inRectBottom = 1 << 30; }), unchanged, nullptr },
        { "a row stride smaller than the width", damaged([](HostExchangeRequest& r) { r.imageInfo.inRowBytes = 16; }),
          unchanged, nullptr },
        { "a corrupt colour profile", damaged([](HostExchangeRequest& r) { r.iccProfile.setSize(300, true); }), unchanged,
          nullptr },
        { "an action file that is not XML", good, unchanged, "EffectName: Black and White" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(host.start(c.request, c.actionText != nullptr ? juce::String(c.actionText) : juce::String()).wasOk());
        // The damage has to fall between the host's writing and the program's start, or the
        // program would read the intact file.
        c.afterWriting(host.getImageFile());

        const juce::File output = home.getFolder().getChildFile("output.txt");
        const auto exit = host.runApplication(launchCapturing(corvellaProgram(), output), runTimeoutMs);
        EXPECT_TRUE(exit.exitedWith(174)) << "ended " << (int) exit.kind << " with " << exit.code;
        EXPECT_TRUE(output.loadFileAsString().contains("Host hand-over")) << output.loadFileAsString();
        EXPECT_FALSE(host.sawDoneFile());
        host.finish();
        // finish() leaves the action-data file in place for replays, so it is deleted here to keep
        // one case's settings out of the next.
        host.getActionDataFile().deleteFile();
    }
}
