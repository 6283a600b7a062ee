#include "TexturedOil.h"

#include "tools/SxOilReliefs.h"

void TexturedOil::resetToDefaults()
{
    RozevPintoraOil::resetToDefaults();
    {
        const juce::ScopedLock lock(settingsLock);
        resetLookKeepingEdge(settings);
    }
    randomize();
}

void TexturedOil::randomize()
{
    RozevPintoraOil::randomize();
    {
        const juce::ScopedLock lock(settingsLock);
        drawLook(settings, false);
    }
    updateControls();
}

void TexturedOil::applyPaintRelief(SxImageRgbaBytes& image, const OilSettings& look, int seed,
                                   const RenderRequest& renderRequest)
{
    embossGouacheTexture(image, seed, look.mDepth * 0.5f, 1.0f, oil::generalPack, renderRequest.fullSize != 0, 1.0f);
}
