/*
 * Starts programs as child processes for tests and observes them from outside. A launch
 * description comes from launchIn, may be wrapped by traced to run under strace, and is then
 * started by runToEnd or by the test itself. The log strace leaves is turned into records by
 * readTrace, which networkCallsIn narrows to those that concern the network. The virtual screen
 * and the loopback listener set themselves up in their constructors and show a failure by their
 * state, an empty display name or a port of 0, so a test checks that before relying on them.
 */
#include "LaunchTestSupport.h"
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    constexpr int serverStartTimeoutMs = 20000;
}

namespace launchtest
{
    VirtualScreen::VirtualScreen(int width, int height)
    {
        SxPlatform::ProcessLaunch launch;
        launch.program = juce::File("/usr/bin/Xvfb");
        // -displayfd 1: the server writes its display number to its standard output when ready.
        launch.arguments = { "-displayfd", "1", "-screen", "0", juce::String(width) + "x" + juce::String(height) + "x24",
                             "-nolisten", "tcp" };
        launch.standardOutput = displayNumberFile.getFile();
        if (! server.start(launch))
            return;

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) serverStartTimeoutMs;
        // A server that dies ends the wait at once instead of using up the whole timeout. Either
        // way displayName stays empty and isReady() answers false.
        while (juce::Time::getMillisecondCounter() < deadline && server.isRunning())
        {
            const auto text = displayNumberFile.getFile().loadFileAsString();
            // The file is read while the server may still be writing it, so the newline is what
            // marks the number as complete: without it, "1" could be the start of "12".
            if (text.containsChar('\n'))
            {
                displayName = ":" + text.trim();
                return;
            }
            juce::Thread::sleep(10);
        }
    }

    VirtualScreen::~VirtualScreen()
    {
        // The server is first asked to end and gets up to five seconds for it; only one that still
        // runs after that is killed.
        if (server.terminate())
            server.waitForExit(5000);
        if (server.isRunning())
        {
            server.kill();
            server.waitForExit();
        }
    }

    TemporaryFolder::TemporaryFolder()
        : folder(juce::File::createTempFile("corvella-test"))
    {
        // createTempFile only picks an unused name, so the folder does not exist until this call.
        folder.createDirectory();
    }

    TemporaryFolder::~TemporaryFolder()
    {
        folder.deleteRecursively();
    }

    SxPlatform::ProcessLaunch launchIn(const juce::File& program, const juce::StringArray& arguments,
                                       const juce::File& home, const juce::String& displayName)
    {
        SxPlatform::ProcessLaunch launch;
        launch.program = program;
        launch.arguments = arguments;
        launch.environment.set("HOME", home.getFullPathName());
        launch.environment.set("DISPLAY", displayName);
        launch.environment.set(servicesHostVariable, CORVELLA_TEST_SERVICES_HOST);
        return launch;
    }

    LoopbackListener::LoopbackListener()
    {
        listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        // The port stays 0 from the initialiser, which lets the system pick a free one at bind;
        // getsockname then reads back which. If a step fails, the port remains 0 and no thread
        // starts, and the destructor closes a socket that was opened.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (listening < 0 || ::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
            || ::listen(listening, 16) != 0 || ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
        // Started last, when the socket is listening and the port is known. The thread uses this
        // object's members, so the destructor has to join it before they go.
        acceptor = std::thread([this] {
            std::vector<int> open;
            while (! stopping)
            {
                pollfd waiting { listening, POLLIN, 0 };
                // The wait is cut into 50 ms pieces so that the loop sees the stopping flag; a
                // plain blocking accept would hold up the join until another client came.
                if (::poll(&waiting, 1, 50) <= 0)
                    continue;
                const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection < 0)
                    continue;
                // Kept open until the listener stops, so a client meets silence and not a closed
                // connection.
                open.push_back(connection);
                ++accepted;
            }
            for (const int connection : open)
                ::close(connection);
        });
    }

    LoopbackListener::~LoopbackListener()
    {
        // The flag, the join and the close go in this order: closing the socket first would leave
        // the thread polling a descriptor that is gone or already reused. When set-up failed there
        // is no thread to join.
        stopping = true;
        if (acceptor.joinable())
            acceptor.join();
        if (listening >= 0)
            ::close(listening);
    }

    SxPlatform::ProcessLaunch traced(const SxPlatform::ProcessLaunch& launch, const juce::File& trace)
    {
        auto wrapped = launch;
        wrapped.program = juce::File("/usr/bin/strace");
        // The filter stops the program only at these calls; -qq keeps strace's own notes out.
        wrapped.arguments = { "-f", "-qq", "--seccomp-bpf", "-e", "trace=connect,sendto,sendmsg,sendmmsg,openat",
                              "-o", trace.getFullPathName(), "--", launch.program.getFullPathName() };
        // The program's own arguments follow its path after the "--", so strace does not take them
        // for its own options. The environment set on the launch is kept in the copy.
        wrapped.arguments.addArray(launch.arguments);
        return wrapped;
    }

    std::vector<TracedCall> readTrace(const juce::File& trace)
    {
        std::vector<TracedCall> found;
        juce::StringArray lines;
        lines.addLines(trace.loadFileAsString());
        for (const auto& line : lines)
        {
            // "<pid> connect(7, {sa_family=AF_INET, sin_port=htons(53), sin_addr=inet_addr(\"10.0.0.1\")}, 16) = 0"
            // "<pid> openat(AT_FDCWD, \"/etc/hosts\", O_RDONLY|O_CLOEXEC) = 3"
            TracedCall call;
            // For "812 connect(7, ..." the text after the first space, up to the bracket, is
            // "connect". Lines that are no call, such as an exit notice, also come through here
            // and are dropped below for want of a target.
            call.call = line.fromFirstOccurrenceOf(" ", false, false).trim().upToFirstOccurrenceOf("(", false, false);
            const auto between = [&line](const char* before, const char* after) {
                return line.fromFirstOccurrenceOf(before, false, false).upToFirstOccurrenceOf(after, false, false);
            };
            if (call.call == "openat")
                call.target = between("\"", "\"");
            else
            {
                // The family ends at a comma, or at the brace when nothing follows it. Searching
                // for "port=htons(" matches both sin_port and sin6_port, so one line serves both
                // internet families.
                call.family = between("sa_family=", ",").upToFirstOccurrenceOf("}", false, false);
                call.port = between("port=htons(", ")").getIntValue();
                // An abstract socket is printed as @"/tmp/x", with the @ outside the quotes:
                // unquoted() takes the closing quote, and the trim takes the @ and the opening
                // one.
                if (call.family == "AF_UNIX")
                    call.target = between("sun_path=", "}").unquoted().trimCharactersAtStart("@\"");
                else if (call.family == "AF_INET")
                    call.target = between("inet_addr(\"", "\"");
                else if (call.family == "AF_INET6")
                    call.target = between("AF_INET6, \"", "\"");
            }
            // A send on a connected socket names no address, so it leaves no record; the connect
            // before it does.
            if (call.target.isNotEmpty())
                found.push_back(call);
        }
        return found;
    }

    std::vector<TracedCall> networkCallsIn(const std::vector<TracedCall>& calls)
    {
        std::vector<TracedCall> network;
        for (const auto& call : calls)
        {
            const bool internet = call.family == "AF_INET" || call.family == "AF_INET6";
            const bool resolver = call.family == "AF_UNIX" && call.target.contains("systemd/resolve");
            const bool lookupFile = call.call == "openat" && (call.target == "/etc/hosts" || call.target == "/etc/resolv.conf");
            if (internet || resolver || lookupFile)
                network.push_back(call);
        }
        return network;
    }

    int tracedProgramId(int tracerId, const juce::File& program)
    {
        // With -f the traced program is a child of strace, and the kernel lists the children's ids
        // separated by spaces. Until the child has switched to the program its image path is a
        // different one, so an early call gives -1 and can be repeated.
        juce::StringArray children;
        children.addTokens(juce::File("/proc/" + juce::String(tracerId) + "/task/" + juce::String(tracerId) + "/children")
                               .loadFileAsString(),
                           " ", "");
        for (const auto& child : children)
            if (child.getIntValue() > 0 && SxPlatform::getProcessImagePath(child.getIntValue()) == program.getFullPathName())
                return child.getIntValue();
        return -1;
    }

    SxPlatform::ProcessExit runToEnd(const SxPlatform::ProcessLaunch& launch, int timeoutMs)
    {
        SxPlatform::SxChildProcess process;
        if (! process.start(launch))
            return {};

        // The result is taken before the kill, so a timeout is reported as stillRunning and not as
        // the exit the kill causes.
        const auto exit = process.waitForExit(timeoutMs);
        if (exit.kind == SxPlatform::ProcessExit::Kind::stillRunning)
        {
            process.kill();
            process.waitForExit();
        }
        return exit;
    }

    juce::File corvellaProgram() { return juce::File(CORVELLA_APP_PATH); }
    juce::File windowProbeProgram() { return juce::File(CORVELLA_WINDOW_PROBE_PATH); }
    juce::File artefactFolder() { return juce::File(CORVELLA_TEST_ARTEFACTS); }

    void keepScreenshot(juce::Component& component, const juce::String& name)
    {
        const auto picture = component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
        auto folder = artefactFolder();
        folder.createDirectory();
        const auto file = folder.getChildFile(name + ".png");
        // FileOutputStream appends to an existing file, so a picture from an earlier run has to go
        // first or the new one would land behind it.
        file.deleteFile();
        juce::FileOutputStream out(file);
        EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out)) << file.getFullPathName();
    }
}
