/*
 * Tones the image in a single contrast pass driven by three parameters of the style's own. The
 * message thread edits them through the bound sliders, and each tone step works from one snapshot
 * taken under the lock.
 */
#include "ContrastedLight.h"

#include "effects/EffectPageRows.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxShadowsHighlights.h"

const EffectParameterTable<ContrastedLightLook>& ContrastedLightLook::table()
{
    using S = ContrastedLightLook;
    // The first column holds the keys the values are saved and loaded under, so changing one cuts
    // that parameter off from stored settings.
    static const EffectParameterTable<S> parameters {
        { "shadowStrength", &S::shadowStrength, effectRanges::unit },
        { "contrastStrength", &S::contrastStrength, effectRanges::unit },
        { "saturation", &S::saturation, effectRanges::unit },
    };
    return parameters;
}

void ContrastedLight::drawOwnFields()
{
    // The 0.25 base keeps a draw from switching a parameter off: a random 0 gives 0.25, and 0.5
    // gives 0.475 here and 0.575 for saturation.
    own.shadowStrength = 0.25f + 0.45f * systemRandomFloat();
    own.contrastStrength = 0.25f + 0.45f * systemRandomFloat();
    own.saturation = 0.25f + 0.65f * systemRandomFloat();
}

void ContrastedLight::applyToneStep(const SxImageRgbaBytes& input, SxImageRgbaBytes& processed,
                                    SxImageRgbaBytes* unbrushed, const HdrSettings&)
{
    const ContrastedLightLook look = ownSnapshot();
    if (unbrushed != nullptr)
        unbrushed->copyPixelsFrom(input);
    processed.copyPixelsFrom(input);
    // Contrast and saturation are squeezed into the upper half of their range: a slider at 0 still
    // passes 0.5, and the defaults 0.5 and 0.75 pass 0.75 and 0.875.
    contrastedHdrColor(processed, processed, look.shadowStrength, 0.25f, 0.5f + 0.5f * look.contrastStrength,
                       0.5f + 0.5f * look.saturation);
}

void ContrastedLight::addLeadingRows(SxMainTabComponent& tab)
{
    // These rows replace the base's "Area" and "Strength", whose settings this tone step doesn't
    // read.
    effectPage::addSliderRow(tab, *this, "shadowStrengthSlider", "Shadow Correction Strength", own.shadowStrength,
                             "Remove unwanted shadows from the image.");
    effectPage::addSliderRow(tab, *this, "contrastStrengthSlider", "Contrast", own.contrastStrength,
                             "Deepens the dark areas in the image.");
    effectPage::addSliderRow(tab, *this, "saturationSlider", "Saturation", own.saturation,
                             "Move the slider right to add more of the original color back into the scene.");
}
