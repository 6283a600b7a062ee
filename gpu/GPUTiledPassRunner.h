#pragma once
#include "GPUImageOpenGLESContext.h"
#include "GPUImageOutput.h"
#include "GPUTiles.h"
#include <functional>

class SxImageRgbaBytes;

// Runs a connected filter chain over an image in tiles. Filters that sample neighbours need
// an overlap: each tile is widened by it on every side, processed whole, and only its inner
// part is written back, so no seam shows. With more than one tile, tiles are read from a copy
// of the image, so every tile sees unprocessed pixels.
//
// All of this runs on the calling thread, which must be able to take the shared GL context;
// when it cannot, the image is left unchanged and false is returned.

// A framebuffer (left bound to 0 afterwards) with a new LINEAR, CLAMP_TO_EDGE texture of the
// size as its cleared colour attachment; the caller owns both. True when GL can draw into it.
bool createFramebufferWithTexture(GLuint& framebuffer, GLuint& texture, int width, int height);

// The GL maximum texture size as the implementation reports it (or lower, while a test says
// so: ScopedReportedTextureLimit); 0 without a context.
int queryMaxTextureSize();

// Whether a square of the size fits one texture of the GL in use (the limit reported, as for
// the tile planner); false without a context or for a size below 1.
bool fitsInOneTexture(int size);

// Told, before a tile runs, which tile of the plan it is; outer's top-left corner is where the
// tile lies in the whole image (for bodies seeded or noised by position).
using GPUTileStart = std::function<void(const GPUTile&)>;

// Feeds the chain from the first filter to the last (built, set up and connected by the caller,
// who also cleans it up) with the image, tile by tile, and writes the results into the image.
// Tiles come from planTilesWithSecondaries for this GL, overlap, tile limit and the sizes of
// the images the chain reads beside the image (cut per tile by onTileStart). False, leaving
// the image as it was, when the context cannot be had, the plan is refused or a tile's chain
// gives nothing.
bool runFilterChainInTiles(SxImageRgbaBytes& image, GPUImageInput& firstFilter, GPUImageOutput& lastFilter,
                           float overlap, int tileLimit, const GPUTileStart& onTileStart = {},
                           std::initializer_list<GPUSize> secondaries = {});

// Sends the whole image, untiled, through a pass-through filter and back; false, leaving the
// image unchanged, when that cannot be done. Needs no lock of the GUI toolkit.
bool gpuPassThroughImage(SxImageRgbaBytes& image);
