#pragma once
// For tests that start the application in processes of their own: a virtual X screen of a
// chosen size, an empty home folder, and the programs under test.
#include "platform/SxProcesses.h"

#include <juce_core/juce_core.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <thread>
#include <vector>

namespace launchtest
{
    // An X server of its own (Xvfb) with one screen of the given size. The server chooses a
    // free display number, so tests running side by side do not collide.
    class VirtualScreen
    {
    public:
        VirtualScreen(int width, int height);
        ~VirtualScreen();

        bool isReady() const noexcept { return displayName.isNotEmpty(); }
        // ":<number>", for DISPLAY.
        const juce::String& getDisplayName() const noexcept { return displayName; }

    private:
        SxPlatform::SxChildProcess server;
        juce::TemporaryFile displayNumberFile;
        juce::String displayName;
    };

    // A new empty folder, deleted with everything in it afterwards.
    class TemporaryFolder
    {
    public:
        TemporaryFolder();
        ~TemporaryFolder();
        const juce::File& getFolder() const noexcept { return folder; }

    private:
        juce::File folder;
    };

    // The program's online services send to the host this variable names.
    inline constexpr const char* servicesHostVariable = "CORVELLA_SERVICES_HOST";

    // A launch of the program with HOME (and so its settings folder) in `home` and the display
    // set; its online services send to a loopback port where nothing listens.
    SxPlatform::ProcessLaunch launchIn(const juce::File& program, const juce::StringArray& arguments,
                                       const juce::File& home, const juce::String& displayName);

    // A TCP listener on 127.0.0.1 that takes connections and never answers them.
    class LoopbackListener
    {
    public:
        LoopbackListener();
        ~LoopbackListener();

        int getPort() const noexcept { return port; }
        int connectionCount() const noexcept { return accepted.load(); }

    private:
        int listening = -1, port = 0;
        std::atomic<int> accepted { 0 };
        std::atomic<bool> stopping { false };
        std::thread acceptor;
    };

    // One call of a traced program that reached outside it: an address it connected or sent
    // to, or a file it opened.
    struct TracedCall
    {
        juce::String call;     // connect, sendto, sendmsg, sendmmsg or openat
        juce::String family;   // AF_INET, AF_INET6 or AF_UNIX; empty for a file
        juce::String target;   // the IP address, or the socket's or file's path
        int port = 0;

        juce::String describe() const { return call + " " + family + " " + target + ":" + juce::String(port); }
    };

    // The launch run under strace, which records those calls of the program and its threads as
    // they happen (and ends with the program's own exit code).
    SxPlatform::ProcessLaunch traced(const SxPlatform::ProcessLaunch& launch, const juce::File& trace);
    std::vector<TracedCall> readTrace(const juce::File& trace);
    // The calls that reach the network or look up a host name: every internet address, the
    // socket of systemd-resolved, and the files a lookup reads (/etc/hosts, /etc/resolv.conf).
    // nscd's socket is not among them: user lookups (the GPU driver's) take it too.
    std::vector<TracedCall> networkCallsIn(const std::vector<TracedCall>& calls);
    // The traced program itself (strace's child running it), or -1.
    int tracedProgramId(int tracerId, const juce::File& program);

    // Runs the launch and waits for its end, up to timeoutMs; a process still running then is
    // killed (and reported as still running).
    SxPlatform::ProcessExit runToEnd(const SxPlatform::ProcessLaunch& launch, int timeoutMs);

    juce::File corvellaProgram();
    juce::File windowProbeProgram();
    // Where tests keep what a person may want to look at afterwards (screenshots).
    juce::File artefactFolder();
    // A snapshot of the component kept as <name>.png in the artefact folder; a failed write fails the test.
    void keepScreenshot(juce::Component& component, const juce::String& name);
}
