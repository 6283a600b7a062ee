/*
 * Shows a colour picker above a grid of history chips, with buttons to add, remove, load, save and
 * reset colours. Input arrives through buttonClicked(), colorChanged() and the palette and history
 * callbacks, which change the bound colour or the history and then bring the picker, chips,
 * palette label and selection frame back in line. The bound colour and the history are shared with
 * the owner through pointers, and either may be null. The constructor's order matters, since later
 * parts lie in front of earlier ones.
 */
#include "SxLabelColorPickerWithColorHistory.h"
#include "widgets/SxBoundValueLock.h"

#include "GenericImageList.h"
#include "SxColorHistoryImages.h"

#include "SxColorButtons.h"
#include "SxComponentTree.h"
#include "SxDisplayComponents.h"
#include "SxImageButtons.h"
#include "SxWidgetStyle.h"

#include <algorithm>

namespace
{
    // The chips' container holds the row's parts; it lets presses through to them.
    class ChipContainer : public SxDeleteChildrenComponent
    {
    public:
        ChipContainer() : SxDeleteChildrenComponent("colorButtonContainerComp") { setInterceptsMouseClicks(false, true); }
    };

    juce::Label* makeCaption(const juce::String& name, const juce::String& text)
    {
        auto* label = new juce::Label(name, text);
        label->setFont(juce::Font(sxstyle::captionFontHeight, juce::Font::plain));
        label->setColour(juce::Label::textColourId, sxstyle::captionText);
        label->setJustificationType(juce::Justification::centredLeft);
        // Presses on the text go to whatever lies beneath it.
        label->setInterceptsMouseClicks(false, false);
        return label;
    }

    template <typename Child>
    Child* addAt(juce::Component& parent, Child* child, const juce::String& bounds)
    {
        // Added first, so that "parent" in the bounds has something to refer to.
        parent.addAndMakeVisible(child);
        setBoundsExpression(*child, bounds);
        return child;
    }

    juce::Point<int> chipOrigin(int index)
    {
        return { 10 + 24 * (index % 9), 90 + 28 * (index / 9) };
    }
}

SxLabelColorPickerWithColorHistory::SxLabelColorPickerWithColorHistory(const juce::String& name,
                                                                       const juce::String& caption,
                                                                       ColorHistoryAddon* historyToShow,
                                                                       PackedColor* colourPointer, bool /*unused*/,
                                                                       bool pickerDialogMode)
    : SxComponent(name), SxColorHistoryView(historyToShow), colour(colourPointer)
{
    setBoundsExpression(*this, "0, 0, left + parent.width, top + 200");

    // Added before the captions and the picker, so it lies behind them although it covers the
    // whole row.
    container = addAt(*this, new ChipContainer(), "0, 0, left + parent.width, top + parent.height");
    addAt(*this, makeCaption("SxLabelColorPickerWithColorHistoryLabel", caption), "0, 0, left + 150, top + 23");
    addAt(*this, makeCaption("SxLabelColorPickerWithColorHistoryPaletteLabel", "Color Palettes"),
          "100, 0, left + 150, top + 23");

    picker = addAt(*this, new SxColorPicker(name + "Color", juce::Colours::black, juce::Colours::black, false,
                                            pickerDialogMode),
                   "10, 23, left + 35, top + 35");
    // If the picker reports the colour set below, colorChanged() finds it equal to the bound one
    // and returns before touching parts that are not built yet.
    picker->listener = this;
    if (colour != nullptr)
        picker->setColor(*colour);

    paletteLabel = addAt(*container, new SxLabel("brushSize", paletteLabelPrefix), "0, 64, left + 190, top + 23");
    paletteLabel->setFont(juce::Font(sxstyle::captionFontHeight, juce::Font::plain));
    paletteLabel->setColour(juce::Label::textColourId, sxstyle::captionText);
    paletteLabel->setJustificationType(juce::Justification::centredLeft);

    addChips(*container, *this, numChips, 20, chipOrigin);
    addButtons();

    // Created after the chips so that it is drawn over them.
    selectionFrame = new SxImageComponent("selectionFrame");
    selectionFrame->setImage(colorhistoryimages::selectionFrame(), juce::RectanglePlacement::stretchToFit);
    // Keeps the chip under the frame clickable.
    selectionFrame->setInterceptsMouseClicks(false, false);
    // The frame is shown and hidden by its alpha alone; it starts hidden because no chip is chosen
    // yet.
    selectionFrame->setAlpha(0.0f);
    container->addAndMakeVisible(selectionFrame);
    // One pixel more on each side than the 20 given for the chips, which matches the (1, 1) offset
    // in frameChip().
    selectionFrame->setBounds(0, 0, 22, 22);

    refreshChips();
}

SxLabelColorPickerWithColorHistory::~SxLabelColorPickerWithColorHistory()
{
    // Stops a palette fade that may still be running on the container. Passing false leaves it as
    // it stands instead of jumping to the end state.
    animator.cancelAllAnimations(false);
}

void SxLabelColorPickerWithColorHistory::addButtons()
{
    using namespace colorhistoryimages;

    auto* add = addAt(*container,
                      makeGlyphButton("addColorButton", plusSign(45, 56, normalGlyph), plusSign(45, 56, pressedGlyph),
                                      false),
                      "55, 17, left + 22, top + 28");
    add->setTooltip("Add the chosen color to the color palette");

    removeButton = addAt(*container,
                         makeGlyphButton("removeColorButton", minusSign(45, 45, normalGlyph),
                                         minusSign(45, 45, pressedGlyph), false),
                         "55, 40, left + 22, top + 22");
    removeButton->setTooltip("Erase the selected color from the palette");
    // Nothing is chosen at the start; adding a colour or clicking a filled chip enables it.
    removeButton->setEnabled(false);

    auto* load = addAt(*container, new SxThreeImageButton("loadButton", "Load", false), "90, 29, left + 50, top + 23");
    load->setTooltip("Load in a color palette");
    auto* save = addAt(*container, new SxThreeImageButton("saveButton", "Save", false), "150, 29, left + 50, top + 23");
    save->setTooltip("Save a color palette to use later");

    auto* reset = addAt(*container,
                        makeGlyphButton("resetToolButton", circularArrows(juce::Colour(0xffced4d6)),
                                        circularArrows(juce::Colour(0xff4fc3d4)), true),
                        "210, 27, left + 24, top + 24");
    reset->setTooltip("Reset the color palette. This removes the palette to allow for a new one to be created.");

    // The element type is spelled out so that buttons of different classes can share one list.
    for (juce::Button* button : std::initializer_list<juce::Button*> { add, removeButton, load, save, reset })
        button->addListener(this);
}

void SxLabelColorPickerWithColorHistory::update()
{
    // Without chips nothing is refreshed, not even the picker.
    if (chips.empty())
        return;
    if (colour != nullptr)
        picker->setColor(*colour);
    picker->repaint();
    refreshChips();
}

void SxLabelColorPickerWithColorHistory::refreshChips()
{
    showHistoryInChips(true);

    // With no history an empty vector stands in; binding it to a const reference keeps it alive to
    // the end of the method.
    const auto& colours = history != nullptr ? history->getHistoryColors() : std::vector<PackedColor>();
    // The label shows only while at least one slot is filled. For an empty vector any_of is false,
    // so the label hides.
    paletteLabel->setVisible(std::any_of(colours.begin(), colours.end(),
                                         [](PackedColor c) { return !ColorHistoryAddon::isEmptySlot(c); }));
    repaint();
}

void SxLabelColorPickerWithColorHistory::buttonClicked(juce::Button* button)
{
    // Chips are recognised by their index, and a negative result means another button.
    if (const int chip = chipIndexOf(button); chip >= 0)
    {
        chipClicked(chip);
        return;
    }

    // These names must match the ones given in addButtons(); a name changed on one side only would
    // make that button do nothing, with no error.
    const auto name = button->getName();
    if (name == "addColorButton" && history != nullptr && colour != nullptr)
    {
        history->addColor(*colour);
        // The colour just added is taken to be in the first slot.
        frameChip(0);
        removeButton->setEnabled(true);
    }
    else if (name == "removeColorButton" && history != nullptr && colour != nullptr)
    {
        // Removes by value, using the bound colour rather than the index of the framed chip.
        history->removeColor(*colour);
        hideSelectionFrame();
        removeButton->setEnabled(false);
    }
    else if (name == "loadButton")
    {
        openPaletteList();
    }
    else if (name == "saveButton")
    {
        askForPaletteName();
    }
    else if (name == "resetToolButton")
    {
        askToReset();
    }
}

void SxLabelColorPickerWithColorHistory::chipClicked(int index)
{
    const PackedColor chosen = history != nullptr ? history->getHistoryColor(index) : PackedColor { 0 };
    // An empty slot is not a choice, and without a bound colour there is nowhere to store one.
    if (ColorHistoryAddon::isEmptySlot(chosen) || colour == nullptr)
        return;

    // Written before update(), which copies the bound colour into the picker; the other way round
    // the picker would keep the old colour. The listener hears of it once everything shows the new
    // state.
    sx::writeBoundValue(*this, *colour, chosen);
    frameChip(index);
    update();
    tellListener();
    removeButton->setEnabled(true);
}

void SxLabelColorPickerWithColorHistory::frameChip(int index)
{
    // The index must be that of an existing chip, as it is not checked here. A chip at (10, 90)
    // puts the frame at (9, 89).
    selectionFrame->setTopLeftPosition(chips[(size_t) index]->getPosition() - juce::Point<int>(1, 1));
    selectionFrame->setAlpha(1.0f);
}

void SxLabelColorPickerWithColorHistory::hideSelectionFrame()
{
    selectionFrame->setAlpha(0.0f);
}

void SxLabelColorPickerWithColorHistory::colorChanged(SxColorPicker*, PackedColor picked)
{
    // An unchanged colour stops here, so the setColor() call made by update() below cannot start
    // an endless round of reports.
    if (colour == nullptr || picked == *colour)
        return;

    sx::writeBoundValue(*this, *colour, picked);
    // A colour from the picker was not chosen from a chip, so no chip stays framed and there is no
    // chosen chip to remove.
    hideSelectionFrame();
    removeButton->setEnabled(false);
    tellListener();
    update();
}

void SxLabelColorPickerWithColorHistory::nameEntered(SxNamingDialog*, const juce::String& name)
{
    // A palette that could not be written is not named as the one in use.
    if (!savePalette(name))
        return;

    // Reached only after a successful save. The text is set without notification, and the listener
    // is told explicitly instead.
    paletteLabel->setText(paletteLabelPrefix + name, juce::dontSendNotification);
    tellListener();
}

void SxLabelColorPickerWithColorHistory::paletteSelected(juce::String name, std::vector<PackedColor> colours)
{
    hideSelectionFrame();
    // JUCE's fadeIn() does nothing for a component that is already visible and opaque, so the
    // container is made transparent first.
    container->setAlpha(0.0f);
    animator.fadeIn(container, paletteFadeMilliseconds);
    paletteLabel->setText(paletteLabelPrefix + name, juce::dontSendNotification);
    // The vector is moved into the call and must not be read after this.
    if (history != nullptr)
        history->setColors(std::move(colours));
    update();
    tellListener();
}

void SxLabelColorPickerWithColorHistory::colorHistoryChanged(std::vector<PackedColor> colours, bool edited)
{
    if (history != nullptr)
        history->setColors(std::move(colours));
    // A change that is not an edit keeps the palette name and does not reach the listener; the
    // chips are refreshed in both cases.
    if (edited)
    {
        // An edited history is no longer the palette it was loaded from.
        paletteLabel->setText(paletteLabelPrefix, juce::dontSendNotification);
        tellListener();
    }
    update();
}

void SxLabelColorPickerWithColorHistory::askToReset()
{
    // The message box answers later, when the row may already be gone. The safe pointer then reads
    // as null and the answer is dropped.
    juce::Component::SafePointer<SxLabelColorPickerWithColorHistory> row(this);
    juce::NativeMessageBox::showOkCancelBox(juce::MessageBoxIconType::NoIcon, "Reset Color Palettes?",
                                            "This will clear your current color palette selection", this,
                                            juce::ModalCallbackFunction::create([row](int result) {
                                                // The box gives 0 for Cancel and 1 for OK.
                                                if (row != nullptr)
                                                    row->resetAnswered(result != 0);
                                            }));
}

void SxLabelColorPickerWithColorHistory::resetAnswered(bool confirmed)
{
    if (!confirmed)
        return;
    // The frame would otherwise stay around a chip whose colour is being cleared.
    hideSelectionFrame();
    if (history != nullptr)
        history->resetColors();
}

void SxLabelColorPickerWithColorHistory::tellListener()
{
    // Passes the row itself, so one listener can tell several controls apart.
    if (listener != nullptr)
        listener->controlChanged(this);
}
