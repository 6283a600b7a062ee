#pragma once
#include <cstring>
#include "SxImageTypes.h"

// One colour composited over a raw pixel (A, R, G, B in memory) with its alpha scaled by a
// weight in 0 … 1: the overlays' antialiased and masked fills.
inline void blendColourOverWeighted(uint8_t* pixel, PackedColor colour, float weight) noexcept
{
    uint8_t source[4];
    std::memcpy(source, &colour, sizeof(source));
    blendPixelOverAtAlpha(pixel, source, (int) ((float) source[0] * weight));
}
