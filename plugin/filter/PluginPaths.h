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

    // The profile folder is the user's home. The program folder is the first of these that
    // holds the program: the installation the module itself belongs to (a module installed in
    // <prefix>/lib/corvella/plugins finds <prefix>/bin, the layout this build installs, at
    // whatever prefix it was installed), then "/opt/Corvane Software", then the folder that
    // CORVANE_PROGRAM_FOLDER names. When none holds it, the one named last is reported.
    static PluginPaths build();
    // The same for a module at that place (tests).
    static PluginPaths buildFor(const juce::File& module);
    // The file of the module (or program) this code is linked into.
    static juce::File thisModule();
    // The prefix a module at that place was installed under; none outside an installation.
    static juce::File installPrefixOf(const juce::File& module);
};
