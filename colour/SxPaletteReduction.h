#pragma once
#include <vector>
#include "SxImageTypes.h"
#include "SxSmartPtr.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Palette search and remapping through libimagequant. Palettes are PackedColor values with
// alpha 255. Nothing keeps state between calls; every call works on private copies and frees
// them before it returns. An empty image gives an empty palette and is left unchanged.

// At most maxColours colours found in the image (read only), in the quantizer's internal light
// form: channel c of an image colour comes back as about 255 · (c / 255)^1.2098, so a flat grey
// 128 gives 110. Sides of 500 or more are searched in a 250 × 250 nearest-neighbour drawing.
// sortByBrightness orders the palette by red + green + blue, darkest first.
std::vector<PackedColor> extractPalette(const SxImageRgbaBytes& image, int maxColours, bool sortByBrightness,
                                        int speed);
// The picture extractPalette searches for the image: its 250 × 250 nearest-neighbour drawing
// when a side is 500 or more, else a copy. Its palette is the image's, so a caller may keep it
// and search only once a palette is needed; a change of each pixel on its own made to it finds
// the palette that change made to the whole image finds, at the drawing's cost.
SxHeldImage<SxImageRgbaBytes> paletteSearchCopy(const SxImageRgbaBytes& image);

// Finds at most maxColours colours in the sample (read only; drawn at 250 × 250 when a side of
// the TARGET is 500 or more) and repaints the target with them, keeping every pixel's alpha.
// Returns the 8-bit palette the target was painted with.
std::vector<PackedColor> remapToPalette(SxImageRgbaBytes& target, int maxColours, bool dither,
                                        const SxImageRgbaBytes& sample);

// remapToPalette with the image as its own sample; when an index mask of the image's size is
// given, each pixel's palette index is written into it.
std::vector<PackedColor> quantizeAndRemapImage(SxImageRgbaBytes& image, int maxColours, bool dither,
                                               SxImageAlphaByte* indexMask);

// Leaves at most maxColours grey levels in the mask.
void posterizeGrayByPalette(SxImageAlphaByte& mask, int maxColours, bool dither);

// Repaints the image with the nearest of the given colours, which are read in the form
// extractPalette returns, so its palette maps back to (about) the colours it came from.
// Only the first 256 colours are used; an empty palette leaves the image unchanged.
void remapToGivenPalette(SxImageRgbaBytes& image, const std::vector<PackedColor>& palette, bool dither);

// Reduces every channel (alpha included) to `levels` values chosen by a median cut in linear
// light over the image's histogram; 0 and 255 are always kept. Pixels whose alpha maps to 0
// become fully zero. With dither, alternate pixels lean to the lower or upper level.
void posterizeLevels(SxImageRgbaBytes& image, int levels, bool dither);

// In place, ascending red + green + blue by an exchange sort (equal sums need not keep order).
void sortPaletteByBrightness(std::vector<PackedColor>& palette) noexcept;
