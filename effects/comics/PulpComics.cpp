#include "PulpComics.h"

#include <algorithm>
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
}

void PulpComics::randomizePalette()
{
    LayerCallback* callback = getLayerCallback();
    SxImageRgbaBytes* work = callback != nullptr ? callback->getWorkImage() : nullptr;
    if (work == nullptr || work->isEmpty())
        return;

    std::vector<PackedColor> palette = saturatedPaletteOf(*work, (int) (15.0f + 15.0f * systemRandomFloat()));
    if (palette.empty())
        palette.push_back(packed::make(255, 0, 0, 0));
    while (palette.size() < listSize)
        palette.push_back(palette.front());
    for (PackedColor& colour : palette)
        colour = moreSaturated(colour);

    std::vector<PackedColor> chosen;
    while (chosen.size() < listSize)
    {
        const auto index = std::min((size_t) (systemRandomFloat() * (float) palette.size()), palette.size() - 1);
        chosen.push_back(palette[index]);
        palette.erase(palette.begin() + (std::ptrdiff_t) index);
    }
    const juce::ScopedLock lock(settingsLock);
    colorList = std::move(chosen);
}
