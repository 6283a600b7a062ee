#pragma once
#include "RainScreen.h"

// "Amorette Rain": the rain over a soft glow (the picture overlaid on a blur of itself), with a
// vignette that starts at the centre.
class DreamRain : public RainScreen
{
public:
    DreamRain();
    Layer* createInstance() const override { return new DreamRain(); }
    juce::String getDisplayName() const override { return "Amorette Rain"; }

    // Under settingsLock, as the shared settings.
    float amoretteStrength = 0.75f;

protected:
    void addAdjustRows(SxMainTabComponent& tab) override;
    void startPicture(const SxImageRgbaBytes& input, SxImageRgbaBytes& picture, float scale) override;
    float sharpenRadius() const override { return 120.0f; }
    // The falloff starts at the centre, and the border is never quite clear.
    void applySpotlight(SxImageRgbaBytes& picture, const RenderRequest& renderRequest) override;

    void resetOwnFields() override { amoretteStrength = 0.75f; }
    void drawOwnFields() override;
    void saveOwnFields(SxPropertySet& set) const override;
    void loadOwnFields(const SxPropertySet& set) override;
};
