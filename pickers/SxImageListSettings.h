#pragma once
// The one setting the image lists keep: whether a pick closes the slide-in panel. It lives in
// the application's settings file, which the main component hands over at start-up; until then
// (and in tools that show a list on their own) the lists keep it in memory.
#include <juce_data_structures/juce_data_structures.h>

class SxCheckbox;
class SxControlChangedCallback;

namespace SxImageListSettings
{
    inline constexpr const char* shouldCloseKey = "shouldCloseImageList";

    // Not owned; null goes back to the in-memory settings.
    void setSettingsFile(juce::PropertiesFile* settings);

    // True unless the user unchecked "Check to Auto-Close".
    bool shouldCloseImageList();
    // Stores the choice and saves the settings file.
    void setShouldCloseImageList(bool shouldClose);

    // The "Check to Auto-Close" box of the sliding panels, with its tooltip, checked as the
    // setting stands; the listener hears its changes.
    SxCheckbox* makeAutoCloseCheckbox(SxControlChangedCallback* listener);
}
