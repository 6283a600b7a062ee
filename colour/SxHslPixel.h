#pragma once
#include <cstddef>
#include <cstdint>
#include "SxImageTypes.h"

class SxImageRgbaBytes;

// The byte HSL form of a pixel: the four bytes of a PackedColor read as A, H, L, S, with hue
// 0 … 255 for the full circle (six sextants of 42.5). Alpha is never touched. Both conversions
// truncate, so a round trip may lose a few levels.

// R, G, B become H, L, S.
void pixelRgbToHsl(uint8_t* pixel) noexcept;
void pixelRgbToHsl(PackedColor& pixel) noexcept;
// H, L, S become R, G, B.
void pixelHslToRgb(uint8_t* pixel) noexcept;
void pixelHslToRgb(PackedColor& pixel) noexcept;

// (max(R, G, B) + min(R, G, B)) / 2.
int pixelLightness(PackedColor pixel) noexcept;

// Turns the hue of one RGB pixel by amount · 100 steps of the 256-step circle, wrapping.
void shiftPixelHue(uint8_t* pixel, float amount) noexcept;

// The same turn for many pixels: the same bytes as shiftPixelHue, through tables of the
// conversion back made once for the process (the two conversions in doubles took 7 % of a
// full-size oil render's work).
class SxHueTurn
{
public:
    explicit SxHueTurn(float amount) noexcept;
    void apply(uint8_t* pixel) const noexcept;
    // The same for a run of A, R, G, B pixels in place.
    void applyToRun(uint8_t* pixels, int count) const noexcept;

private:
    size_t turnedEntry(const uint8_t* pixel, const uint8_t (&saturation)[256][256], uint8_t& hue) const noexcept;

    uint8_t turned[256]; // each hue byte after the turn
};
// The same for every pixel of the image.
void shiftHue(SxImageRgbaBytes& image, float amount) noexcept;

// HSL component blends over the base's extent (and the others'): a pixel is built from the
// base's and the top's HSL components, converted back and mixed into one of the pixels.
// Hue and saturation of the base, lightness of the top, built alpha = top alpha, mixed into
// the top pixel by base alpha.
void blendLightness(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top) noexcept;
// Hue and saturation of the base, lightness of the top, built alpha = base alpha, mixed into
// the destination pixel by top alpha.
void blendLightnessByTopAlpha(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top) noexcept;
// Hue of the base, saturation and lightness of the top, built alpha = base alpha, mixed into
// the destination pixel by top alpha.
void blendSaturationLightness(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top) noexcept;
