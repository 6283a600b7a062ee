// The README's installation, into a prefix of the test's own: the installed module, driven by
// our host with no program folder named, finds the installed program and hands a recorded
// action to it, which applies it and hands the picture back.
#include "app/tests/LaunchTestSupport.h"
#include "plugin/testhost/PluginTestHost.h"
#include "plugin/testhost/TemporaryHome.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace plugintest;

namespace
{
    constexpr int installTimeoutMs = 45000;

    HostDocument gradientIn(const juce::File& folder)
    {
        juce::Image image(juce::Image::ARGB, 48, 32, true);
        {
            juce::Graphics g(image);
            g.setGradientFill(juce::ColourGradient(juce::Colours::darkblue, 0, 0, juce::Colours::orange, 48, 32, false));
            g.fillAll();
        }
        const auto file = folder.getChildFile("photo.png");
        {
            juce::FileOutputStream out(file);
            juce::PNGImageFormat().writeImageToStream(image, out);
        }
        return loadHostDocument(file, 4);
    }
}

TEST(InstalledPlugin, AnInstalledModuleFindsTheInstalledProgramWithoutTheVariable)
{
    launchtest::TemporaryFolder prefix;
    SxPlatform::ProcessLaunch install;
    install.program = juce::File(CORVELLA_CMAKE_COMMAND);
    install.arguments = { "--install", CORVELLA_BUILD_FOLDER, "--prefix", prefix.getFolder().getFullPathName() };
    install.standardOutput = prefix.getFolder().getChildFile("install.log");
    const auto installed = launchtest::runToEnd(install, installTimeoutMs);
    ASSERT_TRUE(installed.exitedWith(0)) << install.standardOutput.loadFileAsString();

    const auto program = prefix.getFolder().getChildFile(CORVELLA_PROGRAM_INSTALL_DIR).getChildFile("Corvella");
    const auto module = prefix.getFolder().getChildFile(CORVELLA_PLUGIN_INSTALL_DIR).getChildFile("Ondelle Plugin 64.8bf");
    ASSERT_TRUE(program.existsAsFile());
    ASSERT_TRUE(module.existsAsFile());

    launchtest::VirtualScreen screen(1280, 800);
    ASSERT_TRUE(screen.isReady());
    ::setenv("DISPLAY", screen.getDisplayName().toRawUTF8(), 1);
    ::unsetenv("CORVANE_PROGRAM_FOLDER");
    TemporaryHome home;

    juce::String error;
    auto host = PluginTestHost::load(module, error);
    ASSERT_NE(host, nullptr) << error;
    auto document = gradientIn(home.getFolder());
    const auto original = document;

    // A recorded watercolour: the program renders it and hands it back with no input at all.
    PluginRunOptions replay;
    replay.replay = true;
    // A program not found would end in the module's alert, which nothing here could answer.
    replay.headlessWaitWindow = true;
    replay.replayText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<plist><dict><key>EffectName</key><string>Watercolor</string></dict></plist>";
    const auto run = host->run(document, replay);
    ASSERT_EQ(run.result, noErr) << run.errorText;
    EXPECT_EQ(document.width, original.width);
    EXPECT_FALSE(document == original) << "the installed program rendered the picture";
}
