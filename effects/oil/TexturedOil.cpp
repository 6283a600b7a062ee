/*
 * Builds the paint relief from gouache textures: makePaintReliefMap makes the height map from the
 * size and seed, paintReliefKey gives the key a preview keeps it under, and applyPaintRelief
 * lights it.
 */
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

void TexturedOil::applyPaintRelief(SxImageRgbaBytes& image, const SxImageAlphaByte& reliefMap, const OilSettings& look,
                                   const RenderRequest& renderRequest)
{
    // The light gets half the stored depth, so 0.5 arrives as 0.25.
    lightGouacheRelief(image, reliefMap, look.mDepth * 0.5f, 1.0f, renderRequest.fullSize != 0);
}

// The look is left out because the map ignores it.
juce::String TexturedOil::paintReliefKey(const OilSettings&, int seed) const { return "Gouche|" + juce::String(seed); }

SxImageAlphaByte* TexturedOil::makePaintReliefMap(int width, int height, const OilSettings&, int seed) const
{
    return makeGouacheTextureMap(seed, width, height, oil::generalPack, 1.0f);
}
