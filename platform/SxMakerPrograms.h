#pragma once
#include <juce_core/juce_core.h>

// The maker's other programs installed on this computer, and where pictures handed to them go.
// Both folders are settings of this layer: the program keeps the defaults, tests and packagers
// point them elsewhere. They may be set and read from any thread.
namespace SxPlatform
{
    // The folder the maker's programs are installed in ("/opt/Corvane Software" unless set).
    juce::File getMakerProgramsFolder();
    // An empty file restores the default.
    void setMakerProgramsFolder(const juce::File& folder);

    // The user's pictures folder (the toolkit's, unless set).
    juce::File getUserPicturesFolder();
    void setUserPicturesFolder(const juce::File& folder);

    // The file this process runs.
    juce::File getRunningProgramFile();
    // True when both name one file (the same device and inode), through links too.
    bool isSameFile(const juce::File& a, const juce::File& b);

    // The executable regular files directly in the folder (not in sub-folders, no hidden files),
    // sorted by name, the given program left out.
    juce::Array<juce::File> listProgramsIn(const juce::File& folder, const juce::File& leftOut);
}
