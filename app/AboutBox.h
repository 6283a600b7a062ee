#pragma once
// The about box: the application's icon, name and version on a rounded backdrop. It is the
// main component's modal panel from its creation and deletes itself when the user clicks
// outside it.
#include <juce_gui_basics/juce_gui_basics.h>

class SxInputCloseComponent;

namespace aboutbox
{
    inline const juce::String versionText { "1.2.23" };

    // Adds the box, named "aboutBox", to the main component, centred over the canvas area.
    SxInputCloseComponent* show(juce::Component& mainComponent, const juce::String& appName);
}
