#pragma once
#include <juce_core/juce_core.h>

#include <sys/types.h>

// Processes on Linux: who started this program, and starting, waiting for and ending other
// programs. Programs are started with an argument vector through posix_spawn, never through a
// shell, so no argument is ever re-parsed.
namespace SxPlatform
{
    // This program's parent process.
    int getParentProcessId();

    // The full path of the program a process runs (the /proc/<pid>/exe link); its short command
    // name (/proc/<pid>/comm) when the link cannot be read; empty when neither can.
    juce::String getProcessImagePath(int processId);

    // How a started process ended.
    struct ProcessExit
    {
        enum class Kind { notStarted, stillRunning, exited, signalled };

        Kind kind = Kind::notStarted;
        // The exit code (exited) or the signal number (signalled); 0 otherwise.
        int code = 0;

        bool exitedWith(int exitCode) const noexcept { return kind == Kind::exited && code == exitCode; }
    };

    // What to start. The program is a path (the search path is not used).
    struct ProcessLaunch
    {
        juce::File program;
        // The arguments after the program's own name, each passed as it is.
        juce::StringArray arguments;
        // Set in the child's environment beside (or over) the inherited variables.
        juce::StringPairArray environment;
        // When set, the child's standard output goes to this file (created or emptied, mode 0600).
        juce::File standardOutput;
    };

    // One started program. Its exit status is collected by waitForExit; a process still
    // running when this object goes is left running.
    class SxChildProcess
    {
    public:
        SxChildProcess() = default;
        ~SxChildProcess() = default;

        // False, with getStartError() saying why, when the program cannot be started. A started
        // process gets the default signal dispositions and an empty signal mask.
        bool start(const ProcessLaunch& launch);
        juce::String getStartError() const { return startError; }

        pid_t getProcessId() const noexcept { return processId; }

        // Waits up to timeoutMs (negative: without limit) for the process to end.
        ProcessExit waitForExit(int timeoutMs = -1);
        bool isRunning() { return waitForExit(0).kind == ProcessExit::Kind::stillRunning; }

        // Asks the process to end (SIGTERM); false when it is not running.
        bool terminate();
        // Ends it at once (SIGKILL); false when it is not running.
        bool kill();

    private:
        bool collect(int waitFlags);
        bool waitUntilReadable(int timeoutMs) const;
        bool signal(int signalNumber);

        pid_t processId = -1;
        ProcessExit result;
        juce::String startError;

        JUCE_DECLARE_NON_COPYABLE(SxChildProcess)
    };

    // From now on SIGTERM ends this program at once with the given exit code: a launching
    // program that ends us this way can tell it from a crash or a normal quit.
    void exitWithCodeOnTermination(int exitCode);

    // From now on every freed block of 2 MB or more goes straight back to the system. A render
    // frees pictures, planes and grids of tens of megabytes many times over; by default the
    // allocator raises its threshold to each such block freed and then keeps blocks up to 32 MB
    // in its pools (one pool a thread) for reuse, so a save's process holds hundreds of
    // megabytes it no longer uses. Each pool still keeps up to 4 MB free at its top, the room a
    // row band's scratch blocks take again. A program calls this first thing in main, before
    // any worker thread runs.
    void returnLargeBlocksWhenFreed();
}
