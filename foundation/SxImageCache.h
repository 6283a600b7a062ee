#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

class SxImageRgbaBytes;
class SxImageAlphaByte;

// A small keyed cache of decoded images (icons, textures) with a purge timer that empties it
// after a period without use. Nothing in the program switches the purge on, so a cache holds
// its entries until its owner clears it.
//
// The cache holds one reference to each entry. Lookups hand out plain pointers, valid until
// the cache is cleared; a caller that keeps an entry beyond that retains it, because clear
// releases only the cache's own reference and so never frees an entry someone still holds.
// A mutex guards the lists: icons and textures are looked up from GUI and render threads.
template <typename ImageType>
class SxImageCache : public juce::MultiTimer
{
public:
    static constexpr int purgeTimerId = 0;
    static constexpr int defaultIntervalMs = 10000;

    SxImageCache() = default;
    SxImageCache(const SxImageCache&) = delete;
    SxImageCache& operator=(const SxImageCache&) = delete;
    ~SxImageCache() override;

    // The entry added under exactly this key (letter case counts), or null. A hit restarts the
    // purge timer while the purge is enabled.
    ImageType* getImage(const juce::String& key);
    // Takes over the caller's reference when the key is new and returns true. When the key is
    // present nothing changes and the caller keeps its image (false).
    bool add(ImageType* image, const juce::String& key);
    // The entry under the key, decoded and added on the first request; null when the decode
    // gives nothing. A request while another thread decodes the same key waits for that decode
    // instead of making a copy of its own: two steps of a save ask for one large texture at once.
    ImageType* getOrDecode(const juce::String& key, const std::function<ImageType*()>& decode);
    // Stops the purge timer and releases every entry.
    void clear();
    // The purge: whatever the id, stops the timer and clears the cache.
    void timerCallback(int timerId) override;

    int getNumEntries() const;

    // When set, every hit and every addition restarts the purge timer (never set here).
    std::atomic<bool> enabled { false };
    std::atomic<int> intervalMs { defaultIntervalMs };

private:
    void restartPurgeTimerIfEnabled();

    mutable std::mutex lock;
    std::vector<juce::String> keys;
    std::vector<ImageType*> entries; // parallel to keys

    // The keys some thread is decoding for getOrDecode, under their own lock.
    std::mutex decodingLock;
    std::condition_variable decodeFinished;
    std::vector<juce::String> decoding;
};

class SxColorImageCache : public SxImageCache<SxImageRgbaBytes>
{
};

class SxGrayImageCache : public SxImageCache<SxImageAlphaByte>
{
};

// The cache's entry under the name (see getOrDecode); null without a name.
template <typename Cache, typename Decode>
auto getOrAddCached(Cache& cache, const char* name, Decode decode) -> decltype(decode(name))
{
    if (name == nullptr)
        return nullptr;
    return cache.getOrDecode(name, [&] { return decode(name); });
}

// The process-wide caches, each created on first use and destroyed at exit.
SxColorImageCache& getUiColorImageCache();
SxGrayImageCache& getUiGrayImageCache();
// The chalk effect keeps its scaled chalk textures here and clears it around full-size renders.
SxGrayImageCache& getChalkTextureCache();
