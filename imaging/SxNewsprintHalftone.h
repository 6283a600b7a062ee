#pragma once
#include <cstdint>
#include <vector>

class SxImageRgbaBytes;
class SxImageAlphaByte;

// The newsprint halftone: each colour channel is compared with a rotated screen of thresholds
// tiled over the image; an output channel is the tent-weighted share of the oversampled screen
// samples whose threshold lies below the channel value. Every setting lives in the call, so
// calls on different threads share nothing.

// Indices of the spot functions that shape the screen cell.
namespace spotfunction
{
    enum : int
    {
        round = 0,
        line = 1,
        diamond = 2,
        psSquare = 3,
        psDiamond = 4,
        count = 5
    };
}

// The spot function's own name ("Round", "Line", …); an unknown index gives the first.
const char* spotFunctionName(int index) noexcept;

// The largest edge of a threshold matrix, in oversampled pixels. Larger cells are screened at
// this size: the matrix is g² bytes and is sorted, so an unbounded g would exhaust memory.
constexpr int maxSpotMatrixSize = 1024;

// A g × g threshold matrix (row-major) of the spot function, g clamped to 1 … maxSpotMatrixSize.
// The thresholds lie in 0 … 254, lowest where the spot function is lowest; cells of equal value
// are ranked in index order, so a screen never depends on the sort's implementation. An unknown
// index gives the first spot function.
std::vector<uint8_t> buildSpotThresholds(int spotFunctionIndex, int g);

// The finest oversample. Each pixel reads (oversample + 1)² screen samples per channel and their
// tent weights sum to 255 · (oversample / 2 + 1)⁴, so the cost and the sums grow without bound
// while the dot edges gain nothing visible beyond this.
constexpr int maxHalftoneOversample = 16;

// Screen types: one caller-given angle for all channels, separate screens per channel
// (R 15°, G 75°, B 0°; also for any unknown type), or one screen at 45°.
namespace halftonetype
{
    enum : int
    {
        singleAngle = 0,
        perChannel = 1,
        diagonal = 3
    };
}

// Writes the halftoned source into the destination over the extent both share; alpha is kept.
// A cell size below 1 counts as 1; the oversample is limited to 1 … maxHalftoneOversample.
// Source and destination may be the same image.
void newsprintHalftoneColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float cellSize,
                            int oversample, int type, int spotFunctionIndex, int angleDegrees);

// Per channel 255 where the pattern's sample at the pixel lies below the channel, else 0;
// alpha from the source. The pattern is sampled at positions clamped into it.
void thresholdByPattern(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination,
                        const SxImageAlphaByte& pattern);
