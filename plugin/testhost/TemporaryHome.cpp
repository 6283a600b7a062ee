#include "TemporaryHome.h"

#include <cstdlib>

namespace plugintest
{
    TemporaryHome::TemporaryHome()
        : folder(juce::File::createTempFile("corvella-plugin-home")),
          previousHome(juce::String::fromUTF8(std::getenv("HOME") != nullptr ? std::getenv("HOME") : ""))
    {
        folder.createDirectory();
        ::setenv("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    TemporaryHome::~TemporaryHome()
    {
        ::setenv("HOME", previousHome.toRawUTF8(), 1);
        folder.setReadOnly(false, true);
        folder.deleteRecursively();
    }
}
