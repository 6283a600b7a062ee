#pragma once
// The folder of the data that ships with the program (the resource pack, the picture folders of
// the image lists): what the program reads "beside the program".
#include <juce_core/juce_core.h>

namespace SxProgramDataFolder
{
    // The installed share folder ("share/corvella" under the prefix the program or plug-in is
    // installed in), or the build tree's generated resources when run from the build tree, or
    // else the program's own folder.
    juce::File getFolder();

    // The rule for a given program or module file, and the build tree it may run from.
    juce::File folderFor(const juce::File& program, const juce::File& buildTree, const juce::File& buildData);
}
