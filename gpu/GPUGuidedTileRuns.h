#pragma once
#include "GPUTiles.h"
#include <functional>

class GPUImageFilter;
class SxImageRgbaBytes;
class SxImageAlphaByte;

// The tile loop shared by the guided smoothing passes, whose filters need per-tile guides (the
// part of a tensor image or an edge map under each tile) and so are made for every tile.

// Uploads the source's pixels under the tile's outer rectangle, renders the filter (set up by
// the caller, who keeps it) and writes the tile's inner part into the image. False when the
// filter gave nothing.
bool renderGuidedTile(SxImageRgbaBytes& image, const SxImageRgbaBytes& source, const GPUTile& tile,
                      GPUImageFilter& filter);

// Calls tileBody for every tile of the plan, columns outer, each reading the unchanged source.
// False, with the image as it was, when the plan is refused or a tile fails.
using GuidedTileBody = std::function<bool(SxImageRgbaBytes& image, const SxImageRgbaBytes& source, const GPUTile&)>;
bool runGuidedTiles(SxImageRgbaBytes& image, const SxImageRgbaBytes& source, const GPUTilePlan& plan,
                    const GuidedTileBody& tileBody);

// Where a tile lies in the whole image, and the part of a field (a tensor or orientation image
// of any size) under it in the field: what the bodies that follow a field read. They work in
// whole-image pixels, from the pixel drawn (its tile's origin added) to every point along its
// stream line, and only turn a point into the tile's or the part's texture coordinates to
// read there; so every tiling does the same arithmetic on the same numbers, and a tiled pass
// gives the untiled picture.
struct GPUFieldMapping
{
    GPUSize tileOrigin, tileSize; // the tile's top-left pixel and its pixels
    GPUSize fieldScale;           // field texels per image pixel
    GPUSize partOrigin, partSize; // the part's first texel in the field, its texels
};
GPUFieldMapping fieldMappingUnderTile(const GPUTile& tile, GPUSize imageSize, GPUSize fieldSize,
                                      const GPUSecondaryTile& under) noexcept;
// The image in one piece over the whole field.
GPUFieldMapping wholeFieldMapping(GPUSize imageSize, GPUSize fieldSize) noexcept;
// As the uniforms tileOrigin, tileSize, fieldScale, fieldPartOrigin and fieldPartSize.
void sendFieldMapping(GPUImageFilter& filter, const GPUFieldMapping& mapping);

GPUSize sizeOfImage(const SxImageRgbaBytes& image) noexcept;
bool sameSize(const SxImageRgbaBytes& image, const SxImageAlphaByte& mask) noexcept;
// Opaque grey from the mask, as the edge bodies read their edge maps.
SxHeldImage<SxImageRgbaBytes> greyImageOf(const SxImageAlphaByte& mask);
