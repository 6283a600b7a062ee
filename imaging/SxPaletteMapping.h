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
// The same under the name of the threaded callers (every mapping runs its rows in bands on all cores).
void mapToNearestPaletteColorThreaded(SxImageRgbaBytes& image, std::vector<PackedColor>& palette, bool sortFirst);
// The mapping alone, the palette as it is.
void mapNearestPaletteColors(SxImageRgbaBytes& image, const std::vector<PackedColor>& palette);
// The mapping with each palette entry drawn as the entry of shownAs at its index (the same
// length): a per-pixel step after the mapping can run on the few entries instead.
void mapNearestPaletteColorsShownAs(SxImageRgbaBytes& image, const std::vector<PackedColor>& palette,
                                    const std::vector<PackedColor>& shownAs);

class SxImageAlphaByte;

// R, G, B of every pixel become the nearest point on the polyline through the palette colours
// in order; alpha stays.
void snapToPalettePath(SxImageRgbaBytes& image, const std::vector<PackedColor>& palette) noexcept;

// The listed hue (degrees) closest to the hue on the colour circle, the first of equals; the
// hue itself for an empty list.
int nearestHue(const std::vector<int>& hues, int hue) noexcept;
// Every pixel's hue becomes the nearest listed hue; saturation, value and alpha stay.
void snapHuesToList(const std::vector<int>& hues, SxImageRgbaBytes& image) noexcept;
// The same with the hues of the palette colours, in palette order, as the list.
void snapHuesToPalette(const std::vector<PackedColor>& palette, SxImageRgbaBytes& image) noexcept;

// R, G, B (or the mask byte) reduced to the number of levels, held to 2 … 256.
void posterizeColor(SxImageRgbaBytes& image, int levels) noexcept;
void posterizeAlpha(SxImageAlphaByte& mask, int levels) noexcept;

// The distinct pixel values of the image in first-seen order.
std::vector<PackedColor> collectDistinctColors(const SxImageRgbaBytes& image);
// Index of the first entry equal in all four bytes, or −1.
int findPaletteColor(const std::vector<PackedColor>& palette, PackedColor pixel) noexcept;

// Opaque black with the palette drawn over it as a grid of filled rectangles, row by row.
void paintColorSwatchGrid(SxImageRgbaBytes& image, std::vector<PackedColor> palette) noexcept;

// Fills the cell (left, top, width × height) with the colour, clipped to the image; an empty
// or wholly outside cell draws nothing.
void fillSwatchCell(SxImageRgbaBytes& image, int left, int top, int width, int height, PackedColor colour) noexcept;
