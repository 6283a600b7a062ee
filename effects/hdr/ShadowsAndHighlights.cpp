/*
 * Supplies the tone step, random draw and two page sliders of a style whose own amounts sit beside
 * the shared look. The base render calls applyToneStep, which works from a snapshot of those
 * amounts and leaves wash, grain and vignette to the base.
 */
#include "ShadowsAndHighlights.h"

#include "effects/EffectPageRows.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxShadowsHighlights.h"

const EffectParameterTable<ShadowsHighlightsAmounts>& ShadowsHighlightsAmounts::table()
{
    using S = ShadowsHighlightsAmounts;
    static const EffectParameterTable<S> parameters {
        { "shadowStrength", &S::shadowStrength, effectRanges::unit },
        { "highlightStrength", &S::highlightStrength, effectRanges::unit },
    };
    return parameters;
}

void ShadowsAndHighlights::drawOwnFields()
{
    // Shadows are drawn strong and highlights weak: a draw of 0.5 gives 0.825 here and 0.175
    // below.
    own.shadowStrength = 0.65f + 0.35f * systemRandomFloat();
    own.highlightStrength = 0.35f * systemRandomFloat();
}

void ShadowsAndHighlights::applyToneStep(const SxImageRgbaBytes& input, SxImageRgbaBytes& processed,
                                         SxImageRgbaBytes* unbrushed, const HdrSettings&)
{
    const ShadowsHighlightsAmounts amounts = ownSnapshot();
    if (unbrushed != nullptr)
        unbrushed->copyPixelsFrom(input);
    processed.copyPixelsFrom(input);
    // Works in place on the copy made above. Highlights get three quarters of the slider value, so
    // 0.4 acts as 0.3.
    shadowsHighlightsColor(processed, processed, amounts.shadowStrength, 0.75f * amounts.highlightStrength, 1.0f);
}

void ShadowsAndHighlights::addLeadingRows(SxMainTabComponent& tab)
{
    effectPage::addSliderRow(tab, *this, "shadowStrengthSlider", "Shadow Correction", own.shadowStrength,
                             "Remove unwanted shadows from the image.");
    effectPage::addSliderRow(tab, *this, "highlightStrengthSlider", "Highlight Correction", own.highlightStrength,
                             "Lighten highlights in image.");
}
