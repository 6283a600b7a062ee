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

SxHeldImage<SxImageAlphaByte> TexturedOil::paintReliefMap(int width, int height, const OilSettings&, int seed,
                                                          const RenderRequest&)
{
    return SxHeldImage<SxImageAlphaByte>(makeGouacheTexture(seed, width, height, oil::generalPack, 1.0f));
}

void TexturedOil::applyPaintRelief(SxImageRgbaBytes& image, const SxImageAlphaByte& map, const OilSettings& look,
                                   const RenderRequest& renderRequest)
{
    lightGouacheRelief(image, map, look.mDepth * 0.5f, 1.0f, renderRequest.fullSize != 0);
}
