#pragma once
#include "HdrStyleWith.h"

class SxRGBSlider;

// The grey channel mix of "Black And White"; randomize draws weights that sum to 1.
struct BlackWhiteMix
{
    float red = 0.2f;
    float green = 0.7f;
    float blue = 0.1f;

    static const EffectParameterTable<BlackWhiteMix>& table();
};

// "Black And White": the grey mix, tone-mapped; the brush reveals the grey mix untoned.
class HDRBlackWhite : public HdrStyleWith<BlackWhiteMix>
{
public:
    HDRBlackWhite() { resetToDefaults(); }
    Layer* createInstance() const override { return new HDRBlackWhite(); }
    juce::String getDisplayName() const override { return "Black And White"; }
    // A moved weight first re-splits the other two, so the three keep summing to 1.
    void controlChanged(juce::Component* control) override;

protected:
    void drawOwnFields() override;
    void applyToneStep(const SxImageRgbaBytes& input, SxImageRgbaBytes& processed, SxImageRgbaBytes* unbrushed,
                       const HdrSettings& look) override;
    void addLeadingRows(SxMainTabComponent& tab) override;
    void forgetOwnRows() override { rgbRow = nullptr; }

private:
    SxRGBSlider* rgbRow = nullptr; // owned by the page
};
