/*
 * Keeps decoded images in two parallel lists searched by key, and lets concurrent requests for a
 * missing key share one decode. getOrDecode looks the key up, waits while another thread has it in
 * decoding, looks again, then decodes with neither mutex held and stores through add. lock guards
 * the lists and decodingLock the keys in progress; where both are held, decodingLock is taken
 * first. The purge timer and the destructor both end in clear.
 */
#include "SxImageCache.h"
#include <algorithm>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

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
        // Search and append share one hold of the lock, so two threads adding the same key cannot
        // both succeed.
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
ImageType* SxImageCache<ImageType>::getOrDecode(const juce::String& key, const std::function<ImageType*()>& decode)
{
    if (ImageType* hit = getImage(key))
        return hit;
    {
        std::unique_lock<std::mutex> held(decodingLock);
        decodeFinished.wait(held, [&] { return std::find(decoding.begin(), decoding.end(), key) == decoding.end(); });
        // The decode just waited for may have stored the entry. If it gave null, this lookup
        // misses too and the waiter decodes for itself.
        if (ImageType* hit = getImage(key))
            return hit;
        decoding.push_back(key);
    }
    // Takes the key off the list and wakes its waiters however the decode ends.
    struct DecodeEnd
    {
        SxImageCache& cache;
        const juce::String& key;
        ~DecodeEnd()
        {
            {
                const std::lock_guard<std::mutex> held(cache.decodingLock);
                // The find always hits: the wait above lets a key in only while it is not listed.
                cache.decoding.erase(std::find(cache.decoding.begin(), cache.decoding.end(), key));
            }
            // Waiters may want different keys, so waking just one could wake the wrong thread.
            cache.decodeFinished.notify_all();
        }
    } const end { *this, key };
    ImageType* image = nullptr;
    // Isolated: while the decode shares out rows, this thread takes none of its caller's other
    // tasks, one of which may be waiting for this very key.
    sx::runIsolated([&] { image = decode(); });
    // add runs before end is destroyed, so woken waiters already find the entry.
    if (image == nullptr || add(image, key))
        return image;
    // Added meanwhile through add: keep that one.
    image->release();
    return getImage(key);
}

template <typename ImageType>
void SxImageCache<ImageType>::clear()
{
    // The timer is stopped outside the lock: its callback, on the message thread, takes it.
    stopTimer(purgeTimerId);

    // Swapped out under the lock but released after it, so no image is destroyed while lookups are
    // blocked.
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
    // Starting a running timer begins the interval anew: with 10000 ms, a hit after 9 s moves the
    // purge to 19 s.
    if (enabled)
        startTimer(purgeTimerId, intervalMs);
}

// The member bodies are visible only here, so another image type needs its own line.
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
