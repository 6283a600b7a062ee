/*
 * Runs real programs, mostly short /bin/sh scripts, and checks their exit status, output,
 * environment and signal handling. shellScript() builds the launch, and runCapturing() sends its
 * output to a temporary file that is read once the process has ended. Tests that touch this
 * process's own SIGTERM handling either restore it or work in a forked copy.
 */
#include "SxProcesses.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using SxPlatform::ProcessExit;
using SxPlatform::ProcessLaunch;
using SxPlatform::SxChildProcess;

namespace
{
    const juce::File shell("/bin/sh");

    ProcessLaunch shellScript(const juce::String& script, const juce::StringArray& arguments = {})
    {
        ProcessLaunch launch;
        launch.program = shell;
        launch.arguments.add("-c");
        launch.arguments.add(script);
        launch.arguments.add("sh");   // $0 of the script
        // These follow the $0 entry; without it the first of them would become $0 and be missing
        // from "$@".
        launch.arguments.addArray(arguments);
        return launch;
    }

    struct CapturedRun
    {
        ProcessExit exit;
        juce::String output;
    };

    CapturedRun runCapturing(ProcessLaunch launch)
    {
        const juce::TemporaryFile output;
        launch.standardOutput = output.getFile();
        SxChildProcess process;
        EXPECT_TRUE(process.start(launch)) << process.getStartError();
        // Waiting comes before reading, otherwise the file could still be incomplete. The
        // temporary file is deleted when this function returns.
        const auto exit = process.waitForExit();
        return { exit, output.getFile().loadFileAsString() };
    }
}

TEST(ChildProcess, ReportsTheExitCode)
{
    for (const int code : { 0, 1, 174, 255 })
    {
        SxChildProcess process;
        ASSERT_TRUE(process.start(shellScript("exit " + juce::String(code))));
        const auto exit = process.waitForExit();
        EXPECT_EQ(exit.kind, ProcessExit::Kind::exited);
        EXPECT_EQ(exit.code, code);
        // The first wait has already reaped the process, so this answer comes from the stored
        // result and not from the system.
        EXPECT_TRUE(process.waitForExit(0).exitedWith(code)) << "a collected status is kept";
    }
}

TEST(ChildProcess, PassesEveryArgumentAsItIsWithoutAShell)
{
    const juce::StringArray arguments { "photoshop ", "", "a b,c", "it's \"quoted\"", "$HOME", "-r" };
    // printf repeats its format for each argument, so the brackets show where every argument
    // starts and ends: the empty one prints as [].
    const auto run = runCapturing(shellScript("printf '[%s]' \"$@\"", arguments));

    EXPECT_TRUE(run.exit.exitedWith(0));
    EXPECT_EQ(run.output, "[photoshop ][][a b,c][it's \"quoted\"][$HOME][-r]");
}

TEST(ChildProcess, SetsEnvironmentVariablesOverTheInheritedOnes)
{
    auto launch = shellScript("printf '%s|%s' \"$HOME\" \"$PATH\"");
    launch.environment.set("HOME", "/nowhere/home");
    const auto run = runCapturing(launch);

    const juce::String inheritedPath(juce::CharPointer_UTF8(std::getenv("PATH")));
    EXPECT_EQ(run.output, "/nowhere/home|" + inheritedPath);
}

TEST(ChildProcess, AMissingProgramIsNotStarted)
{
    ProcessLaunch launch;
    launch.program = juce::File("/nonexistent/program");
    SxChildProcess process;

    EXPECT_FALSE(process.start(launch));
    EXPECT_TRUE(process.getStartError().isNotEmpty());
    // A failed start leaves the result at notStarted, which does not count as running, so
    // terminate() sends no signal.
    EXPECT_EQ(process.waitForExit(0).kind, ProcessExit::Kind::notStarted);
    EXPECT_FALSE(process.terminate());
}

TEST(ChildProcess, WaitsWithATimeAndEndsARunningProcess)
{
    SxChildProcess process;
    // exec puts sleep in the shell's place, so the signal reaches the sleeper itself and no
    // grandchild is left behind.
    ASSERT_TRUE(process.start(shellScript("exec sleep 30")));

    EXPECT_EQ(process.waitForExit(50).kind, ProcessExit::Kind::stillRunning);
    EXPECT_TRUE(process.isRunning());
    EXPECT_TRUE(process.terminate());

    const auto exit = process.waitForExit(10000);
    EXPECT_EQ(exit.kind, ProcessExit::Kind::signalled);
    EXPECT_EQ(exit.code, SIGTERM);
    EXPECT_FALSE(process.terminate()) << "nothing left to end";
}

TEST(ChildProcess, StartsWithDefaultSignalHandling)
{
    // The child must be able to end by SIGTERM although this process ignores it.
    struct sigaction ignore {}, previous {};
    // An ignored signal stays ignored across exec, so the child would inherit this unless the
    // spawn resets it.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGTERM, &ignore, &previous);

    SxChildProcess process;
    const bool started = process.start(shellScript("exec sleep 30"));
    // Restored before the assertion, which could otherwise leave the test with SIGTERM still
    // ignored.
    sigaction(SIGTERM, &previous, nullptr);
    ASSERT_TRUE(started);

    juce::Thread::sleep(50);
    process.terminate();
    const auto exit = process.waitForExit(10000);
    // Had the child ignored SIGTERM, the wait would run out after 10 s with the sleep still going.
    // The kill only cleans up: exit keeps its earlier value and the expectation below fails.
    if (exit.kind == ProcessExit::Kind::stillRunning)
        process.kill();
    EXPECT_EQ(exit.kind, ProcessExit::Kind::signalled);
}

TEST(ProcessImagePath, NamesTheProgramOfAProcess)
{
    EXPECT_EQ(SxPlatform::getProcessImagePath((int) getpid()),
              juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName());
    EXPECT_EQ(SxPlatform::getParentProcessId(), (int) getppid());

    // The link names the program itself, with every symbolic link of its path resolved.
    const juce::String sleepProgram(std::filesystem::canonical("/bin/sleep").string());
    SxChildProcess child;
    ASSERT_TRUE(child.start({ juce::File("/bin/sleep"), { "30" }, {}, {} }));
    const auto pid = child.getProcessId();
    // Right after the spawn the child may not have replaced this program's image yet.
    for (int i = 0; i < 200 && SxPlatform::getProcessImagePath(pid) != sleepProgram; ++i)
        juce::Thread::sleep(5);
    EXPECT_EQ(SxPlatform::getProcessImagePath(pid), sleepProgram);

    child.kill();
    // Until it is reaped, an ended process keeps its /proc entry, and the fallback to the comm
    // file could still give a name.
    child.waitForExit();
    EXPECT_EQ(SxPlatform::getProcessImagePath(pid), juce::String()) << "a process that is gone has no path";
}

TEST(TerminationExitCode, SigtermEndsWithTheGivenCode)
{
    // The handler ends the process it runs in, so it is installed in a forked copy.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        SxPlatform::exitWithCodeOnTermination(175);
        raise(SIGTERM);
        // Reached only if the signal did not end the child; 1 cannot be mistaken for 175.
        _exit(1);
    }

    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 175);
}
