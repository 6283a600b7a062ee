#pragma once
#include "foundation/SxImageTypes.h"

#include <vector>

// The program's one list of remembered colours, kept between runs in the settings file
// "Color History" of the application's data folder. A plain base of the main component.
//
// So far only the start-up read exists; the palette keys of projects and the change listener
// come with the colour widgets that show the history.
class ColorHistoryAddon
{
public:
    static constexpr int capacity = 27;
    static constexpr const char* settingsName = "Color History";

    // Replaces the list by the file's entries: always `capacity` colours afterwards, a missing
    // entry read as 0 (an empty slot).
    void loadColorHistory();

    const std::vector<PackedColor>& getHistoryColors() const noexcept { return historyColors; }

protected:
    ColorHistoryAddon() = default;
    ~ColorHistoryAddon() = default;

private:
    std::vector<PackedColor> historyColors;
};
