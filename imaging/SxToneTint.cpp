/*
 * Adjusts, tints and softly lights RGBA images. Per-pixel work runs in row bands, while the blurs,
 * the grey mix and the inversion are calls on a whole image that must finish before the step that
 * reads their result. The soft glow chains these parts: a tone adjustment, a sharp copy, a blur,
 * then the soft-light and tint loop.
 */
#include "SxToneTint.h"
#include <algorithm>
#include <cstring>
#include <optional>
#include "SxBlendArithmetic.h"
#include "SxBlendModes.h"
#include "SxBlendPixelRows.h"
#include "SxBlendValues.h"
#include "SxHslPixel.h"
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxLuminanceTint.h"
#include "SxRadiusFilters.h"
#include "SxRowBands.h"
#include "SxToneAdjust.h"

namespace
{
    constexpr int redByte = 1, blueByte = 3;

    // Alpha is the low byte of the packed colour, so clearing the low eight bits leaves red, green
    // and blue.
    PackedColor withAlpha(PackedColor colour, uint8_t alpha) noexcept { return (colour & ~(PackedColor) 0xff) | alpha; }
}

void adjustToneColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float brightness, float contrast,
                     PackedColor tintColour, float tintStrength, float hueShift) noexcept
{
    const float c = limitContrast(contrast);
    const ToneLookup tone(BrightnessContrastTables(brightness, c), brightness, c);
    // Limited to a byte: a strength above 1 must not wrap round to a faint tint.
    const uint8_t tintAlpha = blendmath::truncToByte((float) packed::alpha(tintColour) * tintStrength);
    const SxTableTint tint(withAlpha(tintColour, tintAlpha), 1.0f);
    std::optional<SxHueTurn> turn;
    // Left empty at 0, so an unshifted image skips the hue step.
    if (hueShift != 0.0f)
        turn.emplace(hueShift);

    const bool tones = tone.useBrightness || tone.useContrast;
    const int width = std::min(source.width, destination.width), height = std::min(source.height, destination.height);
    // Each row goes through the steps one after another, each over the whole row: the hue
    // turn then takes its pixels' lookups together, and no step reads bytes the one before
    // it has only just written.
    sx::forEachRowBandOf(height, width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const uint8_t* in = source.getLinePointer(y);
            uint8_t* out = destination.getLinePointer(y);
            // For an in-place call the row is already there, and memcpy onto itself is undefined.
            // The steps below work on `out` alone.
            if (out != in)
                std::memcpy(out, in, (size_t) width * 4);
            if (tones)
                for (int x = 0; x < width; ++x)
                    for (int ch = redByte; ch <= blueByte; ++ch)
                        out[4 * x + ch] = tone(out[4 * x + ch]);
            if (turn)
                turn->applyToRun(out, width);
            // The tint comes last, so the hue shift does not turn the tint colour.
            for (int x = 0; x < width; ++x)
                tint.apply(out + 4 * x);
        }
    });
}

void tintMultiplyThroughMask(SxImageRgbaBytes& image, const SxImageAlphaByte& mask, PackedColor colour) noexcept
{
    const int colourAlpha = packed::alpha(colour);
    const int channels[4] = { 0, packed::red(colour), packed::green(colour), packed::blue(colour) };
    const int width = std::min(image.width, mask.width), height = std::min(image.height, mask.height);

    // Each pixel reads only its own place: the rows run in bands (on one core, the pencil
    // sketch's two tints took 0.19 s of its 0.49 s full-size save).
    sx::forEachRowBandOf(height, width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            uint8_t* pixel = image.getLinePointer(y);
            // Rows are stepped by the mask's own width, not the common one; otherwise a wider mask
            // would be read askew.
            const uint8_t* weights = mask.data + (size_t) y * (size_t) mask.width;
            for (int x = 0; x < width; ++x, pixel += 4)
            {
                // Mask 128 and colour alpha 255 give w = 127. A channel of 200 under a colour
                // channel of 128 multiplies to 100, and the mix 100 · 0.498 + 200 · 0.502 is
                // stored as 150.
                const int w = (weights[x] * colourAlpha) >> 8;
                const float keep = 1.0f - (float) w / 255.0f, take = 1.0f - keep;
                for (int ch = redByte; ch <= blueByte; ++ch)
                {
                    const int v = pixel[ch];
                    pixel[ch] = blendmath::truncToByte((float) ((v * channels[ch]) >> 8) * take + (float) v * keep);
                }
            }
        }
    });
}

void softLightWithInvertedBlur(SxImageRgbaBytes& image, const SxImageRgbaBytes& source, float)
{
    // Replaces what `image` held. The blend at the end reads the source again, so it must be a
    // different image.
    channelMixToGray(image, source, 0.33f, 0.34f, 0.33f, 1.0f);
    image.invert();
    // 10 for a longer side of 1024 pixels, 40 for 4096, so the softness follows the picture size.
    boxBlurColor(image, image, (float) std::max(image.width, image.height) / 1024.0f * 10.0f);
    blendSoftLight(image, source, image);
}

void softLightGlowTintColor(SxImageRgbaBytes& image, const SxImageRgbaBytes& firstCopy,
                            const SxImageRgbaBytes& secondCopy, float mix, PackedColor tintColour, float tintStrength)
{
    if (!haveSameSize(image, firstCopy) || !haveSameSize(image, secondCopy) || image.isEmpty())
        return;
    const auto softLit = [](PackedColor base, PackedColor top) {
        return blendrows::withChannels(packed::alpha(base), base, top, blendvalue::softLight);
    };
    sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            auto* pixel = reinterpret_cast<PackedColor*>(image.getLinePointer(y));
            const auto* a = reinterpret_cast<const PackedColor*>(firstCopy.getLinePointer(y));
            const auto* b = reinterpret_cast<const PackedColor*>(secondCopy.getLinePointer(y));
            for (int x = 0; x < image.width; ++x)
            {
                // The image's pixel is laid on the first copy, then the second copy on that
                // result. This carries the first copy's alpha, so the next line puts the image's
                // own back.
                PackedColor glow = softLit(softLit(a[x], pixel[x]), b[x]);
                glow = (glow & ~(PackedColor) 0xff) | packed::alpha(pixel[x]);
                lerpPixel(glow, pixel[x], mix);
                tintPixelByLuminance(glow, tintColour, tintStrength);
                pixel[x] = glow;
            }
        }
    });
}

void softGlowColor(SxImageRgbaBytes& image, PackedColor tintColour, float tintStrength, float blurRadius, float glow,
                   float punch)
{
    if (image.isEmpty())
        return;
    adjustBrightnessContrast(image, image, punch * 0.25f, punch * 0.45f);
    // Taken after the adjustment and before the blur: the copy must hold the adjusted but still
    // sharp picture, as the next call overwrites `image`.
    const SxImageRgbaBytes sharp(image);
    boxBlurColor(sharp, image, blurRadius);
    // `image` is the blurred picture by now; glow 0 gives a mix of 1, which leaves the blurred
    // pixel with just the tint.
    softLightGlowTintColor(image, sharp, sharp, 1.0f - glow, tintColour, tintStrength);
}
