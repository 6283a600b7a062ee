// The toolkit, once for the whole binary, on a display whose window-manager atoms exist before
// the toolkit opens it: the editor tests show their canvas in a window.
#include "platform/SxWindowSystem.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
    struct GuiEnvironment : ::testing::Environment
    {
        void SetUp() override
        {
            SxPlatform::ensureWindowManagerAtoms();
            gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }
        void TearDown() override { gui.reset(); }
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    };
    const auto* const guiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment());
}
