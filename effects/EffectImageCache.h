#pragma once
// An image an effect keeps between renders (a paper, a wash, a grain). The message thread only
// marks it stale; the render thread alone drops and rebuilds it, so it is never freed while a
// render is reading it. Each image is kept under the key of the settings it was made from (a
// file name, its flips), so a render that began before a change cannot leave an image of the
// old settings behind for the next one.
#include <atomic>
#include <cstring>
#include <functional>
#include <string_view>
#include <juce_core/juce_core.h>
#include "foundation/SxSmartPtr.h"

template <typename Image>
class EffectImageCache
{
public:
    // Any thread.
    void markStale() noexcept { stale.store(true); }

    // Render thread: the cached image when it is fresh, has the size and was made for the key,
    // else null (the old one is dropped).
    Image* find(int width, int height, const juce::String& key)
    {
        if (stale.exchange(false))
            image.reset();
        if (image != nullptr && (image->width != width || image->height != height || imageKey != key))
            image.reset();
        return image.get();
    }

    // Render thread: as find, for an image kept at its own size (a texture as loaded).
    Image* findByKey(const juce::String& key)
    {
        if (stale.exchange(false))
            image.reset();
        if (image != nullptr && imageKey != key)
            image.reset();
        return image.get();
    }

    // Render thread: takes the image over (null keeps nothing).
    Image* store(Image* newImage, const juce::String& key)
    {
        image.reset(newImage);
        imageKey = key;
        return newImage;
    }

    // Render thread: drops the image (the end of a full-size render: its images are the size of
    // the full picture, and the next preview needs other sizes anyway). Any thread while no
    // render can run (a layer giving up its images with its result).
    void release()
    {
        image.reset();
        imageKey = {};
    }

    // Whether the next find drops the image (tests and diagnostics).
    bool isStale() const noexcept { return stale.load(); }

    // What the last render left, for inspection; null when nothing is kept.
    const Image* peek() const noexcept { return image.get(); }

private:
    SxHeldImage<Image> image;
    juce::String imageKey;
    std::atomic<bool> stale { false };
};

// Render side: the cache's image when it has the size, else a new one of the size that the cache
// keeps. For a picture every render fills afresh (the two a brush composites between), which
// no setting keys: the message thread marks it stale instead of freeing it under a render.
template <typename Image>
Image& keptOfSize(EffectImageCache<Image>& cache, int width, int height)
{
    if (Image* kept = cache.find(width, height, {}))
        return *kept;
    return *cache.store(new Image(width, height), {});
}

// A float setting in a cache key, exactly: two settings that differ at all key differently.
inline juce::String exactCacheKey(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return juce::String::toHexString((int) bits);
}

// The pixels of an image in a cache key: what is made from an input must not be reused once the
// input's pixels change under the same pointer and size (a lower layer rendered anew).
template <typename Image>
juce::String pixelCacheKey(const Image& image)
{
    if (image.isEmpty())
        return "-";
    const std::string_view bytes((const char*) image.getLinePointer(0),
                                 (size_t) image.getLineStride() * (size_t) image.height);
    return juce::String::toHexString((juce::int64) std::hash<std::string_view>()(bytes));
}

// The cache's image for the key when a preview kept one, else make() (kept when asked); the
// caller holds its own reference either way.
template <typename Image, typename Make>
SxHeldImage<Image> keptOrMade(EffectImageCache<Image>& cache, int width, int height, const juce::String& key, bool keep,
                              Make&& make)
{
    if (keep)
        if (Image* cached = cache.find(width, height, key))
        {
            cached->retain();
            return SxHeldImage<Image>(cached);
        }
    SxHeldImage<Image> made = make();
    if (keep && made != nullptr)
    {
        made->retain();
        cache.store(made.get(), key);
    }
    return made;
}
