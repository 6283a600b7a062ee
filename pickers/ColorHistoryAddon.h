#pragma once
#include "foundation/SxImageTypes.h"

class SxPropertySet;

#include <vector>

// Told when the colours of the history change. edited is true after the user's own edits
// (add, remove, reset) and false when a project's palette replaced the list.
class ColorHistoryChangedCallback
{
public:
    virtual ~ColorHistoryChangedCallback() = default;
    virtual void colorHistoryChanged(std::vector<PackedColor> /*colours*/, bool /*edited*/) {}
};

// The palette keys of a property set, shared by projects and palette files: "totalColors",
// then "ColorRed", "ColorGreen", "ColorBlue" and "ColorAlpha" + i for each entry.
namespace palettekeys
{
    // A count read from a file is held to this, so a damaged or hostile file cannot make the
    // reader build billions of colours.
    inline constexpr int maximumColors = 256;
    // The count assumed when "totalColors" is missing.
    inline constexpr int defaultCount = 27;

    void write(SxPropertySet& set, const std::vector<PackedColor>& colours);
    // The colours of the set, each channel held to 0..255 and missingChannel where a key is
    // missing; the count held to 0..maximumColors.
    std::vector<PackedColor> read(const SxPropertySet& set, uint8_t missingChannel);
    // Whether the set holds a palette at all: the count or any key of the first entries.
    bool isPresent(const SxPropertySet& set);
}

// The program's one list of remembered colours, most recent first, kept between runs in the
// settings file "Color History" of the application's data folder. A plain base of the main
// component; the colour widgets read the list and edit it through the operations here.
class ColorHistoryAddon
{
public:
    static constexpr int capacity = 27;
    static constexpr const char* settingsName = "Color History";

    // Replaces the list by the file's entries: always `capacity` colours afterwards, a missing
    // entry read as 0 (an empty slot).
    void loadColorHistory();

    // Writes the list back to that file, every entry. Keys of a longer earlier list stay.
    void saveColorHistory() const;

    // Replaces the list (no trimming) and saves it; the listener is not told.
    void setColors(std::vector<PackedColor> colours);

    // Puts a colour not yet in the list first, dropping entries beyond the capacity, saves and
    // tells the listener. A colour already there changes nothing and writes nothing.
    void addColor(PackedColor colour);
    // Takes every entry equal to the colour out, keeping the length with empty slots at the
    // end, saves and tells the listener; nothing when the colour is not there.
    void removeColor(PackedColor colour);
    // Empties every slot, tells the listener and saves.
    void resetColors();

    bool containsColor(PackedColor colour) const;

    // Writes the list into the set's palette keys. The flag is false for projects.
    void writePalette(SxPropertySet& set, bool flag) const;
    // Replaces the list by the set's palette, tells the listener and saves. A set without
    // palette keys (a project saved before it carried one) leaves the history as it is.
    void readPalette(const SxPropertySet& set);

    // The one listener, or null; a widget sets itself when it is built, and its owner clears it
    // before destroying it.
    void setChangedCallback(ColorHistoryChangedCallback* callback) noexcept { changedCallback = callback; }
    ColorHistoryChangedCallback* getChangedCallback() const noexcept { return changedCallback; }

    const std::vector<PackedColor>& getHistoryColors() const noexcept { return historyColors; }
    // Entry i, or an empty slot beyond the list (a project may carry fewer than 27).
    PackedColor getHistoryColor(int index) const noexcept;

    static bool isEmptySlot(PackedColor colour) noexcept { return colour == 0; }

protected:
    ColorHistoryAddon() = default;
    ~ColorHistoryAddon() = default;

private:
    void tellListener(bool edited);

    ColorHistoryChangedCallback* changedCallback = nullptr;
    std::vector<PackedColor> historyColors;
};
