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

// Bristle relief: the family's textures (for example "Black_Straight") mixed and tiled over the
// image, inverted. They are relief textures (SxReliefTextureDensity.h): tiled at the scale at
// which their top-left part of texScale (at most 1) would cover a 1024-pixel picture, so the
// bristles grow with the picture and with the brush (a smaller texScale) like the strokes they
// lie on, yet are never stretched into facets.
void embossCanvasTexture(SxImageRgbaBytes& image, int32_t seed, float amount, const juce::String& pack,
                         const juce::String& family, float texScale);
// Its halves, so a caller can keep the height map between renders: the map of width × height
// (null when a texture is missing or the size is empty), and the lighting of an image of the
// map's size over it.
SxImageAlphaByte* makeBristleHeightMap(int32_t seed, int width, int height, const juce::String& pack,
                                       const juce::String& family, float texScale);
void lightBristleRelief(SxImageRgbaBytes& image, const SxImageAlphaByte& heightMap, float amount);
// Decodes the two textures the height map of that seed and family reads, side by side, into
// the process's decoded-resource cache, so a render can have them decoded while it does other
// work; a missing one is left for the height map to report.
void decodeBristleTextures(int32_t seed, const juce::String& pack, const juce::String& family);

// Paint relief: the painting's own inverted, sharpened grey mixed with two "Gouche" textures
// (less of them when lighter).
void embossGouacheTexture(SxImageRgbaBytes& image, int32_t seed, float amount, float scale, const juce::String& pack,
                          bool lighter, float texScale);
// Its halves, so a caller can make the textures' part before the painting is done: the two
// textures stretched over width × height and mixed (null when either is missing or the size is
// empty), and the lighting of an image of the map's size from its grey and that map.
SxImageAlphaByte* makeGouacheTextureMap(int32_t seed, int width, int height, const juce::String& pack, float texScale);
void lightGouacheRelief(SxImageRgbaBytes& image, const SxImageAlphaByte& textureMap, float amount, float scale,
                        bool lighter);

// Paint relief from two "Realism-" textures tiled over the image at its scale (relief textures,
// as the bristles'), so a stroke keeps its size on the picture, whatever the picture's shape.
void embossRealismTexture(SxImageRgbaBytes& image, int32_t seed, float amount, float scale, const juce::String& pack);

// The halves of embossRealismTexture, so a caller can keep what a change leaves: the two
// textures tiled and mixed (null when either is missing or the size is empty), the facing of
// that map for the amount and scale, and the lighting of an image of the map's size from it.
SxImageAlphaByte* makeRealismHeightMap(int32_t seed, int width, int height, const juce::String& pack);
SxReliefFacing* makeRealismFacing(const SxImageAlphaByte& heightMap, float amount, float scale);
void lightRealismRelief(SxImageRgbaBytes& image, const SxReliefFacing& facing);
// The same lighting straight from the map (of the image's size), over rows [firstRow, endRow)
// only: the same bytes there, without a float per pixel.
void lightRealismRows(SxImageRgbaBytes& image, const SxImageAlphaByte& heightMap, float amount, float scale, int firstRow,
                      int endRow);
