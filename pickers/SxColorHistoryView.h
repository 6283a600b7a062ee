#pragma once
// What the colour widgets with a history share: the chips that show the history, the palette
// list they open, the naming dialog that saves the history as a palette, and the Load / Save
// menu of the compact widgets. A widget is the history's one listener from its construction
// until its owner sets another, or until it is destroyed.
#include "ColorHistoryAddon.h"
#include "SxColorPaletteList.h"

#include "SxNamingDialog.h"
#include "SxPopoverComboBox.h"

#include <functional>
#include <memory>
#include <vector>

class SxColorButton;

class SxColorHistoryView : public ColorHistoryChangedCallback,
                           public SxNamingDialogCallback,
                           public SxColorPaletteListCallback,
                           public SxPopoverComboBoxCallback
{
public:
    static constexpr const char* chipNamePrefix = "colorButton";

    // A new palette list, reporting to this widget.
    virtual void openPaletteList();
    // Writes the history as the palette of that name, replacing one of the same name. False,
    // and nothing written, when the name is refused or a file cannot be written.
    virtual bool savePalette(const juce::String& name);
    // The history takes the list (saved) and the chips show it.
    virtual void setHistoryColors(std::vector<PackedColor> colours);

    // What the compact widgets do; the labelled row also names and frames what it shows.
    // A typed name saves the history as that palette.
    void nameEntered(SxNamingDialog* dialog, const juce::String& name) override;
    // A chosen palette replaces the history.
    void paletteSelected(juce::String name, std::vector<PackedColor> colours) override;
    void colorHistoryChanged(std::vector<PackedColor> colours, bool edited) override;

    ColorHistoryAddon* getHistory() const noexcept { return history; }
    int getNumChips() const noexcept { return (int) chips.size(); }
    SxColorButton* getChip(int index) const { return chips.at((size_t) index); }
    SxPopoverComboBox* getPaletteMenu() const noexcept { return paletteMenu.get(); }

    // The Load / Save menu: "Load Palette" opens the palette list, "Save Palette" asks for a name.
    void popoverItemSelected(SxPopoverComboBox* popover, int index) override;
    void popoverClosed(SxPopoverComboBox* popover) override;

protected:
    explicit SxColorHistoryView(ColorHistoryAddon* history);
    // Leaves the history without a listener when this widget still is it: a dangling
    // listener would be called on the next edit.
    ~SxColorHistoryView() override;

    // count chips "colorButton0" … into the parent, size × size, chip i at origin(i).
    void addChips(juce::Component& parent, juce::Button::Listener& listener, int count, int size,
                  const std::function<juce::Point<int>(int)>& origin);
    // Chip i takes history colour i; with hideEmptyBorders an empty slot loses its border.
    void showHistoryInChips(bool hideEmptyBorders);
    // The index of the chip, or -1 when the button is not one.
    int chipIndexOf(const juce::Button* button) const;
    // The naming dialog "saveDialog" whose name goes to nameEntered.
    void askForPaletteName();
    void showPaletteMenu(juce::Component& target);

    ColorHistoryAddon* const history;
    std::vector<SxColorButton*> chips;

private:
    void releasePaletteMenu();

    std::unique_ptr<SxPopoverComboBox> paletteMenu;
    // The list and the dialog delete themselves and may outlive the view: it unhooks them.
    juce::Component::SafePointer<SxColorPaletteList> openList;
    juce::Component::SafePointer<SxNamingDialog> openNamingDialog;
};

// An image button with a normal picture (also shown on hover) and a pressed one, rescaled
// with the button, at full opacity in every state.
juce::ImageButton* makeGlyphButton(const juce::String& name, const juce::Image& normal, const juce::Image& pressed,
                                   bool keepProportions);
