#include "SxProcesses.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
    juce::String readLink(const juce::String& path)
    {
        std::vector<char> buffer(PATH_MAX + 1);
        const auto length = ::readlink(path.toRawUTF8(), buffer.data(), buffer.size() - 1);
        if (length <= 0)
            return {};
        return juce::String::fromUTF8(buffer.data(), (int) length);
    }

    // Strings that own the bytes of an argument or environment vector, and the vector itself.
    class NullTerminatedList
    {
    public:
        void add(const juce::String& text) { strings.push_back(text.toStdString()); }

        char* const* get()
        {
            pointers.clear();
            for (auto& s : strings)
                pointers.push_back(s.data());
            pointers.push_back(nullptr);
            return pointers.data();
        }

    private:
        std::vector<std::string> strings;
        std::vector<char*> pointers;
    };

    NullTerminatedList argumentVector(const SxPlatform::ProcessLaunch& launch)
    {
        NullTerminatedList list;
        list.add(launch.program.getFullPathName());
        for (const auto& argument : launch.arguments)
            list.add(argument);
        return list;
    }

    // The inherited environment with the launch's variables set over it.
    NullTerminatedList environmentVector(const juce::StringPairArray& overrides)
    {
        NullTerminatedList list;
        const auto& names = overrides.getAllKeys();

        for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        {
            const auto text = juce::String::fromUTF8(*entry);
            if (! names.contains(text.upToFirstOccurrenceOf("=", false, false)))
                list.add(text);
        }

        for (const auto& name : names)
            list.add(name + "=" + overrides[name]);
        return list;
    }

    // Spawn attributes that give the child default signal handling: the toolkit ignores some
    // signals in this process, and the child must not inherit that.
    class DefaultSignalAttributes
    {
    public:
        DefaultSignalAttributes()
        {
            posix_spawnattr_init(&attributes);
            sigset_t all, none;
            sigfillset(&all);
            sigemptyset(&none);
            posix_spawnattr_setsigdefault(&attributes, &all);
            posix_spawnattr_setsigmask(&attributes, &none);
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        }
        ~DefaultSignalAttributes() { posix_spawnattr_destroy(&attributes); }
        const posix_spawnattr_t* get() const { return &attributes; }

    private:
        posix_spawnattr_t attributes;
    };

    class FileActions
    {
    public:
        FileActions() { posix_spawn_file_actions_init(&actions); }
        ~FileActions() { posix_spawn_file_actions_destroy(&actions); }

        int redirectStandardOutput(const juce::File& file)
        {
            path = file.getFullPathName().toStdString();
            return posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, path.c_str(),
                                                    O_WRONLY | O_CREAT | O_TRUNC, 0600);
        }
        const posix_spawn_file_actions_t* get() const { return &actions; }

    private:
        posix_spawn_file_actions_t actions;
        std::string path;   // must outlive the spawn
    };

    volatile sig_atomic_t terminationExitCode = 0;

    extern "C" void exitOnTermination(int)
    {
        _exit(terminationExitCode);
    }
}

namespace SxPlatform
{
    int getParentProcessId()
    {
        return (int) ::getppid();
    }

    juce::String getProcessImagePath(int processId)
    {
        const auto folder = "/proc/" + juce::String(processId);
        const auto path = readLink(folder + "/exe");
        if (path.isNotEmpty())
            return path;
        return juce::File(folder + "/comm").loadFileAsString().trimEnd();
    }

    bool SxChildProcess::start(const ProcessLaunch& launch)
    {
        jassert(processId < 0);   // one process per object
        startError.clear();

        FileActions actions;
        if (launch.standardOutput != juce::File() && actions.redirectStandardOutput(launch.standardOutput) != 0)
        {
            startError = "cannot redirect the standard output";
            return false;
        }

        auto arguments = argumentVector(launch);
        auto environment = environmentVector(launch.environment);
        const DefaultSignalAttributes attributes;
        pid_t pid = -1;
        const int error = posix_spawn(&pid, launch.program.getFullPathName().toRawUTF8(), actions.get(),
                                      attributes.get(), arguments.get(), environment.get());
        if (error != 0)
        {
            startError = juce::String(std::strerror(error));
            return false;
        }

        processId = pid;
        result = { ProcessExit::Kind::stillRunning, 0 };
        return true;
    }

    ProcessExit SxChildProcess::waitForExit(int timeoutMs)
    {
        if (result.kind != ProcessExit::Kind::stillRunning)
            return result;

        if (timeoutMs < 0)
            collect(0);
        else if (! collect(WNOHANG) && timeoutMs > 0 && waitUntilReadable(timeoutMs))
            collect(WNOHANG);
        return result;
    }

    // True when the process has ended and its status is in `result`.
    bool SxChildProcess::collect(int waitFlags)
    {
        int status = 0;
        pid_t waited;
        do
            waited = ::waitpid(processId, &status, waitFlags);
        while (waited < 0 && errno == EINTR);

        if (waited != processId)
            return false;

        if (WIFEXITED(status))
            result = { ProcessExit::Kind::exited, WEXITSTATUS(status) };
        else if (WIFSIGNALED(status))
            result = { ProcessExit::Kind::signalled, WTERMSIG(status) };
        return true;
    }

    // Waits until the process ends or the time is up: through a process descriptor where the
    // kernel has them, otherwise by looking every few milliseconds.
    bool SxChildProcess::waitUntilReadable(int timeoutMs) const
    {
        const int descriptor = (int) ::syscall(SYS_pidfd_open, processId, 0);
        if (descriptor >= 0)
        {
            pollfd entry { descriptor, POLLIN, 0 };
            int ready;
            do
                ready = ::poll(&entry, 1, timeoutMs);
            while (ready < 0 && errno == EINTR);
            ::close(descriptor);
            return ready > 0;
        }

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (juce::Time::getMillisecondCounter() < deadline)
        {
            siginfo_t info {};
            if (::waitid(P_PID, (id_t) processId, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == processId)
                return true;
            juce::Thread::sleep(2);
        }
        return false;
    }

    bool SxChildProcess::terminate() { return signal(SIGTERM); }
    bool SxChildProcess::kill() { return signal(SIGKILL); }

    bool SxChildProcess::signal(int signalNumber)
    {
        if (! isRunning())
            return false;
        return ::kill(processId, signalNumber) == 0;
    }

    void exitWithCodeOnTermination(int exitCode)
    {
        terminationExitCode = exitCode;
        struct sigaction action {};
        action.sa_handler = exitOnTermination;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGTERM, &action, nullptr);
    }

    void returnLargeBlocksWhenFreed()
    {
        constexpr int largeBlockBytes = 2 << 20;
        // A fixed threshold also stops the allocator from raising it again.
        mallopt(M_MMAP_THRESHOLD, largeBlockBytes);
        // That also leaves the pools' trim threshold at 128 KB, where the allocator would have
        // raised it with the other to twice the large-block size: each row band's scratch blocks
        // would go back to the system as they are freed, and the next band fault them in again.
        mallopt(M_TRIM_THRESHOLD, 2 * largeBlockBytes);
    }
}
