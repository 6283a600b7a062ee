// The hand-tint add-on while a render thread replays what the GUI thread paints: strokes grow,
// finish and are inverted during the replays. Run under ThreadSanitizer, it shows that the
// stroke lists are guarded.
#include "HandTintBrushPointListAddon.h"

#include "app/Layer.h"
#include "foundation/SxImageAlphaByte.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(HandTintAcrossThreads, ReplaysWhileStrokesAreAdded)
{
    Layer layer;
    auto* addon = new HandTintBrushPointListAddon(layer, false); // owned by the layer
    HandTintBrushPointListAddon::sharedBrushSize = 8.0f;
    std::atomic<bool> painting { true };
    int replays = 0;
    std::thread render([&] {
        SxImageAlphaByte mask(64, 64);
        while (painting.load() || replays < 20)
        {
            addon->drawStrokes(&mask, replays % 3 == 0 ? HandTintBrushPointListAddon::finishedAndCurrent
                                    : replays % 3 == 1 ? HandTintBrushPointListAddon::newPointsOfCurrent
                                                       : HandTintBrushPointListAddon::wholeCurrent);
            ++replays;
        }
    });
    for (int s = 0; s < 40; ++s)
    {
        std::vector<PathPoint> points;
        for (int i = 0; i < 10; ++i)
        {
            const PathPoint p { (float) (i * 6), (float) s, 1.0f };
            addon->strokeMoved(nullptr, p, p, nullptr, false);
        }
        addon->strokeFinished(nullptr, points);
        if (s % 10 == 9)
            addon->invertMask();
    }
    painting = false;
    render.join();
    EXPECT_EQ(addon->getFinishedStrokes().size(), 40u);
    EXPECT_FALSE(addon->isStrokeInProgress());
}
