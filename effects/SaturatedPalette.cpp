#include "SaturatedPalette.h"

#include "colour/SxPaletteReduction.h"
#include "foundation/SxSmartPtr.h"
#include "imaging/SxHueSaturation.h"

std::vector<PackedColor> saturatedPaletteOf(const SxImageRgbaBytes& picture, int maxColours)
{
    // Saturated after the palette search's drawing of it is made, not before: the saturation is
    // each pixel's own, so these are the same pixels, without a copy of the whole picture.
    const SxHeldImage<SxImageRgbaBytes> saturated(paletteSearchCopy(picture));
    adjustSaturationColor(*saturated, *saturated, 1.0f);
    return extractPalette(*saturated, maxColours, false, 3);
}
