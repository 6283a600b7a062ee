#pragma once
// The palette a style picks its colour list from: the picture's colours at full saturation.

#include <functional>
#include <vector>
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSmartPtr.h"

// At most maxColours colours, searched as extractPalette searches (speed 3, unsorted).
std::vector<PackedColor> saturatedPaletteOf(const SxImageRgbaBytes& picture, int maxColours);
// The same colours from the picture's paletteSearchCopy, which is saturated in place.
std::vector<PackedColor> saturatedPaletteOfSearchCopy(SxImageRgbaBytes& drawing, int maxColours);

// A search of a picture's colours on another core, in the search's own drawing of it, made at
// once: the picture may change or go before the search ends.
class PaletteSearchJob
{
public:
    using Search = std::function<std::vector<PackedColor>(SxImageRgbaBytes& drawing)>;

    PaletteSearchJob(const SxImageRgbaBytes& picture, Search search);

    // The colours found: waits for the search, and passes on what it threw.
    const std::vector<PackedColor>& palette();
    bool isDone() const { return job.isDone(); }

private:
    SxHeldImage<SxImageRgbaBytes> drawing;
    std::vector<PackedColor> found;
    sx::BackgroundJob job; // last: it starts once the rest is made, and ends first
};
