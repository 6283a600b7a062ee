#pragma once
#include <juce_core/juce_core.h>

// Where the plug-in finds the application and the hand-over files. Rebuilt on every selector
// call, so a profile folder that changes between calls is followed.
struct PluginPaths
{
    juce::File profileFolder;
    juce::File programFolder;
    juce::File application;
    juce::File imageFile, flagFile, doneFile, actionDataFile;

    // The profile folder is the user's home; the program folder is "/opt/Corvane Software"
    // unless CORVANE_PROGRAM_FOLDER names another (an installation elsewhere).
    static PluginPaths build();
};
