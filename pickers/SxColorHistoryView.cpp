/*
 * Keeps a row of chips in step with a colour history and moves palettes between that history and
 * disk. The chips are redrawn from the history itself, whether the change came from an edit or
 * from a chosen palette. A typed name travels the other way, from the naming dialog through
 * savePalette to the palette files. The history may be null: the chips then show colour 0 and
 * saving fails.
 */
#include "SxColorHistoryView.h"

#include "SxColorPaletteFiles.h"

#include "SxColorButtons.h"
#include "SxWidgetRoutines.h"
#include "SxWidgetStyle.h"

#include <algorithm>

SxColorHistoryView::SxColorHistoryView(ColorHistoryAddon* historyToShow) : history(historyToShow)
{
    if (history != nullptr)
        history->setChangedCallback(this);
}

SxColorHistoryView::~SxColorHistoryView()
{
    // Another widget may have taken over as listener since; clearing the callback regardless would
    // cut that one off.
    if (history != nullptr && history->getChangedCallback() == this)
        history->setChangedCallback(nullptr);
    // The safe pointers turn null when the list or the dialog has deleted itself, so only live
    // ones are unhooked here.
    if (openList != nullptr)
        openList->clearCallback();
    if (openNamingDialog != nullptr)
        openNamingDialog->clearCallback();
}

void SxColorHistoryView::openPaletteList()
{
    // The list deletes itself once it has closed.
    openList = new SxColorPaletteList();
    openList->showPaletteList(this);
}

bool SxColorHistoryView::savePalette(const juce::String& name)
{
    return history != nullptr && sxpalettes::writePalette(name, history->getHistoryColors());
}

void SxColorHistoryView::setHistoryColors(std::vector<PackedColor> colours)
{
    // The chips are refreshed here as well as in colorHistoryChanged, because this view may no
    // longer be the history's listener.
    if (history != nullptr)
        history->setColors(std::move(colours));
    showHistoryInChips(false);
}

void SxColorHistoryView::nameEntered(SxNamingDialog*, const juce::String& name)
{
    savePalette(name);
}

void SxColorHistoryView::paletteSelected(juce::String, std::vector<PackedColor> colours)
{
    setHistoryColors(std::move(colours));
}

void SxColorHistoryView::colorHistoryChanged(std::vector<PackedColor>, bool)
{
    showHistoryInChips(false);
}

void SxColorHistoryView::addChips(juce::Component& parent, juce::Button::Listener& listener, int count, int size,
                                  const std::function<juce::Point<int>(int)>& origin)
{
    // Meant for one call per view: the names count from 0 each time, while chipIndexOf counts
    // through the whole vector.
    for (int i = 0; i < count; ++i)
    {
        auto* chip = new SxColorButton(chipNamePrefix + juce::String(i), juce::Colours::transparentBlack,
                                       juce::Colours::black, true);
        parent.addAndMakeVisible(chip);
        chip->setBounds(juce::Rectangle<int>(size, size).withPosition(origin(i)));
        chip->addListener(&listener);
        // The vector holds plain pointers and this class does not delete the chips, so they must
        // stay alive as long as the view may refresh them.
        chips.push_back(chip);
    }
    showHistoryInChips(false);
}

void SxColorHistoryView::showHistoryInChips(bool hideEmptyBorders)
{
    for (int i = 0; i < (int) chips.size(); ++i)
    {
        const PackedColor colour = history != nullptr ? history->getHistoryColor(i) : PackedColor { 0 };
        auto* chip = chips[(size_t) i];
        chip->colour = sxstyle::toColour(colour);
        // The border is set in both cases, so a slot that was empty and is filled later gets its
        // black border back.
        chip->borderColour = hideEmptyBorders && ColorHistoryAddon::isEmptySlot(colour) ? juce::Colours::transparentBlack
                                                                                       : juce::Colours::black;
        chip->repaint();
    }
}

int SxColorHistoryView::chipIndexOf(const juce::Button* button) const
{
    // Only addresses are compared, so a null or foreign button simply gives -1.
    const auto found = std::find(chips.begin(), chips.end(), button);
    return found == chips.end() ? -1 : (int) (found - chips.begin());
}

void SxColorHistoryView::askForPaletteName()
{
    // The dialog deletes itself once it has delivered the name.
    openNamingDialog = new SxNamingDialog("saveDialog", this, "Save Color Palette");
}

void SxColorHistoryView::showPaletteMenu(juce::Component& target)
{
    releasePaletteMenu();
    paletteMenu = std::make_unique<SxPopoverComboBox>("popoverBox", 125, 200, true);
    paletteMenu->callback = this;
    for (const char* item : { "Load Palette", "Save Palette" })
        paletteMenu->addItem(item, 14.0f, sxstyle::captionText);
    paletteMenu->showPopover(&target);
}

void SxColorHistoryView::popoverItemSelected(SxPopoverComboBox*, int index)
{
    // The menu is let go before the list or dialog opens; index is a copy and stays valid.
    releasePaletteMenu();
    // The numbers follow the order in which showPaletteMenu adds the items, so both places must
    // change together.
    if (index == 0)
        openPaletteList();
    else if (index == 1)
        askForPaletteName();
}

void SxColorHistoryView::popoverClosed(SxPopoverComboBox*)
{
    releasePaletteMenu();
}

// release() empties the member at once, so getPaletteMenu gives null while the old menu still
// awaits deletion. With no menu open, null is passed on.
void SxColorHistoryView::releasePaletteMenu()
{
    // The menu may be the caller a step up the stack: it goes from the message loop.
    deleteAsynchronously(paletteMenu.release());
}

juce::ImageButton* makeGlyphButton(const juce::String& name, const juce::Image& normal, const juce::Image& pressed,
                                   bool keepProportions)
{
    auto* button = new juce::ImageButton(name);
    // The normal picture is given twice, for the normal and the hover state. The button is not
    // resized to its picture, and the empty colours mean no tint is laid over it.
    button->setImages(false, true, keepProportions, normal, 1.0f, {}, normal, 1.0f, {}, pressed, 1.0f, {});
    return button;
}
