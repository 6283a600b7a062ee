#pragma once
// Thread counts for the band-split kernels' benchmarks: each runs at 1, 2, 4 and 8 threads of
// the shared scheduler, so the scaling can be read off one table.
#include <benchmark/benchmark.h>
#include "SxRowBands.h"

namespace bench
{
    // Adds the thread counts as the last argument of every case the benchmark already has.
    inline void threadCounts(benchmark::internal::Benchmark* b, const std::vector<int64_t>& firstArgs)
    {
        for (int64_t first : firstArgs)
            for (int64_t threads : { 1, 2, 4, 8 })
                b->Args({ first, threads });
    }

    // Runs one iteration's work with at most state.range(1) threads.
    template <typename Work>
    void withThreads(const benchmark::State& state, Work&& work)
    {
        sx::runWithThreadLimit((int) state.range(1), work);
    }
}
