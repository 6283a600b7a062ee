#pragma once
#include <cstdint>

class SxImageRgbaBytes;
class SxImageAlphaByte;

namespace mosaic
{
    struct Gradients;
}

// Mosaic tiles that follow the image's edges: a regular grid of square tiles is laid over the
// image, every grid corner is pulled to the strongest edge nearby, tiles that straddle a strong
// edge are split along it, and every tile (or half tile) is filled with the average colour of
// the pixels under it.

// The settings of one filter run. Each call builds its own record and its own random counter,
// so calls on different threads stay apart and one input always gives the same mosaic.
// colorAveraging 0 shades the image under each tile from lightDirection (tileHeight is how far
// the light reaches in from an edge, a rough tileSurface breaks it up) instead of filling the
// tile with its mean colour; blackTiles applies to the averaged tiles only.
struct MosaicParameters
{
    enum TileType : int32_t { squares = 0, hexagons = 1, octagons = 2, triangles = 3 };
    enum TileSurface : int32_t { smooth = 0, rough = 1 };

    float tileSize = 15.0f;
    float tileHeight = 4.0f;
    float tileSpacing = 1.0f;
    float tileNeatness = 0.65f;
    bool allowSplit = true;
    float lightDirection = 135.0f; // degrees
    float colorVariation = 0.2f;
    bool antialiasing = true;
    int32_t colorAveraging = 1;
    int32_t tileType = hexagons;
    int32_t tileSurface = smooth;
    bool blackTiles = true;
};

// The smallest tile edge, in pixels.
constexpr float minimumMosaicTileSize = 4.0f;

// The record as mosaicTilesColor sets it: the arguments given (tile size at least 4, neatness
// limited to 0 … 1), square tiles, no colour variation and no antialiasing; the other fields
// keep their initial values.
MosaicParameters mosaicParametersFor(int tileSize, int tileSpacing, float tileNeatness, bool blackTiles) noexcept;

// The whole filter, in place. A given mask is cleared and receives 255 inside every tile.
// With blackTiles every covered pixel becomes opaque black. Tile spacing 0 makes the tiles
// touch. The two unnamed ints are not read.
void mosaicTilesColor(SxImageRgbaBytes& image, SxImageAlphaByte* mask, int tileSize, int tileSpacing, int,
                      float tileNeatness, int, bool blackTiles);

// The whole filter with every setting of the record (tile size at least 4, neatness and colour
// variation limited to 0 … 1). The mask receives the averaged tiles.
void mosaicTilesColor(SxImageRgbaBytes& image, SxImageAlphaByte* mask, const MosaicParameters& parameters);

// The same, with the edge maps of the image as given already made (mosaic::Gradients of it at
// sigma 1): a caller that tiles one picture at several sizes makes them once.
void mosaicTilesColor(SxImageRgbaBytes& image, SxImageAlphaByte* mask, const MosaicParameters& parameters,
                      const mosaic::Gradients& gradients);
