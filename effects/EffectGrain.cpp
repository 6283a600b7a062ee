/*
 * Stretches a grain entry to the render's size, caches it and adds it to the colours. prepare does
 * the loading ahead of time and apply then finds the result in the shared cache, which has no
 * lock, so the two must not overlap. A full-size render gives the cached grain up when it
 * finishes.
 */
#include "EffectGrain.h"

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxResourcePack.h"
#include "imaging/SxGrain.h"

const SxImageAlphaByte* EffectGrain::stretched(int width, int height, const char* pack, const juce::String& name,
                                               bool fullSize)
{
    const int quality = fullSize ? ResampleQuality::bilinear : ResampleQuality::areaAverage;
    // The quality is part of the key, so a preview and a full-size render of equal size do not
    // share a grain.
    const juce::String key = name + "|" + juce::String(quality);
    if (const SxImageAlphaByte* kept = cache.find(width, height, key))
        return kept;
    const SxHeldImage<SxImageAlphaByte> grain(loadResourceAlphaImage(pack, name));
    if (grain == nullptr)
        return nullptr;
    auto* scaled = new SxImageAlphaByte(width, height);
    SxRectF from = SxRectF::ofImage(grain->width, grain->height), to = SxRectF::ofImage(width, height);
    scaled->drawImage(*grain, from, to, quality);
    // The cache takes the new image over, while this function's hold on the decoded original ends
    // on return.
    return cache.store(scaled, key);
}

EffectGrain::Result EffectGrain::prepare(int width, int height, const char* pack, const juce::String& name,
                                         float strength, bool fullSize)
{
    if (name.isEmpty() || strength == 0.0f)
        return Result::nothing;
    return stretched(width, height, pack, name, fullSize) != nullptr ? Result::added : Result::entryMissing;
}

EffectGrain::Result EffectGrain::apply(SxImageRgbaBytes& image, const char* pack, const juce::String& name,
                                       float strength, bool fullSize)
{
    if (name.isEmpty() || strength == 0.0f)
        return Result::nothing;
    const SxImageAlphaByte* grainMask = stretched(image.width, image.height, pack, name, fullSize);
    if (grainMask == nullptr)
        return Result::entryMissing;
    addGrainColor(image, grainMask, 0.0f, 1.0f, 0, strength);
    // Must come after the grain is added, since grainMask belongs to the cache that finish may
    // empty.
    finish(fullSize);
    return Result::added;
}

void EffectGrain::finish(bool fullSize)
{
    if (fullSize)
        cache.release(); // the next preview has another size anyway
}
