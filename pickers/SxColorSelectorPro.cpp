#include "SxColorSelectorPro.h"
#include "widgets/SxBoundValueLock.h"

#include "ColorHistoryComponent.h"

#include "SxColorButtons.h"
#include "SxComponentTree.h"
#include "SxWidgetStyle.h"

SxColorSelectorPro::SxColorSelectorPro(const juce::String& name, ColorHistoryAddon* historyToShow,
                                       SxControlChangedCallback* listenerToTell, PackedColor* colourPointer,
                                       int selectorSections, int edgeGap, int colourSpaceGap)
    : SxComponent(name), SxColorHistoryView(historyToShow), listener(listenerToTell), colour(colourPointer)
{
    setBoundsExpression(*this, "0, 0, parent.width, top + 298");

    selector = new SxColorSelector(selectorSections, edgeGap, colourSpaceGap);
    addAndMakeVisible(selector);
    setBoundsExpression(*selector, "10, 0, parent.width, top + 200");
    selector->setLookAndFeel(&sliderLook.get());
    selector->addChangeListener(this);
    readChannelsFromModel();

    addChips(*this, *this, numChips, 23,
             [](int i) { return juce::Point<int>(10 + 26 * (i % 7), 160 + 28 * (i / 7)); });

    const struct
    {
        const char* name;
        const char* caption;
        float* value;
        const char* bounds;
    } rows[] = {
        { "redSlider", "Red", &red, "0, 220, parent.width, top + 23" },
        { "greenSlider", "Green", &green, "0, 248, parent.width, top + 23" },
        { "blueSlider", "Blue", &blue, "0, 276, parent.width, top + 23" },
    };
    for (int i = 0; i < 3; ++i)
    {
        auto* row = new SxLabelSliderPro(rows[i].name, nullptr, rows[i].caption);
        row->setValuePointer(rows[i].value);
        row->setSliderListener(this);
        row->getSlider().setTooltip({});
        row->setRange(0.0, 255.0, 0.0);
        row->update();
        addAndMakeVisible(row);
        setBoundsExpression(*row, rows[i].bounds);
        channelRows[i] = row;
    }

    const auto buttons = addColorHistoryButtons(*this, *this, "parent.width - 50, 149, left + 35, top + 44",
                                                "parent.width - 27, 147, left + 35, top + 44",
                                                "parent.width - 35, 176, left + 35, top + 44");
    addButton = buttons.add;
    removeButton = buttons.remove;
    loadButton = buttons.load;
}

SxColorSelectorPro::~SxColorSelectorPro()
{
    selector->removeChangeListener(this);
    selector->setLookAndFeel(nullptr);
}

void SxColorSelectorPro::readChannelsFromModel()
{
    const PackedColor c = colour != nullptr ? *colour : PackedColor { 0 };
    red = packed::red(c);
    green = packed::green(c);
    blue = packed::blue(c);
}

void SxColorSelectorPro::update()
{
    // The selector broadcasts even a colour it is given without notification, so a colour
    // from a chip or the rows reaches the change handler like one the user picked.
    if (colour != nullptr)
        selector->setCurrentColour(sxstyle::toColour(*colour), juce::sendNotification);
    for (auto* row : channelRows)
        row->update();
    showHistoryInChips(false);
    repaint();
}

void SxColorSelectorPro::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (source != selector || colour == nullptr)
        return;

    sx::writeBoundValue(*this, *colour, sxstyle::toPackedColor(selector->getCurrentColour()));
    readChannelsFromModel();
    update();
    if (!fromChip)
        removeButton->setEnabled(false);
    tellListener();
    fromChip = false;
}

void SxColorSelectorPro::sliderValueChanged(juce::Slider*)
{
    if (colour == nullptr)
        return;

    red = (float) channelRows[0]->getSlider().getValue();
    green = (float) channelRows[1]->getSlider().getValue();
    blue = (float) channelRows[2]->getSlider().getValue();
    const auto byte = [](float v) { return (uint8_t) juce::jlimit(0, 255, (int) v); };
    sx::writeBoundValue(*this, *colour, packed::make(packed::alpha(*colour), byte(red), byte(green), byte(blue)));
    removeButton->setEnabled(false);
    selector->setCurrentColour(sxstyle::toColour(*colour), juce::sendNotification);
}

void SxColorSelectorPro::buttonClicked(juce::Button* button)
{
    if (const int chip = chipIndexOf(button); chip >= 0)
    {
        if (colour == nullptr || history == nullptr)
            return;
        fromChip = true;
        sx::writeBoundValue(*this, *colour, history->getHistoryColor(chip));
        readChannelsFromModel();
        update();
        tellListener();
        removeButton->setEnabled(true);
        return;
    }

    if (button == loadButton)
    {
        showPaletteMenu(*loadButton);
    }
    else if (button == addButton && history != nullptr && colour != nullptr)
    {
        history->addColor(*colour);
        removeButton->setEnabled(true);
    }
    else if (button == removeButton && history != nullptr && colour != nullptr)
    {
        history->removeColor(*colour);
        removeButton->setEnabled(false);
    }
}

void SxColorSelectorPro::tellListener()
{
    if (listener != nullptr)
        listener->controlChanged(this);
}
