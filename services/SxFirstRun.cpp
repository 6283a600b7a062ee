#include "SxFirstRun.h"

bool firstRunWanted(const juce::PropertiesFile* settings, const juce::String& key, bool force)
{
    return force || (settings != nullptr && settings->getBoolValue(key, true));
}

void markFirstRunShown(juce::PropertiesFile* settings, const juce::String& key)
{
    if (settings != nullptr)
        settings->setValue(key, juce::var(juce::String()));
}
