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

// Soft light of the first copy by the image, then of that by the second copy; the glow is then
// mixed back towards the image by `mix` (1 keeps the image) and tinted by luminance towards the
// colour by `strength`. All three images share one size (nothing happens otherwise); alpha is
// the image's.
void softLightGlowTintColor(SxImageRgbaBytes& image, const SxImageRgbaBytes& firstCopy,
                            const SxImageRgbaBytes& secondCopy, float mix, PackedColor tintColour, float tintStrength);
// A soft glow: the punch raises brightness and contrast, the image is box blurred at the radius
// and soft-lit with its unblurred self, by `glow` (0 leaves the blur, 1 the whole glow), and
// tinted.
void softGlowColor(SxImageRgbaBytes& image, PackedColor tintColour, float tintStrength, float blurRadius, float glow,
                   float punch);
