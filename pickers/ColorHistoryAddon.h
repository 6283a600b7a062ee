#pragma once
#include "foundation/SxImageTypes.h"

class SxPropertySet;

#include <vector>

// The program's one list of remembered colours, kept between runs in the settings file
// "Color History" of the application's data folder. A plain base of the main component.
//
// The change listener comes with the colour widgets that show the history.
class ColorHistoryAddon
{
public:
    static constexpr int capacity = 27;
    static constexpr const char* settingsName = "Color History";

    // Replaces the list by the file's entries: always `capacity` colours afterwards, a missing
    // entry read as 0 (an empty slot).
    void loadColorHistory();

    // Writes the list back to that file, every entry.
    void saveColorHistory() const;

    // The palette keys of projects: "totalColors", then "ColorRed", "ColorGreen", "ColorBlue"
    // and "ColorAlpha" + i for each entry. The flag is false for projects.
    void writePalette(SxPropertySet& set, bool flag) const;
    // Replaces the list by the set's palette ("totalColors" missing counts as 27, a missing
    // component as 0) and saves it.
    void readPalette(const SxPropertySet& set);

    const std::vector<PackedColor>& getHistoryColors() const noexcept { return historyColors; }

protected:
    ColorHistoryAddon() = default;
    ~ColorHistoryAddon() = default;

private:
    std::vector<PackedColor> historyColors;
};
