#pragma once
#include "foundation/tests/UniqueTempFolder.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

// HOME (and with it the settings folder) in a fresh folder for the test's length.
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
