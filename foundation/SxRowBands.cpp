#include "SxRowBands.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace
{
    // ThreadSanitizer does not see the pool hand tasks over (the system's oneTBB is not
    // instrumented): this tells it that a loop's tasks start after what the caller did before the
    // loop and that the caller goes on after they all ended. The tasks stay unordered among
    // themselves, so two bands touching the same pixels are still reported.
    struct LoopOrder
    {
#if defined(__SANITIZE_THREAD__)
        LoopOrder() { __tsan_release(&fork); }
        ~LoopOrder() { __tsan_acquire(&join); }
        void taskStarts() { __tsan_acquire(&fork); }
        void taskEnds() { __tsan_release(&join); }
        char fork = 0;
        char join = 0;
#else
        void taskStarts() {}
        void taskEnds() {}
#endif
    };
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

        // One task per band, split no further: the bands are the same whatever the pool size.
        LoopOrder order;
        tbb::parallel_for(tbb::blocked_range<int>(0, bandCount, 1),
                          [&](const tbb::blocked_range<int>& range)
                          {
                              order.taskStarts();
                              for (int band = range.begin(); band != range.end(); ++band)
                                  body(band * bandRows, std::min(rowCount, (band + 1) * bandRows));
                              order.taskEnds();
                          },
                          tbb::simple_partitioner());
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

        LoopOrder order;
        tbb::parallel_for(tbb::blocked_range<int>(0, count, 1),
                          [&](const tbb::blocked_range<int>& range)
                          {
                              order.taskStarts();
                              for (int i = range.begin(); i != range.end(); ++i)
                                  body(i);
                              order.taskEnds();
                          },
                          tbb::simple_partitioner());
    }

    void runWithThreadLimit(int maxThreads, const std::function<void()>& work)
    {
        tbb::task_arena arena(std::max(1, maxThreads));
        LoopOrder order;
        arena.execute([&]
                      {
                          order.taskStarts();
                          work();
                          order.taskEnds();
                      });
    }
}
