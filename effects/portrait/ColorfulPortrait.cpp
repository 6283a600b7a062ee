/*
 * Gives the portrait painting a palette drawn at random from the photograph's own colours. The
 * palette lives twice: settings.colorList is what renders and saves read, pickerColours is what
 * the pickers edit. A new list flows to the pickers through coloursReplaced, and an edit flows
 * back through takePickedColours. Both directions hold settingsLock, because a render copies the
 * settings under it.
 */
#include "ColorfulPortrait.h"

#include <algorithm>
#include "PortraitRender.h"
#include "effects/SaturatedPalette.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxColorConversionsInt.h"
#include "imaging/SxHueSaturation.h"
#include "widgets/SxColorPickerRows.h"
#include "widgets/SxImageButtons.h"

namespace
{
    // A colour of the palette made a little more saturated and lighter, at random.
    PackedColor varied(PackedColor colour)
    {
        int h = packed::red(colour), s = packed::green(colour), v = packed::blue(colour);
        // Converted in place: the three ints enter as red, green, blue and hold hue, saturation,
        // value until hsvToRgbInt turns them back. With a random 0.5, a saturation of 100 becomes
        // 122 (122.5 truncated).
        rgbToHsvInt(h, s, v);
        s = std::clamp((int) (45.0f * systemRandomFloat() + (float) s), 0, 255);
        v = std::clamp((int) (25.0f * systemRandomFloat() + (float) v), 0, 255);
        hsvToRgbInt(h, s, v);
        return packed::make(packed::alpha(colour), (uint8_t) std::clamp(h, 0, 255), (uint8_t) std::clamp(s, 0, 255),
                            (uint8_t) std::clamp(v, 0, 255));
    }

    // Up to count of the candidates, each drawn at random and not drawn again.
    std::vector<PackedColor> drawWithoutReplacement(std::vector<PackedColor> left, int count)
    {
        std::vector<PackedColor> picked;
        for (int i = 0; i < count && ! left.empty(); ++i)
        {
            // The min keeps the index valid should the float product reach left.size(). Only the
            // drawn position is erased, so a colour listed twice can be picked twice.
            const size_t index = std::min(left.size() - 1, (size_t) (systemRandomFloat() * (float) left.size()));
            picked.push_back(left[index]);
            left.erase(left.begin() + (std::ptrdiff_t) index);
        }
        return picked;
    }
}

ColorfulPortrait::ColorfulPortrait()
{
    // Built as the base style (whose draw ran as its own), then reset and drawn as this one.
    resetLook();
    drawLook();
    generatePalette();
    drawLook();
    generatePalette();
}

void ColorfulPortrait::resetToDefaults()
{
    OilRealism::resetToDefaults();
    randomize();
}

void ColorfulPortrait::randomize()
{
    drawLook();
    generatePalette();
    if (! controlComponents.empty())
        updateControls();
}

void ColorfulPortrait::generatePalette()
{
    generatePaletteFrom(layerCallback != nullptr ? layerCallback->getFullSizeImage() : nullptr);
}

void ColorfulPortrait::generatePaletteFrom(const SxImageRgbaBytes* picture)
{
    // Leaving here keeps the previous list and pickers untouched.
    if (picture == nullptr || picture->isEmpty())
        return;
    std::vector<PackedColor> found = saturatedPaletteOf(*picture, (int) (15.0f * systemRandomFloat() + 15.0f));
    for (PackedColor& colour : found)
        colour = varied(colour);
    std::vector<PackedColor> picked = drawWithoutReplacement(std::move(found), portrait::pickerCount);
    {
        // Held just for the swap, so a render never waits while the palette is being computed.
        const juce::ScopedLock lock(settingsLock);
        settings.colorList = std::move(picked);
    }
    coloursReplaced();
}

void ColorfulPortrait::coloursReplaced()
{
    {
        const juce::ScopedLock lock(settingsLock);
        // A list of four leaves the last two pickers opaque black; a loaded list longer than six
        // shows its first six.
        for (size_t i = 0; i < pickerColours.size(); ++i)
            pickerColours[i] = i < settings.colorList.size() ? settings.colorList[i] : packed::make(255, 0, 0, 0);
    }
    updatePickerStates();
}

void ColorfulPortrait::takePickedColours()
{
    const juce::ScopedLock lock(settingsLock);
    // Stops at the shorter of the two, so black filler never enters a short list and colours past
    // the sixth survive.
    const size_t shared = std::min(pickerColours.size(), settings.colorList.size());
    for (size_t i = 0; i < shared; ++i)
        settings.colorList[i] = pickerColours[i];
}

void ColorfulPortrait::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    OilRealism::setSourceImage(image, flag);
    bool empty;
    {
        const juce::ScopedLock lock(settingsLock);
        empty = settings.colorList.empty();
    }
    // Without a document (a batch render, a thumbnail) the photograph given is the one to take
    // colours from.
    SxImageRgbaBytes* full = layerCallback != nullptr ? layerCallback->getFullSizeImage() : nullptr;
    // A palette already loaded or picked is kept when the picture changes.
    if (empty)
        generatePaletteFrom(full != nullptr ? full : image);
}

void ColorfulPortrait::applyPalette()
{
    if (result == nullptr)
        return;
    const PortraitSettings look = takeSnapshot();
    adjustSaturationColor(*result, *result, 1.0f);
    portrait::mapToPaletteHues(*result, look.colorList);
}

void ColorfulPortrait::controlChanged(juce::Component* control)
{
    // randomButton starts as null, so without the null test a null control would match it.
    if (control != nullptr && control == static_cast<juce::Component*>(randomButton))
    {
        generatePalette();
        updateControls();
        if (layerCallback != nullptr)
            layerCallback->saveUndoState();
        requestRender(nullptr);
        return;
    }
    // Copied into the list before the base handler runs, so anything it triggers reads the edited
    // colours.
    if (control != nullptr && control == static_cast<juce::Component*>(pickersRow))
        takePickedColours();
    OilRealism::controlChanged(control);
}
