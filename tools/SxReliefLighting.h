#pragma once
#include <array>
#include <vector>
#include "SxImageTypes.h"
#include "SxSmartPtr.h"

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

// What applyReliefLighting reads of its height map, made once: how far each pixel's normal
// faces the light. A caller whose height map, light and depth stay lights each new picture
// from it without working out the normals again.
class SxReliefFacing : public SxSmartPtr
{
public:
    SxReliefFacing(int w, int h, float lightAzimuth, float lightElevation)
        : width(w), height(h), azimuth(lightAzimuth), elevation(lightElevation), facing((size_t) w * (size_t) h)
    {
    }

    const int width, height;
    const float azimuth, elevation;
    std::vector<float> facing; // row after row, the normal's dot product with the light
};

// The facing of the height map as applyReliefLighting takes it (tiled at the scale over a
// width × height picture); null for an empty size or map.
SxReliefFacing* makeReliefFacing(const SxImageAlphaByte& heightMap, int width, int height, float heightMapScale,
                                 float azimuth, float elevation, float depth);

// applyReliefLighting without mask or area, from the facing made for the image's size: the same
// bytes. A facing of another size leaves the image as it is.
void applyReliefFacing(SxImageRgbaBytes& image, const SxReliefFacing& facing, float brightness, float highlight);

// The per-pixel step: shades the pixel's R, G, B for a unit normal at the strength.
void shadeReliefPixel(uint8_t* pixel, const std::array<float, 3>& normal, float strength, const SxLight& light,
                      float brightness, float highlight) noexcept;

// The same relief as a grey shading map of the output's size: 128 + 127 · (lit − flat), so 128
// means flat, brighter bytes face the light. The area is clipped to the output; outside it the
// output keeps its bytes.
void makeReliefShadingMask(SxImageAlphaByte& output, const SxImageAlphaByte& heightMap, float heightMapScale,
                           float azimuth, float elevation, float depth, const SxRectF* area);

// Adds (shading − 127) · strength · 2 to R, G and B inside the area (whole pixels, clipped to the
// image; none for all of it). A shading map of another size than the image is ignored.
void applyShadingMask(SxImageRgbaBytes& image, const SxImageAlphaByte& shading, float strength, const SxRectF* area);

// Multiplicative emboss with an integer light: each pixel's R, G, B are scaled by the light
// falling on the height map's 3 × 3 normal, relative to a flat surface. Azimuth and elevation are
// plain degrees; slopes facing away take the back shade. The result is written one pixel to the
// left of the map position it comes from, so the last two columns, the top row and the last two
// rows keep their colour. An image of three rows or less, or a light on the horizon, is left.
void applyEmbossShading(SxImageRgbaBytes& image, const SxImageAlphaByte& heightMap, float heightMapScale,
                        float azimuth, float elevation, float depth, float backShade);
