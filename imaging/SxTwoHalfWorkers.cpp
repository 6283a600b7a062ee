/*
 * Runs one part of a split image job on a worker thread, or on the caller's thread when none
 * starts, and joins before the worker's fields are destroyed.
 */
#include "SxTwoHalfWorkers.h"
#include "SxImageRgbaBytes.h"
#include "SxPaletteMapping.h"

void SxHalfWorkerThread::startOrRunHere()
{
    if (!startThread())
        run();
}

void SxHalfWorkerThread::join()
{
    waitForThreadToExit(-1);
}

GenerateGrainThread::GenerateGrainThread(const GrainRows& half_, float grainSize_, float scale_, int seed_,
                                         const PathPoint& origin_)
    : SxHalfWorkerThread("GenerateGrainThread"), half(half_), grainSize(grainSize_), scale(scale_), seed(seed_),
      origin(origin_)
{
}

// The base destructor would be too late to join: the fields and this class's run() are gone by
// then.
GenerateGrainThread::~GenerateGrainThread() { join(); }

void GenerateGrainThread::run() { generateGrainRegionAlpha(half, grainSize, scale, seed, origin); }

ReplaceColorsInImageThread::ReplaceColorsInImageThread(SxImageRgbaBytes& half_, const std::vector<PackedColor>& palette_)
    : SxHalfWorkerThread("ReplaceColorsInImageThread"), half(half_), palette(palette_)
{
}

ReplaceColorsInImageThread::~ReplaceColorsInImageThread() { join(); }

void ReplaceColorsInImageThread::run() { mapNearestPaletteColors(half, palette); }
