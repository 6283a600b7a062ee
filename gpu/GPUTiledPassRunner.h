#pragma once
#include "GPUImageOutput.h"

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

// The GL maximum texture size as the implementation reports it; 0 without a context.
int queryMaxTextureSize();

// Feeds the chain from the first filter to the last (built, set up and connected by the caller,
// who also cleans it up) with the image, tile by tile, and writes the results into the image.
// Tiles have the edge tileEdgeFor gives for this GL and tile limit; a limit of 0 or less is
// refused (false, image unchanged). A tile whose chain gives no output is left as it was.
bool runFilterChainInTiles(SxImageRgbaBytes& image, GPUImageInput& firstFilter, GPUImageOutput& lastFilter,
                           float overlap, int tileLimit);

// Sends the whole image, untiled, through a pass-through filter and back; false, leaving the
// image unchanged, when that cannot be done. Needs no lock of the GUI toolkit.
bool gpuPassThroughImage(SxImageRgbaBytes& image);
