// The comic items drawn on a render thread while the message thread adds, reorders, deletes
// and reloads them the way the strip, the tool and undo do, and types into the bubbles. Run
// under the thread sanitizer, a change that the render does not see through its snapshot
// shows as a race.
#include "OndelleTestSupport.h"

#include "app/LayerCallback.h"
#include "effects/comics/ComicsStyles.h"
#include "effects/items/SxBubbleItem.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"

#include <atomic>
#include <thread>

namespace
{
    struct WorkImageCallback : LayerCallback
    {
        SxImageRgbaBytes* getWorkImage() override { return work; }
        SxImageRgbaBytes* work = nullptr;
    };

    struct QuietComic : Comic
    {
        void requestRender(const SxRectF*) override {}
    };

    using ComicItemsStress = OndelleTest;
}

TEST_F(ComicItemsStress, ItemEditsWhileRendersRun)
{
    setSystemRandomSeed(3);
    SxHeldImage<SxImageRgbaBytes> picture(makePicture(96, 72));
    WorkImageCallback callback;
    callback.work = picture.get();
    QuietComic comic;
    comic.setLayerCallback(&callback);
    std::unique_ptr<juce::Component> strip(comic.createToolPanel());
    comic.addFunItem(0);
    comic.addBubbleItem(0);
    SxPropertySet saved;
    comic.saveProperties(saved, nullptr);

    // The comic is rendered once; each pass then draws the items over it, as a drag or a pick
    // does, over the whole picture or a region.
    RenderRequest request;
    request.input = request.base = picture.get();
    request.scale = 96.0f / 1024.0f;
    comic.getResult(request);
    std::atomic<bool> done { false };
    std::atomic<int> passes { 0 };
    std::thread render([&] {
        RenderRequest pass = request;
        for (int i = 0; ! done; ++i)
        {
            pass.region = i % 2 == 0 ? SxRectF() : SxRectF(10.0f, 10.0f, 70.0f, 50.0f);
            comic.getResult(pass);
            ++passes;
        }
    });
    const auto edit = [&](int step) {
        switch (step % 5)
        {
            case 0: comic.addFunItem(step % 12); break;
            case 1: comic.addBubbleItem(step % 6); break;
            case 2: comic.itemSelected(comic.getPlacementTool(), Comic::placedItems.front()); break;
            case 3:
                if (Comic::placedItems.size() > 3)
                    comic.deleteItem(Comic::placedItems.front());
                break;
            default:
                if (step % 15 == 4)
                {
                    comic.loadProperties(saved, nullptr);
                    comic.setNeedsRender(false); // the items are under test, not the comic chain
                }
                // A bubble's text typed while the render draws it.
                for (auto* item : Comic::placedItems)
                    if (auto* bubble = dynamic_cast<SxBubbleItem*>(item))
                    {
                        bubble->bubbleText = "Step " + juce::String(step);
                        bubble->renderBubbleImage();
                    }
                break;
        }
    };
    for (int step = 0; step < 60 || (passes < 20 && step < 100000); ++step)
        edit(step);
    done = true;
    render.join();
    EXPECT_GE(passes.load(), 20);
    comic.deactivate();
    comic.clearPlacedItems();
}
