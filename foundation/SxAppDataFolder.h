#pragma once
#include <juce_core/juce_core.h>

// The application's data folder: a sub-folder named after the application in the user's
// application-data directory. Settings, presets and the image files kept between runs live there.
namespace SxAppDataFolder
{
    // The name used until the application sets its own.
    inline constexpr const char* defaultApplicationName = "Corvella";

    // The folder's name; the application sets it once at start-up.
    void setApplicationName(const juce::String& name);
    juce::String getApplicationName();

    // The folder itself (not created).
    juce::File getFolder();
    // A file of the folder. The name is made a legal file name first, so it cannot leave the folder.
    juce::File getFile(const juce::String& fileName);
}
