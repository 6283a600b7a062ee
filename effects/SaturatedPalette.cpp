#include "SaturatedPalette.h"

#include "colour/SxPaletteReduction.h"
#include "imaging/SxHueSaturation.h"

std::vector<PackedColor> saturatedPaletteOf(const SxImageRgbaBytes& picture, int maxColours)
{
    const SxHeldImage<SxImageRgbaBytes> drawing(paletteSearchCopy(picture));
    return saturatedPaletteOfSearchCopy(*drawing, maxColours);
}

std::vector<PackedColor> saturatedPaletteOfSearchCopy(SxImageRgbaBytes& drawing, int maxColours)
{
    // Saturated after the palette search's drawing of it is made, not before: the saturation is
    // each pixel's own, so these are the same pixels, without a copy of the whole picture.
    adjustSaturationColor(drawing, drawing, 1.0f);
    return extractPalette(drawing, maxColours, false, 3);
}

PaletteSearchJob::PaletteSearchJob(const SxImageRgbaBytes& picture, Search search)
    : drawing(paletteSearchCopy(picture)),
      job([this, search = std::move(search)] { found = search(*drawing); })
{
}

const std::vector<PackedColor>& PaletteSearchJob::palette()
{
    job.wait();
    return found;
}
