#pragma once
// A darkroom grain picked from a resource pack: the entry stretched over the render, kept
// between slider moves, and added to the render's colours.
#include <juce_core/juce_core.h>
#include "EffectImageCache.h"
#include "foundation/SxImageAlphaByte.h"

class SxImageRgbaBytes;

class EffectGrain
{
public:
    enum class Result { added, nothing, entryMissing };

    // Any thread: the next render loads the entry again (a new choice, a reset, a load).
    void markStale() noexcept { cache.markStale(); }

    // Render thread: entry `name` of the pack stretched over the image (bilinear for a
    // full-size render, area average otherwise) and added to R, G and B by
    // (grain − 127) · strength. Nothing for an empty name or a strength of 0; entryMissing
    // when the pack has no such entry.
    Result apply(SxImageRgbaBytes& image, const char* pack, const juce::String& name, float strength, bool fullSize);

    // Render thread, or one task of the render while the rest of it works on other images:
    // loads and stretches what apply would add to a width × height image, so the entry's
    // decode need not hold up the render. apply may run only once this has returned.
    Result prepare(int width, int height, const char* pack, const juce::String& name, float strength, bool fullSize);

    // Render thread, after prepare gave added, for a render that adds the grain in a pass of
    // its own (grainColorLevels): the grain apply would add, then finish once it is added.
    const SxImageAlphaByte* prepared() const noexcept { return cache.peek(); }
    void finish(bool fullSize);

    // What the last render left, for inspection.
    const SxImageAlphaByte* peek() const noexcept { return cache.peek(); }

private:
    // The entry stretched over width × height, kept or made; null when the pack lacks it.
    const SxImageAlphaByte* stretched(int width, int height, const char* pack, const juce::String& name, bool fullSize);

    EffectImageCache<SxImageAlphaByte> cache;
};
