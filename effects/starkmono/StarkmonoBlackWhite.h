#pragma once
#include "BlackWhite.h"

// "Starkmono": the harder black-and-white look, its local contrast from a local histogram
// equalisation; the brightness is kept and stored but neither shown nor rendered.
class StarkmonoBlackWhite : public BlackWhite
{
public:
    StarkmonoBlackWhite();

    Layer* createInstance() const override { return new StarkmonoBlackWhite(); }
    juce::String getDisplayName() const override { return "Starkmono"; }
    juce::String getPresetFolderName() const override { return "Starkmono"; }
    void resetToDefaults() override;
    void randomize() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;

    // What a reset sets before its closing randomize.
    static BlackWhiteSettings defaults();

protected:
    void renderMonochrome(SxImageRgbaBytes& image, const SxImageRgbaBytes& input, const BlackWhiteSettings& look,
                          float scale) override;
    bool hasBrightnessRow() const override { return false; }
};
