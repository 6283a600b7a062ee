#include "LaunchTestSupport.h"
#include <gtest/gtest.h>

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
        while (juce::Time::getMillisecondCounter() < deadline && server.isRunning())
        {
            const auto text = displayNumberFile.getFile().loadFileAsString();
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

    SxPlatform::ProcessExit runToEnd(const SxPlatform::ProcessLaunch& launch, int timeoutMs)
    {
        SxPlatform::SxChildProcess process;
        if (! process.start(launch))
            return {};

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
        file.deleteFile();
        juce::FileOutputStream out(file);
        EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out)) << file.getFullPathName();
    }
}
