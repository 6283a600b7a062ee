#include "PluginPaths.h"

#include "plugin/handover/HostExchangeFormat.h"
#include "platform/SxUserFolders.h"

#include <cstdlib>
#include <dlfcn.h>

namespace
{
    constexpr const char* applicationFileName = "Corvella";
    constexpr const char* defaultProgramFolder = "/opt/Corvane Software";
    constexpr const char* programFolderVariable = "CORVANE_PROGRAM_FOLDER";

    juce::File configuredProgramFolder()
    {
        const char* configured = std::getenv(programFolderVariable);
        const juce::String folder = configured != nullptr ? juce::String::fromUTF8(configured) : juce::String();
        return juce::File::isAbsolutePath(folder) ? juce::File(folder) : juce::File();
    }

    // The program folders in the order they are tried; missing ones are left out.
    juce::Array<juce::File> programFolderCandidates(const juce::File& module)
    {
        juce::Array<juce::File> folders;
        const auto prefix = PluginPaths::installPrefixOf(module);
        if (prefix != juce::File())
            folders.add(prefix.getChildFile(CORVELLA_PROGRAM_INSTALL_DIR));
        folders.add(juce::File(defaultProgramFolder));
        if (const auto configured = configuredProgramFolder(); configured != juce::File())
            folders.add(configured);
        return folders;
    }
}

juce::File PluginPaths::thisModule()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&PluginPaths::thisModule), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(info.dli_fname));
}

juce::File PluginPaths::installPrefixOf(const juce::File& module)
{
    // The module's folder must end with the plug-in folder of the install layout.
    auto folder = module.getParentDirectory();
    const auto layout = juce::StringArray::fromTokens(CORVELLA_PLUGIN_INSTALL_DIR, "/", "");
    for (int i = layout.size(); --i >= 0;)
    {
        if (layout[i].isEmpty())
            continue;
        if (folder.getFileName() != layout[i] || folder.getParentDirectory() == folder)
            return {};
        folder = folder.getParentDirectory();
    }
    return folder;
}

PluginPaths PluginPaths::build() { return buildFor(thisModule()); }

PluginPaths PluginPaths::buildFor(const juce::File& module)
{
    PluginPaths paths;
    paths.profileFolder = SxPlatform::getUserProfileFolder();
    const auto candidates = programFolderCandidates(module);
    paths.programFolder = candidates.getLast();
    for (const auto& folder : candidates)
        if (folder.getChildFile(applicationFileName).existsAsFile())
        {
            paths.programFolder = folder;
            break;
        }
    paths.application = paths.programFolder.getChildFile(applicationFileName);
    paths.imageFile = paths.profileFolder.getChildFile(HandOverFileName::image);
    paths.flagFile = paths.profileFolder.getChildFile(HandOverFileName::flag);
    paths.doneFile = paths.profileFolder.getChildFile(HandOverFileName::done);
    paths.actionDataFile = paths.profileFolder.getChildFile(HandOverFileName::actionData);
    return paths;
}
