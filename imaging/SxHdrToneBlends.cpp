/*
 * Blends a top image into a base pixel by pixel and writes the result to a destination, mostly
 * weighted by a mask. Two helpers carry the masked blends: overBaseThroughMask mixes a blend into
 * the destination's old pixel and lays that over the base, while multiplyThroughMask moves the old
 * pixel towards a product. In both, and in softLightGrayThroughMask, the destination's earlier
 * content is an input, so it must be filled before the call. hdrToneBlend stands apart: it reads
 * only base and top and takes no mask.
 */
#include <algorithm>
#include "SxBlendModes.h"
#include "SxBlendPixelRows.h"
#include "SxBlendValues.h"
#include "SxHslPixel.h"
#include "SxShadowsHighlights.h"

// The tone blends of the HDR looks, on the blends' own row walker and pixel arithmetic.

using namespace blendmath;
using namespace blendrows;

namespace
{
    // A mix weight of mask · top alpha · amount, each byte a fraction of 255, so a full mask
    // under an opaque top takes the whole product; held to 0 … 1 so an amount above 1 cannot
    // push a channel past the blended value.
    float maskedTopWeight(int mask, int topAlpha, float amount) noexcept
    {
        // Mask 255 with top alpha 128 and amount 1 gives 32640 / 65025, about 0.5; amount 3 would
        // give 1.5 and is held at 1.
        return std::clamp((float) (mask * topAlpha) * amount / (255.0f * 255.0f), 0.0f, 1.0f);
    }

    // mixIn(destination pixel, base, top) moves the destination towards the blend by the top
    // alpha; the result then goes over the base at mask · its alpha · alphaScale.
    template <typename MixIn>
    void overBaseThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                             const SxImageAlphaByte& mask, float alphaScale, MixIn mixIn)
    {
        forEachBasePixel(destination, base, nullptr, [&](PackedColor b, int x, int y) {
            PackedColor mixed = destinationPixel(destination, x, y);
            mixIn(mixed, b, pixelOrZero(top, x, y));
            // Uses the alpha of the mixed pixel, not of the top, so it has to follow mixIn. Mask
            // 128, alpha 200 and scale 0.5 give about 50.2, stored as 50.
            const float a = (float) (maskAt(mask, x, y) * packed::alpha(mixed)) / 255.0f * alphaScale;
            // The result starts from the base, so where the mask is 0 the mixed pixel is laid over
            // it with alpha 0.
            PackedColor result = b;
            blendPixelOver(result, (mixed & 0xffffff00u) | truncToByte(a));
            return result;
        });
    }

    PackedColor linearLightPixel(PackedColor b, PackedColor t) noexcept
    {
        const ChannelValues v = linearLightValues(b, t);
        // The casts do no clamping, so this relies on linearLightValues returning channels within
        // 0 … 255. The alpha is the base's.
        return packed::make(packed::alpha(b), (uint8_t) v[0], (uint8_t) v[1], (uint8_t) v[2]);
    }

    void mixLinearLight(PackedColor& d, PackedColor b, PackedColor t) noexcept
    {
        lerpPixel(d, linearLightPixel(b, t), (float) packed::alpha(t) / 255.0f);
    }

    // Only the colour turns grey; the top keeps its alpha, so the weight taken from it stays the
    // same.
    PackedColor greyTop(PackedColor t) noexcept { return greyPixel(packed::alpha(t), greyOf(t)); }

    // The base with its HSL lightness taken from the other pixel.
    PackedColor withLightnessOf(PackedColor base, PackedColor other) noexcept
    {
        constexpr PackedColor lightnessByte = 0x00ff0000u;
        pixelRgbToHsl(base);
        pixelRgbToHsl(other);
        // The swap must sit between the conversions, while both pixels are in HSL. Everything
        // outside the masked byte, alpha included, stays the base's.
        base = (base & ~lightnessByte) | (other & lightnessByte);
        pixelHslToRgb(base);
        return base;
    }

    // One HDR tone step of a base channel v by the top's t = 0 … 1: above mid grey a lift
    // by lift(t), below it a fall towards black by 1 − 2t.
    template <typename Lift>
    uint8_t hdrToneStep(float v, float t, Lift lift) noexcept
    {
        // The fall grows with the distance from white: at t = 0.25 a value of 200 drops by 0.5 ·
        // 55 to 172, while 100 drops by 0.5 · 155 to 22, and 255 does not move. At t = 0.5 the
        // value is unchanged. Either branch can leave the byte range, which is left to
        // truncToByte.
        return truncToByte(t > 0.5f ? v * lift(t) : v - (1.0f - 2.0f * t) * (255.0f - v));
    }

    template <typename Product>
    void multiplyThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                             const SxImageAlphaByte& mask, float amount, const SxRectF* region, Product product)
    {
        forEachBasePixel(destination, base, region, [&](PackedColor b, int x, int y) {
            const PackedColor t = pixelOrZero(top, x, y);
            PackedColor own = destinationPixel(destination, x, y);
            // The weight works on the destination's old pixel, so a zero mask, top alpha or amount
            // gives weight 0 and leaves that pixel rather than the base.
            lerpPixel(own, withChannels(packed::alpha(b), b, t, product),
                      maskedTopWeight(maskAt(mask, x, y), packed::alpha(t), amount));
            return own;
        });
    }
}

void hdrToneBlend(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                  float amount)
{
    forEachBasePixel(destination, base, nullptr, [&](PackedColor b, int x, int y) {
        const PackedColor t = pixelOrZero(top, x, y);
        // 0 for a white base and 1 for a black one. It is taken once per pixel, so the three
        // channels share the same extra lift.
        const float darkness = 1.0f - (float) (packed::red(b) + packed::green(b) + packed::blue(b)) / 765.0f;
        const auto channel = [&](int v, int tc) -> int {
            const float tf = (float) tc / 255.0f;
            // The second step works on the first one's result, and amount mixes the two, so amount
            // 0 gives the first step alone. For a grey base of 51 darkness is 0.8; under a white
            // top the first step lifts by 1 + 0.765625 · 1.8 to 121, the second by 1.5 to 181, and
            // amount 0.5 yields 151.
            const uint8_t first = hdrToneStep((float) v, tf, [darkness](float f) {
                const float s = (f - 0.5f) * 1.75f;
                return 1.0f + s * s * (1.0f + darkness);
            });
            const uint8_t second = hdrToneStep((float) first, tf, [](float f) { return 1.0f + (f - 0.5f); });
            return truncToByte((float) second * amount + (float) first * (1.0f - amount));
        };
        // The output takes the top's alpha, unlike the masked blends here.
        return withChannels(packed::alpha(t), b, t, channel);
    });
}

void linearLightThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                            const SxImageAlphaByte& mask)
{
    overBaseThroughMask(destination, base, top, mask, 1.0f, mixLinearLight);
}

void linearLightGrayThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                                const SxImageRgbaBytes& top, const SxImageAlphaByte& mask, float amount)
{
    // The amount scales only the final weight over the base, not how far the linear light itself
    // is mixed in.
    overBaseThroughMask(destination, base, top, mask, amount,
                        [](PackedColor& d, PackedColor b, PackedColor t) { mixLinearLight(d, b, greyTop(t)); });
}

void lightnessLinearLightThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                                     const SxImageRgbaBytes& top, const SxImageAlphaByte& mask)
{
    overBaseThroughMask(destination, base, top, mask, 1.0f, [](PackedColor& d, PackedColor b, PackedColor t) {
        lerpPixel(d, withLightnessOf(b, linearLightPixel(b, t)), (float) packed::alpha(t) / 255.0f);
    });
}

void burnGrayThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                         const SxImageAlphaByte& mask)
{
    overBaseThroughMask(destination, base, top, mask, 1.0f,
                        [](PackedColor& d, PackedColor b, PackedColor t) { burnPixel(d, b, greyTop(t)); });
}

void dodgeGrayThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& top,
                          const SxImageAlphaByte& mask)
{
    overBaseThroughMask(destination, base, top, mask, 1.0f,
                        [](PackedColor& d, PackedColor b, PackedColor t) { colorDodgePixel(d, b, greyTop(t)); });
}

void softLightGrayThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                              const SxImageRgbaBytes& top, const SxImageAlphaByte& mask, const SxRectF* region)
{
    forEachBasePixel(destination, base, region, [&](PackedColor b, int x, int y) {
        const PackedColor t = pixelOrZero(top, x, y);
        // Green dominates the grey: a top of 100, 200, 50 gives 15 + 140 + 7.5, cut to 162.
        const int weightedGrey =
            (int) (0.15f * (float) packed::red(t) + 0.7f * (float) packed::green(t) + 0.15f * (float) packed::blue(t));
        const int a = packed::alpha(t) * packed::alpha(b) / 255;
        PackedColor result = destinationPixel(destination, x, y);
        blendPixelOver(result, withChannels((uint8_t) a, b, greyPixel(0, weightedGrey), blendvalue::overlayByHalves));
        // Fades back to the base after the blend, so a zero mask writes the base here, whereas in
        // multiplyThroughMask it keeps the destination.
        lerpPixel(result, b, 1.0f - (float) maskAt(mask, x, y) / 255.0f);
        return result;
    });
}

void multiplySquaredThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                                const SxImageRgbaBytes& top, const SxImageAlphaByte& mask, float amount,
                                const SxRectF* region)
{
    multiplyThroughMask(destination, base, top, mask, amount, region, [](int b, int t) {
        // Squares the product, which darkens midtones strongly: 128 by 128 gives 64, then 16. Each
        // shift divides by 256 rather than 255, so white by white ends at 252.
        const int h = (t * b) >> 8;
        return (h * h) >> 8;
    });
}

void multiplyThroughMaskAmount(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base,
                               const SxImageRgbaBytes& top, const SxImageAlphaByte& mask, float amount,
                               const SxRectF* region)
{
    multiplyThroughMask(destination, base, top, mask, amount, region, blendvalue::multiply);
}
