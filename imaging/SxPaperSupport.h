#pragma once
#include <cstdint>

namespace juce
{
    class String;
}
class SxImageAlphaByte;
class SxImageRgbaBytes;

// The fixed tone curve of the paper fibres: faint wash (up to 20) rises to a bright rim, fuller
// wash falls back to a neutral 128 by 50 and stays there.
uint8_t fiberTone(int value) noexcept;
// Every byte of the mask through the fibre tone curve.
void applyFiberTone(SxImageAlphaByte& mask) noexcept;
// The tone curve, then the "Fibers" texture of the pack (stretched to the mask) lightens the
// part above 128 and darkens the part below; a strength other than 1 scales the result. A pack
// without the texture leaves the mask after its tone step.
void applyFibersTexture(SxImageAlphaByte& mask, const juce::String& pack, float strength);
// The same with the fibre texture given (resized to the mask on a copy).
void applyFibersTexture(SxImageAlphaByte& mask, const SxImageAlphaByte& fibres, float strength);

// The destination becomes the source with each pixel moved by the tiled texture (scaled by
// textureScale): angle texture × 2π, distance texture / 255 × distance. Images of one size.
void displaceByTexture(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, const SxImageAlphaByte& texture,
                       float textureScale, float distance);
// Canvas relief: displaceByTexture with the "Canvas" texture of the oil pack, then a colour
// median so the paint follows the weave. Without the texture the destination is a median of
// the source.
void displaceByCanvasTexture(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float strength);
