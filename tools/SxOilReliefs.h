#pragma once
#include <cstdint>
#include <juce_core/juce_core.h>

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxReliefFacing;

// The reliefs that finish the oil-painting styles: two textures of a family, picked and mixed
// by the seed, are embossed over the painting with a light from the upper left. Textures are
// the resource pack's grey entries named by a family followed by 1 … 4.
//
// Each pass draws from a generator of its own seeded exactly as the shared one, so a seed gives
// the same relief however other threads use the shared generator. A texture missing from the
// pack skips the relief (the painting stays as it is) and is logged.

// Canvas relief: the family's textures (for example "Black_Straight"), their top-left part of
// texScale (at most 1) stretched over the image, inverted, mixed.
void embossCanvasTexture(SxImageRgbaBytes& image, int32_t seed, float amount, const juce::String& pack,
                         const juce::String& family, float texScale);

// Paint relief: the painting's own inverted, sharpened grey mixed with two "Gouche" textures
// (less of them when lighter).
void embossGouacheTexture(SxImageRgbaBytes& image, int32_t seed, float amount, float scale, const juce::String& pack,
                          bool lighter, float texScale);

// Paint relief from two "Realism-" textures resized to the image.
void embossRealismTexture(SxImageRgbaBytes& image, int32_t seed, float amount, float scale, const juce::String& pack);

// The halves of embossRealismTexture, so a caller can keep what a change leaves: the two
// textures resized and mixed (null when either is missing or the size is empty), the facing of
// that map for the amount and scale, and the lighting of an image of the map's size from it.
SxImageAlphaByte* makeRealismHeightMap(int32_t seed, int width, int height, const juce::String& pack);
SxReliefFacing* makeRealismFacing(const SxImageAlphaByte& heightMap, float amount, float scale);
void lightRealismRelief(SxImageRgbaBytes& image, const SxReliefFacing& facing);
