#pragma once
#include <vector>
#include "SxImageTypes.h"

class SxImageRgbaBytes;

// Nearest palette colour under the weighted distance (0.3 ΔR)² + (0.59 ΔG)² + (0.11 ΔB)²,
// truncated to an integer; among equal distances the first entry wins.

// Index of the nearest palette colour to the pixel; 0 for an empty palette.
int nearestPaletteIndex(const std::vector<PackedColor>& palette, PackedColor pixel) noexcept;
// Orders the palette by luma 0.3 R + 0.59 G + 0.11 B, dark first.
void sortPaletteByLuma(std::vector<PackedColor>& palette) noexcept;

// Every pixel (all four bytes) becomes its nearest palette colour, after sorting the palette
// first when asked. An empty palette leaves the image unchanged.
void mapToNearestPaletteColor(SxImageRgbaBytes& image, std::vector<PackedColor>& palette, bool sortFirst);
// The same with the top and bottom halves on two worker threads.
void mapToNearestPaletteColorThreaded(SxImageRgbaBytes& image, std::vector<PackedColor>& palette, bool sortFirst);
// The mapping alone, the palette as it is.
void mapNearestPaletteColors(SxImageRgbaBytes& image, const std::vector<PackedColor>& palette);
