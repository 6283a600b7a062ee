/*
 * Keeps one yes-or-no choice in whichever property set is current: the settings file once it has
 * been handed over, otherwise a static set in memory. Reads, writes and the checkbox's first state
 * go through the same lookup, so they agree on where the choice lives.
 */
#include "SxImageListSettings.h"

#include "SxMenuButtons.h"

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
        // Decided anew on each call, so a change of file takes effect at once. Values stored in
        // the other set are not carried over.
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

        // The in-memory set has no file behind it.
        if (settingsFile != nullptr)
            settingsFile->saveIfNeeded();
    }

    SxCheckbox* makeAutoCloseCheckbox(SxControlChangedCallback* listener)
    {
        auto* checkbox = new SxCheckbox("shouldCloseImageListCheckbox", "Check to Auto-Close", listener);
        checkbox->getCaption().setColour(juce::Label::textColourId, juce::Colour(154, 155, 157));
        const juce::String tip("Checking this box turns auto-close off and keeps the content panel open. When you are "
                               "done choosing content, use the 'Close' button or click outside the panel.");
        checkbox->getButton().setTooltip(tip);
        checkbox->getCaption().setTooltip(tip);
        checkbox->setChecked(shouldCloseImageList());
        return checkbox;
    }
}
