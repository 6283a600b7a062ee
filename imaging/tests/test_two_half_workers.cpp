/*
 * Checks palette mapping and grain generation, each of which can share its rows between the caller
 * and one worker thread. The threaded forms are compared byte for byte with the plain ones, and
 * the worker's contract is tested directly: start it, join it, and only then read or free what it
 * writes.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <vector>
#include "ImagingTestImages.h"
#include "SxGrain.h"
#include "SxPaletteMapping.h"
#include "SxTwoHalfWorkers.h"

using namespace testimages;

namespace
{
    // Red is given alpha 200, so a mapping that kept the pixel's own alpha would not go unnoticed.
    const PackedColor black = packed::make(255, 0, 0, 0), white = packed::make(255, 255, 255, 255),
                      grey = packed::make(255, 128, 128, 128), red = packed::make(200, 250, 10, 10);
}

TEST(PaletteMapping, ExactColoursMapToThemselvesAndTheFirstOfEqualsWins)
{
    const std::vector<PackedColor> palette = { grey, white, black, grey };
    EXPECT_EQ(nearestPaletteIndex(palette, black), 2);
    EXPECT_EQ(nearestPaletteIndex(palette, grey), 0);
    EXPECT_EQ(nearestPaletteIndex(palette, packed::make(255, 240, 250, 230)), 1);
    // An empty palette also answers 0, which is no valid index there, so callers must check for
    // emptiness themselves.
    EXPECT_EQ(nearestPaletteIndex({}, grey), 0);

    std::vector<PackedColor> sorted = { white, black, grey };
    sortPaletteByLuma(sorted);
    EXPECT_EQ(sorted, (std::vector<PackedColor> { black, grey, white }));
}

TEST(PaletteMapping, ThreadedEqualsPlainAndMapsWholePixels)
{
    // Height 1 has too few rows to share, and 7 cannot be halved evenly.
    for (int height : { 1, 2, 7, 40 })
    {
        SxImageRgbaBytes plain(33, height);
        fillRandom(plain, (unsigned) height);
        // Cloned before the mapping, which works in place and would otherwise hand both sides
        // finished pixels.
        SxHeldImage<SxImageRgbaBytes> threaded(plain.clone());
        std::vector<PackedColor> a = { white, red, black, grey }, b = a;
        mapToNearestPaletteColor(plain, a, true);
        mapToNearestPaletteColorThreaded(*threaded, b, true);
        EXPECT_TRUE(samePixels(plain, *threaded)) << "height " << height;
        EXPECT_EQ(a, b);
        for (int x = 0; x < 33; ++x) // alpha comes from the palette colour too
            EXPECT_NE(std::find(a.begin(), a.end(), plain.getPixel(x, 0)), a.end());
    }

    SxImageRgbaBytes untouched(4, 4);
    fillRandom(untouched, 1);
    SxHeldImage<SxImageRgbaBytes> before(untouched.clone());
    std::vector<PackedColor> empty;
    mapToNearestPaletteColorThreaded(untouched, empty, true);
    EXPECT_TRUE(samePixels(untouched, *before));
}

TEST(TwoHalfWorkers, JoinWaitsForTheWorkToEnd)
{
    // The worker is slow on purpose; the caller must not go on (and free what it writes)
    // until it has ended, however long that takes.
    struct SlowWorker final : SxHalfWorkerThread
    {
        std::atomic<bool> finished { false };
        SlowWorker() : SxHalfWorkerThread("SlowWorker") {}
        // run() writes a member of this class, and members die before the base destructor runs, so
        // the join has to happen here.
        ~SlowWorker() override { join(); }
        void run() override
        {
            juce::Thread::sleep(200);
            finished = true;
        }
    };
    SlowWorker worker;
    worker.startOrRunHere();
    worker.join();
    EXPECT_TRUE(worker.finished);
    EXPECT_FALSE(worker.isThreadRunning());
}

TEST(TwoHalfWorkers, GrainThreadFillsItsRowsAsOnePassWould)
{
    // An odd height: the worker's top gets (h − 1) / 2 rows, the caller's bottom the rest.
    SxImageAlphaByte split(50, 9), whole(50, 9);
    generateGrainAlpha(split, 12.0f, 1.0f, 5);
    generateGrainRows(whole, 12.0f, 1.0f, 5);
    EXPECT_TRUE(samePixels(split, whole));

    SxImageAlphaByte rows(50, 9);
    {
        // The rows start at 4 = (9 − 1) / 2, and the point (0, 4) tells the generator so; without
        // it the grain would be that of rows 0 to 4.
        GenerateGrainThread worker(GrainRows { rows.getLinePointer(4), 50, 5 }, 12.0f, 1.0f, 5, PathPoint(0.0f, 4.0f));
        EXPECT_EQ(worker.getThreadName(), "GenerateGrainThread");
        worker.startOrRunHere();
        worker.join();
        worker.join(); // joining again is harmless
    }
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(rows.getLinePointer(y)[x], y < 4 ? 0 : whole.getLinePointer(y)[x]) << x << ", " << y;
}
