/*
 * Keeps a list of recent colours in memory, mirrors it in a settings file and exchanges it with
 * property sets as a palette. Edits change historyColors, save it and pass it to the listener,
 * with a flag that is true for add, remove and reset and false for a palette read from a set.
 * Loading and setColors do not notify. A packed value of 0 stands for an empty slot throughout.
 */
#include "ColorHistoryAddon.h"

#include "foundation/SxAppDataFolder.h"
#include "foundation/SxPropertySet.h"

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>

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
        // The absolute folder name above overrides this when JUCE builds the path, but on macOS
        // JUCE asserts unless the value names Application Support or Preferences.
        options.osxLibrarySubFolder = "Application Support";
        return options;
    }

    // Stored channels come from files the user may have edited: out-of-range values are held
    // to the nearest byte rather than wrapped into an unrelated colour.
    uint8_t channelByte(int value) noexcept { return (uint8_t) juce::jlimit(0, 255, value); }

    const char* const channelKeys[] = { "ColorRed", "ColorGreen", "ColorBlue", "ColorAlpha" };
}

//==============================================================================
void palettekeys::write(SxPropertySet& set, const std::vector<PackedColor>& colours)
{
    // Colour n is spread over four keys ending in n, such as ColorRed0. Nothing here removes keys
    // left by a longer palette, so this total is what keeps read from picking them up.
    set.setIntValue("totalColors", (int) colours.size());
    for (size_t i = 0; i < colours.size(); ++i)
    {
        const auto index = juce::String((int) i);
        const PackedColor colour = colours[i];
        set.setIntValue("ColorRed" + index, packed::red(colour));
        set.setIntValue("ColorGreen" + index, packed::green(colour));
        set.setIntValue("ColorBlue" + index, packed::blue(colour));
        set.setIntValue("ColorAlpha" + index, packed::alpha(colour));
    }
}

std::vector<PackedColor> palettekeys::read(const SxPropertySet& set, uint8_t missingChannel)
{
    // The count is clamped before it is used: a negative one would become enormous in the cast for
    // reserve, and a large one is held to maximumColors. A set without a total is read as
    // defaultCount colours.
    const int count = juce::jlimit(0, maximumColors, set.getIntValue("totalColors", defaultCount));
    const auto channel = [&](const juce::String& key) { return channelByte(set.getIntValue(key, missingChannel)); };

    std::vector<PackedColor> colours;
    colours.reserve((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        const auto index = juce::String(i);
        colours.push_back(packed::make(channel("ColorAlpha" + index), channel("ColorRed" + index),
                                       channel("ColorGreen" + index), channel("ColorBlue" + index)));
    }
    return colours;
}

bool palettekeys::isPresent(const SxPropertySet& set)
{
    if (set.containsKey("totalColors"))
        return true;
    // A set without a total still counts as a palette if it has even one channel key among the
    // first defaultCount slots, the same range that read falls back to.
    for (int i = 0; i < defaultCount; ++i)
        for (const char* key : channelKeys)
            if (set.containsKey(key + juce::String(i)))
                return true;
    return false;
}

//==============================================================================
void ColorHistoryAddon::loadColorHistory()
{
    historyColors.clear();
    juce::PropertiesFile file(historyFileOptions());

    // This fills exactly capacity slots. A missing key reads as 0, so a new or short file gives
    // slots with all four channels 0. The key names differ from the palette ones: "red0" here,
    // "ColorRed0" there.
    for (int i = 0; i < capacity; ++i)
    {
        const auto index = juce::String(i);
        historyColors.push_back(packed::make(channelByte(file.getIntValue("alpha" + index)),
                                             channelByte(file.getIntValue("red" + index)),
                                             channelByte(file.getIntValue("green" + index)),
                                             channelByte(file.getIntValue("blue" + index))));
    }
}

void ColorHistoryAddon::saveColorHistory() const
{
    juce::PropertiesFile file(historyFileOptions());
    for (size_t i = 0; i < historyColors.size(); ++i)
    {
        const auto index = juce::String((int) i);
        const PackedColor colour = historyColors[i];
        file.setValue("red" + index, (int) packed::red(colour));
        file.setValue("green" + index, (int) packed::green(colour));
        file.setValue("blue" + index, (int) packed::blue(colour));
        file.setValue("alpha" + index, (int) packed::alpha(colour));
    }
    file.save();
}

void ColorHistoryAddon::setColors(std::vector<PackedColor> colours)
{
    // The list is taken at whatever length it has; the cut to capacity happens only in addColor.
    historyColors = std::move(colours);
    saveColorHistory();
}

void ColorHistoryAddon::addColor(PackedColor colour)
{
    // A colour already in the list keeps its place and is not moved to the front; nothing is saved
    // or announced.
    if (containsColor(colour))
        return;

    // The newest colour goes first and the cut takes the last slot. In a full-length list, that
    // drops an empty slot if the list ends in one, otherwise the oldest colour.
    historyColors.insert(historyColors.begin(), colour);
    if (historyColors.size() > (size_t) capacity)
        historyColors.resize((size_t) capacity);
    saveColorHistory();
    tellListener(true);
}

void ColorHistoryAddon::removeColor(PackedColor colour)
{
    // std::remove drops every match and closes the gaps but leaves unspecified values in the tail.
    // Removing A from A, B, A, C gives B, C and then two slots that must be cleared.
    const auto firstRemoved = std::remove(historyColors.begin(), historyColors.end(), colour);
    if (firstRemoved == historyColors.end())
        return;

    // The removed entries become empty slots at the end, so the length stays.
    std::fill(firstRemoved, historyColors.end(), PackedColor { 0 });
    saveColorHistory();
    tellListener(true);
}

void ColorHistoryAddon::resetColors()
{
    historyColors.assign((size_t) capacity, PackedColor { 0 });
    // The listener is called before the file is written here and in readPalette, whereas addColor
    // and removeColor save first.
    tellListener(true);
    saveColorHistory();
}

bool ColorHistoryAddon::containsColor(PackedColor colour) const
{
    return std::find(historyColors.begin(), historyColors.end(), colour) != historyColors.end();
}

void ColorHistoryAddon::writePalette(SxPropertySet& set, bool /*flag*/) const
{
    palettekeys::write(set, historyColors);
}

void ColorHistoryAddon::readPalette(const SxPropertySet& set)
{
    // A set without palette keys leaves the current history alone; reading it anyway would replace
    // the history with empty slots.
    if (!palettekeys::isPresent(set))
        return;

    // The new length follows the stored total up to maximumColors, not capacity. Channels missing
    // from the set become 0.
    historyColors = palettekeys::read(set, 0);
    tellListener(false);
    saveColorHistory();
}

PackedColor ColorHistoryAddon::getHistoryColor(int index) const noexcept
{
    // An index outside the list looks like an empty slot, so callers can ask for a fixed number of
    // slots even when the list is shorter.
    return index >= 0 && index < (int) historyColors.size() ? historyColors[(size_t) index] : PackedColor { 0 };
}

void ColorHistoryAddon::tellListener(bool edited)
{
    if (changedCallback != nullptr)
        changedCallback->colorHistoryChanged(historyColors, edited);
}
