#pragma once
#include "Vectorize.h"

// "Cartoon": the vector cartoon with a wider pre-blur, other filter weights and three passes of
// the colour smoothing.
class Cartoon : public Vectorize
{
public:
    Cartoon() = default;

    Layer* createInstance() const override { return new Cartoon(); }
    juce::String getDisplayName() const override { return "Cartoon"; }

protected:
    void simplifyColors(const RenderRequest& renderRequest, SxImageRgbaBytes& destination,
                        const SxImageRgbaBytes& source, const VectorizeSettings& look) override;
};
