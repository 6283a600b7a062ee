/*
 * Recolours images by brightness, mask or hue. All the image functions but the dithered ramp run a
 * small per-pixel rule through forEachPixelOf, which spreads the rows over bands, so a rule may
 * write only at its own x and y. Steps that need neighbouring pixels, the blurs and the
 * sharpening, run on whole images once such a pass has finished. Hue is turned by one in-place HSL
 * round trip that the image and single-pixel versions share.
 */
#include "SxToneMaps.h"
#include <algorithm>
#include <array>
#include <cstring>
#include "SxBlendArithmetic.h"
#include "SxHslPixel.h"
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxRadiusFilters.h"
#include "SxRowBands.h"
#include "SxSystemRandom.h"
#include "SxUnsharpMask.h"

namespace
{
    // Byte positions of a pixel in memory, and of the HSL form it takes in place.
    constexpr int alphaByte = 0, hueByte = 1, lightnessByte = 2, saturationByte = 3;
    constexpr int noOffset = -1;

    uint8_t clampToByte(float v) noexcept { return (uint8_t) std::clamp(truncToInt(v), 0, 255); }

    // op(pixel, x, y) for every pixel, the rows in bands on all cores: an op writes only its
    // own pixel and its own place in other images.
    template <typename Op>
    void forEachPixelOf(SxImageRgbaBytes& image, Op op)
    {
        sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                uint8_t* pixel = image.getLinePointer(y);
                for (int x = 0; x < image.width; ++x, pixel += 4)
                    op(pixel, x, y);
            }
        });
    }


    // The hue byte turned by int(amount · 100) steps, wrapping; then optionally the saturation
    // or lightness byte moved by offset · 255, clamped.
    void shiftHueHsl(uint8_t* pixel, float hueAmount, int offsetByte = noOffset, float offsetAmount = 0.0f) noexcept
    {
        // From here to the call back, the bytes hold alpha, hue, lightness and saturation, in that
        // order, not colour.
        pixelRgbToHsl(pixel);
        // The mask wraps both ways: hue 10 with amount −0.25 gives 10 − 25 = −15, which becomes
        // 241.
        pixel[hueByte] = (uint8_t) ((pixel[hueByte] + truncToInt(hueAmount * 100.0f)) & 0xff);
        if (offsetByte != noOffset)
            pixel[offsetByte] = clampToByte((float) pixel[offsetByte] + offsetAmount * 255.0f);
        pixelHslToRgb(pixel);
    }

    void shiftHuePacked(PackedColor& pixel, float hueAmount, int offsetByte, float offsetAmount) noexcept
    {
        uint8_t bytes[4];
        std::memcpy(bytes, &pixel, 4);
        shiftHueHsl(bytes, hueAmount, offsetByte, offsetAmount);
        std::memcpy(&pixel, bytes, 4);
    }

    // Needs at least five colours, which the caller checks first. Builds 63 entries for each
    // neighbouring pair, 252 in all, each with the first colour's alpha; the alpha of the others
    // is ignored.
    std::vector<PackedColor> gradientRamp(const std::vector<PackedColor>& palette)
    {
        const int segment = 255 / (gradientMapPaletteSize - 1);
        const uint8_t alpha = packed::alpha(palette[0]);
        std::vector<PackedColor> ramp;
        ramp.reserve((size_t) segment * (gradientMapPaletteSize - 1));
        for (int pair = 0; pair + 1 < gradientMapPaletteSize; ++pair)
        {
            const PackedColor from = palette[(size_t) pair], to = palette[(size_t) pair + 1];
            for (int i = 0; i < segment; ++i)
            {
                // Runs from 0 to 62/63: a pair's second colour appears once, as the start of the
                // next pair, and the fifth is never reached in full.
                const float f = (float) i / (float) segment;
                const auto mix = [f](uint8_t previous, uint8_t next) { return clampToByte(next * f + previous * (1.0f - f)); };
                ramp.push_back(packed::make(alpha, mix(packed::red(from), packed::red(to)),
                                            mix(packed::green(from), packed::green(to)), mix(packed::blue(from), packed::blue(to))));
            }
        }
        return ramp;
    }

    // Which tone (0 = the image's own pixel … 3) lies below the mask position t, and how much of
    // the next one goes over it.
    struct FourToneStop
    {
        int base;
        float weight;
    };

    // A weight starts at 0 where the stop below ends near 1, so the tones join without a jump: t =
    // 0.25 gives { 1, 0 }, t = 0.75 gives { 2, 0.5 } and t = 1 gives { 2, 1 }. The base never
    // exceeds 2, so base + 1 is a valid tone.
    FourToneStop fourToneStop(float t) noexcept
    {
        if (t >= 0.5f)
            return { 2, (t - 0.5f) * 2.0f };
        if (t >= 0.25f)
            return { 1, (t - 0.25f) * 4.0f };
        return { 0, t * 4.0f };
    }

    uint8_t averageGrey(const uint8_t* pixel) noexcept { return (uint8_t) ((pixel[1] + pixel[2] + pixel[3]) / 3); }
}

void blendColorOverPixelAtAlpha(uint8_t* pixel, PackedColor colour, int alpha) noexcept
{
    if (alpha <= 0)
        return;
    if (alpha >= 255)
    {
        // Full cover replaces all four bytes, the colour's own alpha included.
        std::memcpy(pixel, &colour, 4);
        return;
    }
    // k is the share of the pixel's alpha that still shows through. On a fully transparent pixel
    // it is 0, and the division below returns the colour itself; total is at least 1, since alpha
    // is.
    const int k = blendmath::mulDiv255(255 - alpha, pixel[alphaByte]);
    const int total = alpha + k;
    const uint8_t source[4] = { 0, packed::red(colour), packed::green(colour), packed::blue(colour) };
    pixel[alphaByte] = (uint8_t) total;
    for (int c = 1; c < 4; ++c)
        pixel[c] = (uint8_t) (int) ((double) (pixel[c] * k + source[c] * alpha) / (double) total);
}

void blendColorOverPixel(PackedColor& pixel, PackedColor colour, float opacity) noexcept
{
    uint8_t bytes[4];
    std::memcpy(bytes, &pixel, 4);
    blendColorOverPixelAtAlpha(bytes, colour, truncToInt((float) packed::alpha(colour) * opacity));
    std::memcpy(&pixel, bytes, 4);
}

bool gradientMapColor(SxImageRgbaBytes& image, const std::vector<PackedColor>& palette)
{
    if (palette.size() < (size_t) gradientMapPaletteSize)
        return false;
    if (image.isEmpty())
        return true;
    const std::vector<PackedColor> ramp = gradientRamp(palette);
    const int rampLength = (int) ramp.size();

    SxImageAlphaByte grey(image.width, image.height);
    forEachPixelOf(image, [&](uint8_t* pixel, int x, int y) { grey.getLinePointer(y)[x] = averageGrey(pixel); });
    // The third argument grows with the longer side, 80 at 1024 pixels and 160 at 2048, so the
    // effect keeps its proportion to the picture. The grey image must be complete before this, as
    // sharpening looks at neighbours.
    unsharpMaskAlpha(grey, grey, (double) std::max(image.width, image.height) * 0.0009765625 * 80.0, 1.0);

    const float step = (float) rampLength / 255.0f;
    forEachPixelOf(image, [&](uint8_t* pixel, int x, int y) {
        const int index = std::min(truncToInt((float) grey.getLinePointer(y)[x] / step), rampLength - 1);
        std::memcpy(pixel, &ramp[(size_t) index], 4);
    });
    return true;
}

void blendFourTonesByMask(SxImageRgbaBytes& image, const SxImageRgbaBytes& fourthTone, const SxImageRgbaBytes& thirdTone,
                          const SxImageRgbaBytes& secondTone, const SxImageAlphaByte& mask)
{
    if (image.isEmpty() || !haveSameSize(image, fourthTone) || !haveSameSize(image, thirdTone) || !haveSameSize(image, secondTone)
        || mask.width != image.width || mask.height != image.height)
        return;
    forEachPixelOf(image, [&](uint8_t* pixel, int x, int y) {
        const FourToneStop stop = fourToneStop((float) mask.getLinePointer(y)[x] / 255.0f);
        // The null stands for the image's own pixel and is never read: base 0 skips the copy, and
        // base + 1 is at least 1. Mask 100 gives base 1 and weight 0.57, so the third tone goes
        // over the second.
        const SxImageRgbaBytes* tones[] = { nullptr, &secondTone, &thirdTone, &fourthTone };
        if (stop.base > 0)
            std::memcpy(pixel, tones[stop.base]->getLinePointer(y) + (size_t) x * 4, 4);
        PackedColor top;
        std::memcpy(&top, tones[stop.base + 1]->getLinePointer(y) + (size_t) x * 4, 4);
        blendColorOverPixelAtAlpha(pixel, top, truncToInt((float) packed::alpha(top) * stop.weight));
    });
}

float highlightGlowWeight(float brightness, float threshold) noexcept
{
    if (brightness >= 1.0f - threshold)
        return 1.0f;
    if (brightness <= 1.0f - 2.0f * threshold)
        return 0.0f;
    // Strictly between the two ends, so threshold > 0 here.
    const float u = (1.0f - threshold - brightness) / threshold;
    // With threshold 0.25 and brightness 0.625, u = 0.5 and the weight is 1 − 2 · 0.25 = 0.5.
    return 1.0f - (3.0f - 2.0f * u) * u * u;
}

void glowFromHighlightsColor(const SxImageRgbaBytes& /*source*/, SxImageRgbaBytes& image, PackedColor colour, float threshold,
                             float size, float opacity)
{
    if (image.isEmpty())
        return;
    SxImageRgbaBytes layer(image.width, image.height);
    const float colourAlpha = (float) packed::alpha(colour);
    forEachPixelOf(image, [&](uint8_t* pixel, int x, int y) {
        const float weight = highlightGlowWeight((float) averageGrey(pixel) / 255.0f, threshold);
        // The pixel's own alpha scales its glow, so transparent areas give none.
        const int alpha = truncToInt((float) truncToInt((float) pixel[alphaByte] / 255.0f * colourAlpha) * weight);
        layer.setPixel(packed::make((uint8_t) std::clamp(alpha, 0, 255), packed::red(colour), packed::green(colour),
                                    packed::blue(colour)),
                       x, y);
    });

    const float d = size * 0.5f + 1.0f;
    SxImageRgbaBytes first(image.width, image.height), second(image.width, image.height);
    // Each blur reads the result before it: `first` has had one pass, `second` two. Both are
    // merged in `first`, whose blur then overwrites `layer`, as the unblurred highlights are no
    // longer needed.
    boxBlurColor(layer, first, d);
    boxBlurColor(first, second, d);
    compositeImageOver(first, second);
    boxBlurColor(first, layer, d);
    compositeImageOverWithOpacity(image, layer, opacity);
}

void ditheredRampAlpha(SxImageAlphaByte& mask, int low, int high)
{
    // Equal limits would make the range 0, and the division below would have no meaning.
    if (mask.isEmpty() || high == low)
        return;
    const float range = (float) (high - low);
    const size_t count = (size_t) mask.width * (size_t) mask.height;
    for (size_t i = 0; i < count; ++i)
    {
        // Only the difference of the limits counts. With a range of 100, a byte of 50 gives x =
        // 0.5 and 0.75 · 255 = 191.25 before the dither; bytes of 100 and more end near 0.
        const float t = std::clamp(1.0f - (float) mask.data[i] / range, 0.0f, 1.0f);
        const float x = 1.0f - t;
        const float r = systemRandomFloat();
        mask.data[i] = clampToByte((r - 0.5f) * 3.0f + (1.0f - x * x) * 255.0f);
    }
}

void shiftHueInto(SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float amount) noexcept
{
    if (!haveSameSize(source, destination))
        return;
    // With one image in both roles the pixel is already in place, and memcpy must not be given
    // overlapping ranges.
    const bool distinct = &source != &destination;
    forEachPixelOf(source, [&](uint8_t* pixel, int x, int y) {
        shiftHueHsl(pixel, amount);
        if (distinct)
            std::memcpy(destination.getLinePointer(y) + (size_t) x * 4, pixel, 4);
    });
}

void shiftHuePixel(PackedColor& pixel, float hueAmount) noexcept
{
    // Without an offset byte the last argument is not used.
    shiftHuePacked(pixel, hueAmount, noOffset, 0.0f);
}

void shiftHueSaturationPixel(PackedColor& pixel, float hueAmount, float saturationAmount) noexcept
{
    shiftHuePacked(pixel, hueAmount, saturationByte, saturationAmount);
}

void shiftHueLightnessPixel(PackedColor& pixel, float hueAmount, float lightnessAmount) noexcept
{
    shiftHuePacked(pixel, hueAmount, lightnessByte, lightnessAmount);
}
