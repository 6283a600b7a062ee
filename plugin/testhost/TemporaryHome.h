#pragma once
#include <juce_core/juce_core.h>

namespace plugintest
{
    // A new empty home folder, set as HOME while the object lives (the plug-in finds the
    // hand-over files there), deleted with everything in it afterwards.
    class TemporaryHome
    {
    public:
        TemporaryHome();
        ~TemporaryHome();
        TemporaryHome(const TemporaryHome&) = delete;
        TemporaryHome& operator=(const TemporaryHome&) = delete;

        const juce::File& getFolder() const noexcept { return folder; }
        juce::File file(const char* name) const { return folder.getChildFile(name); }

    private:
        juce::File folder;
        juce::String previousHome;
    };
}
