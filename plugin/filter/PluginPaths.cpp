#include "PluginPaths.h"

#include "plugin/handover/HostExchangeFormat.h"
#include "platform/SxUserFolders.h"

#include <cstdlib>

namespace
{
    constexpr const char* applicationFileName = "Corvella";
    constexpr const char* defaultProgramFolder = "/opt/Corvane Software";
    constexpr const char* programFolderVariable = "CORVANE_PROGRAM_FOLDER";

    juce::File configuredProgramFolder()
    {
        const char* configured = std::getenv(programFolderVariable);
        const juce::String folder = configured != nullptr ? juce::String::fromUTF8(configured) : juce::String();
        return juce::File::isAbsolutePath(folder) ? juce::File(folder) : juce::File(defaultProgramFolder);
    }
}

PluginPaths PluginPaths::build()
{
    PluginPaths paths;
    paths.profileFolder = SxPlatform::getUserProfileFolder();
    paths.programFolder = configuredProgramFolder();
    paths.application = paths.programFolder.getChildFile(applicationFileName);
    paths.imageFile = paths.profileFolder.getChildFile(HandOverFileName::image);
    paths.flagFile = paths.profileFolder.getChildFile(HandOverFileName::flag);
    paths.doneFile = paths.profileFolder.getChildFile(HandOverFileName::done);
    paths.actionDataFile = paths.profileFolder.getChildFile(HandOverFileName::actionData);
    return paths;
}
