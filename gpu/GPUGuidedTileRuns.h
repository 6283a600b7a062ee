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

// Where the filter's input coordinates fall in its tensor image: the uniforms tensorOffset
// and tensorScale of the tensor bodies (offset + t × scale); the whole image without a tile.
void mapTensorTile(GPUImageFilter& filter, const GPUSecondaryTile& under);
void mapWholeTensorImage(GPUImageFilter& filter);

GPUSize sizeOfImage(const SxImageRgbaBytes& image) noexcept;
bool sameSize(const SxImageRgbaBytes& image, const SxImageAlphaByte& mask) noexcept;
// Opaque grey from the mask, as the edge bodies read their edge maps.
SxHeldImage<SxImageRgbaBytes> greyImageOf(const SxImageAlphaByte& mask);
