#pragma once
#include <vector>
#include <juce_core/juce_core.h>
#include "SxGrain.h"
#include "SxImageTypes.h"
#include "SxPathPoint.h"

class SxImageRgbaBytes;

// Kernels that split an image into a top and a bottom part run one part on a worker thread.
// The worker is always joined without a time limit before the parts it writes are read or
// freed; a worker is never left running on memory its caller is about to release.
class SxHalfWorkerThread : public juce::Thread
{
public:
    using juce::Thread::Thread;

    // Starts the worker. When the system gives no thread, the work runs on the calling thread
    // instead, so the result is the same either way.
    void startOrRunHere();
    // Waits, without a time limit, until the work has ended. Safe to call more than once.
    void join();

protected:
    // Every subclass calls join() first in its destructor, before its fields go.
    ~SxHalfWorkerThread() override = default;
};

// Fills rows of a grain mask (borrowed from the caller's mask) with the grain of a seed, the
// rows' place in the whole mask given by the origin so the halves join without a seam.
class GenerateGrainThread final : public SxHalfWorkerThread
{
public:
    GenerateGrainThread(const GrainRows& half, float grainSize, float scale, int seed, const PathPoint& origin);
    ~GenerateGrainThread() override;
    void run() override;

private:
    GrainRows half;
    float grainSize, scale;
    int seed;
    PathPoint origin;
};

// Maps every pixel of a band of rows (a view of the caller's image) to its nearest palette
// colour. The palette is borrowed and must not change while the worker runs.
class ReplaceColorsInImageThread final : public SxHalfWorkerThread
{
public:
    ReplaceColorsInImageThread(SxImageRgbaBytes& half, const std::vector<PackedColor>& palette);
    ~ReplaceColorsInImageThread() override;
    void run() override;

private:
    SxImageRgbaBytes& half;
    const std::vector<PackedColor>& palette;
};
