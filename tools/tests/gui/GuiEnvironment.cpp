// The toolkit, once for the whole binary: the tool tests make windows, canvases and cursors,
// and main components that keep settings, so the home folder is an empty one of their own.
#include "platform/SxWindowSystem.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>

namespace
{
    struct GuiEnvironment : ::testing::Environment
    {
        void SetUp() override
        {
            home = juce::File::createTempFile("tools-tests-home");
            home.createDirectory();
            setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
            // A window on the bare virtual screen needs the window manager's atoms.
            SxPlatform::ensureWindowManagerAtoms();
            gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }
        void TearDown() override
        {
            gui.reset();
            home.deleteRecursively();
        }
        juce::File home;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    };
    const auto* const guiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment());
}
