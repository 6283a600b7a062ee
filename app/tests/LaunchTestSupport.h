#pragma once
// For tests that start the application in processes of their own: a virtual X screen of a
// chosen size, an empty home folder, and the programs under test.
#include "platform/SxProcesses.h"

#include <juce_core/juce_core.h>
#include <juce_gui_basics/juce_gui_basics.h>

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
