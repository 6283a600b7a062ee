#pragma once
#include "RainScreen.h"

// "Vintage Rain": the rain style untinted and sharpened wider, finished on each picture by a
// vintage look (applyVintageLayer), so brushing the rain away still shows a vintage picture.
class VintageRain : public RainScreen
{
public:
    VintageRain() = default;
    Layer* createInstance() const override { return new VintageRain(); }
    juce::String getDisplayName() const override { return "Vintage Rain"; }

    // The vintage look over the picture; it leaves the picture as it is until the look is built.
    virtual void applyVintageLayer(SxImageRgbaBytes& /*picture*/, const RenderRequest& /*renderRequest*/) {}

protected:
    // The tone colour drives the vintage look instead of a tint.
    bool tintsPicture() const override { return false; }
    float sharpenRadius() const override { return 120.0f; }
    void finishPicture(SxImageRgbaBytes& picture, const RenderRequest& renderRequest) override
    {
        applyVintageLayer(picture, renderRequest);
    }
};
