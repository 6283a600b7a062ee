#pragma once
// HOME (and with it the settings folder) in a fresh folder for a test's length: built-in
// presets install into it as on a first start.
#include "foundation/tests/UniqueTempFolder.h"

#include <cstdlib>
#include <string>

class EmptyHome
{
public:
    EmptyHome() : folder(makeUniqueTempFolder("corvella-effects-home"))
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
