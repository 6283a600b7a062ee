/*
 * Declares a style that pairs two amounts of its own with the shared HDR look and replaces just
 * the tone step, the draw and the leading rows.
 */
#pragma once
#include "HdrStyleWith.h"

struct ShadowsHighlightsAmounts
{
    float shadowStrength = 1.0f;
    float highlightStrength = 0.7f;

    static const EffectParameterTable<ShadowsHighlightsAmounts>& table();
};

// "Shadows & Lights": shadows lifted and highlights held back.
class ShadowsAndHighlights : public HdrStyleWith<ShadowsHighlightsAmounts>
{
public:
    // While the base constructor runs, virtual calls cannot reach this class, so the reset is
    // repeated here to draw its own amounts.
    ShadowsAndHighlights() { resetToDefaults(); }
    Layer* createInstance() const override { return new ShadowsAndHighlights(); }
    juce::String getDisplayName() const override { return "Shadows & Lights"; }
    juce::String getPresetFolderName() const override { return "Shadows and Lights"; }

protected:
    void drawOwnFields() override;
    void applyToneStep(const SxImageRgbaBytes& input, SxImageRgbaBytes& processed, SxImageRgbaBytes* unbrushed,
                       const HdrSettings& look) override;
    void addLeadingRows(SxMainTabComponent& tab) override;
};
