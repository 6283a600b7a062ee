/*
 * Fills the ramp's list with six colours found in the work image. randomizePalette sets up a
 * palette search and parks it in pendingPick; whichever reader needs the colours first waits for
 * it and makes the choice. Edits, loads and saves go through takeFoundColours, which moves the
 * result into colorList, while a render keeps its own reference to the pick and reads the colours
 * from there.
 */
#include "PulpComics.h"

#include <algorithm>
#include <mutex>
#include "app/LayerCallback.h"
#include "effects/SaturatedPalette.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxColorConversionsInt.h"

namespace
{
    constexpr size_t listSize = 6;

    PackedColor moreSaturated(PackedColor colour)
    {
        int h = packed::red(colour), s = packed::green(colour), v = packed::blue(colour);
        rgbToHsvInt(h, s, v);
        s = std::clamp(s + (int) (25.0f * systemRandomFloat()), 0, 255);
        hsvToRgbInt(h, s, v);
        return packed::make(packed::alpha(colour), (uint8_t) h, (uint8_t) s, (uint8_t) v);
    }

    // Two found colours A and B are padded to A, B, A, A, A, A, and each copy is then saturated by
    // its own draw. Two colours cost 6 + 6 = 12 draws, ten cost 10 + 6 = 16.
    std::vector<PackedColor> chooseColours(std::vector<PackedColor> palette)
    {
        if (palette.empty())
            palette.push_back(packed::make(255, 0, 0, 0));
        while (palette.size() < listSize)
            palette.push_back(palette.front());
        for (PackedColor& colour : palette)
            colour = moreSaturated(colour);

        std::vector<PackedColor> chosen;
        while (chosen.size() < listSize)
        {
            // The cap keeps the index valid should the product reach the size; erasing the entry
            // means none is taken twice.
            const auto index = std::min((size_t) (systemRandomFloat() * (float) palette.size()), palette.size() - 1);
            chosen.push_back(palette[index]);
            palette.erase(palette.begin() + (std::ptrdiff_t) index);
        }
        return chosen;
    }
}

// The six colours are chosen by whichever reader asks first: how many numbers the choice draws
// depends on the colours found, so it draws them then, and every reader gets the same six.
struct PulpComics::ColourPick
{
    ColourPick(const SxImageRgbaBytes& picture, int maxColours)
        : search(picture, [maxColours](SxImageRgbaBytes& drawing) {
              return saturatedPaletteOfSearchCopy(drawing, maxColours);
          })
    {
    }

    const std::vector<PackedColor>& colours()
    {
        // Threads may arrive together: one makes the choice, the others block until the list is
        // complete, and it does not change afterwards.
        std::call_once(chosen, [this] { list = chooseColours(search.palette()); });
        return list;
    }

    PaletteSearchJob search;
    std::once_flag chosen;
    std::vector<PackedColor> list;
};

void PulpComics::randomizePalette()
{
    // A pick still pending draws its numbers first, as it would have when it was made.
    takeFoundColours();
    LayerCallback* callback = getLayerCallback();
    SxImageRgbaBytes* work = callback != nullptr ? callback->getWorkImage() : nullptr;
    if (work == nullptr || work->isEmpty())
        return;
    auto pick = std::make_shared<ColourPick>(*work, (int) (15.0f + 15.0f * systemRandomFloat()));
    const juce::ScopedLock lock(settingsLock);
    pendingPick = std::move(pick);
}

void PulpComics::takeFoundColours()
{
    // Keeps the pick alive during the wait below, which runs outside the lock, even if another
    // thread resets pendingPick.
    std::shared_ptr<ColourPick> pick;
    {
        const juce::ScopedLock lock(settingsLock);
        pick = pendingPick;
    }
    if (pick == nullptr)
        return;
    const std::vector<PackedColor>& colours = pick->colours();
    const juce::ScopedLock lock(settingsLock);
    if (pendingPick != pick)
        return; // taken meanwhile on another thread
    colorList = colours;
    pendingPick.reset();
}

void PulpComics::randomize()
{
    takeFoundColours();
    PopComics::randomize();
}

void PulpComics::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    // Saving is const, yet the found colours must reach colorList first, or the old list would be
    // stored.
    const_cast<PulpComics*>(this)->takeFoundColours();
    PopComics::saveProperties(set, options);
}

void PulpComics::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    // Taken, not dropped: the numbers it draws come where they always came.
    takeFoundColours();
    PopComics::loadProperties(set, options);
}

void PulpComics::updateControls()
{
    takeFoundColours();
    PopComics::updateControls();
}

void PulpComics::controlChanged(juce::Component* control)
{
    takeFoundColours();
    PopComics::controlChanged(control);
}

void PulpComics::copyStyleSettings()
{
    PopComics::copyStyleSettings();
    // Either the pick is still pending and supplies the colours, or it was taken and the copied
    // list already has them.
    renderPick = pendingPick;
}

const std::vector<PackedColor>& PulpComics::renderedColors()
{
    return renderPick != nullptr ? renderPick->colours() : PopComics::renderedColors();
}
