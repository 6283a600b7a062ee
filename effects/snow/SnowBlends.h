#pragma once
// The pixel steps of the snow style. Both blends are strongest on the top row and fade out
// linearly down to row H × reach (H the picture's height); a reach above 1 leaves some of the
// strength on the bottom row. The snow or cloud pixel is laid over the picture's pixel by the
// straight-alpha over rule, so transparent parts of the picture stay transparent.
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxSmartPtr.h"

namespace snow
{
    // The strength left on row `row` of a picture `height` rows high.
    float rowWeight(int row, int height, float reach) noexcept;

    // The snowfall texture v (the picture's size) screened twice into each channel and slightly
    // darkened by itself, at alpha int(strength × row weight × picture alpha).
    void blendSnowTexture(SxImageRgbaBytes& picture, const SxImageAlphaByte& texture, float strength, float reach);

    // Each channel lightened towards white by the darkness of the cloud texture v (255 leaves it),
    // mixed in by strength × row weight, at the picture's own alpha.
    void blendCloudTexture(SxImageRgbaBytes& picture, const SxImageAlphaByte& texture, float strength, float reach);

    // The snowfall for a picture of the size: the part of the texture from its top-left corner
    // with the picture's proportions (the full height for a portrait picture, the full width
    // otherwise), scaled bilinearly to the size. Null for an empty texture or size.
    SxHeldImage<SxImageAlphaByte> fitSnowfall(const SxImageAlphaByte& texture, int width, int height);

    // The whole texture stretched bilinearly over the size.
    SxHeldImage<SxImageAlphaByte> stretchTexture(const SxImageAlphaByte& texture, int width, int height);
}
