/*
 * Lays out a small grid of history chips with add, remove and load buttons, and turns each click
 * into a call on the listener. A chip click redraws the chips, hands over the colour at that index
 * and unlocks the remove button. Add and remove are only requests: the history is not edited here,
 * so the listener has to do that. The load button opens the palette menu instead.
 */
#include "ColorHistoryComponent.h"

#include "SxColorHistoryImages.h"

#include "SxComponentTree.h"

ColorHistoryButtons addColorHistoryButtons(juce::Component& parent, juce::Button::Listener& listener,
                                           const char* addBounds, const char* removeBounds, const char* loadBounds)
{
    using namespace colorhistoryimages;
    constexpr int w = 70, h = 88;

    // Returns the button so that the struct below can be filled in place. Braced initialisers run
    // left to right, so the children are added in the order add, remove, load.
    const auto place = [&](juce::Button* button, const char* bounds) {
        parent.addAndMakeVisible(button);
        setBoundsExpression(*button, bounds);
        button->addListener(&listener);
        return button;
    };

    ColorHistoryButtons buttons {
        place(makeGlyphButton("addColorButton", plusSign(w, h, normalGlyph), plusSign(w, h, pressedGlyph), false),
              addBounds),
        place(makeGlyphButton("removeColorButton", minusSign(w, h, normalGlyph), minusSign(w, h, pressedGlyph), false),
              removeBounds),
        place(makeGlyphButton("loadColorButton", stackedSheets(w, h, normalGlyph), stackedSheets(w, h, pressedGlyph),
                              false),
              loadBounds)
    };
    // Nothing is chosen yet. A chip click or an add enables the button, and a removal disables it
    // again.
    buttons.remove->setEnabled(false);
    return buttons;
}

ColorHistoryComponent::ColorHistoryComponent(const juce::String& name, ColorHistoryAddon* historyToShow,
                                             ColorHistoryComponentCallback* listenerToTell)
    : SxComponent(name), SxColorHistoryView(historyToShow), listener(listenerToTell)
{
    setBoundsExpression(*this, "0, 0, parent.width, top + 198");

    // Seven chips to a row, 26 apart across and 28 down: chip 8 lands at (26, 28), chip 13 at
    // (156, 28).
    addChips(*this, *this, numChips, 23, [](int i) { return juce::Point<int>(26 * (i % 7), 28 * (i / 7)); });
    const auto buttons = addColorHistoryButtons(*this, *this, "parent.width - 55, -10, left + 35, top + 44",
                                                "parent.width - 27, -10, left + 35, top + 44",
                                                "parent.width - 37, 19, left + 35, top + 44");
    addButton = buttons.add;
    removeButton = buttons.remove;
    loadButton = buttons.load;
}

void ColorHistoryComponent::update()
{
    showHistoryInChips(false);
}

void ColorHistoryComponent::buttonClicked(juce::Button* button)
{
    if (const int chip = chipIndexOf(button); chip >= 0)
    {
        update();
        // The chip's index is also the history index. Beyond the end of the list getHistoryColor
        // returns an empty slot, so the listener must expect 0.
        if (listener != nullptr && history != nullptr)
            listener->historyColorChosen(history->getHistoryColor(chip));
        removeButton->setEnabled(true);
        return;
    }

    if (button == loadButton)
    {
        showPaletteMenu(*loadButton);
    }
    else if (button == addButton)
    {
        if (listener != nullptr)
            listener->addColorRequested();
        removeButton->setEnabled(true);
    }
    else if (button == removeButton)
    {
        if (listener != nullptr)
            listener->removeColorRequested();
        removeButton->setEnabled(false);
    }
}

