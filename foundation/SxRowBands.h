#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

// The one way a kernel runs over an image's rows on all cores. Rows are cut into fixed bands
// whose height depends only on the image (never on the thread count), and the bands run on
// oneTBB's shared scheduler, so the preview, thumbnail and save renders that run at once share
// one pool and a body that seeds per band gives the same image on 1 and on 15 threads.
namespace sx
{
    // Band height for rows of rowWidth pixels: about 64 K pixels a band, so a band is worth a
    // task, and at least minRows (a kernel with a halo wants bands larger than its halo).
    inline int rowBandHeight(int rowWidth, int minRows = 1) noexcept
    {
        constexpr int64_t pixelsPerBand = 1 << 16;
        const int64_t rows = pixelsPerBand / std::max<int64_t>(1, rowWidth);
        return (int) std::clamp<int64_t>(rows, std::max(1, minRows), 1 << 20);
    }

    // Calls body(firstRow, endRow) for consecutive bands [firstRow, endRow) of [0, rowCount),
    // each bandRows high (the last may be shorter), in parallel. The body must write only its
    // own rows and read only what no other band writes.
    void forEachRowBand(int rowCount, int bandRows, const std::function<void(int, int)>& body);

    // The same with the band height from rowBandHeight(rowWidth).
    inline void forEachRowBandOf(int rowCount, int rowWidth, const std::function<void(int, int)>& body)
    {
        forEachRowBand(rowCount, rowBandHeight(rowWidth), body);
    }

    // Calls body(index) for every index in [0, count) in parallel: for work that is not rows
    // (columns in blocks, tiles, channels). Same rule: each index writes only its own part.
    void forEachIndex(int count, const std::function<void(int)>& body);

    // Runs the jobs at once and returns when all have run: independent steps of one render (two
    // branches, a texture decoded beside a pass), each of which may share out rows of its own.
    void runSideBySide(std::initializer_list<std::function<void()>> jobs);

    // Runs work, which shares out tasks of its own, so that a thread waiting for those tasks runs
    // none of the caller's other work meanwhile: for work done under a lock or a one-time
    // initialisation, which that other work might need itself.
    void runIsolated(const std::function<void()>& work);

    // Calls body(first, spawn) and body(i, spawn) for every index i a body passes to spawn, in
    // parallel, and returns once all have run: for work whose parts become ready as others end
    // (a wave of rows, each a few tiles behind the one above), so a part that cannot go on yet
    // is simply not started and no thread waits on another. Same rule for what an index writes.
    using Spawn = std::function<void(int)>;
    void forEachSpawned(int first, const std::function<void(int, const Spawn&)>& body);

    // Copies `rows` rows of rowBytes bytes from one row-strided buffer to another, in the row
    // bands of rowWidth-pixel rows: a picture's rows are megabytes, copied on every render.
    void copyRowsInBands(uint8_t* destination, size_t destinationStride, const uint8_t* source, size_t sourceStride,
                         int rows, size_t rowBytes, int rowWidth);

    // Runs work with at most maxThreads threads of the shared scheduler: tests compare a
    // one-thread result with the band-split one; benchmarks measure scaling.
    void runWithThreadLimit(int maxThreads, const std::function<void()>& work);

    // Work started on the engine's threads that callers wait for later. One that waits before a
    // thread has taken the work up does it itself, so no wait depends on a free thread. The work
    // must not outlive what it reads: a job that goes waits for it, or drops it if not begun.
    class BackgroundJob
    {
    public:
        explicit BackgroundJob(std::function<void()> work);
        ~BackgroundJob();
        BackgroundJob(const BackgroundJob&) = delete;
        BackgroundJob& operator=(const BackgroundJob&) = delete;

        // Returns once the work is done, with what it threw.
        void wait();
        bool isDone() const;

    private:
        struct State;
        std::unique_ptr<State> state;
    };
}
