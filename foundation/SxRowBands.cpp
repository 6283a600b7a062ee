#include "SxRowBands.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>

#if defined(__SANITIZE_THREAD__)
#include <deque>
#include <thread>
#include <vector>
#else
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>
#endif

namespace
{
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer cannot see how the system's oneTBB (not instrumented) hands its tasks over,
    // so it would take every loop for a race. A race-checked build runs the same fixed bands on
    // threads of its own, whose start and join it sees; the bands stay unordered among
    // themselves (the index counter is relaxed), so two bands touching one pixel are reported.
    constexpr int checkedThreads = 4;
    thread_local int threadLimit = checkedThreads;

    void runIndices(int count, const std::function<void(int)>& run)
    {
        std::atomic<int> next { 0 };
        const auto work = [&]
        {
            for (int i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;)
                run(i);
        };
        std::vector<std::thread> helpers;
        for (int t = 1; t < std::min(count, threadLimit); ++t)
            helpers.emplace_back(work);
        work();
        for (auto& helper : helpers)
            helper.join();
    }

    // Spawned indices wait in one queue; a thread without work sleeps until one is spawned or
    // none is left running.
    void runSpawned(int first, const std::function<void(int, const sx::Spawn&)>& body)
    {
        std::mutex lock;
        std::condition_variable changed;
        std::deque<int> ready { first };
        int running = 0;
        const sx::Spawn spawn = [&](int index)
        {
            const std::lock_guard<std::mutex> hold(lock);
            ready.push_back(index);
            changed.notify_one();
        };
        const auto work = [&]
        {
            std::unique_lock<std::mutex> hold(lock);
            for (;;)
            {
                changed.wait(hold, [&] { return ! ready.empty() || running == 0; });
                if (ready.empty())
                    break;
                const int index = ready.front();
                ready.pop_front();
                ++running;
                hold.unlock();
                body(index, spawn);
                hold.lock();
                if (--running == 0 && ready.empty())
                    changed.notify_all();
            }
        };
        std::vector<std::thread> helpers;
        for (int t = 1; t < threadLimit; ++t)
            helpers.emplace_back(work);
        work();
        for (auto& helper : helpers)
            helper.join();
    }
#else
    // One task per index, split no further: the work is cut the same whatever the pool size.
    void runIndices(int count, const std::function<void(int)>& run)
    {
        tbb::parallel_for(tbb::blocked_range<int>(0, count, 1),
                          [&](const tbb::blocked_range<int>& range)
                          {
                              for (int i = range.begin(); i != range.end(); ++i)
                                  run(i);
                          },
                          tbb::simple_partitioner());
    }

    // A thread that waits for the group takes spawned work meanwhile.
    void runSpawned(int first, const std::function<void(int, const sx::Spawn&)>& body)
    {
        tbb::task_group group;
        sx::Spawn spawn;
        spawn = [&](int index) { group.run([&, index] { body(index, spawn); }); };
        spawn(first);
        group.wait();
    }
#endif
}

namespace sx
{
    void forEachRowBand(int rowCount, int bandRows, const std::function<void(int, int)>& body)
    {
        if (rowCount <= 0)
            return;

        bandRows = std::max(1, bandRows);
        const int bandCount = (rowCount + bandRows - 1) / bandRows;

        if (bandCount == 1)
        {
            body(0, rowCount);
            return;
        }

        runIndices(bandCount, [&](int band) { body(band * bandRows, std::min(rowCount, (band + 1) * bandRows)); });
    }

    void forEachIndex(int count, const std::function<void(int)>& body)
    {
        if (count <= 0)
            return;

        if (count == 1)
        {
            body(0);
            return;
        }

        runIndices(count, body);
    }

    void forEachSpawned(int first, const std::function<void(int, const Spawn&)>& body) { runSpawned(first, body); }

    void copyRowsInBands(uint8_t* destination, size_t destinationStride, const uint8_t* source, size_t sourceStride,
                         int rows, size_t rowBytes, int rowWidth)
    {
        if (rows <= 0 || rowBytes == 0)
            return;
        // Rows that follow each other without a gap in both buffers go as one block a band.
        const bool packed = destinationStride == rowBytes && sourceStride == rowBytes;
        const auto copyBands = [&] {
            forEachRowBandOf(rows, rowWidth, [&](int first, int end) {
                if (packed)
                    return (void) std::memcpy(destination + (size_t) first * rowBytes, source + (size_t) first * rowBytes,
                                              (size_t) (end - first) * rowBytes);
                for (int y = first; y < end; ++y)
                    std::memcpy(destination + (size_t) y * destinationStride, source + (size_t) y * sourceStride,
                                rowBytes);
            });
        };
        // One band is copied where it stands: small images are copied by the thousand.
        if (rows <= rowBandHeight(rowWidth))
            return copyBands();
        // Images are copied under the locks that guard them.
        runIsolated(copyBands);
    }

    void runSideBySide(std::initializer_list<std::function<void()>> jobs)
    {
        const std::function<void()>* first = jobs.begin();
        forEachIndex((int) jobs.size(), [first](int i) { first[i](); });
    }

    void runIsolated(const std::function<void()>& work)
    {
#if defined(__SANITIZE_THREAD__)
        // The race-checked build's bands run on threads of their own, which take no outer work.
        work();
#else
        tbb::this_task_arena::isolate(work);
#endif
    }

    void runWithThreadLimit(int maxThreads, const std::function<void()>& work)
    {
#if defined(__SANITIZE_THREAD__)
        const int previous = threadLimit;
        threadLimit = std::max(1, maxThreads);
        work();
        threadLimit = previous;
#else
        tbb::task_arena arena(std::max(1, maxThreads));
        arena.execute(work);
#endif
    }
}

namespace sx
{
    struct BackgroundJob::State
    {
        std::function<void()> work;
        std::atomic<bool> taken { false };
        std::mutex lock;
        std::condition_variable finished;
        bool done = false;
        std::exception_ptr failure;
#if defined(__SANITIZE_THREAD__)
        std::thread thread;
#else
        tbb::task_group group;
#endif

        // Whichever comes first, the engine's thread or a waiter, does the work.
        void runOnce()
        {
            if (taken.exchange(true))
                return;
            std::exception_ptr thrown;
            try
            {
                work();
            }
            catch (...)
            {
                thrown = std::current_exception();
            }
            const std::lock_guard<std::mutex> hold(lock);
            failure = thrown;
            done = true;
            finished.notify_all();
        }

        void waitUntilDone()
        {
            std::unique_lock<std::mutex> hold(lock);
            finished.wait(hold, [this] { return done; });
        }
    };

    BackgroundJob::BackgroundJob(std::function<void()> work) : state(std::make_unique<State>())
    {
        state->work = std::move(work);
        State* const s = state.get();
#if defined(__SANITIZE_THREAD__)
        s->thread = std::thread([s] { s->runOnce(); });
#else
        s->group.run([s] { s->runOnce(); });
#endif
    }

    BackgroundJob::~BackgroundJob()
    {
        // Work not begun is dropped; begun, it ends before what it reads goes.
        if (state->taken.exchange(true))
            state->waitUntilDone();
#if defined(__SANITIZE_THREAD__)
        state->thread.join();
#else
        state->group.wait();
#endif
    }

    void BackgroundJob::wait()
    {
        state->runOnce();
        state->waitUntilDone();
        if (state->failure)
            std::rethrow_exception(state->failure);
    }

    bool BackgroundJob::isDone() const
    {
        const std::lock_guard<std::mutex> hold(state->lock);
        return state->done;
    }
}
