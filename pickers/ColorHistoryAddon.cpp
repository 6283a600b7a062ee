#include "ColorHistoryAddon.h"

#include "foundation/SxAppDataFolder.h"
#include "foundation/SxPropertySet.h"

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

void ColorHistoryAddon::saveColorHistory() const
{
    juce::PropertiesFile file(historyFileOptions());
    for (size_t i = 0; i < historyColors.size(); ++i)
    {
        const auto index = juce::String((int) i);
        const PackedColor colour = historyColors[i];
        file.setValue("alpha" + index, (int) packed::alpha(colour));
        file.setValue("red" + index, (int) packed::red(colour));
        file.setValue("green" + index, (int) packed::green(colour));
        file.setValue("blue" + index, (int) packed::blue(colour));
    }
    file.save();
}

void ColorHistoryAddon::writePalette(SxPropertySet& set, bool /*flag*/) const
{
    set.setIntValue("totalColors", (int) historyColors.size());
    for (size_t i = 0; i < historyColors.size(); ++i)
    {
        const auto index = juce::String((int) i);
        const PackedColor colour = historyColors[i];
        set.setIntValue("ColorRed" + index, packed::red(colour));
        set.setIntValue("ColorGreen" + index, packed::green(colour));
        set.setIntValue("ColorBlue" + index, packed::blue(colour));
        set.setIntValue("ColorAlpha" + index, packed::alpha(colour));
    }
}

void ColorHistoryAddon::readPalette(const SxPropertySet& set)
{
    // A count read from a file is bounded by the keys that could hold its colours.
    const int pairs = const_cast<SxPropertySet&>(set).getAllProperties().size();
    const int count = juce::jlimit(0, juce::jmax(capacity, pairs), set.getIntValue("totalColors", capacity));

    historyColors.clear();
    for (int i = 0; i < count; ++i)
    {
        const auto index = juce::String(i);
        historyColors.push_back(packed::make(lowByte(set.getIntValue("ColorAlpha" + index, 0)),
                                             lowByte(set.getIntValue("ColorRed" + index, 0)),
                                             lowByte(set.getIntValue("ColorGreen" + index, 0)),
                                             lowByte(set.getIntValue("ColorBlue" + index, 0))));
    }
    saveColorHistory();
}
