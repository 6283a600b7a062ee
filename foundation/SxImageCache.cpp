#include "SxImageCache.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

template <typename ImageType>
SxImageCache<ImageType>::~SxImageCache()
{
    clear();
}

template <typename ImageType>
ImageType* SxImageCache<ImageType>::getImage(const juce::String& key)
{
    ImageType* found = nullptr;
    {
        const std::lock_guard<std::mutex> guard(lock);
        for (size_t i = 0; i < keys.size() && found == nullptr; ++i)
            if (keys[i] == key)
                found = entries[i];
    }
    if (found != nullptr)
        restartPurgeTimerIfEnabled();
    return found;
}

template <typename ImageType>
bool SxImageCache<ImageType>::add(ImageType* image, const juce::String& key)
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        for (const juce::String& present : keys)
            if (present == key)
                return false;
        keys.push_back(key);
        entries.push_back(image);
    }
    restartPurgeTimerIfEnabled();
    return true;
}

template <typename ImageType>
void SxImageCache<ImageType>::clear()
{
    // The timer is stopped outside the lock: its callback, on the message thread, takes it.
    stopTimer(purgeTimerId);

    std::vector<ImageType*> released;
    {
        const std::lock_guard<std::mutex> guard(lock);
        released.swap(entries);
        keys.clear();
    }
    for (ImageType* image : released)
        if (image != nullptr)
            image->release();
}

template <typename ImageType>
void SxImageCache<ImageType>::timerCallback(int)
{
    clear();
}

template <typename ImageType>
int SxImageCache<ImageType>::getNumEntries() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return (int) entries.size();
}

template <typename ImageType>
void SxImageCache<ImageType>::restartPurgeTimerIfEnabled()
{
    if (enabled)
        startTimer(purgeTimerId, intervalMs);
}

template class SxImageCache<SxImageRgbaBytes>;
template class SxImageCache<SxImageAlphaByte>;

//==============================================================================
SxColorImageCache& getUiColorImageCache()
{
    static SxColorImageCache cache;
    return cache;
}

SxGrayImageCache& getUiGrayImageCache()
{
    static SxGrayImageCache cache;
    return cache;
}

SxGrayImageCache& getChalkTextureCache()
{
    static SxGrayImageCache cache;
    return cache;
}
