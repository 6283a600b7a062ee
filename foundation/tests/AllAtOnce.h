#pragma once
// Runs ask(t) for t = 0 … threads − 1, each on a thread of its own, all released together so
// their calls overlap; returns once every one has run.
#include <atomic>
#include <thread>
#include <vector>

template <typename Ask>
void runAllAtOnce(int threads, Ask ask)
{
    std::atomic<int> waiting { threads };
    std::vector<std::thread> askers;
    for (int t = 0; t < threads; ++t)
        askers.emplace_back([&, t] {
            --waiting;
            while (waiting.load() > 0)
                std::this_thread::yield();
            ask(t);
        });
    for (auto& asker : askers)
        asker.join();
}
