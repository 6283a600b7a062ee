// The toolkit, once for the whole binary: the tool tests make windows, canvases and cursors.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
    struct GuiEnvironment : ::testing::Environment
    {
        void SetUp() override { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
        void TearDown() override { gui.reset(); }
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    };
    const auto* const guiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment());
}
