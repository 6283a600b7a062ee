#pragma once
// HOME (and with it the settings folder) in a fresh folder for a test's length, so presets a
// test installs land in a folder of their own.
#include "foundation/tests/UniqueTempFolder.h"

#include <cstdlib>
#include <string>

class EmptyHome
{
public:
    explicit EmptyHome(const char* name = "corvella-effects-home") : folder(makeUniqueTempFolder(name))
    {
        if (const char* home = std::getenv("HOME"))
            previous = home;
        folder.createDirectory();
        setenv("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~EmptyHome()
    {
        setenv("HOME", previous.c_str(), 1);
        folder.deleteRecursively();
    }
    const juce::File folder;

private:
    std::string previous;
};
