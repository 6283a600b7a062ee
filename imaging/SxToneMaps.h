#pragma once
#include <cstdint>
#include <vector>
#include "SxImageTypes.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Recolouring by brightness: gradient maps, four-tone blends, highlight glow, dithered ramps
// and hue shifts. Colours and pixels are PackedColor (A, R, G, B in memory).

// Source-over of a colour at the effective alpha (0 … 255) onto a straight-alpha pixel. The
// colour division is exact (double), which the tone kernels rely on for their ends.
void blendColorOverPixelAtAlpha(uint8_t* pixel, PackedColor colour, int alpha) noexcept;
// The same with alpha = int(colour alpha · opacity).
void blendColorOverPixel(PackedColor& pixel, PackedColor colour, float opacity) noexcept;

// Number of colours a gradient-map palette holds.
constexpr int gradientMapPaletteSize = 5;
// Each pixel becomes the entry of a 252-step ramp through the five colours chosen by its
// sharpened grey. A palette with fewer than five colours leaves the image unchanged and gives
// false; further colours are ignored.
bool gradientMapColor(SxImageRgbaBytes& image, const std::vector<PackedColor>& palette);

// Four stops by the mask (0 … 255): the image's own pixel, then the second, third and fourth
// tone, each blended over the one below by the mask's position between them. All five images
// must have the same size; otherwise nothing changes.
void blendFourTonesByMask(SxImageRgbaBytes& image, const SxImageRgbaBytes& fourthTone, const SxImageRgbaBytes& thirdTone,
                          const SxImageRgbaBytes& secondTone, const SxImageAlphaByte& mask);

// How much a pixel of brightness e (0 … 1) glows: 1 from 1 − threshold, 0 up to
// 1 − 2 · threshold, a smooth step between.
float highlightGlowWeight(float brightness, float threshold) noexcept;
// Lights the highlights of `image` with the colour, spread by three soft blurs of
// size · 0.5 + 1 and laid over at the opacity. `source` is not read; callers pass the image
// twice.
void glowFromHighlightsColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& image, PackedColor colour, float threshold,
                             float size, float opacity);

// A soft ramp 255 · (1 − x²) with x = 1 − clamp(1 − v / (high − low), 0, 1), dithered by
// ±1.5 levels of the system random generator. high = low leaves the mask unchanged.
void ditheredRampAlpha(SxImageAlphaByte& mask, int low, int high);

// Turns every pixel's hue by amount · 100 steps of 256 in the source itself and copies the
// result into the destination (same size, else nothing happens).
void shiftHueInto(SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float amount) noexcept;
// One pixel: the hue turn alone, or with the saturation or lightness byte moved by amount · 255.
void shiftHuePixel(PackedColor& pixel, float hueAmount) noexcept;
void shiftHueSaturationPixel(PackedColor& pixel, float hueAmount, float saturationAmount) noexcept;
void shiftHueLightnessPixel(PackedColor& pixel, float hueAmount, float lightnessAmount) noexcept;
