#pragma once
#include "SxImageTypes.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Brightness, S-curve contrast, hue shift and a luminance tint in one pass from the source to
// the destination (which may be the same image). Contrast is limited to −0.99 … 0.99; a tint
// of alpha · strength = 0 and zero settings leave the pixel; alpha is kept.
void adjustToneColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float brightness, float contrast,
                     PackedColor tintColour, float tintStrength, float hueShift) noexcept;

// Multiplies R, G, B by the colour where the mask (at least the image's size) allows it,
// weighted by the colour's alpha; alpha kept.
void tintMultiplyThroughMask(SxImageRgbaBytes& image, const SxImageAlphaByte& mask, PackedColor colour) noexcept;

// Lifts the shadows and tempers the highlights of the source: its grey, inverted and box
// blurred, soft-light blended over the source, into the image. The float is not read.
void softLightWithInvertedBlur(SxImageRgbaBytes& image, const SxImageRgbaBytes& source, float unused = 0.0f);
