#pragma once
// Helpers of the panels' on-screen tests: running the message loop, waiting for a condition and
// keeping screenshots as test artefacts.
#include "app/GenericAppComponent.h"
#include "app/RenderThread.h"
#include "foundation/SxAppDataFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace panelstest
{
inline void runFor(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

inline bool waitUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    for (int waited = 0; waited < milliseconds; waited += 10)
    {
        if (done())
            return true;
        runFor(10);
    }
    return done();
}

// Until the main component's preview render has finished.
inline void waitForPreview(GenericAppComponent& host)
{
    EXPECT_TRUE(waitUntil([&host] {
        auto* renderer = host.getPreviewRenderer();
        return renderer == nullptr || !renderer->isRendering();
    }));
}

// The built main component in a 1400 × 900 stand-in for the main window, the photograph open
// (when given) and rendered, its panels revealed.
inline std::unique_ptr<juce::Component> showInWindow(GenericAppComponent& host, const juce::File& photograph)
{
    auto window = std::make_unique<juce::Component>();
    window->setSize(1400, 900);
    window->addAndMakeVisible(host);
    host.setBounds(window->getLocalBounds());
    if (photograph != juce::File())
        host.openImage(photograph, false);
    waitForPreview(host);
    host.revealPanels();
    return window;
}

// Shuts the main component down and takes its settings folder with it.
template <typename Host>
void shutDownAndForget(std::unique_ptr<Host>& host, std::unique_ptr<juce::Component>& window)
{
    host->shutdown();
    const auto folder = SxAppDataFolder::getFolder();
    window.reset();
    host.reset();
    folder.deleteRecursively();
}

inline void keepScreenshot(juce::Component& component, const juce::String& name)
{
    const auto picture = component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    const juce::File folder(CORVELLA_TEST_ARTEFACTS);
    folder.createDirectory();
    const auto file = folder.getChildFile(name + ".png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out)) << file.getFullPathName();
}
} // namespace panelstest
