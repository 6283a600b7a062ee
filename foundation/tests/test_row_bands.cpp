#include "SxRowBands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace
{
    std::vector<std::pair<int, int>> bandsOf(int rows, int bandRows, int threads)
    {
        std::mutex lock;
        std::vector<std::pair<int, int>> bands;
        sx::runWithThreadLimit(threads, [&]
        {
            sx::forEachRowBand(rows, bandRows, [&](int first, int end)
            {
                std::lock_guard<std::mutex> hold(lock);
                bands.emplace_back(first, end);
            });
        });
        std::sort(bands.begin(), bands.end());
        return bands;
    }
}

TEST(RowBands, BandsCoverEveryRowOnceAndDoNotDependOnThreads)
{
    struct Case { int rows, bandRows; };
    for (const Case c : { Case { 0, 4 }, Case { 1, 4 }, Case { 7, 3 }, Case { 1000, 64 }, Case { 5, 0 }, Case { 5, -2 } })
    {
        const auto one = bandsOf(c.rows, c.bandRows, 1);
        const auto many = bandsOf(c.rows, c.bandRows, 8);
        EXPECT_EQ(one, many) << c.rows << " rows, bands of " << c.bandRows;

        int next = 0;
        for (const auto& [first, end] : one)
        {
            EXPECT_EQ(first, next) << c.rows << " rows, bands of " << c.bandRows;
            EXPECT_GT(end, first);
            next = end;
        }
        EXPECT_EQ(next, std::max(0, c.rows)) << c.rows << " rows, bands of " << c.bandRows;
    }
}

TEST(RowBands, BandHeightDependsOnTheRowWidthOnly)
{
    EXPECT_EQ(sx::rowBandHeight(4000), 16);
    EXPECT_EQ(sx::rowBandHeight(1 << 20), 1);
    EXPECT_EQ(sx::rowBandHeight(0), 1 << 16);
    EXPECT_EQ(sx::rowBandHeight(4000, 40), 40);
}

TEST(RowBands, RunsOnSeveralThreadsAndHonoursTheLimit)
{
    const auto threadsUsed = [](int limit)
    {
        std::mutex lock;
        std::set<std::thread::id> ids;
        sx::runWithThreadLimit(limit, [&]
        {
            sx::forEachIndex(256, [&](int)
            {
                volatile double spin = 0;
                for (int i = 0; i < 200000; ++i)
                    spin = spin + i;
                std::lock_guard<std::mutex> hold(lock);
                ids.insert(std::this_thread::get_id());
            });
        });
        return ids.size();
    };

    EXPECT_EQ(threadsUsed(1), 1u);
    if (std::thread::hardware_concurrency() > 1)
    {
        EXPECT_GT(threadsUsed(4), 1u);
    }
}

// Each index spawns the next ones of a chain until all have run: every spawned index runs
// once, and the call returns only after the last, on one thread and on many.
TEST(RowBands, SpawnedIndicesAllRunBeforeTheCallReturns)
{
    constexpr int count = 500;
    for (const int threads : { 1, 8 })
    {
        std::vector<std::atomic<int>> runs(count);
        sx::runWithThreadLimit(threads, [&]
        {
            sx::forEachSpawned(0, [&](int i, const sx::Spawn& spawn)
            {
                runs[(size_t) i].fetch_add(1);
                for (const int next : { 2 * i + 1, 2 * i + 2 })
                    if (next < count)
                        spawn(next);
            });
        });
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(runs[(size_t) i].load(), 1) << "index " << i << ", " << threads << " threads";
    }
}

// The banded row copy moves each row's bytes to its place, and nothing else: packed rows (one
// block a band) and rows inside wider buffers (the gaps keep their bytes), across many bands.
TEST(RowBands, RowCopyMovesEachRowAndLeavesTheGaps)
{
    struct Case
    {
        const char* name;
        int rows, rowWidth;
        size_t rowBytes, sourceStride, destinationStride;
    };
    const Case cases[] = {
        { "packed, many bands", 300, 1000, 4000, 4000, 4000 },
        { "span inside wider rows", 300, 1000, 1000, 1300, 1700 },
        { "one row", 1, 7, 28, 40, 28 },
        { "no rows", 0, 7, 28, 28, 28 },
    };
    for (const auto& c : cases)
        for (const int threads : { 1, 8 })
        {
            std::vector<uint8_t> source((size_t) c.rows * c.sourceStride + 1);
            for (size_t i = 0; i < source.size(); ++i)
                source[i] = (uint8_t) (i * 131 + i / 977);
            std::vector<uint8_t> copied((size_t) c.rows * c.destinationStride + 1, 0xa5);
            std::vector<uint8_t> expected(copied);
            for (int y = 0; y < c.rows; ++y)
                std::copy_n(source.begin() + (std::ptrdiff_t) ((size_t) y * c.sourceStride), c.rowBytes,
                            expected.begin() + (std::ptrdiff_t) ((size_t) y * c.destinationStride));
            sx::runWithThreadLimit(threads, [&] {
                sx::copyRowsInBands(copied.data(), c.destinationStride, source.data(), c.sourceStride, c.rows, c.rowBytes,
                                    c.rowWidth);
            });
            EXPECT_EQ(copied, expected) << c.name << " on " << threads << " threads";
        }
}

// Each job waits until the other has started: only jobs that really run at once both finish
// without giving up.
TEST(RowBands, SideBySideJobsRunAtOnce)
{
    std::atomic<int> started { 0 };
    std::atomic<int> metTheOther { 0 };
    const auto job = [&] {
        ++started;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (started.load() < 2 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        if (started.load() == 2)
            ++metTheOther;
    };
    sx::runWithThreadLimit(2, [&] { sx::runSideBySide({ job, job }); });
    EXPECT_EQ(metTheOther.load(), 2);

    int ran = 0;
    sx::runSideBySide({ [&] { ++ran; } });
    sx::runSideBySide({});
    EXPECT_EQ(ran, 1);
}

// A thread that waits inside an isolated call for its tasks must not start another outer index
// on top of the one it is in: that index might need what the waiting one holds.
TEST(RowBands, AnIsolatedCallRunsNoOuterWorkWhileItWaits)
{
    static thread_local int outerDepth = 0;
    std::atomic<int> nested { 0 };
    sx::forEachIndex(64, [&](int) {
        if (++outerDepth > 1)
            ++nested;
        sx::runIsolated([] {
            sx::forEachIndex(16, [](int) {
                volatile double sink = 0.0;
                for (int i = 0; i < 20000; ++i)
                    sink = sink + std::sqrt((double) i);
            });
        });
        --outerDepth;
    });
    EXPECT_EQ(nested.load(), 0);
}

TEST(BackgroundJob, RunsItsWorkOnceHoweverItEnds)
{
    // Waited for at once, after it ended, by several threads together, or never: the work runs
    // at most once, and what it began has ended when the wait or the job's end returns.
    struct Case
    {
        const char* name;
        int waiters;       // threads that wait together
        bool untilDone;    // whether the job is let end first
        bool mustRun;
    };
    const Case cases[] = {
        { "waited for at once", 1, false, true },
        { "waited for once it ended", 1, true, true },
        { "waited for by several threads", 4, false, true },
        { "never waited for", 0, false, false },
    };
    for (const Case& c : cases)
    {
        std::atomic<int> began { 0 }, ended { 0 };
        {
            sx::BackgroundJob job([&] {
                ++began;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ++ended;
            });
            if (c.untilDone)
                for (int i = 0; i < 2000 && ! job.isDone(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::vector<std::thread> waiters;
            for (int t = 0; t < c.waiters; ++t)
                waiters.emplace_back([&] { job.wait(); });
            for (auto& waiter : waiters)
                waiter.join();
            if (c.waiters > 0)
            {
                EXPECT_TRUE(job.isDone()) << c.name;
                EXPECT_EQ(ended.load(), 1) << c.name;
            }
        }
        EXPECT_LE(began.load(), 1) << c.name;
        EXPECT_EQ(began.load(), ended.load()) << c.name;
        if (c.mustRun)
            EXPECT_EQ(ended.load(), 1) << c.name;
    }
}

TEST(BackgroundJob, AWaitNeedsNoFreeThread)
{
    // With no other thread to take it up, the waiter does the work itself instead of waiting on
    // a thread that never comes.
    int result = 0;
    sx::runWithThreadLimit(1, [&] {
        sx::BackgroundJob job([&] { result = 7; });
        job.wait();
    });
    EXPECT_EQ(result, 7);
}

TEST(BackgroundJob, AWaitPassesOnWhatTheWorkThrew)
{
    sx::BackgroundJob job([] { throw std::runtime_error("no colours"); });
    EXPECT_THROW(job.wait(), std::runtime_error);
    EXPECT_TRUE(job.isDone());
    EXPECT_THROW(job.wait(), std::runtime_error); // every waiter hears of it
}
