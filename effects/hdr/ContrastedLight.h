/*
 * Declares a style that adds three values to the shared HDR settings; the base template resets,
 * saves and loads them through table(), while the class supplies the random draw, the tone step
 * and the sliders.
 */
#pragma once
#include "HdrStyleWith.h"

struct ContrastedLightLook
{
    // These initialisers are also the reset values, because resetOwnFields resets from a freshly
    // constructed look.
    float shadowStrength = 0.45f;
    float contrastStrength = 0.5f;
    float saturation = 0.75f;

    static const EffectParameterTable<ContrastedLightLook>& table();
};

// "Contrasted Light": the contrast look with shadows lifted, a wide sharpening and part of the colour.
class ContrastedLight : public HdrStyleWith<ContrastedLightLook>
{
public:
    ContrastedLight() { resetToDefaults(); }
    Layer* createInstance() const override { return new ContrastedLight(); }
    juce::String getDisplayName() const override { return "Contrasted Light"; }

protected:
    void drawOwnFields() override;
    void applyToneStep(const SxImageRgbaBytes& input, SxImageRgbaBytes& processed, SxImageRgbaBytes* unbrushed,
                       const HdrSettings& look) override;
    void addLeadingRows(SxMainTabComponent& tab) override;
    const char* vignetteFadeTooltip() const override
    {
        return "Adds a darkened edge around the image move the slider right to increase the distance it covers.";
    }
};
