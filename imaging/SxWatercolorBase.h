#pragma once
#include "SxSmartPtr.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// The painted-look bases of the watercolour and vector-outline effects.

// Turns the photograph into flat, tip-shaped paint areas and makes the mask of their wet edges
// (the image's size) that the watercolour effect darkens and textures. The work runs on a copy
// whose long side is about 1500 pixels when fast (the preview), else about the image's width;
// all sizes scale with that copy so the look does not depend on it. Transparent parts become
// opaque mid grey. The scatter factor (the render scale) scales how far the edges are scattered.
void renderWatercolorBase(SxImageRgbaBytes& image, SxHeldImage<SxImageAlphaByte>& edgeMask,
                          const SxImageAlphaByte& paintTip, float wetEdgeDetail, float wetEdgeStrength,
                          float paintAreaSize, float scatterFactor, bool fast);

// The size of the working copy renderWatercolorBase paints at, for an image of width × height.
struct WatercolorWorkingSize
{
    int width = 0, height = 0;
    float targetLongSide = 0.0f; // 1500 when fast, else the image's width
};
WatercolorWorkingSize watercolorWorkingSize(int width, int height, bool fast) noexcept;

// The watercolour effect's paint tip, "Octagon", decoded once into the process-wide grey image
// cache (the caller neither frees nor releases it); null when the brush shapes are missing.
SxImageAlphaByte* getWatercolorPaintTip();

// Line art from a grey image: dark where it is locally darker than its surroundings (the ratio
// to the mean within the radius), inverted, with a contrast lift, blurred by the blur radius
// when above 0 and multiplied by the restricting mask when given. All masks have one size.
void makeOutlineMask(const SxImageAlphaByte& source, SxImageAlphaByte& destination, const SxImageAlphaByte* restrict,
                     float radius, float blurRadius, float amount);
// The same on the grey (R + G + B) / 3 of a colour image.
void makeOutlineMaskFromColor(const SxImageRgbaBytes& source, SxImageAlphaByte& destination,
                              const SxImageAlphaByte* restrict, float radius, float blurRadius, float amount);
// The outline mask of a colour image written into the destination as opaque grey.
void makeOutlineImage(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, const SxImageAlphaByte* restrict,
                      float radius, float blurRadius, float amount);
