#include "SxImageListSettings.h"

namespace
{
    juce::PropertiesFile* settingsFile = nullptr;

    juce::PropertySet& inMemorySettings()
    {
        static juce::PropertySet settings;
        return settings;
    }

    juce::PropertySet& currentSettings()
    {
        return settingsFile != nullptr ? *settingsFile : inMemorySettings();
    }
}

namespace SxImageListSettings
{
    void setSettingsFile(juce::PropertiesFile* settings)
    {
        settingsFile = settings;
    }

    bool shouldCloseImageList()
    {
        return currentSettings().getBoolValue(shouldCloseKey, true);
    }

    void setShouldCloseImageList(bool shouldClose)
    {
        currentSettings().setValue(shouldCloseKey, shouldClose);

        if (settingsFile != nullptr)
            settingsFile->saveIfNeeded();
    }
}
