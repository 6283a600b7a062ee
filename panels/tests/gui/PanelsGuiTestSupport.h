#pragma once
// Helpers of the panels' on-screen tests: running the message loop, waiting for a condition and
// keeping screenshots as test artefacts.
#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <functional>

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
