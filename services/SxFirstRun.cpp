/*
 * Decides through one boolean setting per key whether a first-run window is due; with no settings
 * object it counts as shown, so only force still brings the window up.
 */
#include "SxFirstRun.h"

#include "app/GenericAppComponent.h"

GenericAppComponent* firstRunHost(const juce::String& key, bool force)
{
    auto* main = getGenericAppComponent();
    if (main == nullptr)
        return nullptr;
    auto* settings = main->getSettings();
    return force || (settings != nullptr && settings->getBoolValue(key, true)) ? main : nullptr;
}

void markFirstRunShown(const juce::String& key)
{
    auto* main = getGenericAppComponent();
    if (auto* settings = main != nullptr ? main->getSettings() : nullptr)
        settings->setValue(key, juce::var(juce::String()));
}
