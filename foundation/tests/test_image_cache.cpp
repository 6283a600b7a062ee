/*
 * Checks caches that map names to reference-counted images, for both the colour and the gray kind.
 * An accepted image's first reference passes to the cache, while a refused image stays with the
 * caller. Lookups give plain pointers that the tests do not release. When the cache is enabled, a
 * hit starts a timer whose callback empties it.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include "AllAtOnce.h"
#include "SxImageAlphaByte.h"
#include "SxImageCache.h"
#include "SxImageRgbaBytes.h"

TEST(ImageCache, AKeyNeverAddedGivesNullAndLeavesTheTimerStopped)
{
    SxColorImageCache cache;
    EXPECT_EQ(cache.getImage("missing"), nullptr);
    EXPECT_FALSE(cache.isTimerRunning(SxColorImageCache::purgeTimerId));
    EXPECT_FALSE(cache.enabled);
    EXPECT_EQ(cache.intervalMs, 10000);
}

TEST(ImageCache, AddTakesANewKeyOnlyAndLetterCaseCounts)
{
    SxGrayImageCache cache;
    auto* first = new SxImageAlphaByte(2, 2);
    auto* second = new SxImageAlphaByte(3, 3);
    auto* sameKey = new SxImageAlphaByte(4, 4);

    EXPECT_TRUE(cache.add(first, "Chalk"));
    EXPECT_TRUE(cache.add(second, "chalk"));
    EXPECT_FALSE(cache.add(sameKey, "Chalk"));
    sameKey->release(); // refused: still the caller's

    EXPECT_EQ(cache.getImage("Chalk"), first);
    EXPECT_EQ(cache.getImage("chalk"), second);
    EXPECT_EQ(cache.getNumEntries(), 2);
    EXPECT_FALSE(cache.isTimerRunning(SxGrayImageCache::purgeTimerId));
}

TEST(ImageCache, ClearEmptiesTheCacheButNeverFreesAnEntrySomeoneHolds)
{
    SxColorImageCache cache;
    auto* held = new SxImageRgbaBytes(8, 8);
    cache.add(held, "held");
    cache.add(new SxImageRgbaBytes(4, 4), "dropped");

    // add() took over the creating reference, so this one is the test's own; clear() drops the
    // count from 2 to 1.
    held->retain();
    EXPECT_EQ(held->getReferenceCount(), 2);
    cache.clear();

    EXPECT_EQ(cache.getImage("held"), nullptr);
    EXPECT_EQ(cache.getImage("dropped"), nullptr);
    EXPECT_EQ(cache.getNumEntries(), 0);
    ASSERT_EQ(held->getReferenceCount(), 1);
    EXPECT_EQ(held->width, 8); // still a live image
    held->release();

    cache.clear(); // an empty cache clears again without harm
}

TEST(ImageCache, ThePurgeRunsOnlyWhenEnabled)
{
    // A running JUCE timer needs the message manager. Declared before the cache, this is destroyed
    // after it.
    const juce::ScopedJuceInitialiser_GUI toolkit;
    SxColorImageCache cache;
    cache.add(new SxImageRgbaBytes(1, 1), "a");
    EXPECT_NE(cache.getImage("a"), nullptr);
    EXPECT_FALSE(cache.isTimerRunning(SxColorImageCache::purgeTimerId)) << "disabled: no idle time can purge";

    cache.enabled = true;
    // The interval is set before the hit that starts the timer, which then reports 60000.
    cache.intervalMs = 60000;
    EXPECT_EQ(cache.getImage("missing"), nullptr);
    EXPECT_FALSE(cache.isTimerRunning(SxColorImageCache::purgeTimerId)) << "a miss leaves the timer alone";
    EXPECT_NE(cache.getImage("a"), nullptr);
    EXPECT_TRUE(cache.isTimerRunning(SxColorImageCache::purgeTimerId));
    EXPECT_EQ(cache.getTimerInterval(SxColorImageCache::purgeTimerId), 60000);

    // Calling the callback directly stands in for a minute without requests.
    cache.timerCallback(SxColorImageCache::purgeTimerId);
    EXPECT_EQ(cache.getImage("a"), nullptr);
    EXPECT_FALSE(cache.isTimerRunning(SxColorImageCache::purgeTimerId));
}

TEST(ImageCache, AKeyAskedForFromManyThreadsAtOnceIsDecodedOnceAndAFailedDecodeIsTriedAgain)
{
    SxGrayImageCache cache;
    std::atomic<int> decodes { 0 };
    const auto slowDecode = [&]() -> SxImageAlphaByte* {
        ++decodes;
        // The pause keeps the first decode running while the other seven threads ask, so a cache
        // that let them through would count more than one.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return new SxImageAlphaByte(4, 3);
    };
    constexpr int threads = 8;
    // Each thread writes only its own slot, so the array needs no lock.
    SxImageAlphaByte* got[threads] = {};
    runAllAtOnce(threads, [&](int t) { got[t] = cache.getOrDecode("texture", slowDecode); });
    EXPECT_EQ(decodes.load(), 1);
    ASSERT_NE(got[0], nullptr);
    for (SxImageAlphaByte* image : got)
        EXPECT_EQ(image, got[0]);
    EXPECT_EQ(cache.getNumEntries(), 1);

    // Nothing is kept of a decode that gave nothing: the next request decodes again.
    int failed = 0;
    const auto nothing = [&]() -> SxImageAlphaByte* {
        ++failed;
        return nullptr;
    };
    EXPECT_EQ(cache.getOrDecode("missing", nothing), nullptr);
    EXPECT_EQ(cache.getOrDecode("missing", nothing), nullptr);
    EXPECT_EQ(failed, 2);
}
