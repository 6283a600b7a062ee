#pragma once
#include "SxImageTypes.h"
#include "SxSmartPtr.h"
#include <vector>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// The edge of a watercolour infuse tile: never more, whatever the GL limit allows.
constexpr int watercolorInfuseTileEdge = 3000;

// The three byte planes of a watercolour infuse map, each of the index image's size.
struct WatercolorInfuseMaps
{
    SxHeldImage<SxImageAlphaByte> lightness; // lightness of the colour that claimed the pixel, 255 unclaimed
    SxHeldImage<SxImageAlphaByte> colourIndex; // that colour's ID (entry j + 1), 0 unclaimed
    SxHeldImage<SxImageAlphaByte> edgeLightness; // lightness written through the roughened edge, 0 unreached
};

// For each palette entry in turn, the pixels whose index byte (the alpha of indexImage, entry
// j from 0 has index j + 1) is the entry's, plain and with edges roughened by noise, take the
// entry's lightness and ID; later entries overwrite earlier ones. A colour whose darkness d
// lies in (0.575 × (1 − band), 0.57 + 0.43 × band] writes only the edge lightness in its plain
// draw. The roughen blurs: roughenSigma, then scale × (fineEdge ? 1.75 : 2.75) with
// scale = max(width, height) / 1024 × scaleMultiplier. Runs in tiles on the calling thread in
// the shared GL context. False, leaving maps untouched, without a context, for an empty image,
// more than 255 palette entries (no index byte holds more), an argument that is not a finite
// number, a scale multiplier of 0 or less, or tiles that cannot fit the texture limit.
bool gpuWatercolorInfuse(WatercolorInfuseMaps& maps, const SxImageRgbaBytes& indexImage,
                         std::vector<PackedColor> palette, float roughenSigma, float band, float seed, bool fineEdge,
                         float scaleMultiplier, int tileLimit = watercolorInfuseTileEdge);
