// The launch-and-wait procedure driven message by message, with an application and a clock of
// the test's own, and the headless window and the spawned process on their own.
#include "PluginTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace plugintest;

namespace
{
    // Notes what the dialog asks of its window instead of showing anything, so a test can send one
    // message and read the effect. endCode starts at -1 because 0 is a code the dialog really ends
    // with.
    class RecordingWindow : public WaitWindow
    {
    public:
        int timerPeriod = 0;
        bool ended = false;
        int endCode = -1;
        juce::String error;

        void startTimer(int periodMs) override { timerPeriod = periodMs; }
        void stopTimer() override { timerPeriod = 0; }
        void end(int code) override
        {
            ended = true;
            endCode = code;
        }
        void showError(const juce::String& message) override { error = message; }
    };

    // Packs the parameter of a command message: the id in the low 16 bits, the notification above
    // them. Id 2 with notification 1 gives 0x10002; the default notification 0 stands for a click.
    uintptr_t command(int id, int notification = 0)
    {
        return (uintptr_t) id | ((uintptr_t) notification << 16);
    }

    class LaunchDialogTest : public ::testing::Test
    {
    protected:
        PlayedApplication application;
        CountingClock clock;
        // Declared after the application and the clock, because members are initialised in
        // declaration order and the dialog is built from both.
        LaunchDialog dialog { application, clock };
        RecordingWindow window;
        const juce::File program { "/opt/Corvane Software/Corvella" };

        void SetUp() override
        {
            application.behaviour = AppBehaviour::staysRunning;
            dialog.prepare(program);
        }
    };
}

TEST_F(LaunchDialogTest, AnApplicationThatCannotStartEndsTheWaitAfterEightyOneTriesWithAReadableError)
{
    application.failToStart = true;
    EXPECT_TRUE(dialog.handleMessage(window, piDialogInit, 0, 0));

    EXPECT_EQ(clock.pauses, LaunchDialog::startUpTries);
    // The clock only counts, so the test does not really wait: 81 tries adding up to 4050 ms make
    // 50 ms a pause.
    EXPECT_EQ(clock.elapsedMs, 4050);
    EXPECT_TRUE(window.ended);
    // Holds whether the timer was never started or was stopped again; either way no tick may
    // follow the end of the wait.
    EXPECT_EQ(window.timerPeriod, 0);
    EXPECT_EQ(dialog.getOutcome().result, errReportString);
    EXPECT_TRUE(dialog.getOutcome().message.contains(program.getFullPathName()));
    EXPECT_TRUE(dialog.getOutcome().message.contains("No such file or directory"));
    EXPECT_EQ(window.error, dialog.getOutcome().message);
}

TEST_F(LaunchDialogTest, TheWindowEndsWithResultZeroOnceTheApplicationHasGone)
{
    ASSERT_TRUE(dialog.handleMessage(window, piDialogInit, 0, 0));
    EXPECT_TRUE(dialog.isLaunched());
    EXPECT_EQ(clock.pauses, 1) << "the process showed up at the first try";
    EXPECT_EQ(window.timerPeriod, LaunchDialog::timerPeriodMs);

    // A tick while the process is alive must leave the window open; the same message after quit()
    // is what ends it.
    EXPECT_TRUE(dialog.handleMessage(window, piDialogTimer, 0, 0));
    EXPECT_FALSE(window.ended) << "still running";

    application.quit();
    EXPECT_TRUE(dialog.handleMessage(window, piDialogTimer, 0, 0));
    EXPECT_TRUE(window.ended);
    EXPECT_EQ(window.endCode, 0);
    EXPECT_EQ(dialog.getOutcome().result, noErr);
    // The application left by itself, so the dialog must not try to end it as it does on a cancel.
    EXPECT_EQ(application.ends, 0);
}

TEST_F(LaunchDialogTest, CancelAndEnterEndTheLaunchedApplicationAndCancelTheFilter)
{
    for (const int id : { piDialogCancel, piDialogOK })
    {
        SCOPED_TRACE(id);
        // Window, counter and dialog are shared by both rounds. Without these resets the first
        // id's results could satisfy the checks for the second.
        window = {};
        application.ends = 0;
        dialog.prepare(program);
        ASSERT_TRUE(dialog.handleMessage(window, piDialogInit, 0, 0));

        // Notification 1 must be left unhandled and end nothing, since the count of ends below
        // allows only the one from the real click.
        EXPECT_FALSE(dialog.handleMessage(window, piDialogCommand, command(id, 1), 0)) << "not a click";
        EXPECT_TRUE(dialog.handleMessage(window, piDialogCommand, command(id), 0));
        EXPECT_EQ(application.ends, 1);
        EXPECT_TRUE(window.ended);
        EXPECT_EQ(window.endCode, id);
        EXPECT_EQ(dialog.getOutcome().result, userCanceledErr);
        // A tick can still arrive after the cancel. It counts as handled, but must not replace the
        // cancelled result with the normal one of an application that has gone.
        EXPECT_TRUE(dialog.handleMessage(window, piDialogTimer, 0, 0));
        EXPECT_EQ(dialog.getOutcome().result, userCanceledErr) << "cancelled stays cancelled";
    }
}

TEST_F(LaunchDialogTest, ARunAfterACancelledOneStartsNormally)
{
    ASSERT_TRUE(dialog.handleMessage(window, piDialogInit, 0, 0));
    dialog.handleMessage(window, piDialogCommand, command(piDialogCancel), 0);
    ASSERT_TRUE(dialog.isCancelled());

    dialog.prepare(program);
    window = {};
    // prepare() alone has to clear the cancelled state, before any message of the new run is
    // handled.
    EXPECT_FALSE(dialog.isCancelled());
    ASSERT_TRUE(dialog.handleMessage(window, piDialogInit, 0, 0));
    EXPECT_TRUE(dialog.isLaunched());
    EXPECT_FALSE(window.ended);
    // One start for each run: the second piDialogInit launched the application again instead of
    // relying on the first launch.
    EXPECT_EQ(application.starts, 2);
}

TEST_F(LaunchDialogTest, TheHeadlessWindowRunsUntilCancelIsPostedFromAnotherThread)
{
    HeadlessWaitWindow headless(dialog, "Test Plugin");
    std::thread user([&headless]
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        headless.post(piDialogCommand, command(piDialogCancel), 0);
    });
    // Blocks this thread until the window ends, which is why the cancel has to be posted from a
    // second one. The 250 ms give the loop time to launch the application first.
    headless.runModal();
    // The thread holds a reference to the window and must finish before the window goes out of
    // scope; destroying a std::thread that is still joinable would also terminate the program.
    user.join();
    EXPECT_EQ(dialog.getOutcome().result, userCanceledErr);
    EXPECT_EQ(application.ends, 1);
}

TEST(SpawnedApplicationProcess, EndingTheLaunchedProgramLeavesAnotherCopyRunning)
{
    const juce::File sleeper("/bin/sleep");
    SpawnedApplicationProcess launched;
    SxPlatform::SxChildProcess bystander;
    // The same program with the same argument, so ending by name would hit both; only ending the
    // very process that was launched passes. The 30 seconds bound how long a process can linger if
    // an assertion stops the test early.
    ASSERT_TRUE(bystander.start({ sleeper, { "30" }, {}, {} }));
    ASSERT_TRUE(launched.start(sleeper, { "30" }));
    ASSERT_TRUE(launched.hasShownUp());
    ASSERT_TRUE(launched.isRunning());

    launched.end();
    EXPECT_FALSE(launched.isRunning());
    EXPECT_TRUE(bystander.isRunning());
    bystander.kill();
    bystander.waitForExit();
}

TEST(SpawnedApplicationProcess, AMissingProgramGivesTheSystemsReason)
{
    SpawnedApplicationProcess launched;
    // The folder does not exist, so the start itself has to fail and leave a reason behind, as the
    // return value says only that it failed.
    EXPECT_FALSE(launched.start(juce::File("/nonexistent/Corvella"), { "photoshop " }));
    EXPECT_FALSE(launched.hasShownUp());
    EXPECT_TRUE(launched.startError().isNotEmpty());
}
