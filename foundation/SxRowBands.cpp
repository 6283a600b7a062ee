#include "SxRowBands.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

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
        tbb::parallel_for(tbb::blocked_range<int>(0, bandCount, 1),
                          [&](const tbb::blocked_range<int>& range)
                          {
                              for (int band = range.begin(); band != range.end(); ++band)
                                  body(band * bandRows, std::min(rowCount, (band + 1) * bandRows));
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

        tbb::parallel_for(tbb::blocked_range<int>(0, count, 1),
                          [&](const tbb::blocked_range<int>& range)
                          {
                              for (int i = range.begin(); i != range.end(); ++i)
                                  body(i);
                          },
                          tbb::simple_partitioner());
    }

    void runWithThreadLimit(int maxThreads, const std::function<void()>& work)
    {
        tbb::task_arena arena(std::max(1, maxThreads));
        arena.execute(work);
    }
}
