#pragma once
// Points the user's home, and with it the application's data folder (~/.config/<name>), at a
// fresh temporary folder for as long as it lives, so tests never touch the real settings.
#include "foundation/tests/UniqueTempFolder.h"

#include <cstdlib>
#include <string>

class TempHomeFolder
{
public:
    TempHomeFolder() : folder(makeUniqueTempFolder("corvella-pickers-home"))
    {
        if (const char* home = std::getenv("HOME"))
            previousHome = home;
        folder.createDirectory();
        setenv("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TempHomeFolder()
    {
        setenv("HOME", previousHome.c_str(), 1);
        folder.deleteRecursively();
    }

    TempHomeFolder(const TempHomeFolder&) = delete;
    TempHomeFolder& operator=(const TempHomeFolder&) = delete;

    const juce::File folder;

private:
    std::string previousHome;
};
