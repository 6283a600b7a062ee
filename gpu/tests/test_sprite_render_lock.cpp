/*
 * Checks the process-wide recursive mutex returned by spriteRenderLock(): one object, closed to
 * other threads while held, open again to its holder. Worker threads record what they see in
 * atomics, and the assertions read these after the joins, when no worker can still change them.
 */
#include "GPUSpriteRenderLock.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

TEST(SpriteRenderLock, IsOneLockForTheWholeProcess)
{
    EXPECT_EQ(&spriteRenderLock(), &spriteRenderLock());
}

TEST(SpriteRenderLock, SecondThreadWaitsUntilTheHolderLetsGo)
{
    std::atomic<bool> holderLetGo { false };
    std::atomic<bool> sawHolderLetGo { false };
    std::atomic<bool> couldTakeWhileHeld { true };

    std::unique_lock<std::recursive_mutex> holder(spriteRenderLock());
    // The attempt needs a thread of its own: on the holder's thread a recursive mutex would let
    // try_lock succeed.
    std::thread(
        [&] {
            couldTakeWhileHeld = spriteRenderLock().try_lock();
            if (couldTakeWhileHeld)
                spriteRenderLock().unlock();
        })
        .join();

    std::thread waiter([&] {
        ScopedSpriteRenderLock lock(spriteRenderLock());
        sawHolderLetGo = holderLetGo.load();
    });
    // Set before the unlock, so a waiter that had to wait for the mutex is bound to read true.
    holderLetGo = true;
    holder.unlock();
    waiter.join();

    EXPECT_FALSE(couldTakeWhileHeld);
    EXPECT_TRUE(sawHolderLetGo);
}

TEST(SpriteRenderLock, RendersOnSeveralThreadsNeverOverlap)
{
    std::atomic<int> inside { 0 };
    std::atomic<int> mostInside { 0 };
    std::vector<std::thread> renderers;
    for (int t = 0; t < 4; ++t)
        renderers.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
            {
                ScopedSpriteRenderLock lock(spriteRenderLock());
                const int now = ++inside;
                int seen = mostInside.load();
                while (now > seen && !mostInside.compare_exchange_weak(seen, now)) {}
                // Yielding with the lock held invites the other threads in, so a missing exclusion
                // would raise mostInside above 1.
                std::this_thread::yield();
                --inside;
            }
        });
    for (auto& renderer : renderers)
        renderer.join();
    EXPECT_EQ(mostInside.load(), 1);
}

// A render that holds the lock may start a nested sprite run on its own thread.
TEST(SpriteRenderLock, HolderCanTakeItAgain)
{
    ScopedSpriteRenderLock outer(spriteRenderLock());
    ASSERT_TRUE(spriteRenderLock().try_lock());
    spriteRenderLock().unlock();
}
