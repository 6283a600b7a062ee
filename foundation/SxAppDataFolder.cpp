/*
 * Resolves paths under the user's application-data directory from one process-wide name. Each
 * lookup reads that name afresh, so renaming the application redirects later calls but not File
 * objects already handed out.
 */
#include "SxAppDataFolder.h"
#include <mutex>

namespace
{
    std::mutex nameLock;

    // Built on first use, so static initialisers elsewhere can call in early. The reference is
    // unguarded: hold nameLock while using it.
    juce::String& applicationName()
    {
        static juce::String name(SxAppDataFolder::defaultApplicationName);
        return name;
    }
}

namespace SxAppDataFolder
{
    void setApplicationName(const juce::String& name)
    {
        const std::lock_guard<std::mutex> lock(nameLock);
        applicationName() = name;
    }

    juce::String getApplicationName()
    {
        const std::lock_guard<std::mutex> lock(nameLock);
        return applicationName();
    }

    juce::File getFolder()
    {
        return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
            .getChildFile(juce::File::createLegalFileName(getApplicationName()));
    }

    // Gives an empty File for a rejected name.
    juce::File getFile(const juce::String& fileName)
    {
        const auto legalName = juce::File::createLegalFileName(fileName);
        // "." and ".." survive the legal-name filter but would leave the folder.
        if (legalName.isEmpty() || legalName == "." || legalName == "..")
            return {};
        return getFolder().getChildFile(legalName);
    }
}
