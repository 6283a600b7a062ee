/*
 * Maps the blurred photograph to a ramp of colours built from an editable list, then sharpens it.
 * colorList, edited under settingsLock, is the list itself, while pickerColors is the copy that
 * the six pickers work on. updateControls copies the list to the pickers, and controlChanged
 * copies their colours back.
 */
#include "PopComics.h"

#include <algorithm>
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "widgets/SxColorPickerRows.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxImageButtons.h"
#include "imaging/SxHueSaturation.h"
#include "imaging/SxPaletteMapping.h"
#include "imaging/SxRadiusFilters.h"
#include "imaging/SxUnsharpMask.h"

namespace
{
    uint8_t mixChannel(int a, int b, float t)
    {
        // From a towards b, so that a channel both colours share (an opaque alpha) stays exact.
        return (uint8_t) std::clamp((int) ((float) a + (float) (b - a) * t), 0, 255);
    }

    // Saving and loading share this key, such as colorListColor2.red, so a change here would
    // orphan sets already saved.
    juce::String colorKey(int index, const char* channel)
    {
        return "colorListColor" + juce::String(index) + channel;
    }
}

// Neighbouring colours are joined in pairs, with numColors * 6 steps between them. At 0.5 there
// are 3 steps, and halfway from (247, 0, 0) to (255, 255, 0) lies (251, 127, 0). Six colours then
// give 5 * 5 = 25 entries, with the inner colours held twice. Fewer than two colours give an empty
// ramp.
std::vector<PackedColor> comic::rampPalette(const std::vector<PackedColor>& colorList, float numColors)
{
    std::vector<PackedColor> ramp;
    const int steps = (int) (numColors * 6.0f);
    for (size_t i = 0; i + 1 < colorList.size(); ++i)
    {
        const PackedColor from = colorList[i], to = colorList[i + 1];
        ramp.push_back(from);
        for (int j = 1; j <= steps; ++j)
        {
            const float t = (float) j / (float) (steps + 1);
            ramp.push_back(packed::make(mixChannel(packed::alpha(from), packed::alpha(to), t),
                                        mixChannel(packed::red(from), packed::red(to), t),
                                        mixChannel(packed::green(from), packed::green(to), t),
                                        mixChannel(packed::blue(from), packed::blue(to), t)));
        }
        ramp.push_back(to);
    }
    return ramp;
}

const std::vector<PackedColor>& PopComics::defaultColors()
{
    static const std::vector<PackedColor> colours {
        packed::make(255, 247, 0, 0),    packed::make(255, 255, 255, 0),  packed::make(255, 250, 198, 187),
        packed::make(255, 0, 157, 220),  packed::make(255, 17, 32, 145),  packed::make(255, 46, 146, 110),
    };
    return colours;
}

PopComics::PopComics() { PopComics::resetToDefaults(); }

void PopComics::resetToDefaults()
{
    Comic::resetToDefaults();
    {
        const juce::ScopedLock lock(settingsLock);
        colorList = defaultColors();
    }
    randomize();
}

void PopComics::randomize()
{
    Comic::randomize();
    randomizePalette();
    updateControls();
}

void PopComics::randomizePalette()
{
    std::vector<PackedColor> colours = defaultColors();
    // Swaps places within a copy, so the six colours stay and only their order changes, which
    // matters as the ramp joins neighbours. The 6.0f has to match the list's length; a draw of 0.5
    // picks entry 3.
    for (size_t i = 0; i < colours.size(); ++i)
        std::swap(colours[i], colours[std::min((size_t) (6.0f * systemRandomFloat()), colours.size() - 1)]);
    const juce::ScopedLock lock(settingsLock);
    colorList = std::move(colours);
}

void PopComics::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Comic::setSourceImage(image, flag);
    // Replaces a list edited or loaded earlier, so a set has to be loaded after the picture for
    // its colours to last.
    randomizePalette();
}

void PopComics::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    {
        const juce::ScopedLock lock(settingsLock);
        set.setIntValue("ColorListSize", (int) colorList.size());
        for (int i = 0; i < (int) colorList.size(); ++i)
        {
            const PackedColor c = colorList[(size_t) i];
            set.setIntValue(colorKey(i, ".red"), (int) packed::red(c));
            set.setIntValue(colorKey(i, ".green"), (int) packed::green(c));
            set.setIntValue(colorKey(i, ".blue"), (int) packed::blue(c));
            set.setIntValue(colorKey(i, ".alpha"), (int) packed::alpha(c));
        }
    }
    Comic::saveProperties(set, options);
}

void PopComics::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    {
        // The count sizes a loop: a damaged set gives at most maxStoredColors entries.
        const int count = (int) EffectParameterTable<ComicSettings>::readNumber(set, "ColorListSize",
                                                                                { 0.0, (double) comic::maxStoredColors }, 0.0);
        const EffectParameterRange channel = effectRanges::channel;
        // The range is applied before the cast, so an oversized number can't wrap round in a byte.
        const auto read = [&](int i, const char* name) {
            return (uint8_t) EffectParameterTable<ComicSettings>::readNumber(set, colorKey(i, name), channel, 0.0);
        };
        // The list is emptied and refilled under one lock, so a reader that takes it can't meet a
        // half-filled list.
        const juce::ScopedLock lock(settingsLock);
        colorList.clear();
        for (int i = 0; i < count; ++i)
            colorList.push_back(packed::make(read(i, ".alpha"), read(i, ".red"), read(i, ".green"), read(i, ".blue")));
    }
    Comic::loadProperties(set, options);
}

void PopComics::reduceColors(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look,
                             const std::function<void()>& beside)
{
    sx::runSideBySide({ [&] { reduceToRamp(image, renderRequest, look); }, beside });
}

void PopComics::reduceToRamp(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look)
{
    const float scale = renderRequest.scale;
    // The source comes first here, unlike in unsharpMaskColor. Blurring before the mapping evens
    // out fine detail that would otherwise scatter specks of ramp colours.
    blurColor(*renderRequest.input, image, scale * 8.0f);
    std::vector<PackedColor> ramp = comic::rampPalette(renderedColors(), look.numColors);
    // With fewer than two colours the picture keeps its blurred colours.
    if (! ramp.empty())
        mapToNearestPaletteColor(image, ramp, true);
    comic::sharpenInPlace(image, scale, look.contrast);
    adjustSaturationColor(image, image, 1.0f);
}

//==============================================================================
void PopComics::createControls()
{
    Comic::createControls();
    auto* tab = adjustTab();
    if (tab == nullptr)
        return;
    auto* holder = new SxComponent("randomButtonParent");
    // Gives the button a parent to measure itself by: in a tab 300 wide the holder is 295, and the
    // button runs from 10 to 293.
    holder->setSize(tab->getController().getWidth() - 5, 27);
    auto* button = new SxThreeImageButton("randomButton", "Randomize Colors");
    holder->addAndMakeVisible(button);
    setBoundsExpression(*button, "10, 0, left + parent.width - 12, top + parent.height");
    button->addListener(this);
    button->setTooltip("Randomly chooses 6 colors depending on which style is chosen. Pop Comics uses random Pop colors "
                       "while Pulp Comic uses colors in the image.");
    tab->addControl(holder, false);
    updatables.push_back(button);

    // The pickers are given pointers, so they get this fixed array: colorList can be shorter than
    // six, and its storage can move when it is refilled.
    PackedColor* c = pickerColors;
    colorPickers = new SxLabelSixColorPickers("colorPickersComponent", "Palette Colors", &c[0], &c[1], &c[2], &c[3],
                                              &c[4], &c[5], false);
    colorPickers->listener = this;
    colorPickers->setTooltip("Choose the colors to use in your image. The image will change depending on the order of "
                             "the colors chosen. ");
    tab->addControl(colorPickers, false);
    updatables.push_back(colorPickers);
    relayoutPage();
}

void PopComics::updateControls()
{
    // The pickers show the list as it is now; those past a shorter list have nothing to edit.
    int count;
    {
        const juce::ScopedLock lock(settingsLock);
        count = (int) std::min<size_t>(colorList.size(), 6);
        for (int i = 0; i < count; ++i)
            pickerColors[i] = colorList[(size_t) i];
    }
    // There are no pickers before createControls or after deactivate, yet the constructor already
    // comes through here.
    if (colorPickers != nullptr)
        for (int i = 0; i < colorPickers->getNumPickers(); ++i)
            colorPickers->getPicker(i).setEnabled(i < count);
    Comic::updateControls();
}

void PopComics::deactivate()
{
    Comic::deactivate();
    // Stops updateControls from reaching the pickers of a page no longer in use.
    colorPickers = nullptr;
}

void PopComics::controlChanged(juce::Component* control)
{
    // Matched by the name given in createControls, so the two strings must agree.
    if (control != nullptr && control->getName() == "randomButton")
        randomizePalette();
    else if (control != nullptr && control == colorPickers)
    {
        const juce::ScopedLock lock(settingsLock);
        // Copies back only as many as the list holds: with 4 colours, the last two pickers change
        // nothing.
        for (size_t i = 0; i < std::min<size_t>(colorList.size(), 6); ++i)
            colorList[i] = pickerColors[i];
    }
    Comic::controlChanged(control);
}
