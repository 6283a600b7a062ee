#pragma once
// First-run windows keep one boolean setting per name. It reads true until the window has been
// shown; showing it writes an empty value, which reads back as false.
#include <juce_data_structures/juce_data_structures.h>

// Whether the window under the key should open: always when forced, else until it was shown.
// Without settings only a forced window opens.
bool firstRunWanted(const juce::PropertiesFile* settings, const juce::String& key, bool force);
void markFirstRunShown(juce::PropertiesFile* settings, const juce::String& key);
