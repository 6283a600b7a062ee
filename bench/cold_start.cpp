// Cold start of the application: from starting the program with an empty home folder (no
// settings yet) to its main window being mapped on the screen. Run it through cold_start.sh,
// which gives it a virtual screen of its own and names the program in CORVELLA_APP.
#include "platform/SxProcesses.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <poll.h>

namespace
{
    constexpr int mapTimeoutMs = 60000;

    // Waits for the first top-level window to be mapped on the display.
    bool waitForMappedWindow(Display* display)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(mapTimeoutMs);
        pollfd connection { ConnectionNumber(display), POLLIN, 0 };

        while (std::chrono::steady_clock::now() < deadline)
        {
            while (XPending(display) > 0)
            {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == MapNotify && ! event.xmap.override_redirect)
                    return true;
            }
            poll(&connection, 1, 50);
        }
        return false;
    }

    void ColdStartToFirstWindow(benchmark::State& state)
    {
        const char* program = std::getenv("CORVELLA_APP");
        Display* display = XOpenDisplay(nullptr);
        if (program == nullptr || display == nullptr)
        {
            state.SkipWithError("needs CORVELLA_APP and a display: run bench/cold_start.sh");
            if (display != nullptr)
                XCloseDisplay(display);
            return;
        }
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, True);

        for (auto _ : state)
        {
            const auto home = juce::File::createTempFile("cold-start-home");
            home.createDirectory();
            // Its start-up line on the standard output is of no interest here.
            SxPlatform::ProcessLaunch launch { juce::File(juce::CharPointer_UTF8(program)), {}, {}, juce::File("/dev/null") };
            launch.environment.set("HOME", home.getFullPathName());

            SxPlatform::SxChildProcess application;
            const auto started = std::chrono::steady_clock::now();
            const bool shown = application.start(launch) && waitForMappedWindow(display);
            const auto elapsed = std::chrono::steady_clock::now() - started;

            application.terminate();
            application.waitForExit();
            home.deleteRecursively();
            if (! shown)
            {
                state.SkipWithError("the window did not appear");
                break;
            }
            state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        }
        XCloseDisplay(display);
    }
}

BENCHMARK(ColdStartToFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
