/*
 * Gives the base black-and-white layer its own defaults, random look and grey conversion. Reset,
 * randomize, save and load each run the base version first and then add their own step.
 */
#include "StarkmonoBlackWhite.h"

#include "colour/SxToneAdjust.h"
#include "foundation/SxImageRgbaBytes.h"
#include "imaging/SxLocalContrast.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxUnsharpMask.h"

StarkmonoBlackWhite::StarkmonoBlackWhite()
{
    // The base constructor's randomize was the base style's own: this style's look comes now.
    StarkmonoBlackWhite::resetToDefaults();
}

BlackWhiteSettings StarkmonoBlackWhite::defaults()
{
    BlackWhiteSettings d;
    d.contrastOutsideStrength = 0.45f;
    d.brightnessOutsideStrength = 0.75f;
    return d;
}

void StarkmonoBlackWhite::resetToDefaults()
{
    BlackWhite::resetToDefaults();
    // Set after the base's reset so that these defaults replace its values, and before randomize,
    // which draws over them.
    resetSettings(defaults());
    randomize();
}

void StarkmonoBlackWhite::randomize()
{
    BlackWhite::randomize();
    drawDerivedLook(false);
    if (! controlComponents.empty())
        updateControls();
}

void StarkmonoBlackWhite::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    BlackWhite::saveProperties(set, options);
    const_cast<StarkmonoBlackWhite*>(this)->updateControls();
}

void StarkmonoBlackWhite::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    BlackWhite::loadProperties(set, options);
    updateControls();
}

void StarkmonoBlackWhite::renderMonochrome(SxImageRgbaBytes& image, const SxImageRgbaBytes&,
                                           const BlackWhiteSettings& look, float scale)
{
    const float c = look.contrastOutsideStrength;
    // The last factor runs from 0.85 at saturation 0 to 1 at saturation 1.
    channelMixToGray(image, image, look.redColorOutsideStrength, look.greenColorOutsideStrength,
                     look.blueColorOutsideStrength, 0.85f + 0.15f * look.saturationOutsideStrength);
    // A contrast of 0.45 gives 0.625 here, and a contrast of 0 still leaves 0.4.
    equalizeLocalHistogram(image, image, 0.4375f, 0.5f * c + 0.4f, 1.0f, 0.15f, 0.0f);
    tintColorByLuminance(image, look.toneColor, 0.875f * look.toneColorStrength);
    // The mask needs the picture as it was before sharpening, so it reads a copy while the image
    // is written.
    SxHeldImage<SxImageRgbaBytes> equalized(image.clone());
    unsharpMaskColor(image, *equalized, 80.0 * scale, 0.35 * c);
}
