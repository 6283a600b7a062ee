#pragma once
#include "SingleHDR.h"

// "Contrasted HDR": a grey mix toned by the contrast look and local equalisation, then given the
// photograph's hue and saturation back.
class ContrastedHDR : public SingleHDR
{
public:
    ContrastedHDR() { resetToDefaults(); }
    Layer* createInstance() const override { return new ContrastedHDR(); }
    juce::String getDisplayName() const override { return "Contrasted HDR"; }

protected:
    void applyToneStep(const SxImageRgbaBytes& input, SxImageRgbaBytes& processed, SxImageRgbaBytes* unbrushed,
                       const HdrSettings& look) override;
};

namespace hdr
{
    // Every pixel of toned keeps its alpha and HSL lightness and takes the hue and saturation
    // bytes of the colour pixel at its place.
    void recolourFrom(SxImageRgbaBytes& toned, const SxImageRgbaBytes& colour);
}
