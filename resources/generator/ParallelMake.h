#pragma once
// Makes the items of a large pack family side by side: make(i) for i in 0 … count − 1 on as many
// threads as the machine has, each result kept at its index, so they are added in their fixed
// order whatever thread made them. Only a few items are in memory at once.
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

template <typename Result, typename Make>
std::vector<Result> makeSideBySide(int count, Make make)
{
    std::vector<Result> results((size_t) std::max(count, 0));
    std::atomic<int> next { 0 };
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto work = [&] {
        for (int i = next++; i < count; i = next++)
            try
            {
                results[(size_t) i] = make(i);
            }
            catch (...)
            {
                const std::lock_guard<std::mutex> held(failureLock);
                failure = std::current_exception();
            }
    };
    std::vector<std::thread> threads;
    const int workers = std::clamp((int) std::thread::hardware_concurrency(), 1, std::max(count, 1));
    for (int t = 1; t < workers; ++t)
        threads.emplace_back(work);
    work();
    for (auto& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
    return results;
}
