#pragma once
#include <array>
#include "SxImageTypes.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;
class SxLight;

// Lights the image in place as a relief over the height map with one white directional light:
// slopes facing the light brighten, slopes facing away darken, and a flat surface keeps its
// colour. Azimuth and elevation are in degrees (the oil reliefs pass −45 and 55). A height map
// of another size, or a scale other than 1, is tiled over the image at that scale. The mask
// (the image's size, or none) weakens the relief where it is set; brightness · 255 is added to
// every channel; a highlight above 0 adds a term growing with the square of the lit fraction.
// Only R, G and B change. The area (inside the image, or none for all of it) limits the work.
void applyReliefLighting(SxImageRgbaBytes& image, const SxImageAlphaByte& heightMap, const SxImageAlphaByte* mask,
                         float heightMapScale, float azimuth, float elevation, float depth, float brightness,
                         float highlight, const SxRectF* area);

// The per-pixel step: shades the pixel's R, G, B for a unit normal at the strength.
void shadeReliefPixel(uint8_t* pixel, const std::array<float, 3>& normal, float strength, const SxLight& light,
                      float brightness, float highlight) noexcept;
