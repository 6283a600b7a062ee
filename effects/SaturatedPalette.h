#pragma once
// The palette a style picks its colour list from: the picture's colours at full saturation.

#include <vector>
#include "foundation/SxImageRgbaBytes.h"

// At most maxColours colours, searched as extractPalette searches (speed 3, unsorted).
std::vector<PackedColor> saturatedPaletteOf(const SxImageRgbaBytes& picture, int maxColours);
