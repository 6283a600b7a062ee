#include "EffectGrain.h"

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxResourcePack.h"
#include "imaging/SxGrain.h"

EffectGrain::Result EffectGrain::apply(SxImageRgbaBytes& image, const char* pack, const juce::String& name,
                                       float strength, bool fullSize)
{
    if (name.isEmpty() || strength == 0.0f)
        return Result::nothing;
    const int quality = fullSize ? ResampleQuality::bilinear : ResampleQuality::areaAverage;
    const juce::String key = name + "|" + juce::String(quality);
    const SxImageAlphaByte* stretched = cache.find(image.width, image.height, key);
    if (stretched == nullptr)
    {
        const SxHeldImage<SxImageAlphaByte> grain(loadResourceAlphaImage(pack, name));
        if (grain == nullptr)
            return Result::entryMissing;
        auto* scaled = new SxImageAlphaByte(image.width, image.height);
        SxRectF from = SxRectF::ofImage(grain->width, grain->height), to = SxRectF::ofImage(image.width, image.height);
        scaled->drawImage(*grain, from, to, quality);
        stretched = cache.store(scaled, key);
    }
    addGrainColor(image, stretched, 0.0f, 1.0f, 0, strength);
    if (fullSize)
        cache.release(); // the next preview has another size anyway
    return Result::added;
}
