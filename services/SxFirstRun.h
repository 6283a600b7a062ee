#pragma once
// First-run windows keep one boolean setting per name in the main component's settings. It
// reads true until the window has been shown; showing it writes an empty value, which reads
// back as false.
#include <juce_core/juce_core.h>

class GenericAppComponent;

// The main component to show the window under the key in: always when forced, else until it
// was shown. Null when there is no main component or the window is not wanted.
GenericAppComponent* firstRunHost(const juce::String& key, bool force);
void markFirstRunShown(const juce::String& key);
