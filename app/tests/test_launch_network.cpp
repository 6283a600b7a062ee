// What the started program asks of the network, traced (strace) while it runs: the batch run
// and a host's hand-over connect nowhere and look up no name; a window of its own fetches its
// news once it shows, from the services' host only (here a loopback listener of the test's).
#include "LaunchTestSupport.h"
#include "foundation/tests/ImageFileFixtures.h"
#include "plugin/testhost/HandOverTestHost.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace launchtest;
using SxPlatform::ProcessExit;

namespace
{
    constexpr int runTimeoutMs = 60000;

    juce::String listed(const std::vector<TracedCall>& calls)
    {
        juce::StringArray lines;
        for (const auto& call : calls)
            lines.add(call.describe());
        return lines.joinIntoString("\n");
    }

    class LaunchNetwork : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(juce::File("/usr/bin/strace").existsAsFile()) << "strace is missing: run scripts/setup.sh";
            ASSERT_TRUE(screen.isReady());
            ASSERT_GT(listener.getPort(), 0);
        }

        // The program under strace, its services pointed at the listener.
        SxPlatform::ProcessLaunch tracedCorvella(const juce::StringArray& arguments) const
        {
            auto launch = launchIn(corvellaProgram(), arguments, home.getFolder(), screen.getDisplayName());
            launch.environment.set(servicesHostVariable, "https://127.0.0.1:" + juce::String(listener.getPort()));
            return traced(launch, trace);
        }

        std::vector<TracedCall> reached() const { return networkCallsIn(readTrace(trace)); }

        // Ends the traced program as a host's plug-in would, once `ready` holds.
        ProcessExit endWhen(SxPlatform::SxChildProcess& tracer, const std::function<bool()>& ready) const
        {
            for (int i = 0; i < runTimeoutMs / 50 && ! ready() && tracer.isRunning(); ++i)
                juce::Thread::sleep(50);
            const int program = tracedProgramId(tracer.getProcessId(), corvellaProgram());
            EXPECT_GT(program, 0) << "the program is not running";
            if (program > 0)
                ::kill(program, SIGTERM);
            auto exit = tracer.waitForExit(runTimeoutMs);
            if (exit.kind == ProcessExit::Kind::stillRunning)
            {
                tracer.kill();
                tracer.waitForExit();
            }
            return exit;
        }

        const VirtualScreen screen { 1280, 800 };
        const TemporaryFolder home;
        const LoopbackListener listener;
        const juce::File trace = home.getFolder().getChildFile("trace.txt");
    };
}

TEST_F(LaunchNetwork, TheBatchRunConnectsNowhereAndLooksUpNoName)
{
    const auto input = home.getFolder().getChildFile("in.jpg");
    ASSERT_TRUE(ImageFileFixtures::writeJpeg(input.getFullPathName().toStdString(), 64, 48,
                                             [](int x, int y) { return ImageFileFixtures::Rgb { (uint8_t) x, (uint8_t) y, 90 }; }));
    const auto output = home.getFolder().getChildFile("out.png");

    const auto exit = runToEnd(tracedCorvella({ "-r", input.getFullPathName() + "," + output.getFullPathName() }), runTimeoutMs);
    ASSERT_TRUE(exit.exitedWith(0)) << "ended " << (int) exit.kind << " with " << exit.code;
    EXPECT_TRUE(output.existsAsFile());
    ASSERT_TRUE(trace.existsAsFile());
    EXPECT_FALSE(readTrace(trace).empty()) << "the trace holds the display's connection at least";
    EXPECT_EQ(listed(reached()), "");
    EXPECT_EQ(listener.connectionCount(), 0);
}

TEST_F(LaunchNetwork, AHostsHandOverConnectsNowhereWhileItsWindowIsOpen)
{
    HandOverTestHost host(home.getFolder());
    ASSERT_TRUE(host.start(makeGradientRequest("Starkmono", HostExchangeMode::rgb8, 3, 64, 48, 0)).wasOk());

    SxPlatform::SxChildProcess tracer;
    ASSERT_TRUE(tracer.start(tracedCorvella({ "photoshop " })));
    // The host's image is read a second time once start-up is over (its header first); frames
    // have been shown by then, and a window of its own would start its feeds at once.
    const auto imageReads = [&] {
        int reads = 0;
        for (const auto& call : readTrace(trace))
            reads += call.call == "openat" && call.target == host.getImageFile().getFullPathName() ? 1 : 0;
        return reads;
    };
    double loaded = 0;
    const auto exit = endWhen(tracer, [&] {
        if (loaded == 0 && imageReads() >= 2)
            loaded = juce::Time::getMillisecondCounterHiRes();
        return loaded > 0 && juce::Time::getMillisecondCounterHiRes() - loaded > 3000;
    });
    EXPECT_GE(imageReads(), 2) << "the host's image was never loaded";
    EXPECT_TRUE(exit.exitedWith(175)) << "ended " << (int) exit.kind << " with " << exit.code;
    EXPECT_EQ(listed(reached()), "");
    EXPECT_EQ(listener.connectionCount(), 0);
}

TEST_F(LaunchNetwork, AWindowOfItsOwnFetchesItsNewsFromTheServicesHostOnly)
{
    SxPlatform::SxChildProcess tracer;
    ASSERT_TRUE(tracer.start(tracedCorvella({})));
    const auto exit = endWhen(tracer, [&] { return listener.connectionCount() > 0; });
    EXPECT_TRUE(exit.exitedWith(175)) << "ended " << (int) exit.kind << " with " << exit.code;
    ASSERT_GT(listener.connectionCount(), 0) << "the news feed never asked";

    // The listener's address is a number: nothing is looked up either.
    const auto calls = reached();
    ASSERT_FALSE(calls.empty());
    for (const auto& call : calls)
    {
        EXPECT_EQ(call.call, "connect") << call.describe();
        EXPECT_EQ(call.family, "AF_INET") << call.describe();
        EXPECT_EQ(call.target, "127.0.0.1") << call.describe();
        EXPECT_EQ(call.port, listener.getPort()) << call.describe();
    }
}
