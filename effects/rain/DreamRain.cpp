#include "DreamRain.h"

#include <algorithm>
#include <cmath>
#include "colour/SxBlendModes.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxRadiusFilters.h"

DreamRain::DreamRain()
{
    // The base's construction ran the base's reset; this one adds the glow's strength.
    resetToDefaults();
}

void DreamRain::startPicture(const SxImageRgbaBytes& input, SxImageRgbaBytes& picture, float scale)
{
    float glow;
    {
        const juce::ScopedLock lock(settingsLock);
        glow = amoretteStrength;
    }
    SxImageRgbaBytes blurred(input.width, input.height);
    blurColor(input, blurred, 20.0f * scale + 10.0f);
    blendOverlay(picture, blurred, input);
    picture.mixWith(input, 1.0f - (0.75f * glow + 0.25f));
}

void DreamRain::applySpotlight(SxImageRgbaBytes& picture, const RenderRequest& /*renderRequest*/)
{
    laySpotlight(picture, 0.0, 0.75f * renderLook.spotlightStrength + 0.25f);
}

void DreamRain::drawOwnFields() { amoretteStrength = 0.4f + 0.6f * systemRandomFloat(); }

void DreamRain::saveOwnFields(SxPropertySet& set) const { set.setFloatValue("amoretteStrength", amoretteStrength); }

void DreamRain::loadOwnFields(const SxPropertySet& set)
{
    const double stored = set.getDoubleValue("amoretteStrength", 0.0); // missing reads 0
    amoretteStrength = std::isfinite(stored) ? (float) std::clamp(stored, 0.0, 1.0) : 0.0f;
}
