#include "SxShadowsHighlights.h"
#include <algorithm>
#include "SxBlendArithmetic.h"
#include "SxBlendModes.h"
#include "SxHslPixel.h"
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxLevels.h"
#include "SxRadiusFilters.h"
#include "SxToneAdjust.h"
#include "SxUnsharpMask.h"
#include "foundation/SxRowBands.h"

namespace
{
    // The mid-tone lift applied before the pass (levels gamma 0.4).
    constexpr float preLiftGamma = 0.4f;

    // Bytes of the HSL form of a PackedColor: A, H, L, S.
    constexpr int lightnessShift = 16, saturationShift = 24;

    int lightnessOf(PackedColor hsl) noexcept { return (int) ((hsl >> lightnessShift) & 0xff); }
    int saturationOf(PackedColor hsl) noexcept { return (int) ((hsl >> saturationShift) & 0xff); }

    // Sets L and S of an HSL-form pixel; S is scaled by the saturation factor.
    void setLightnessSaturation(PackedColor& hsl, int lightness, float saturation) noexcept
    {
        const uint8_t s = blendmath::truncToByte((float) saturationOf(hsl) * saturation);
        const auto l = (uint8_t) blendmath::clampByte(lightness);
        hsl = (hsl & 0x0000ffffu) | ((PackedColor) l << lightnessShift) | ((PackedColor) s << saturationShift);
    }

    // Darkens bright levels by the mask byte: a mask of 128 keeps the level.
    int highlightLightness(int l, int m) noexcept
    {
        return l < 128 ? (255 - m) * l / 128 : (int) (255.0f - (float) ((255 - l) * m) / 128.0f);
    }

    // Lifts dark levels by the mask byte: a mask of 128 keeps the level.
    int shadowLightness(int l, int m) noexcept
    {
        return l < 128 ? m * l / 128 : (int) (255.0f - (float) ((255 - m) * (255 - l)) / 128.0f);
    }

    // The shadows step's weight: dark regions 1, fading out between weights 0.45 and 0.6.
    float shadowWeight(uint8_t w) noexcept
    {
        const float t = (float) w / 255.0f;
        return t >= 0.6f ? 0.0f : (t >= 0.45f ? 1.0f - (t - 0.45f) / 0.15f : 1.0f);
    }

    // The lift of the shadows step in HSL form: entered once, so that at full weight the
    // pixel stays in HSL between the two lifts.
    struct HslLift
    {
        uint8_t m;
        float saturation;
        void enter(PackedColor& pixel) const noexcept { pixelRgbToHsl(pixel); }
        void leave(PackedColor& pixel) const noexcept { pixelHslToRgb(pixel); }
        void step(PackedColor& hsl) const noexcept
        {
            setLightnessSaturation(hsl, shadowLightness(lightnessOf(hsl), m), saturation);
        }
    };

    // The overlay of the pixel by one grey level, in RGB form.
    struct GreyOverlay
    {
        uint8_t grey;
        void enter(PackedColor&) const noexcept {}
        void leave(PackedColor&) const noexcept {}
        void step(PackedColor& pixel) const noexcept { blendPixelOverlayGray(pixel, pixel, grey); }
    };

    // The shadows step around its change: taken twice, the first time by the weight d, the
    // second by half of it, so at most half of the change reaches the result; then the amount.
    template <typename Change>
    void shadowSteps(PackedColor& out, PackedColor p, uint8_t w, float amount, const Change& change) noexcept
    {
        const float d = shadowWeight(w);
        out = p;
        // A weight of 0 mixes both steps back to p exactly: only the amount mix remains.
        if (d > 0.0f)
        {
            change.enter(out);
            change.step(out);
            if (d < 1.0f)
            {
                change.leave(out);
                lerpPixel(out, p, 1.0f - d);
                change.enter(out);
            }
            change.step(out);
            change.leave(out);
            lerpPixel(out, p, 1.0f - d * 0.5f);
        }
        if (amount < 1.0f)
            lerpPixel(out, p, 1.0f - amount);
    }

    float documentScale(const SxImageRgbaBytes& image) noexcept
    {
        return (float) std::max(image.width, image.height) / 1024.0f;
    }

    SxImageAlphaByte lightnessMask(const SxImageRgbaBytes& image)
    {
        SxImageAlphaByte mask(image.width, image.height);
        sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                const auto* pixel = reinterpret_cast<const PackedColor*>(image.getLinePointer(y));
                uint8_t* out = mask.getLinePointer(y);
                for (int x = 0; x < image.width; ++x)
                    out[x] = (uint8_t) pixelLightness(pixel[x]);
            }
        });
        return mask;
    }

    // The regional masks of the pass, built from the source's lightness L.
    struct RegionMasks
    {
        SxImageAlphaByte lightness, brightRegions;

        explicit RegionMasks(const SxImageRgbaBytes& source)
            : lightness(lightnessMask(source)), brightRegions(source.width, source.height)
        {
            blurAlphaInterpolated(lightness, brightRegions, 142.0f * documentScale(source));
        }
    };

    struct ShadowMasks
    {
        SxImageAlphaByte darkness, darkRegions;

        ShadowMasks(const SxImageAlphaByte& lightness, float scale)
            : darkness(lightness), darkRegions(lightness.width, lightness.height)
        {
            darkness.invert();
            blurAlphaInterpolated(darkness, darkness, 12.0f * scale);
            blurAlphaInterpolated(darkness, darkRegions, 2.0f * scale);
            darkRegions.invert();
        }
    };


    // Every pixel of the image through step(pixel, index); a pixel's step reads only its own
    // place, so the rows run in bands on all cores.
    template <typename Step>
    void forEachPixel(SxImageRgbaBytes& image, Step step)
    {
        sx::forEachRowBandOf(image.height, image.width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
            {
                auto* pixel = reinterpret_cast<PackedColor*>(image.getLinePointer(y));
                const size_t rowStart = (size_t) y * (size_t) image.width;
                for (int x = 0; x < image.width; ++x)
                    step(pixel[x], rowStart + (size_t) x);
            }
        });
    }

    void copyUnlessSame(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source) noexcept
    {
        if (&destination != &source)
            destination.copyPixelsFrom(source);
    }

    void applyLevelsPreLift(SxImageRgbaBytes& image) noexcept
    {
        levelsColor(image, 0, 255, preLiftGamma, 1.0f);
    }
}

void highlightPixel(PackedColor& out, PackedColor p, uint8_t m, uint8_t w, float amount, float saturation) noexcept
{
    const float weight = (float) w / 255.0f;
    const float brightness = (float) (packed::red(p) + packed::green(p) + packed::blue(p)) / 765.0f;
    const float x = brightness * (weight > 0.5f ? (weight - 0.5f) * 2.0f : 0.0f);

    out = p;
    // With no weight every pass mixes back to p exactly, so the conversions can be skipped.
    for (int pass = 0; pass < 2 && x > 0.0f; ++pass)
    {
        pixelRgbToHsl(out);
        setLightnessSaturation(out, highlightLightness(lightnessOf(out), m), saturation);
        pixelHslToRgb(out);
        lerpPixel(out, p, 1.0f - x);
    }
    if (amount < 1.0f)
        lerpPixel(out, p, 1.0f - amount);
}

void shadowPixel(PackedColor& out, PackedColor p, uint8_t m, uint8_t w, float amount, float saturation) noexcept
{
    shadowSteps(out, p, w, amount, HslLift { m, saturation });
}

void shadowOverlayGrayPixel(PackedColor& out, PackedColor p, uint8_t g, uint8_t w, float amount) noexcept
{
    shadowSteps(out, p, w, amount, GreyOverlay { g });
}

void shadowsHighlightsPass(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float shadows,
                           float highlights, float saturation)
{
    if (!haveSameSize(destination, source) || source.isEmpty())
        return;

    const RegionMasks masks(source);
    const ShadowMasks shadowMasks(masks.lightness, documentScale(source));
    copyUnlessSame(destination, source);

    forEachPixel(destination, [&](PackedColor& pixel, size_t i) {
        PackedColor lit;
        highlightPixel(lit, pixel, masks.lightness.data[i], masks.brightRegions.data[i], highlights, saturation);
        shadowPixel(pixel, lit, shadowMasks.darkness.data[i], shadowMasks.darkRegions.data[i], shadows, saturation);
    });
}

void shadowsHighlightsColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float shadows,
                            float highlights, float saturation)
{
    if (!haveSameSize(destination, source) || source.isEmpty())
        return;

    SxImageRgbaBytes lifted(source);
    applyLevelsPreLift(lifted);
    shadowsHighlightsPass(destination, lifted, shadows, highlights, saturation);
}

void contrastedHdrColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float shadows,
                        float highlights, float sharpenAmount, float greyAmount)
{
    if (!haveSameSize(destination, source) || source.isEmpty())
        return;

    channelMixToGray(destination, source, 0.33f, 0.34f, 0.33f, 1.0f - greyAmount);

    SxImageRgbaBytes lifted(destination);
    applyLevelsPreLift(lifted);
    shadowsHighlightsPass(destination, lifted, shadows, highlights, 1.25f);

    SxImageRgbaBytes sharpened(destination);
    unsharpMaskColor(sharpened, destination, 50.0 * documentScale(destination), sharpenAmount);

    SxImageAlphaByte band(lifted.width, lifted.height);
    thresholdMaskSoft(lifted, band, 25.0f, 255.0f, 25.0f);
    compositeImageOverThroughMask(destination, sharpened, band);
}

void highlightsOnlyColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float saturation)
{
    if (!haveSameSize(destination, source) || source.isEmpty())
        return;

    const RegionMasks masks(source);
    copyUnlessSame(destination, source);
    forEachPixel(destination, [&](PackedColor& pixel, size_t i) {
        const PackedColor in = pixel;
        highlightPixel(pixel, in, masks.lightness.data[i], masks.brightRegions.data[i], 1.0f, saturation);
    });
}

void shadowsOverlayGrayColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float amount)
{
    if (!haveSameSize(destination, source) || source.isEmpty())
        return;

    SxImageAlphaByte darkness = lightnessMask(source), darkRegions(source.width, source.height);
    darkness.invert();
    blurAlpha(darkness, darkRegions, 17.0f * documentScale(source));
    darkRegions.invert();
    copyUnlessSame(destination, source);
    forEachPixel(destination, [&](PackedColor& pixel, size_t i) {
        const PackedColor in = pixel;
        shadowOverlayGrayPixel(pixel, in, darkness.data[i], darkRegions.data[i], amount);
    });
}

void hdrShadowsHighlightsBands(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float shadows,
                               float highlights, float saturation)
{
    if (!haveSameSize(destination, source) || source.isEmpty())
        return;

    shadowsHighlightsColor(destination, source, shadows, highlights, saturation);
    const SxImageRgbaBytes result(destination);
    SxImageAlphaByte band(result.width, result.height);
    thresholdMaskSoft(result, band, 125.0f, 175.0f, 55.0f);
    linearLightGrayThroughMask(destination, destination, result, band, 0.4f);
    thresholdMaskSoft(result, band, 0.0f, 75.0f, 25.0f);
    multiplySquaredThroughMask(destination, destination, result, band, 1.0f);
}

void toneCurvePixel(PackedColor& out, PackedColor p, uint8_t w, float amount) noexcept
{
    out = p;
    adjustPixelBrightnessContrast(out, -0.05f, 0.55f);
    // Smoothstep of the weight's nearness to mid grey: 1 there, 0 at black and at white.
    const float v = (float) w / 255.0f;
    const float u = v < 0.5f ? 2.0f * v : 2.0f - 2.0f * v;
    const float s = 3.0f * u * u - 2.0f * u * u * u;
    lerpPixel(out, p, 1.0f - s);
    if (amount < 1.0f)
        lerpPixel(out, p, 1.0f - amount);
}
