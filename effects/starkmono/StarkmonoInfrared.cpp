/*
 * Renders an infrared-like grey picture: a blurred channel mix glows into the colours, the result
 * is screened with the input, turned to grey with spread weights, tinted and sharpened. The
 * settings side follows the base layer, whose reset, randomize, save and load run before the steps
 * added here. The glow mixing stands apart from the class and works on any image and alpha plane.
 */
#include "StarkmonoInfrared.h"

#include <algorithm>
#include "colour/SxBlendModes.h"
#include "colour/SxToneAdjust.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxRowBands.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxRadiusFilters.h"
#include "imaging/SxUnsharpMask.h"

void starkmono::mixInGlow(SxImageRgbaBytes& image, const SxImageAlphaByte& glow, float redWeight, float greenWeight,
                          float blueWeight) noexcept
{
    // The smaller sides of the two images bound the loops, so a glow of another size is not read
    // past its end.
    const int width = std::min(image.width, glow.width);
    // Byte 0 of a pixel is alpha; its weight is a placeholder, as the channel loop starts at 1.
    const float weights[4] = { 0.0f, redWeight, greenWeight, blueWeight };
    sx::forEachRowBandOf(std::min(image.height, glow.height), width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            uint8_t* pixel = image.getLinePointer(y);
            const uint8_t* g = glow.getLinePointer(y);
            for (int x = 0; x < width; ++x, pixel += 4)
                for (int c = 1; c < 4; ++c)
                {
                    // A channel of 100 under a glow of 200 with weight 0.3 becomes 70 + 60 = 130.
                    // Weights outside 0 to 1 can leave the byte range, hence the clamp.
                    const float mixed = (float) pixel[c] * (1.0f - weights[c]) + (float) g[x] * weights[c];
                    pixel[c] = (uint8_t) std::clamp(mixed, 0.0f, 255.0f);
                }
        }
    });
}

StarkmonoInfrared::StarkmonoInfrared()
{
    // The base constructor's randomize was the base style's own: this style's look comes now.
    StarkmonoInfrared::resetToDefaults();
}

BlackWhiteSettings StarkmonoInfrared::defaults()
{
    BlackWhiteSettings d;
    d.brightnessOutsideStrength = 0.85f;
    return d;
}

void StarkmonoInfrared::resetToDefaults()
{
    BlackWhite::resetToDefaults();
    // These replace what the base's reset set, and the randomize that follows draws over them.
    resetSettings(defaults());
    randomize();
}

void StarkmonoInfrared::randomize()
{
    BlackWhite::randomize();
    drawDerivedLook(true);
    if (! controlComponents.empty())
        updateControls();
}

void StarkmonoInfrared::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    BlackWhite::saveProperties(set, options);
    // Saving is const and updateControls() is not, hence the cast.
    const_cast<StarkmonoInfrared*>(this)->updateControls();
}

void StarkmonoInfrared::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    BlackWhite::loadProperties(set, options);
    updateControls();
}

void StarkmonoInfrared::renderMonochrome(SxImageRgbaBytes& image, const SxImageRgbaBytes& input,
                                         const BlackWhiteSettings& look, float scale)
{
    const float wr = look.redColorOutsideStrength, wg = look.greenColorOutsideStrength,
                wb = look.blueColorOutsideStrength;
    {
        // The glow: the channel mix, blurred, pulled into each channel by its weight.
        SxImageAlphaByte glow(image.width, image.height);
        // The mix is taken before the image changes, and the block frees the plane before the
        // later steps make their copies.
        channelMixToAlpha(glow, image, wr, wg, wb);
        blurAlpha(glow, glow, 5.5f * scale);
        starkmono::mixInGlow(image, glow, wr, wg, wb);
    }
    // Screening can only lighten, so the glow stays where the input is darker.
    blendScreen(image, image, input);
    image.mixWith(input, 0.65f);

    const float c = look.contrastOutsideStrength;
    // Weights of 0.6, 0.3 and 0.1 become 1, 0.25 and -0.25: the weakest channel now darkens the
    // grey.
    channelMixToGray(image, image, starkmono::infraredWeight(wr), starkmono::infraredWeight(wg),
                     starkmono::infraredWeight(wb), 0.85f + 0.15f * look.saturationOutsideStrength);
    tintColorByLuminance(image, look.toneColor, 0.875f * look.toneColorStrength);
    // Contrast also scales the brightness: at 0 it lets 30 % of it through, at 1 all of it.
    adjustBrightnessContrast(image, image, 0.35f * look.brightnessStrength * (0.7f * c + 0.3f), 0.15f * c);
    SxHeldImage<SxImageRgbaBytes> toned(image.clone());
    unsharpMaskColor(image, *toned, 80.0 * scale, c);
}
