/*
 * Adds a glow to the shared rain look through one strength field, which is edited by its own
 * slider row and drawn, saved and loaded here. The picture starts as an overlay of the blurred
 * input, weighted by that strength. Glow and spotlight strengths both map through 0.75 · x + 0.25,
 * so a zero setting still counts as 0.25.
 */
#include "DreamRain.h"

#include <algorithm>
#include <cmath>
#include "colour/SxBlendModes.h"
#include "foundation/SxSystemRandom.h"
#include "effects/EffectPageRows.h"
#include "imaging/SxRadiusFilters.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"

DreamRain::DreamRain()
{
    // The base's construction ran the base's reset; this one adds the glow's strength.
    resetToDefaults();
}

// The glow's row joins the shared rows below the contrast.
void DreamRain::addAdjustRows(SxMainTabComponent& tab)
{
    tab.addControlPair(makeToneRow(), makeSaturationRow(), false);
    tab.addFullWidthControl(makeContrastRow(), false);
    tab.addFullWidthControl(effectPage::makeSliderRow(*this, "amoretteStrengthSlider", "Amorette Strength", amoretteStrength,
                                                      "Adds a soft amorette feel to your picture."),
                            false);
    tab.addFullWidthControl(makeVignetteRow(), false);
    tab.addFullWidthControl(makeRainStrengthRow(), false);
    tab.addFullWidthControl(makeLengthAndAngleRow(), false);
    tab.addControlPair(makeThicknessRow(), makeFadeRow(), false);
    tab.addFullWidthControl(makeCloudRow(), false);
}

void DreamRain::startPicture(const SxImageRgbaBytes& input, SxImageRgbaBytes& picture, float scale)
{
    // Copied under the lock, so the blur below works from one value without holding settingsLock.
    float glow;
    {
        const juce::ScopedLock lock(settingsLock);
        glow = amoretteStrength;
    }
    SxImageRgbaBytes blurred(input.width, input.height);
    blurColor(input, blurred, 20.0f * scale + 10.0f);
    blendOverlay(picture, blurred, input);
    // The weight passed falls from 0.75 at strength 0 to 0 at strength 1; 0.4 gives 0.45.
    picture.mixWith(input, 1.0f - (0.75f * glow + 0.25f));
}

void DreamRain::applySpotlight(SxImageRgbaBytes& picture, const RenderRequest& /*renderRequest*/)
{
    laySpotlight(picture, 0.0, 0.75f * renderLook.spotlightStrength + 0.25f);
}

// A random 0.5 gives 0.7; the 0.4 offset keeps draws off the faint end.
void DreamRain::drawOwnFields() { amoretteStrength = 0.4f + 0.6f * systemRandomFloat(); }

void DreamRain::saveOwnFields(SxPropertySet& set) const { set.setFloatValue("amoretteStrength", amoretteStrength); }

void DreamRain::loadOwnFields(const SxPropertySet& set)
{
    const double stored = set.getDoubleValue("amoretteStrength", 0.0); // missing reads 0
    // Clamping alone would let NaN through, so non-finite values become 0; a stored 1.7 loads as
    // 1.
    amoretteStrength = std::isfinite(stored) ? (float) std::clamp(stored, 0.0, 1.0) : 0.0f;
}
