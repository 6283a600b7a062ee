/*
 * Finds the data folder by trying the build tree, then share folders upward from the program, then
 * the program's own folder.
 */
#include "SxProgramDataFolder.h"

namespace
{
    // bin/Corvella and lib/corvella/plugins/X.8bf both sit a few folders below the prefix.
    constexpr int deepestInstallLevel = 3;
}

juce::File SxProgramDataFolder::folderFor(const juce::File& program, const juce::File& buildTree,
                                          const juce::File& buildData)
{
    if (buildTree != juce::File() && program.isAChildOf(buildTree) && buildData.isDirectory())
        return buildData;

    auto folder = program.getParentDirectory();
    // Level 0 is the program's own folder. From lib/corvella/plugins, level 3 reaches the prefix;
    // from bin, level 1 does.
    for (int level = 0; level <= deepestInstallLevel; ++level, folder = folder.getParentDirectory())
    {
        const auto share = folder.getChildFile("share").getChildFile("corvella");
        if (share.isDirectory())
            return share;
    }
    return program.getParentDirectory();
}

juce::File SxProgramDataFolder::getFolder()
{
    // Resolved once, on the first call, so a share folder created later goes unnoticed until
    // restart.
    static const juce::File folder = folderFor(juce::File::getSpecialLocation(juce::File::currentExecutableFile),
                                               juce::File(CORVELLA_BUILD_TREE), juce::File(CORVELLA_BUILD_DATA_FOLDER));
    return folder;
}
