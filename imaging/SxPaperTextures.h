#pragma once
#include <cstdint>
#include "SxSmartPtr.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// The grain and paper textures of the pencil strokes: procedural grain paper, the tiled pencil
// grain of the resource pack, and the operations that let a paper show through strokes.

// The texture resized by the scale with the quality (at least one pixel a side), to be tiled;
// none where that keeps its size, as resizing an image to its own size only copies it.
SxHeldImage<SxImageAlphaByte> resizedTile(const SxImageAlphaByte& texture, float scale, int quality);

// Every byte of the mask becomes fractal value noise (four octaves, wavelength 5, period 20,
// persistence 0.75) at a cell size of scale / 15 × factor; one seed always fills the same
// picture. A cell size below 0.001 leaves the mask unchanged.
void fillFractalNoise(SxImageAlphaByte& mask, float scale, float factor, int32_t seed);

// Grain paper: the grain of generateGrainAlpha (grain size 60) less a fractal-noise mottle,
// toned. The last paper made is kept, for the size, seed and scale it was made with, and
// copied out again while those stay the same. Safe to call from several threads.
void makeGrainPaperMask(SxImageAlphaByte& mask, int32_t seed, float scale);
// How often makeGrainPaperMask has computed a new paper (for checking the cache).
int grainPaperBuildCount() noexcept;

// Tiles the pencil grain texture of the resource pack into the mask, shifted by the offset
// factor times the texture's size; without the texture the mask is left unchanged.
void tileGrainTexture(SxImageAlphaByte& mask, int32_t offsetFactor, float scale);

// The destination (the source's size; it may be the source) becomes the source with each
// alpha multiplied by the paper, tiled at the scale and thresholded by the strength: paper
// below 255 − strength × 255 hides the pixel. Soft ramps what passes the threshold up to 255;
// hard passes it nearly whole. A strength of 0 (or no paper) leaves the alpha as it is.
void applyPaperTextureToAlpha(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, const SxImageAlphaByte& paper,
                              float scale, float strength, bool soft);

// Mixes the mask by the amount with a copy of itself weighted by the texture tiled at the
// scale: linear uses texture × (gain + 0.25), otherwise a fixed brightness-contrast curve of
// the texture (the gain then plays no part).
void modulateMaskByTexture(SxImageAlphaByte& mask, const SxImageAlphaByte& texture, float scale, float gain, bool linear,
                           float amount);
