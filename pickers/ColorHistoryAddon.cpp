#include "ColorHistoryAddon.h"

#include "foundation/SxAppDataFolder.h"

#include <juce_data_structures/juce_data_structures.h>

namespace
{
    juce::PropertiesFile::Options historyFileOptions()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = ColorHistoryAddon::settingsName;
        options.filenameSuffix = "plist";
        // An absolute folder name puts the file in the application's data folder beside the
        // program's other settings files.
        options.folderName = SxAppDataFolder::getFolder().getFullPathName();
        options.osxLibrarySubFolder = "Application Support";
        return options;
    }

    uint8_t lowByte(int value) noexcept { return (uint8_t) (value & 0xff); }
}

void ColorHistoryAddon::loadColorHistory()
{
    historyColors.clear();
    juce::PropertiesFile file(historyFileOptions());

    for (int i = 0; i < capacity; ++i)
    {
        const auto index = juce::String(i);
        historyColors.push_back(packed::make(lowByte(file.getIntValue("alpha" + index)),
                                             lowByte(file.getIntValue("red" + index)),
                                             lowByte(file.getIntValue("green" + index)),
                                             lowByte(file.getIntValue("blue" + index))));
    }
}
