#pragma once
#include <cstdint>
#include "SxImageTypes.h"
#include "foundation/SxPixelRuns.h"

class SxImageRgbaBytes;

// Hue, lightness and saturation adjustment with a master setting (index 0) and six colour
// ranges (1 … 6: red, yellow, green, cyan, blue, magenta) in the integer HSL form where hue
// runs 0 … 255. Neighbouring ranges blend by the overlap.
struct HueSaturationParams
{
    double hue[7] {};        // degrees, 360 a full turn
    double lightness[7] {};  // percent: 100 moves levels about halfway to white
    double saturation[7] {}; // percent: 100 doubles, −100 removes
    double overlap = 0.0;    // percent: 100 blends over 21 hue steps

    int32_t hueTransfer[6][256] {};
    int32_t lightnessTransfer[6][256] {};
    int32_t saturationTransfer[6][256] {};

    // Every setting to 0; the tables are left as they are.
    void reset() noexcept;
    // Rebuilds the tables from the settings.
    void buildTransferTables() noexcept;
    // Rebuilds the tables, then writes every source pixel, adjusted, to the destination; `then`
    // runs on the adjusted pixels as they are written.
    void apply(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, const SxPixelRunStep& then = {}) noexcept;
    // One pixel, with the tables already built; alpha kept.
    void applyToPixel(PackedColor& pixel) const noexcept;
    void applyToPixel(const uint8_t* in, uint8_t* out) const noexcept;
};

// Changes the saturation of the whole image by amount (−1 grey … 1 double).
void adjustSaturationColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float amount) noexcept;
// The same on one pixel; the tables of the last amount are kept per thread.
void adjustPixelSaturation(PackedColor& pixel, float amount) noexcept;
// adjustSaturationColor by first, then by second, and then `then`, in one pass.
void adjustSaturationTwice(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float first, float second,
                           const SxPixelRunStep& then = {}) noexcept;

// Integer RGB to (h 0 … 255, s, l), in place.
void rgbToHsl255(int& r, int& g, int& b) noexcept;
// Its way back: (h 0 … 255, s, l) to the three bytes red, green, blue.
void hslToRgb255(int h, int s, int l, uint8_t* rgb) noexcept;
// One channel of HSL to RGB with hue 0 … 255, and with hue in degrees.
int hslValue255(double m1, double m2, double h) noexcept;
int hslValueDegrees(double m1, double m2, double h) noexcept;
