// A deliverable's module in a host of our own, with the real application in host mode on a
// virtual screen: a scripted apply, a replay without input, a quit, a Cancel and a missing
// application.
#include "app/tests/LaunchTestSupport.h"
#include "plugin/testhost/PluginTestHost.h"
#include "plugin/testhost/TemporaryHome.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

using namespace plugintest;

namespace
{
    // Its effect app renders for real, so an applied image comes back changed.
    constexpr const char* moduleName = "Ondelle Plugin 64.8bf";
    constexpr int settleAfterStartMs = 1500;

    // Processes this test started that run the given program.
    std::vector<int> childrenRunning(const juce::File& program)
    {
        std::vector<int> found;
        for (const auto& entry : juce::File("/proc").findChildFiles(juce::File::findDirectories, false))
        {
            const int pid = entry.getFileName().getIntValue();
            if (pid <= 0)
                continue;
            const auto status = entry.getChildFile("stat").loadFileAsString();
            const int parent = status.fromLastOccurrenceOf(")", false, false).trim().fromFirstOccurrenceOf(" ", false, false)
                                   .getIntValue();
            if (parent == (int) ::getpid() && SxPlatform::getProcessImagePath(pid) == program.getFullPathName())
                found.push_back(pid);
        }
        return found;
    }

    // Calls `act` once the application has run for a while, from a thread of its own, while the
    // host waits in the plug-in.
    class WhileTheApplicationRuns
    {
    public:
        WhileTheApplicationRuns(const juce::File& program, std::function<void(int pid)> act)
            : worker([this, program, act]
            {
                while (! stop)
                {
                    const auto running = childrenRunning(program);
                    if (! running.empty())
                    {
                        std::this_thread::sleep_for(std::chrono::milliseconds(settleAfterStartMs));
                        act(running.front());
                        return;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            })
        {
        }
        ~WhileTheApplicationRuns()
        {
            stop = true;
            worker.join();
        }

    private:
        std::atomic<bool> stop { false };
        std::thread worker;
    };

    class PluginEndToEnd : public ::testing::Test
    {
    protected:
        launchtest::VirtualScreen screen { 1280, 800 };
        TemporaryHome home;
        juce::File programs = home.getFolder().getChildFile("programs");
        std::unique_ptr<PluginTestHost> host;

        void SetUp() override
        {
            ASSERT_TRUE(screen.isReady());
            ::setenv("DISPLAY", screen.getDisplayName().toRawUTF8(), 1);
            programs.createDirectory();
            ::setenv("CORVANE_PROGRAM_FOLDER", programs.getFullPathName().toRawUTF8(), 1);
            juce::String error;
            host = PluginTestHost::load(juce::File(CORVELLA_PLUGIN_FOLDER).getChildFile(moduleName), error);
            ASSERT_NE(host, nullptr) << error;
        }

        void TearDown() override
        {
            host.reset();
            ::unsetenv("CORVANE_PROGRAM_FOLDER");
        }

        // The plug-in finds this program as the application.
        void installApplication(const juce::File& program)
        {
            const auto link = programs.getChildFile("Corvella");
            link.deleteFile();
            ASSERT_TRUE(program.createSymbolicLink(link, true));
        }

        HostDocument photograph()
        {
            juce::Image image(juce::Image::ARGB, 48, 32, true);
            juce::Graphics g(image);
            g.setGradientFill(juce::ColourGradient(juce::Colours::darkblue, 0, 0, juce::Colours::orange, 48, 32, false));
            g.fillAll();
            const auto file = home.getFolder().getChildFile("photo.png");
            {
                juce::FileOutputStream out(file);
                juce::PNGImageFormat().writeImageToStream(image, out);
            }
            return loadHostDocument(file, 4);
        }
    };
}

TEST_F(PluginEndToEnd, AScriptedApplyReturnsTheImageAndItsReplayNeedsNoInput)
{
    auto document = photograph();
    ASSERT_GT(document.width, 0);
    const auto original = document;
    installApplication(juce::File(CORVELLA_HOST_APPLY_PROBE_PATH));

    PluginRunOptions options;
    options.rowPadding = 5;
    const auto applied = host->run(document, options);
    ASSERT_EQ(applied.result, noErr) << applied.errorText;
    EXPECT_EQ(applied.continueCalls, 1);
    EXPECT_EQ(document.width, original.width);
    EXPECT_EQ(document.planes, 4);
    EXPECT_FALSE(document == original) << "the rendered image replaces the host's";
    EXPECT_TRUE(applied.recordedActionText.contains("EffectName")) << applied.recordedActionText;
    EXPECT_FALSE(home.file(".CorvImg.dat").exists());

    // The host replays the recorded action: the real program applies it with no input at all.
    installApplication(juce::File(CORVELLA_APP_PATH));
    auto replayed = original;
    PluginRunOptions replay;
    replay.replay = true;
    const auto run = host->run(replayed, replay);
    ASSERT_EQ(run.result, noErr) << run.errorText;
    EXPECT_EQ(run.continueCalls, 1);
    EXPECT_TRUE(home.file(".CorvActionData.dat").existsAsFile());
}

TEST_F(PluginEndToEnd, QuittingWithoutApplyingCancelsAndLeavesTheImage)
{
    auto document = photograph();
    const auto original = document;
    const juce::File program(CORVELLA_APP_PATH);
    installApplication(program);

    PluginRunResult run;
    {
        WhileTheApplicationRuns quit(program, [](int pid) { ::kill(pid, SIGINT); });
        run = host->run(document);
    }
    EXPECT_EQ(run.result, userCanceledErr);
    EXPECT_TRUE(document == original);
    EXPECT_FALSE(home.file(".CorvFlag.dat").exists());
}

TEST_F(PluginEndToEnd, CancelEndsOnlyTheLaunchedApplication)
{
    // A copy of the user's own with the same name.
    const auto own = home.getFolder().getChildFile("own").getChildFile("Corvella");
    own.getParentDirectory().createDirectory();
    ASSERT_TRUE(juce::File("/bin/sleep").copyFileTo(own));
    own.setExecutePermission(true);
    SxPlatform::SxChildProcess usersCopy;
    ASSERT_TRUE(usersCopy.start({ own, { "60" }, {}, {} }));

    auto document = photograph();
    const auto original = document;
    const juce::File program(CORVELLA_APP_PATH);
    installApplication(program);

    std::atomic<bool> pressed { false };
    std::thread user([this, &pressed]
    {
        // Pressed 300 ms after the wait window opened.
        while (! pressed)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            pressed = host->pressCancel();
        }
    });
    const auto run = host->run(document);
    pressed = true;
    user.join();

    EXPECT_EQ(run.result, userCanceledErr);
    EXPECT_TRUE(document == original);
    EXPECT_TRUE(childrenRunning(program).empty()) << "the launched application was ended and collected";
    EXPECT_TRUE(usersCopy.isRunning()) << "the user's own copy keeps running";
    usersCopy.kill();
    usersCopy.waitForExit();
}

TEST_F(PluginEndToEnd, AMissingApplicationEndsTheRunWithAReadableError)
{
    auto document = photograph();
    const auto original = document;
    PluginRunOptions options;
    options.headlessWaitWindow = true;   // the module's alert cannot be answered from here
    const auto run = host->run(document, options);
    EXPECT_EQ(run.result, errReportString);
    EXPECT_TRUE(run.errorText.contains("could not be started")) << run.errorText;
    EXPECT_TRUE(document == original);
}
