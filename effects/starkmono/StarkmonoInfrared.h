#pragma once
#include "BlackWhite.h"

class SxImageAlphaByte;

namespace starkmono
{
    // In place: each colour channel moves towards the glow by its own weight,
    // c · (1 − w) + glow · w, clamped; alpha kept.
    void mixInGlow(SxImageRgbaBytes& image, const SxImageAlphaByte& glow, float redWeight, float greenWeight,
                   float blueWeight) noexcept;
    // The grey's weights of the infrared conversion: 2.5 · w − 0.5 each, so the three still sum
    // to 1 but a weight below 0.2 turns negative.
    inline float infraredWeight(float weight) noexcept { return 2.5f * weight - 0.5f; }
}

// "Infrared": the black-and-white infrared look, a blurred glow of the channel mix screened
// over the picture before a conversion that pushes the weights apart.
class StarkmonoInfrared : public BlackWhite
{
public:
    StarkmonoInfrared();

    Layer* createInstance() const override { return new StarkmonoInfrared(); }
    juce::String getDisplayName() const override { return "Infrared"; }
    juce::String getPresetFolderName() const override { return "Infrared Rozev"; }
    void resetToDefaults() override;
    void randomize() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;

    // What a reset sets before its closing randomize.
    static BlackWhiteSettings defaults();

protected:
    void renderMonochrome(SxImageRgbaBytes& image, const SxImageRgbaBytes& input, const BlackWhiteSettings& look,
                          float scale) override;
};
